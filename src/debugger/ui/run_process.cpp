#include "debugger/ui/run_process.h"

#include "platform/private_files.h"
#include "platform/ui/text_codec.h"

TRunProcess::TRunProcess(QObject* parent) : QObject(parent) {}

TRunProcess::~TRunProcess() { Kill(); }

bool TRunProcess::Start(const TStart& start, QString* error) {
  Kill();
  // The output files are made afresh for each run, the user's alone: perl appends to them.
  for (const QString& f : {start.outputFile, start.errorFile}) {
    std::string why;
    if (!MakeEmptyPrivateFile(EncodePath(f), &why)) {
      if (error) *error = "Cannot create " + f + ": " + DecodeText(why);
      return false;
    }
  }
  process_ = new QProcess(this);
  process_->setProgram(start.program);
  process_->setArguments(start.arguments);
  process_->setWorkingDirectory(start.workingFolder);
  process_->setStandardOutputFile(start.outputFile, QIODevice::Append);
  process_->setStandardErrorFile(start.errorFile, QIODevice::Append);
  connect(process_, &QProcess::finished, this, [this] { emit Exited(); });
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) emit Exited();
  });
  if (!run_.Start(*process_, QIODevice::WriteOnly, start.lowPriority)) {
    if (error) *error = "Cannot start " + start.program + ": " + process_->errorString();
    delete process_;
    process_ = nullptr;
    return false;
  }
  inputClosed_ = false;
  return true;
}

bool TRunProcess::Running() const { return process_ && process_->state() != QProcess::NotRunning; }

void TRunProcess::Write(const QByteArray& bytes) {
  if (InputOpen()) process_->write(bytes);
}

void TRunProcess::CloseInput() {
  if (process_) process_->closeWriteChannel();
  inputClosed_ = true;
}

void TRunProcess::Kill() {
  if (!process_) return;
  // The whole group and every process that carries the run's mark: children the script
  // started end with it, also one that left the group.
  run_.End();
  run_.Forget();
  process_->disconnect(this);
  if (process_->state() != QProcess::NotRunning) {
    process_->kill();
    process_->waitForFinished(5000);
  }
  delete process_;
  process_ = nullptr;
}
