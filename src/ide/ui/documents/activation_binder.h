#pragma once
// Follows the application's state: leaving it parks a waiting script's control code and
// autosaves; coming back writes the parked code back and offers to reload files changed
// outside. The control file is written by the run's one writer, which PARK and RESTORE ask.
//
// While the program is in front it also watches the open files (and their folders): another
// program that finishes a write after the switch (another window's autosave, which runs as
// that window loses the activation) is seen then, not at the next return.
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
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
  // The files the tabs hold changed (opened, saved under a name, closed): they are watched.
  void WatchOpenFiles();

 private:
  // A watched file or folder changed: checked at once while the program is in front and no
  // dialog is open, else once the dialog has closed.
  void SomethingChanged();
  void CheckWhileActive();

  TDocumentCommands& commands_;
  std::function<void()> park_;
  std::function<void()> restore_;
  bool active_ = true;
  QFileSystemWatcher watcher_;
  QTimer check_;  // one check for a burst of changes, after the dialog that held it closed
};
