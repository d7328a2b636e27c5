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
  QPushButton* ButtonSet;  // "&Set"
  QPushButton* ButtonClear;  // "C&lear"
  QPushButton* ButtonCancel;  // "Cancel"
  QPushButton* ButtonHelp;  // "&Help"

  void FormShow();
  void ButtonSetClick();
  void ButtonClearClick();
  void ButtonHelpClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  THelpService& help_;
};
