#include "ide/ui/documents/activation_binder.h"

#include <QGuiApplication>

#include "ide/documents/document_commands.h"

TActivationBinder::TActivationBinder(TDocumentCommands& commands, std::function<void()> park,
                                     std::function<void()> restore, QObject* parent)
    : QObject(parent), commands_(commands), park_(std::move(park)), restore_(std::move(restore)) {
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
  if (park_) park_();
  commands_.Autosave();
}

void TActivationBinder::AppActivate() {
  if (restore_) restore_();
  commands_.CheckReloads();
}
