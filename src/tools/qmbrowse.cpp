// qmbrowse TARGET: shows a web address or a local file in the user's browser.
//
// An address with a URL scheme ("https:", "http:", "file:", ...) is passed on unchanged; a
// path becomes a file URL. The browser is the `browser` setting of the settings file when
// it names a program that starts; else a file named as HTML goes to the program that opens
// HTML (xdg-open would judge it by what it holds, and a page without a tag looks like plain
// text to it); else xdg-open. Run by root, a chromium-family browser gets --no-sandbox,
// without which it refuses to start: the `browser` setting's, or the one that xdg-open would
// pick, which is then started directly. qmbrowse stays until the program it started ends, so
// the program that started qmbrowse sees the browser's window go (without a window manager it
// then takes the keys back). The exit status is 0 when something started, non-zero when
// nothing did.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

#include "platform/open_in_browser.h"
#include "ide/help/browser_sandbox.h"
#include "ide/state/settings_file.h"
#include "platform/paths.h"
#include "platform/ui/text_codec.h"

namespace {

// How long the program that opens the page may take to hand it over before it counts as started.
constexpr int kHandOverMs = 15000;

QString TargetUrl(const std::string& target) {
  if (IsWebAddress(target)) return DecodePath(target);
  QString path = QFileInfo(DecodePath(target)).absoluteFilePath();
  return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// What `xdg-mime ARGS` prints, trimmed; empty when it fails.
QString XdgMime(const QStringList& args) {
  QProcess query;
  query.setStandardInputFile(QProcess::nullDevice());
  query.start("xdg-mime", args);
  if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return {};
  return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

// The program that opens TYPE by default, from its desktop entry; empty when there is none.
QString DefaultProgram(const QString& type) {
  const QString id = XdgMime({"query", "default", type});
  if (id.isEmpty() || id.contains('/')) return {};
  QString home = qEnvironmentVariable("XDG_DATA_HOME");
  if (home.isEmpty()) home = QDir::homePath() + "/.local/share";
  QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
  if (dirs.isEmpty()) dirs = "/usr/local/share:/usr/share";
  for (const QString& dir : QStringList{home} + dirs.split(':', Qt::SkipEmptyParts)) {
    QFile entry(dir + "/applications/" + id);
    if (!entry.open(QIODevice::ReadOnly)) continue;
    const std::string program = DesktopEntryProgram(entry.readAll().toStdString());
    if (program.empty()) return {};
    return DecodePath(program.find('/') == std::string::npos ? FindOnPath(program) : program);
  }
  return {};
}

// The chromium-family program xdg-open would open TARGET with; empty when it would use another.
QString ChromiumHandler(const std::string& target) {
  QString type = QString::fromStdString(HandlerType(target));
  if (type.isEmpty()) {
    const QString path = IsWebAddress(target) ? QUrl(DecodePath(target)).toLocalFile() : DecodePath(target);
    type = XdgMime({"query", "filetype", QFileInfo(path).absoluteFilePath()});
  }
  if (type.isEmpty()) return {};
  const QString program = DefaultProgram(type);
  return RefusesRootWithSandbox(EncodePath(program)) ? program : QString();
}

// PROGRAM with URL as its argument, and --no-sandbox before it where root needs that.
QStringList BrowserArguments(const QString& program, const QString& url, bool root) {
  if (root && RefusesRootWithSandbox(EncodePath(program))) return {"--no-sandbox", url};
  return {url};
}

// Starts PROGRAM with ARGS in PROCESS, on this program's output; false when it cannot start.
bool Start(QProcess& process, const QString& program, const QStringList& args) {
  process.setStandardInputFile(QProcess::nullDevice());
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(program, args);
  return process.waitForStarted(-1);
}

// Runs PROGRAM with ARGS until it ends. Its exit status when it ended while handing the page
// over (a failure there showed nothing); 0 when it ran longer, as a browser showing the page.
int HandOver(const QString& program, const QStringList& args) {
  QProcess opener;
  if (!Start(opener, program, args)) {
    std::fprintf(stderr, "qmbrowse: cannot start %s: %s\n", EncodeText(program).c_str(),
                 EncodeText(opener.errorString()).c_str());
    return 1;
  }
  if (!opener.waitForFinished(kHandOverMs)) {
    opener.waitForFinished(-1);
    return 0;
  }
  if (opener.exitStatus() != QProcess::NormalExit) return 1;
  return opener.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: qmbrowse ADDRESS-OR-FILE\n");
    return 2;
  }
  const QString url = TargetUrl(argv[1]);
  const bool root = geteuid() == 0;

  std::string browser = TSettingsFile(SettingsFilePath()).ReadText(TSetting::browser);
  QProcess chosen;
  if (!browser.empty() && Start(chosen, DecodePath(browser), BrowserArguments(DecodePath(browser), url, root))) {
    chosen.waitForFinished(-1);
    return 0;
  }
  if (HandlerType(argv[1]) == kHtmlType) {
    // The page is HTML by its name: the program that opens HTML, else the web browser.
    QString program = DefaultProgram(kHtmlType);
    if (program.isEmpty()) program = DefaultProgram("x-scheme-handler/http");
    if (!program.isEmpty()) return HandOver(program, BrowserArguments(program, url, root));
  }
  if (root) {
    const QString chromium = ChromiumHandler(argv[1]);
    if (!chromium.isEmpty()) return HandOver(chromium, BrowserArguments(chromium, url, root));
  }
  return HandOver("xdg-open", {url});
}
