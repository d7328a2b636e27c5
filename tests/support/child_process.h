#pragma once
// Child processes for tests of files that several programs share: fork, run a body, and
// leave with its exit code (no exit handlers, so the parent's sanitizers stay quiet).
#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/run_until.h"

// Starts a child that runs BODY and exits with what it returns.
inline pid_t StartChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

// Waits for the child; its exit code, or 128 + the signal that ended it.
inline int WaitChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs BODY in a child and kills it with SIGKILL as soon as WHEN holds (polled every
// 100 microseconds, for at most 20 seconds): a writer stopped in the middle of its work.
// Tells whether WHEN held before the kill.
inline bool KillChildWhen(const std::function<void()>& body, const std::function<bool()>& when) {
  pid_t pid = StartChild([&] {
    body();
    return 0;
  });
  const bool held = WaitUntil(when, std::chrono::seconds(20), std::chrono::microseconds(100));
  kill(pid, SIGKILL);
  WaitChild(pid);
  return held;
}
