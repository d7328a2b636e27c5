#pragma once
// "Set Conditional Breakpoint": the condition of the breakpoint at the caret. Set closes
// with mrOk, Clear with mrAbort, Cancel with mrCancel.
#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;
class THelpService;

class TFormBreak : public QDialog {
  Q_OBJECT
 public:
  TFormBreak(THelpService& help, QWidget* parent = nullptr);

  // The condition buffer: shown when the dialog opens, and what Set leaves.
  std::string buffer;

  QLineEdit* EditCondition;
  QPushButton* Button1;  // "&Set"
  QPushButton* Button2;  // "C&lear"
  QPushButton* Button3;  // "Cancel"
  QPushButton* Button4;  // "&Help"

  void FormShow();
  void Button1Click();
  void Button2Click();
  void Button4Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  THelpService& help_;
};
