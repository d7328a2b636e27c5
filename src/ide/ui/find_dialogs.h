#pragma once
// The Find and Replace windows: modeless, always searching forward (no direction buttons),
// their buttons disabled while the find text is empty, as the platform's own dialogs are.
// They keep their texts and options while the program runs.
#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFindDialog(QWidget* parent = nullptr);

  std::string FindText() const;
  void SetFindText(const std::string& text);
  bool MatchCase() const;
  bool WholeWord() const;
  QLineEdit& FindEdit() { return *findEdit_; }
  QCheckBox& MatchCaseBox() { return *matchCase_; }
  QCheckBox& WholeWordBox() { return *wholeWord_; }
  QPushButton& FindNextButton() { return *findNext_; }
  QPushButton& CancelButton() { return *cancel_; }

  std::function<void()> OnFind;   // Find Next
  std::function<void()> OnClose;  // the window closed

 protected:
  void reject() override;
  void UpdateButtons();

  QLineEdit* findEdit_;
  QCheckBox* wholeWord_;
  QCheckBox* matchCase_;
  QPushButton* findNext_;
  QPushButton* cancel_;
};

class TReplaceDialog : public TFindDialog {
  Q_OBJECT

 public:
  explicit TReplaceDialog(QWidget* parent = nullptr);

  std::string ReplaceText() const;
  void SetReplaceText(const std::string& text);
  QLineEdit& ReplaceEdit() { return *replaceEdit_; }
  QPushButton& ReplaceButton() { return *replace_; }
  QPushButton& ReplaceAllButton() { return *replaceAll_; }

  std::function<void(bool all)> OnReplace;

 private:
  void UpdateReplaceButtons();

  QLineEdit* replaceEdit_;
  QPushButton* replace_;
  QPushButton* replaceAll_;
};
