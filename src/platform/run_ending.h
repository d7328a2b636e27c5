#pragma once
// Ending every process a run started, and ending them with the program whatever ends it.
//
// A run's process gets a group of its own and a mark: the write end of a pipe of the run's
// own, open in the run's process without close-on-exec, so that every process it starts
// inherits it. A child that leaves the group (setsid) or is orphaned still holds it and is
// found through /proc (its fd links). While a run is remembered, a signal that ends the
// program (SIGTERM, SIGHUP, SIGINT, SIGQUIT, or a crash) first ends the run's group and its
// marked processes; the parent-death signal ends the run's own process even on SIGKILL.
// What survives: after a SIGKILL of the program, the processes the run started (not the run's
// own); at any time, a process that both left the group and closed the mark (a daemon that
// closes every descriptor).
#include <sys/types.h>

#include <string>

// The mark of one run. The program's own ends of the pipe are closed once the run's process
// holds its copy (Started), so only the run's processes hold it.
class TRunMark {
 public:
  TRunMark();
  ~TRunMark();
  TRunMark(const TRunMark&) = delete;
  TRunMark& operator=(const TRunMark&) = delete;

  // The descriptor the child keeps (call ChildStartsRun with it in the child); -1 when none.
  int ChildFd() const { return write_; }
  // How /proc shows the mark ("pipe:[INODE]"); empty when no pipe could be made.
  const std::string& Text() const { return text_; }
  // The run's process PID (the leader of its group) holds its copy now: the program's ends
  // are closed and the run is remembered (RememberRun).
  void Started(pid_t pid);

 private:
  void CloseOwnEnds();

  int read_ = -1;
  int write_ = -1;
  std::string text_;
};

// In a child just forked by PARENT, before it runs the program: FD stays open across the exec
// (it was made close-on-exec), the child ends when the thread that started it ends (the
// parent-death signal), also when that has happened already, and it leads a process group of
// its own.
void ChildStartsRun(int fd, pid_t parent);

// Remembers a started run (its process group and mark) until ForgetRun; the first call
// installs the signal handlers. At most 16 runs at a time are remembered.
void RememberRun(pid_t group, const std::string& mark);
void ForgetRun(pid_t group);

// Ends (SIGKILL) the process group GROUP (never one below 2) and every process of this user
// that holds MARK, looking again until none is left. Async-signal-safe.
void EndRun(pid_t group, const char* mark);
