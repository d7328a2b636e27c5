// Whether a process sits in a read of its standard input, from the kernel's word on its system
// call: the table of what /proc says, and real children that read or sleep.
#include "platform/input_wait.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/run_until.h"

TEST(InputWait, OnlyAReadOfDescriptorZeroIsAWait) {
  const std::string read = std::to_string(SYS_read);
  const struct {
    std::string line;
    bool waits;
  } cases[] = {
      {read + " 0x0 0x55d9e7630080 0x2000 0x0 0x0 0x0 0x7ffe8fc56768 0x7fa6eea9d2ad ", true},
      {std::to_string(SYS_readv) + " 0x0 0x7ffe 0x2 0x0 0x0 0x0 0x7ffe 0x7fa6 ", true},
      {read + " 0x3 0x55d9e7630080 0x2000 0x0 0x0 0x0 0x7ffe 0x7fa6 ", false},   // another file
      {read + " 0x0a 0x55d9e7630080 0x2000 0x0 0x0 0x0 0x7ffe 0x7fa6 ", false},  // descriptor 10
      {std::to_string(SYS_write) + " 0x0 0x1 0x2 0x0 0x0 0x0 0x7ffe 0x7fa6 ", false},
      {"running ", false},
      {"-1 0x7ffe 0x7fa6 ", false},  // not in a system call
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadsStandardInput(c.line), c.waits) << c.line;
}

namespace {
// A child that reads its standard input from a pipe no one writes (READS), or sleeps.
pid_t Child(bool reads, int& keep) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[0], 0);
    char c;
    if (reads) {
      [[maybe_unused]] ssize_t n = ::read(0, &c, 1);
    } else {
      ::pause();
    }
    ::_exit(0);
  }
  ::close(fds[0]);
  keep = fds[1];
  return pid;
}

}  // namespace

TEST(InputWait, SeesAChildReadingItsInputAndNotOneSleeping) {
  int reader = -1, sleeper = -1;
  const pid_t reading = Child(true, reader), sleeping = Child(false, sleeper);
  ASSERT_GT(reading, 0);
  ASSERT_GT(sleeping, 0);
  EXPECT_TRUE(WaitUntil([&] { return WaitsOnStandardInput(reading); }));
  // Asleep in pause(): it never counts as waiting for input.
  EXPECT_FALSE(WaitsOnStandardInput(sleeping));
  // A line arrives: the read returns and the child ends.
  ASSERT_EQ(::write(reader, "x\n", 2), 2);
  ::waitpid(reading, nullptr, 0);
  EXPECT_FALSE(WaitsOnStandardInput(reading));
  ::kill(sleeping, SIGKILL);
  ::waitpid(sleeping, nullptr, 0);
  ::close(reader);
  ::close(sleeper);
  EXPECT_FALSE(WaitsOnStandardInput(0));
}
