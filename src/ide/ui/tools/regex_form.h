#pragma once
// "Regular Expression Search/Replace": searches and replaces in the active editor with
// perl's own regular expressions. A small program and the text to test go to two temporary
// files of the install folder; perl's output is the match (Find) or the rewritten text
// (Replace, Replace All).
#include <QDialog>

#include "ide/tools/regex_tester.h"
#include "ide/ui/tools/tools_host.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

inline constexpr int kRegexHelpContext = 1030;

class TFormRegEx : public QDialog {
  Q_OBJECT

 public:
  TFormRegEx(TToolsContext context, QWidget* parent = nullptr);
  ~TFormRegEx() override;

  // "Find/Replace Regular Expression..." of the main window: a beep on the pages that are
  // not scripts, else the window, modeless.
  void RegularExpressionClick();

  QLineEdit* EditFind;
  QLineEdit* EditReplace;
  QCheckBox* CheckBoxCase;
  QPushButton* ButtonFind;
  QPushButton* ButtonReplace;
  QPushButton* ButtonRepAll;
  QPushButton* ButtonCancel;
  QPushButton* ButtonHelp;
  QLabel* RunLabel;

  int FindCount() const { return findCount_; }
  // Perl's output of the last run.
  const std::string& Result() const { return result_; }

 signals:
  // Perl found TEXT: the main window's Find Next for it from the selection on, with Match Case
  // on for this search when MATCHCASE (and put back afterwards).
  void FindNextWanted(const std::string& text, bool matchCase);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Run(TRegexMode mode);

  TToolsContext ctx_;
  int findCount_ = 0;
  std::string result_;
};
