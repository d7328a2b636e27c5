#pragma once
// The one way the tool windows run perl on a file they wrote: QProcess with an argument list
// (no shell) in perl's folder (the IDE keeps its own), started as a run
// (platform/ui/marked_run.h: its own process group and mark, ending with the IDE), standard
// input closed at once, output and errors merged, all bytes up to the ceiling the output
// panes have (ide/tools/kept_output.h). While it runs, a modal wait shows "Running Perl.
// Please wait..." with a Cancel: the windows keep painting and timers keep ticking; Cancel
// ends the whole group.
#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <string>

#include "platform/ui/marked_run.h"

class QLabel;
class QPushButton;

struct TPerlRunResult {
  enum TStatus { Finished, Cancelled, NotStarted };
  TStatus status = NotStarted;
  std::string output;  // what perl printed, errors included (its last 64 MB)
  std::string problem;  // NotStarted: why
};

// The program a run starts: PERLPATH, or with OWNRUNNER (the setting `flag1`) INSTALLFOLDER's
// "quillmate2".
std::string PerlRunProgram(bool ownRunner, const std::string& installFolder, const std::string& perlPath);

// The modal wait of one run.
class TPerlRunWait : public QDialog {
  Q_OBJECT

 public:
  explicit TPerlRunWait(QWidget* parent);
  QLabel* RunLabel() const { return runLabel_; }
  QPushButton* CancelButton() const { return cancel_; }

  // Runs PROGRAM with SCRIPTPATH in WORKINGDIR and waits for it.
  TPerlRunResult Run(const std::string& program, const std::string& scriptPath, const std::string& workingDir);

  // The wait that is running now (nullptr when none): tests press its Cancel.
  static TPerlRunWait* Current();

 protected:
  void reject() override;

 private:
  QLabel* runLabel_;
  QPushButton* cancel_;
  QProcess process_;
  bool cancelled_ = false;
  TMarkedRun run_;
};

// Runs perl as above with the wait over OWNER.
TPerlRunResult RunPerlWaiting(QWidget* owner, const std::string& program, const std::string& scriptPath,
                              const std::string& workingDir);
