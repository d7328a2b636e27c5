#include "ide/ui/documents/activation_binder.h"

#include <QApplication>
#include <filesystem>

#include "ide/documents/document_commands.h"
#include "platform/ui/text_codec.h"

namespace {
// A dialog that is open holds a check back for as long as this between looks.
constexpr int kHeldCheckRetry = 200;
}  // namespace

TActivationBinder::TActivationBinder(TDocumentCommands& commands, std::function<void()> park,
                                     std::function<void()> restore, QObject* parent)
    : QObject(parent), commands_(commands), park_(std::move(park)), restore_(std::move(restore)) {
  setObjectName("ActivationBinder");
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::applicationStateChanged, this, &TActivationBinder::StateChanged);
  check_.setSingleShot(true);
  connect(&check_, &QTimer::timeout, this, &TActivationBinder::CheckWhileActive);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &TActivationBinder::SomethingChanged);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &TActivationBinder::SomethingChanged);
}

void TActivationBinder::StateChanged(Qt::ApplicationState state) {
  const bool active = state == Qt::ApplicationActive;
  if (active == active_) return;  // Hidden after Inactive is still the same absence
  active_ = active;
  if (active) AppActivate();
  else FormDeactivate();
}

void TActivationBinder::FormDeactivate() {
  check_.stop();
  if (park_) park_();
  commands_.Autosave();
}

void TActivationBinder::AppActivate() {
  if (restore_) restore_();
  check_.stop();
  // Watched before the check: a write that ends meanwhile is seen by one or the other.
  WatchOpenFiles();
  commands_.CheckReloads();
}

void TActivationBinder::WatchOpenFiles() {
  // A file replaced by a rename is a new inode, and one deleted and made again is seen only in
  // its folder: the watch is laid anew each time.
  QStringList paths;
  for (const std::string& path : commands_.OpenPaths()) {
    paths << DecodePath(path);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !paths.contains(DecodePath(folder))) paths << DecodePath(folder);
  }
  const QStringList watched = watcher_.files() + watcher_.directories();
  if (!watched.isEmpty()) watcher_.removePaths(watched);
  if (!paths.isEmpty()) watcher_.addPaths(paths);
}

void TActivationBinder::SomethingChanged() {
  WatchOpenFiles();
  if (!active_) return;  // the next activation checks
  if (!check_.isActive()) check_.start(0);
}

void TActivationBinder::CheckWhileActive() {
  if (!active_) return;
  // A question now would stand over the user's dialog (or a question of the program's own).
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
    check_.start(kHeldCheckRetry);
    return;
  }
  WatchOpenFiles();
  commands_.CheckReloads(false);
}
