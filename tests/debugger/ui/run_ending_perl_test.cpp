// A run ends with the program that started it, whatever ends the program: the program here is
// this test binary started again as a child that holds a run of the real perl (the run
// engine's or the regular-expression tester's), then ended by a signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "debugger/ui/run_process.h"
#include "ide/ui/tools/perl_run.h"
#include "platform/paths.h"
#include "support/process_tree.h"
#include "support/run_until.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

const char* const kChildFolder = "QM_RUN_ENDING_FOLDER";
const char* const kChildKind = "QM_RUN_ENDING_KIND";

// The script: perl and a child in its group each write their process id, then spin.
const char* const kSpinner =
    "my $dir = $ARGV[0] // $ENV{QM_RUN_ENDING_FOLDER};\n"
    "if (!fork) { open my $c, '>', \"$dir/child.pid.tmp\"; print $c $$; close $c;\n"
    "  rename \"$dir/child.pid.tmp\", \"$dir/child.pid\"; 1 while 1; }\n"
    "open my $f, '>', \"$dir/perl.pid.tmp\"; print $f $$; close $f;\n"
    "rename \"$dir/perl.pid.tmp\", \"$dir/perl.pid\";\n"
    "1 while 1;\n";

int ReadPid(const TempDir& dir, const char* name) {
  const std::string text = dir.read(name);
  return text.empty() ? 0 : std::atoi(text.c_str());
}

}  // namespace

// The child's part: only when started by the test below.
TEST(RunEnding, ChildHoldsARun) {
  const char* folder = std::getenv(kChildFolder);
  if (!folder) GTEST_SKIP() << "started by RunEnding.ASignalToTheProgramEndsItsRuns";
  const std::string script = std::string(folder) + "/spin.pl";
  if (std::string(std::getenv(kChildKind)) == "tester") {
    // The regular-expression tester's wait holds the window until perl ends.
    RunPerlWaiting(nullptr, FindPerl(), script, folder);
    return;
  }
  TRunProcess run;
  TRunProcess::TStart start;
  start.program = QString::fromStdString(FindPerl());
  start.arguments << QString::fromStdString(script) << folder;
  start.workingFolder = folder;
  start.outputFile = QString(folder) + "/out.txt";
  start.errorFile = QString(folder) + "/err.txt";
  QString error;
  ASSERT_TRUE(run.Start(start, &error)) << error.toStdString();
  for (;;) {
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
}

TEST(RunEnding, ASignalToTheProgramEndsItsRuns) {
  struct Case {
    const char* kind;
    int signal;
  } cases[] = {{"run", SIGTERM}, {"run", SIGHUP}, {"tester", SIGTERM}, {"run", SIGSEGV}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + strsignal(c.signal));
    TempDir dir;
    dir.write("spin.pl", kSpinner);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kChildFolder) + "=" + dir.path().string());
    env.push_back(std::string(kChildKind) + "=" + c.kind);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=RunEnding.ChildHoldsARun";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t program = 0;
    ASSERT_EQ(posix_spawn(&program, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
    const bool started = WaitUntil([&] { return ReadPid(dir, "perl.pid") && ReadPid(dir, "child.pid"); });
    const int perl = ReadPid(dir, "perl.pid"), child = ReadPid(dir, "child.pid");
    ::kill(program, c.signal);
    int status = 0;
    waitpid(program, &status, 0);
    ASSERT_TRUE(started) << dir.read("err.txt");
    EXPECT_TRUE(WaitUntil([&] { return !ProcessRuns(perl) && !ProcessRuns(child); }))
        << "perl " << ProcessRuns(perl) << ", its child " << ProcessRuns(child);
    // Whatever the mend missed is not left spinning for the rest of the suite.
    ::kill(perl, SIGKILL);
    ::kill(child, SIGKILL);
  }
}
