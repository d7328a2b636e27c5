#pragma once
// "Goto Line Number": made once and kept, so EditLineNumber keeps the last number entered. OK reads the
// number the text starts with and accepts 0 to 50000 (0 counting as 1); anything else gets
// "Invalid line number" and the dialog stays.
#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class TPrompter;

class TFormGotoLine : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxLine = 50000;

  TFormGotoLine(TPrompter& prompter, QWidget* parent = nullptr);

  QLineEdit& EditLineNumber() { return *editLineNumber_; }
  QPushButton& ButtonOk() { return *buttonOk_; }
  QPushButton& ButtonCancel() { return *buttonCancel_; }
  // The line chosen by the last OK; nothing after Cancel.
  std::optional<int> LineNumber() const { return line_; }
  // The line number TEXT starts with ("12abc" is 12), or nothing when it starts with no
  // number or one out of range.
  static std::optional<int> ParseLine(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ButtonOkClick();

  TPrompter& prompter_;
  QLineEdit* editLineNumber_;
  QPushButton* buttonOk_;
  QPushButton* buttonCancel_;
  std::optional<int> line_;
};
