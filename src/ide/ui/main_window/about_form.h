#pragma once
// The About box: the product picture, the version and Close.
#include <QDialog>

class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
};
