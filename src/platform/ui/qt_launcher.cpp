#include "platform/ui/qt_launcher.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace {
QString Native(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }
}  // namespace

bool TQtLauncher::StartDetached(const std::string& program, const std::vector<std::string>& args,
                                const std::string& workingDir) {
  if (program.empty()) return false;
  QStringList arguments;
  for (const auto& a : args) arguments << Native(a);
  return QProcess::startDetached(Native(program), arguments, Native(workingDir));
}
