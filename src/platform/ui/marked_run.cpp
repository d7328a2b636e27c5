/*
 * Starts a program as a marked run and keeps its process id and mark, so that End can end the run
 * and Forget can let it go.
 */
#include "platform/ui/marked_run.h"

#include <sched.h>
#include <unistd.h>

#include <QProcess>

#include "platform/run_ending.h"

bool TMarkedRun::Start(QProcess& process, QIODevice::OpenMode mode, bool lowPriority) {
  Forget();
  TRunMark mark;
  const int markFd = mark.ChildFd();
  const pid_t parent = ::getpid();
  // The modifier runs in the child before the program, so this process's id is read here,
  // beforehand.
  process.setChildProcessModifier([lowPriority, parent, markFd] {
    ChildStartsRun(markFd, parent);
    if (!lowPriority) return;
    if (nice(19) == -1) {
    }
#ifdef SCHED_IDLE
    sched_param p{};
    sched_setscheduler(0, SCHED_IDLE, &p);
#endif
  });
  process.start(mode);
  if (!process.waitForStarted(-1)) return false;
  pid_ = static_cast<pid_t>(process.processId());
  mark_ = mark.Text();
  mark.Started(pid_);
  return true;
}

void TMarkedRun::End() const {
  if (pid_ > 0) EndRun(pid_, mark_.c_str());
}

void TMarkedRun::Forget() {
  if (pid_ > 0) ForgetRun(pid_);
  pid_ = 0;
  mark_.clear();
}
