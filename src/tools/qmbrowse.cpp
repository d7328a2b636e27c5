// qmbrowse TARGET: shows a web address or a local file in the user's browser.
//
// An address with a URL scheme ("https:", "http:", "file:", ...) is passed on unchanged; a
// path becomes a file URL. The browser is the `browser` setting of the settings file when
// it names a program that starts, else xdg-open. The exit status is 0 when something
// started, non-zero when nothing did.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "ide/help/open_in_browser.h"
#include "ide/state/settings_file.h"
#include "platform/paths.h"
#include "platform/ui/text_codec.h"

namespace {

// How long xdg-open may take to hand the address over before it counts as started.
constexpr int kHandOverMs = 15000;

QString TargetUrl(const std::string& target) {
  if (IsWebAddress(target)) return DecodePath(target);
  QString path = QFileInfo(DecodePath(target)).absoluteFilePath();
  return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: qmbrowse ADDRESS-OR-FILE\n");
    return 2;
  }
  QString url = TargetUrl(argv[1]);

  std::string browser = TSettingsFile(SettingsFilePath()).ReadText(TSetting::browser);
  if (!browser.empty() && QProcess::startDetached(DecodePath(browser), {url})) return 0;

  QProcess opener;
  opener.setStandardInputFile(QProcess::nullDevice());
  opener.setProcessChannelMode(QProcess::ForwardedChannels);
  opener.start("xdg-open", {url});
  if (!opener.waitForStarted(-1)) {
    std::fprintf(stderr, "qmbrowse: cannot start xdg-open: %s\n", EncodeText(opener.errorString()).c_str());
    return 1;
  }
  if (!opener.waitForFinished(kHandOverMs)) {
    // Still busy handing over: it started, and it must outlive this program.
    std::fflush(nullptr);
    std::_Exit(0);
  }
  if (opener.exitStatus() != QProcess::NormalExit) return 1;
  return opener.exitCode();
}
