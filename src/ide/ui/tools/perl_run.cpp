/*
 * Runs perl, or the IDE's own runner, on a script under a modal wait dialog. Run sets up the
 * process and starts it as a marked run. It gathers the merged output while exec runs the event
 * loop. After the loop it makes sure the process has ended before it returns the output and
 * status. A file-level pointer names the wait running now; it is saved and restored so nested runs
 * fall back to the outer one.
 */
#include "ide/ui/tools/perl_run.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ide/tools/kept_output.h"
#include "platform/paths.h"
#include "platform/ui/text_codec.h"

namespace {
// The wait whose exec is running now, or null.
TPerlRunWait* current = nullptr;
}

std::string PerlRunProgram(bool ownRunner, const std::string& installFolder, const std::string& perlPath) {
  // Joined without a separator, so INSTALLFOLDER is expected to end with one.
  if (ownRunner) return installFolder + "quillmate2";
  return perlPath;
}

TPerlRunWait::TPerlRunWait(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Quillmate");
  setModal(true);
  runLabel_ = new QLabel("Running Perl. Please wait...", this);
  runLabel_->setObjectName("RunLabel");
  cancel_ = new QPushButton("Cancel", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(runLabel_);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(cancel_);
  layout->addLayout(row);
  connect(cancel_, &QPushButton::clicked, this, &TPerlRunWait::reject);
}

TPerlRunWait* TPerlRunWait::Current() { return current; }

void TPerlRunWait::reject() {
  // Once the process has stopped, Cancel or Escape just closes; while it runs they only end the
  // run, and finished then closes the dialog.
  if (process_.state() == QProcess::NotRunning) {
    QDialog::reject();
    return;
  }
  cancelled_ = true;
  run_.End();
}

TPerlRunResult TPerlRunWait::Run(const std::string& program, const std::string& scriptPath,
                                 const std::string& workingDir) {
  TPerlRunResult result;
  // A missing program is reported without starting anything, and the status stays NotStarted.
  if (!FileExists(program)) {
    result.problem = "Cannot start \"" + program + "\": the file does not exist.";
    return result;
  }
  process_.setProgram(DecodePath(program));
  process_.setArguments({DecodePath(scriptPath)});
  if (!workingDir.empty()) process_.setWorkingDirectory(DecodePath(workingDir));
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.setStandardInputFile(QProcess::nullDevice());
  TKeptOutput output;
  // gather captures the output by reference; readyRead calls it, and it is called once more after
  // the end to take what was left.
  auto gather = [&] {
    const QByteArray bytes = process_.readAll();
    output.Append(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  };
  connect(&process_, &QProcess::readyRead, this, gather);
  connect(&process_, &QProcess::finished, this, [this] { done(QDialog::Accepted); });
  // A group of its own and the run's mark, so that Cancel also ends what the script started;
  // all of it ends with the IDE too.
  if (!run_.Start(process_, QIODevice::ReadWrite)) {
    result.problem = "Cannot start \"" + program + "\": " + EncodeText(process_.errorString()) + ".";
    return result;
  }
  TPerlRunWait* outer = current;
  current = this;
  // exec is skipped when the process has already stopped.
  if (process_.state() != QProcess::NotRunning) exec();
  current = outer;
  // If the loop ended while the process still runs, the run is ended and waited for, and the
  // result counts as cancelled.
  if (process_.state() != QProcess::NotRunning) {
    cancelled_ = true;
    run_.End();
    process_.waitForFinished(-1);
  }
  run_.Forget();
  gather();
  // Cancelled only when reject or the step above ended the run; otherwise Finished, whatever the
  // exit code.
  result.status = cancelled_ ? TPerlRunResult::Cancelled : TPerlRunResult::Finished;
  result.output = output.Take();
  return result;
}

TPerlRunResult RunPerlWaiting(QWidget* owner, const std::string& program, const std::string& scriptPath,
                              const std::string& workingDir) {
  // The wait lives only for this one call.
  TPerlRunWait wait(owner);
  return wait.Run(program, scriptPath, workingDir);
}
