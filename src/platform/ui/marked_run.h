#pragma once
// A program started as a run: without a shell, in a process group of its own and with the
// run's mark (platform/run_ending.h), so that ending the run ends whatever the program
// started, also a child that left the group, and the run ends with the program that
// started it.
#include <sys/types.h>

#include <QIODevice>
#include <string>

class QProcess;

class TMarkedRun {
 public:
  // Starts PROCESS (program, arguments, folder and channels set) opened with MODE, at the
  // lowest priority with LOW_PRIORITY, and waits until it runs. False when it did not
  // start: PROCESS's errorString says why.
  bool Start(QProcess& process, QIODevice::OpenMode mode, bool lowPriority = false);
  // The run's process, the leader of its group; 0 before a start and after Forget.
  pid_t Pid() const { return pid_; }
  // Ends (SIGKILL) the run's group and every process that carries its mark.
  void End() const;
  // The run is over: the program's end no longer ends it.
  void Forget();

 private:
  pid_t pid_ = 0;
  std::string mark_;
};
