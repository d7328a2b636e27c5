#pragma once
// Follows the application's state: leaving it parks a waiting script's control code and
// autosaves; coming back writes the parked code back (retried on a timer, never by sleeping)
// and offers to reload files changed outside.
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

#include "debugger/protocol/control_retry.h"

class TControlFile;
class TDocumentCommands;

class TActivationBinder : public QObject {
  Q_OBJECT

 public:
  // LINEPAUSED tells whether the debugger holds a paused line now; HOLDSFOLDER (none: always)
  // whether this window holds the debug folder, so that it may park a code in it.
  TActivationBinder(TDocumentCommands& commands, TControlFile& control, std::function<bool()> linePaused,
                    std::function<bool()> holdsFolder = nullptr, QObject* parent = nullptr);

  void StateChanged(Qt::ApplicationState state);
  void AppActivate();
  void FormDeactivate();
  bool Retrying() const { return retry_.has_value(); }

 private:
  void RetryTick();

  TDocumentCommands& commands_;
  TControlFile& control_;
  std::function<bool()> linePaused_;
  std::function<bool()> holdsFolder_;
  bool active_ = true;
  QTimer retryTimer_;
  std::optional<TControlRetry> retry_;
};
