#include "debugger/ui/run_process.h"

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

#include "platform/run_ending.h"

TRunProcess::TRunProcess(QObject* parent) : QObject(parent) {}

TRunProcess::~TRunProcess() { Kill(); }

bool TRunProcess::Start(const TStart& start, QString* error) {
  Kill();
  // The output files are made afresh for each run.
  for (const QString& f : {start.outputFile, start.errorFile}) {
    QFile::remove(f);
    QFile file(f);
    if (!file.open(QIODevice::WriteOnly)) {
      if (error) *error = "Cannot create " + f + ": " + file.errorString();
      return false;
    }
  }
  process_ = new QProcess(this);
  process_->setProgram(start.program);
  process_->setArguments(start.arguments);
  process_->setWorkingDirectory(start.workingFolder);
  process_->setStandardOutputFile(start.outputFile, QIODevice::Append);
  process_->setStandardErrorFile(start.errorFile, QIODevice::Append);
  // The mark that finds whatever the run starts, also a child that leaves the group.
  TRunMark mark;
  mark_ = mark.Text();
  const int markFd = mark.ChildFd();
  const bool low = start.lowPriority;
  const pid_t parent = ::getpid();
  process_->setChildProcessModifier([low, parent, markFd] {
    ChildStartsRun(markFd, parent);
    if (low) {
      if (nice(19) == -1) {
      }
#ifdef SCHED_IDLE
      sched_param p{};
      sched_setscheduler(0, SCHED_IDLE, &p);
#endif
    }
  });
  connect(process_, &QProcess::finished, this, [this] { emit Exited(); });
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) emit Exited();
  });
  process_->start(QIODevice::WriteOnly);
  if (!process_->waitForStarted(5000)) {
    if (error) *error = "Cannot start " + start.program + ": " + process_->errorString();
    delete process_;
    process_ = nullptr;
    return false;
  }
  pid_ = process_->processId();
  mark.Started(static_cast<pid_t>(pid_));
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
  // started end with it, also one that left the group. Never a group below 2.
  EndRun(static_cast<pid_t>(pid_), mark_.c_str());
  ForgetRun(static_cast<pid_t>(pid_));
  process_->disconnect(this);
  if (process_->state() != QProcess::NotRunning) {
    process_->kill();
    process_->waitForFinished(5000);
  }
  delete process_;
  process_ = nullptr;
  pid_ = 0;
}
