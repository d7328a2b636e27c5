#pragma once
// "Inspect": a watch item too long for its list line, in full.
#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

class TFormInspect : public QDialog {
  Q_OBJECT
 public:
  explicit TFormInspect(QWidget* parent = nullptr);
  void SetText(const std::string& text);

  QPlainTextEdit* InspectText;
  QPushButton* ButtonClose;  // "Close"
};
