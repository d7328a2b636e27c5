#pragma once
// The About box: the product picture, the version and Close.
#include <QDialog>

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
};
