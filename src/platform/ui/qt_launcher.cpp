#include "platform/ui/qt_launcher.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>
#include <algorithm>
#include <memory>

#include "platform/ui/text_codec.h"

bool TQtLauncher::StartDetached(const std::string& program, const std::vector<std::string>& args,
                                const std::string& workingDir) {
  if (program.empty()) return false;
  QStringList arguments;
  for (const auto& a : args) arguments << DecodePath(a);
  return QProcess::startDetached(DecodePath(program), arguments, DecodePath(workingDir));
}

namespace {
// The end of what a failed program wrote, enough to say why.
constexpr qint64 kDetailBytes = 600;

std::string ErrorOutput(QTemporaryFile& file) {
  file.seek(std::max<qint64>(0, file.size() - kDetailBytes));
  return EncodeText(QString::fromLocal8Bit(file.readAll()).trimmed());
}
}  // namespace

void TQtLauncher::StartWatched(const std::string& program, const std::vector<std::string>& args,
                               std::function<void(const TLaunchFailure&)> failed) {
  auto errors = std::make_shared<QTemporaryFile>();
  if (!errors->open()) errors.reset();
  // The process lives on its own until it ends; the application deletes it at the latest.
  auto* process = new QProcess(QCoreApplication::instance());
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(errors ? errors->fileName() : QProcess::nullDevice());
  auto report = [process, errors, failed](TLaunchFailure failure) {
    process->deleteLater();
    if (failure.Detail.empty() && errors) failure.Detail = ErrorOutput(*errors);
    failed(failure);
  };
  QObject::connect(process, &QProcess::errorOccurred, [process, report](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) report({TLaunchFailure::NotStarted, 0, EncodeText(process->errorString())});
  });
  QObject::connect(process, &QProcess::finished, [process, report](int status, QProcess::ExitStatus how) {
    if (how == QProcess::CrashExit)
      report({TLaunchFailure::Crashed, 0, {}});
    else if (status != 0)
      report({TLaunchFailure::ExitStatus, status, {}});
    else
      process->deleteLater();
  });
  QStringList arguments;
  for (const auto& a : args) arguments << DecodePath(a);
  process->start(DecodePath(program), arguments);
}

std::vector<std::string> SplitCommand(std::string_view commandLine) {
  std::vector<std::string> words;
  for (const QString& w : QProcess::splitCommand(DecodePath(commandLine))) words.push_back(EncodePath(w));
  return words;
}
