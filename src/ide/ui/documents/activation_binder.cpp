#include "ide/ui/documents/activation_binder.h"

#include <QGuiApplication>

#include "ide/documents/document_commands.h"

TActivationBinder::TActivationBinder(TDocumentCommands& commands, TControlFile& control,
                                     std::function<bool()> linePaused, std::function<bool()> holdsFolder,
                                     QObject* parent)
    : QObject(parent),
      commands_(commands),
      control_(control),
      linePaused_(std::move(linePaused)),
      holdsFolder_(std::move(holdsFolder)) {
  retryTimer_.setInterval(TControlRetry::kDelayMs);
  connect(&retryTimer_, &QTimer::timeout, this, &TActivationBinder::RetryTick);
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::applicationStateChanged, this, &TActivationBinder::StateChanged);
}

void TActivationBinder::StateChanged(Qt::ApplicationState state) {
  const bool active = state == Qt::ApplicationActive;
  if (active == active_) return;  // Hidden after Inactive is still the same absence
  active_ = active;
  if (active) AppActivate();
  else FormDeactivate();
}

void TActivationBinder::FormDeactivate() {
  // A restore still being retried stops; its code stays parked for the next activation.
  if (retry_) {
    retryTimer_.stop();
    retry_.reset();
  }
  // Another window's script is not this one's to park.
  if (holdsFolder_ && !holdsFolder_()) return commands_.Autosave();
  commands_.Deactivate(control_, linePaused_ && linePaused_());
}

void TActivationBinder::AppActivate() {
  retry_ = commands_.RestoreParked(control_, linePaused_ && linePaused_());
  if (retry_) retryTimer_.start();
  commands_.CheckReloads();
}

void TActivationBinder::RetryTick() {
  if (!retry_ || retry_->Attempt() != TControlRetry::TStep::Again) {
    retryTimer_.stop();
    retry_.reset();
  }
}
