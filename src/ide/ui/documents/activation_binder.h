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
  // LINEPAUSED tells whether the debugger holds a paused line now.
  TActivationBinder(TDocumentCommands& commands, TControlFile& control, std::function<bool()> linePaused,
                    QObject* parent = nullptr);

  void StateChanged(Qt::ApplicationState state);
  void AppActivate();
  void FormDeactivate();
  bool Retrying() const { return retry_.has_value(); }

 private:
  void RetryTick();

  TDocumentCommands& commands_;
  TControlFile& control_;
  std::function<bool()> linePaused_;
  bool active_ = true;
  QTimer retryTimer_;
  std::optional<TControlRetry> retry_;
};
