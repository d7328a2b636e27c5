#pragma once
// Follows the application's state: leaving it parks a waiting script's control code and
// autosaves; coming back writes the parked code back and offers to reload files changed
// outside. The control file is written by the run's one writer, which PARK and RESTORE ask.
#include <QObject>
#include <functional>

class TDocumentCommands;

class TActivationBinder : public QObject {
  Q_OBJECT

 public:
  TActivationBinder(TDocumentCommands& commands, std::function<void()> park, std::function<void()> restore,
                    QObject* parent = nullptr);

  void StateChanged(Qt::ApplicationState state);
  void AppActivate();
  void FormDeactivate();

 private:
  TDocumentCommands& commands_;
  std::function<void()> park_;
  std::function<void()> restore_;
  bool active_ = true;
};
