#include "platform/ui/qt_launcher.h"

#include <QProcess>
#include <QStringList>

#include "platform/ui/text_codec.h"

bool TQtLauncher::StartDetached(const std::string& program, const std::vector<std::string>& args,
                                const std::string& workingDir) {
  if (program.empty()) return false;
  QStringList arguments;
  for (const auto& a : args) arguments << DecodePath(a);
  return QProcess::startDetached(DecodePath(program), arguments, DecodePath(workingDir));
}

std::vector<std::string> SplitCommand(std::string_view commandLine) {
  std::vector<std::string> words;
  for (const QString& w : QProcess::splitCommand(DecodePath(commandLine))) words.push_back(EncodePath(w));
  return words;
}
