/*
 * Starts other programs through QProcess, decoding each path and argument from the program's own
 * encoding first. StartDetached only launches. StartWatched keeps a QProcess under the application
 * and reports a failed start, a crash or a nonzero status, with the tail of the error output.
 * StartWatchingEnd launches detached and leaves a TEndWatch that calls back once that process id
 * has ended.
 */
#include "platform/ui/qt_launcher.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QSocketNotifier>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

#include "platform/ui/text_codec.h"

bool TQtLauncher::StartDetached(const std::string& program, const std::vector<std::string>& args,
                                const std::string& workingDir) {
  if (program.empty()) return false;
  QStringList arguments;
  for (const auto& a : args) arguments << DecodePath(a);
  return QProcess::startDetached(DecodePath(program), arguments, DecodePath(workingDir));
}

namespace {
// Calls ENDED once process PID has ended; lives until then (or until the application ends).
class TEndWatch : public QObject {
 public:
  TEndWatch(qint64 pid, std::function<void()> ended)
      : QObject(QCoreApplication::instance()), pid_(pid), ended_(std::move(ended)) {
#ifdef SYS_pidfd_open
    fd_ = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#endif
    if (fd_ >= 0) {
      auto* notifier = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
      connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
        // A descriptor of an ended process stays readable, so the notifier is switched off to fire
        // only once.
        notifier->setEnabled(false);
        End();
      });
      return;
    }
    // No process descriptor (an old kernel, or the program has gone already).
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
      // kill with signal 0 only probes: success, or EPERM (the process exists but is not ours to
      // signal), means the process is still there.
      if (::kill(static_cast<pid_t>(pid_), 0) == 0 || errno == EPERM) return;
      poll->stop();
      End();
    });
    poll->start(500);
  }
  ~TEndWatch() override {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  void End() {
    // Deletion is deferred, so this object is still whole while ENDED runs; exchange clears ENDED
    // first, so it runs at most once.
    deleteLater();
    if (ended_) std::exchange(ended_, nullptr)();
  }

  qint64 pid_;
  int fd_ = -1;
  std::function<void()> ended_;
};

// The end of what a failed program wrote, enough to say why.
constexpr qint64 kDetailBytes = 600;

std::string ErrorOutput(QTemporaryFile& file) {
  // Keeps only the last kDetailBytes: a 1000-byte file is read from byte 400, a 100-byte one from
  // byte 0.
  file.seek(std::max<qint64>(0, file.size() - kDetailBytes));
  return EncodeText(QString::fromLocal8Bit(file.readAll()).trimmed());
}
}  // namespace

void TQtLauncher::StartWatched(const std::string& program, const std::vector<std::string>& args,
                               std::function<void(const TLaunchFailure&)> failed, std::function<void()> ended) {
  auto errors = std::make_shared<QTemporaryFile>();
  // Without a temporary file the error output is discarded, and failures carry no detail beyond
  // what Qt says.
  if (!errors->open()) errors.reset();
  // The process lives on its own until it ends; the application deletes it at the latest.
  auto* process = new QProcess(QCoreApplication::instance());
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(errors ? errors->fileName() : QProcess::nullDevice());
  auto report = [process, errors, failed](TLaunchFailure failure) {
    process->deleteLater();
    // A failure to start already has Qt's reason; a crash or exit status takes the tail of the
    // error output instead.
    if (failure.Detail.empty() && errors) failure.Detail = ErrorOutput(*errors);
    failed(failure);
  };
  QObject::connect(process, &QProcess::errorOccurred, [process, report](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) report({TLaunchFailure::NotStarted, 0, EncodeText(process->errorString())});
  });
  QObject::connect(process, &QProcess::finished, [process, report, ended](int status, QProcess::ExitStatus how) {
    if (how == QProcess::CrashExit)
      report({TLaunchFailure::Crashed, 0, {}});
    else if (status != 0)
      report({TLaunchFailure::ExitStatus, status, {}});
    else
      process->deleteLater();
    // ENDED follows each finish, failed or not.
    if (ended) ended();
  });
  QStringList arguments;
  for (const auto& a : args) arguments << DecodePath(a);
  process->start(DecodePath(program), arguments);
}

bool TQtLauncher::StartWatchingEnd(const std::string& program, const std::vector<std::string>& args,
                                   std::function<void()> ended) {
  if (program.empty()) return false;
  QStringList arguments;
  for (const auto& a : args) arguments << DecodePath(a);
  qint64 pid = 0;
  if (!QProcess::startDetached(DecodePath(program), arguments, {}, &pid)) return false;
  // The watch is parented to the application object and deletes itself once the process has ended.
  new TEndWatch(pid, std::move(ended));
  return true;
}

std::vector<std::string> SplitCommand(std::string_view commandLine) {
  std::vector<std::string> words;
  for (const QString& w : QProcess::splitCommand(DecodePath(commandLine))) words.push_back(EncodePath(w));
  return words;
}
