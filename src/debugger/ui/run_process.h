#pragma once
// The perl of a run: started as a run (platform/ui/marked_run.h: no shell, a process group
// of its own and the run's mark, so ending the run ends whatever the script started, and the
// run ends with the IDE), optionally at the lowest priority, with standard output and error
// going straight into two files and standard input a pipe that is written without ever
// blocking the window.
#include <QObject>
#include <QProcess>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/ui/marked_run.h"

class TRunProcess : public QObject {
  Q_OBJECT
 public:
  explicit TRunProcess(QObject* parent = nullptr);
  ~TRunProcess() override;

  struct TStart {
    QString program;
    QStringList arguments;
    QString workingFolder;
    QString outputFile;
    QString errorFile;
    bool lowPriority = false;
  };
  // Starts perl. False, with ERROR saying why, when it could not be started.
  bool Start(const TStart& start, QString* error);
  bool Running() const;
  // Queues BYTES for standard input; Qt writes them as the pipe takes them. Nothing goes
  // once the input was closed.
  void Write(const QByteArray& bytes);
  void CloseInput();
  bool InputOpen() const { return Running() && !inputClosed_; }
  // Ends the process group and the marked processes (SIGKILL) and reaps perl.
  void Kill();
  qint64 Pid() const { return run_.Pid(); }

 signals:
  void Exited();

 private:
  QProcess* process_ = nullptr;
  TMarkedRun run_;
  bool inputClosed_ = false;
};
