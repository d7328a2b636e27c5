// The run commands against the real perl and debugger module: restarts, steps, pause, run
// to cursor, timing, a control file that stays locked, the debug folder's lock, and bad
// settings and folders.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "debugger/protocol/protocol_files.h"
#include "debugger/ui/run_test_host.h"
#include "platform/folder_lock.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

// A script of COUNT lines, each one statement.
std::string Statements(int count) {
  // Each line assigns its own number to a package variable, so line N leaves $::vN equal to N; for
  // example, Statements(3) ends with "$::v3 = 3;". Being package globals, the values can be read
  // by name from an evaluation while the script is paused.
  std::string s;
  for (int i = 1; i <= count; ++i) s += "$::v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
  return s;
}

// Sets a plain breakpoint (empty condition) on the record only. A script that is already running
// sees it only after the breakpoint file is written, as the sleeping case below does with
// WriteBreakpointFile.
void SetBreakpoint(TTestRunHost& host, int tab, int line) {
  host.state.documents.Record(tab)->breakpoints.Set(line, "");
}

}  // namespace

TEST(RunCommands, RunTwiceQuicklyRestartsOnceAtTheNextTick) {
  TRunFixture f;
  // Each start of the script appends "s\n", two bytes, to the file named by QM_STARTS, so that
  // file's size counts how many times perl started.
  f.host.AddTab("Main Script", "open(my $f, '>>', $ENV{QM_STARTS}) or die; print $f \"s\\n\"; close $f;\nprint \"done\\n\";\n");
  std::string starts = f.dir.file("starts");
  setenv("QM_STARTS", starts.c_str(), 1);
  f.run.RunButtonClick();
  // The second click comes before the first run has got going. Rather than starting a second perl
  // at once, the controller keeps it as a held-back plain Run request.
  f.run.RunButtonClick();
  EXPECT_EQ(f.run.Session().Held(), (TRunRequest{TRunKind::Run, TRunVariant::Plain}));
  EXPECT_EQ(f.run.PollTimer().interval(), 500) << "a held-back request sets the poll's pace";
  ASSERT_TRUE(f.Finished());
  unsetenv("QM_STARTS");
  EXPECT_EQ(f.host.output, "done\n");
  std::string s = ReadProtocolFile(starts).value_or("");
  // At two bytes a start, a size of 2 to 4 means one or two starts: the first run, and at most one
  // restart for the second click.
  EXPECT_LE(s.size(), 4u) << "at most the first run and its restart started";
  EXPECT_GE(s.size(), 2u);
}

TEST(RunCommands, StepsWhilePausedNeitherLostNorDoubled) {
  TRunFixture f;
  f.host.AddTab("Main Script", Statements(14));
  f.run.ButtonStepClick();
  ASSERT_TRUE(f.Stopped(0));
  EXPECT_EQ(f.host.pausedLine, 1);
  for (int i = 0; i < 10; ++i) f.run.ButtonStepClick();  // F7 ten times, faster than the stops
  // The first Step Into plus one stop per queued click makes eleven stops. QueuedCodes() == 0
  // shows no code is left waiting, so a lost step would leave the count short and a doubled one
  // would push it past eleven.
  ASSERT_TRUE(RunUntil([&] { return f.host.stops == 11 && f.run.QueuedCodes() == 0; }));
  EXPECT_EQ(f.host.pausedLine, 11);
  EXPECT_TRUE(f.run.PerlRunning()) << "steps continue the same run";
  f.run.StepOverClick();
  // Stopped(11) waits for the twelfth stop, which Step Over gives at the next statement.
  ASSERT_TRUE(f.Stopped(11));
  EXPECT_EQ(f.host.pausedLine, 12);
  f.run.RunButtonClick();
  ASSERT_TRUE(f.Finished());
}

TEST(RunCommands, StepsWaitForTheWatchRefreshAfterEachStop) {
  TRunFixture f;
  std::vector<std::string> answers;
  // At every stop the refresh sends an evaluation of $::v1 + 100. A step must wait for its answer
  // before moving, else there would be fewer answers than stops.
  f.host.refresh = [&] {
    f.run.WriteEvalRequest("$::v1 + 100");
    return true;
  };
  QObject::connect(&f.run, &TRunController::EvaluationAnswered, [&](const std::string& a) { answers.push_back(a); });
  f.host.AddTab("Main Script", Statements(8));
  f.run.ButtonStepClick();
  ASSERT_TRUE(f.Stopped(0));
  for (int i = 0; i < 5; ++i) f.run.ButtonStepClick();
  ASSERT_TRUE(RunUntil([&] { return answers.size() == 6 && f.run.QueuedCodes() == 0; }));
  EXPECT_EQ(f.host.pausedLine, 6);
  EXPECT_EQ(answers[0], "100") << "$::v1 is not set before line 1 ran";
  EXPECT_EQ(answers[5], "101");
  f.run.ButtonResetClick();
}

TEST(RunCommands, ClearOutputWindowsKeepsWhatWasShown) {
  TRunFixture f;
  f.host.AddTab("Main Script", "$| = 1;\nprint \"before\\n\";\nprint \"after\\n\";\n");
  f.host.CaretTo(3);
  f.run.RunToCursorClick();
  ASSERT_TRUE(f.Stopped(0));
  ASSERT_TRUE(RunUntil([&] { return f.host.output == "before\n"; }));
  // Clearing empties the pane, and output already shown is not shown again: once the run goes on,
  // only "after" arrives.
  f.run.ClearOutputClick();
  f.run.RunButtonClick();
  ASSERT_TRUE(f.Finished());
  EXPECT_EQ(f.host.output, "after\n");
}

// A stop shows what the script printed before it, before the line is marked, however the
// script came to stop there.
TEST(RunCommands, OutputBeforeAStopShowsBeforeTheLineIsMarked) {
  enum { kBreakpoint, kRunToCursor, kCondition };
  for (int way : {kBreakpoint, kRunToCursor, kCondition}) {
    SCOPED_TRACE(way);
    TRunFixture f;
    f.host.AddTab("Main Script", "print \"A\\n\";\nprint \"B\\n\";\nmy $x = 1;\nprint \"C\\n\";\n");
    editor_rec& rec = *f.host.state.documents.Record(0);
    if (way == kRunToCursor) {
      f.host.CaretTo(3);
      f.run.RunToCursorClick();
    } else {
      rec.breakpoints.Set(3, way == kCondition ? "!defined $x" : "");
      f.run.RunButtonClick();
    }
    ASSERT_TRUE(f.Stopped(0));
    EXPECT_EQ(f.host.pausedLine, 3);
    // outputAtStop is the pane as it was when the host marked the line, so both prints must have
    // arrived before that.
    EXPECT_EQ(f.host.outputAtStop, "A\nB\n");
    f.run.RunButtonClick();
    ASSERT_TRUE(f.Finished());
    EXPECT_EQ(f.host.output, "A\nB\nC\n");
  }
}

TEST(RunCommands, PauseStopsARunningLoop) {
  TRunFixture f;
  f.host.AddTab("Main Script", "$| = 1; print \"go\\n\";\nmy $i = 0;\nwhile (1) {\n  $i++;\n}\n");
  f.run.RunButtonClick();
  ASSERT_TRUE(RunUntil([&] { return f.host.output == "go\n"; }));
  f.run.ButtonPauseClick();
  ASSERT_TRUE(f.Stopped(0));
  // The pause lands inside the loop, on its one statement.
  EXPECT_EQ(f.host.pausedLine, 4);
  EXPECT_EQ(f.host.output, "go\n") << "the same run: not started anew";
  f.run.ButtonResetClick();
  EXPECT_FALSE(f.run.PerlRunning());
}

TEST(RunCommands, RunToCursor) {
  TRunFixture f;
  f.host.AddTab("Main Script", Statements(6));
  f.host.CaretTo(4);
  f.run.RunToCursorClick();
  ASSERT_TRUE(f.Stopped(0));
  EXPECT_EQ(f.host.pausedLine, 4);
  f.host.CaretTo(6);
  f.run.RunToCursorClick();
  ASSERT_TRUE(f.Stopped(1));
  EXPECT_EQ(f.host.pausedLine, 6);
  f.run.RunButtonClick();
  ASSERT_TRUE(f.Finished());
}

TEST(RunCommands, ExecuteAndTime) {
  TRunFixture f;
  f.host.AddTab("Main Script", "my $x = 0;\nselect(undef, undef, undef, 0.05);\n$x++;\n");
  // A single timer mark cannot define a block, so the command is refused with a message and no
  // perl starts.
  f.host.state.timerMarks = {{TTimerMarkPlace{0, 1}}, 1};
  f.run.ExecuteAndTimeClick();
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].substr(0, 31), "You must set two timers to defi");
  EXPECT_FALSE(f.run.PerlRunning());
  // With two marks the run goes ahead and ends with the execution time in the status line.
  f.host.state.timerMarks = {{TTimerMarkPlace{0, 1}, TTimerMarkPlace{0, 3}}, 2};
  f.run.ExecuteAndTimeClick();
  ASSERT_TRUE(f.Finished());
  EXPECT_EQ(f.host.status.substr(0, 40), "Execution time of specified code block: ") << f.host.status;
}

TEST(RunCommands, ALockedControlFileIsRetriedThenDropped) {
  TRunFixture f;
  f.host.AddTab("Main Script", Statements(3));
  f.run.ButtonStepClick();
  ASSERT_TRUE(f.Stopped(0));
  // An exclusive flock on the control file from outside the controller, so the controller's next
  // write cannot take it.
  int fd = ::open((f.Debug() + "qmcntr.qmt").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  f.run.ButtonStepClick();
  // The step's code cannot be written, so it waits in the queue.
  EXPECT_EQ(f.run.QueuedCodes(), 1u);
  // The window keeps answering while the retries run from a timer.
  int turns = 0;
  // RunUntil counts turns of the event loop. More than ten turns show that the loop kept running
  // while the code was retried, and that the retries did not block it.
  ASSERT_TRUE(RunUntil([&] { ++turns; return f.run.QueuedCodes() == 0; }));
  EXPECT_GT(turns, 10);
  EXPECT_TRUE(f.host.messages.empty()) << "a dropped code is dropped silently";
  ::close(fd);
  EXPECT_EQ(f.host.pausedLine, 1);
  f.run.ButtonResetClick();
}

// Every code goes through one queue: the first show's reset, retried while a module holds
// the lock, outlives a Stop/Reset before any run, and gives way to a new run's code rather
// than land after it.
TEST(RunCommands, AResetStillRetriedGivesWayToANewRun) {
  TRunFixture f;
  f.host.AddTab("Main Script", Statements(3));
  SetBreakpoint(f.host, 0, 2);
  std::filesystem::create_directories(f.Debug());
  const std::string control = f.Debug() + "qmcntr.qmt";
  for (bool run : {false, true}) {
    // A control file holding "1" is written and locked before the reset is tried, in each pass.
    WriteFileBytes(control, "1");
    const int fd = ::open(control.c_str(), O_RDWR);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    // The write meets the lock, so the reset's code is queued for the timer to retry.
    f.run.ResetControlFile(TControlWriteMode::InPlaceOrCreate);
    EXPECT_EQ(f.run.QueuedCodes(), 1u) << "retried from the timer";
    EXPECT_FALSE(f.run.HoldsDebugFolder()) << "the lock taken for the try is let go";
    // Only in the first pass: a Stop/Reset before any run must leave the queued reset in place.
    if (!run) f.run.ButtonResetClick();
    EXPECT_EQ(f.run.QueuedCodes(), 1u);
    ::close(fd);
    if (!run) {
      ASSERT_TRUE(RunUntil([&] { return f.run.QueuedCodes() == 0; }));
      // Once the lock is gone, the retried reset lands and the control file holds "-1".
      EXPECT_EQ(ReadProtocolFile(control).value_or(""), "-1");
    }
  }
  // In the second pass the reset is still queued, its file lock released but not yet retried, when
  // Run is clicked.
  f.run.RunButtonClick();
  EXPECT_EQ(f.run.QueuedCodes(), 0u) << "the new run's code took the reset's place";
  ASSERT_TRUE(f.Stopped(0)) << "the module was not reset: it stops at the breakpoint";
  EXPECT_EQ(f.host.pausedLine, 2);
  f.run.RunButtonClick();
  ASSERT_TRUE(f.Finished());
  EXPECT_TRUE(f.host.messages.empty()) << ::testing::PrintToString(f.host.messages);
}

TEST(RunCommands, BadSettingsAndFolders) {
  {
    SCOPED_TRACE("Perl is a folder");
    TRunFixture f;
    // Settings point perl at a folder. ShowPerlNotFound is called once and hands back the same
    // setting, so the run gives up with one message naming the folder and returns to ready.
    std::string perlDir = f.dir.file("perl");
    std::filesystem::create_directories(perlDir);
    f.host.state.settings.perl = perlDir;
    f.host.AddTab("Main Script", "print 1;\n");
    f.run.RunButtonClick();
    EXPECT_EQ(f.host.perlNotFound, 1);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_NE(f.host.messages[0].find(perlDir), std::string::npos);
    EXPECT_EQ(f.host.status, "Debugger Status: RESET/READY");
    EXPECT_EQ(f.run.Session().Phase(), TRunPhase::Ready);
    EXPECT_FALSE(f.run.PerlRunning());
  }
  {
    SCOPED_TRACE("debug is not a folder");
    TRunFixture f;
    std::filesystem::create_directories(f.folder);
    // A file named debug sits where the debug folder should be made; the message names the
    // folder's path.
    WriteFileBytes(f.folder + "debug", "x");
    f.host.AddTab("Main Script", "print 1;\n");
    f.run.RunButtonClick();
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_NE(f.host.messages[0].find(f.folder + "debug/"), std::string::npos);
    EXPECT_EQ(f.host.status, "Debugger Status: RESET/READY");
  }
  {
    SCOPED_TRACE("a copy that cannot be written");
    TRunFixture f;
    // A folder with an entry inside sits at the path of the script's copy, so the copy cannot be
    // written there.
    std::filesystem::create_directories(f.Debug() + "sqmdtest.cgi/x");
    f.host.AddTab("Main Script", "print 1;\n");
    f.run.RunButtonClick();
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_NE(f.host.messages[0].find(f.Debug() + "sqmdtest.cgi"), std::string::npos);
    EXPECT_EQ(f.host.status, "Debugger Status: RESET/READY");
    EXPECT_FALSE(f.run.PerlRunning());
  }
  {
    SCOPED_TRACE("missing execution folder");
    TRunFixture f;
    // The execution folder is set to a path that is never created.
    f.host.state.project.executionFolder = f.dir.file("gone");
    f.host.AddTab("Main Script", "print 1;\n");
    f.run.RunButtonClick();
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_NE(f.host.messages[0].find(f.dir.file("gone")), std::string::npos);
    EXPECT_EQ(f.host.status, "Debugger Status: RESET/READY");
    EXPECT_FALSE(f.run.PerlRunning());
  }
}

TEST(RunCommands, ASecondIdeOnTheSameFolderTouchesNothing) {
  TRunFixture f;
  f.host.AddTab("Main Script", Statements(3));
  f.run.ButtonStepClick();
  ASSERT_TRUE(f.Stopped(0));
  // The control file as it stands while the first controller is paused, to be compared once the
  // second one has tried to run.
  std::string control = ReadProtocolFile(f.Debug() + "qmcntr.qmt").value_or("");
  TTestRunHost other(f.folder);
  other.AddTab("Main Script", "print 2;\n");
  {
    // A second controller on the same installation folder. Its scope ends before the first one
    // steps again.
    TRunController second(other, other.Owner());
    second.RunButtonClick();
    ASSERT_EQ(other.messages.size(), 1u);
    EXPECT_NE(other.messages[0].find("Another Quillmate"), std::string::npos);
    EXPECT_FALSE(second.PerlRunning());
  }
  EXPECT_EQ(ReadProtocolFile(f.Debug() + "qmcntr.qmt").value_or(""), control);
  f.run.ButtonStepClick();
  ASSERT_TRUE(f.Stopped(1));
  EXPECT_EQ(f.host.pausedLine, 2);
  f.run.ButtonResetClick();
}

// Only a living holder of the debug folder's lock stops a run. What an ended one leaves
// (a lock file emptied by a power loss, one that cannot be read, the lock of a killed
// process) is nothing to the kernel's lock on the folder.
TEST(RunCommands, OnlyALivingHolderOfTheDebugFolderStopsARun) {
  // Each case leaves behind a trace of a holder that has ended; none of them may stop a run.
  struct Case {
    const char* what;
    std::function<void(const std::string& debug)> leave;
  } cases[] = {
      {"an empty lock file", [](const std::string& debug) { WriteFileBytes(debug + ".quillmate.lock", ""); }},
      {"an unreadable lock file",
       [](const std::string& debug) {
         // Mode 0 takes away every permission on the lock file, so a process without override
         // rights cannot read it.
         WriteFileBytes(debug + ".quillmate.lock", "4242\nquillmate\nhost\n");
         ::chmod((debug + ".quillmate.lock").c_str(), 0);
       }},
      {"the lock of a killed window",
       [](const std::string& debug) {
         // The child takes the folder lock and then creates "held" to show it holds it. After that
         // it only waits in pause, so it ends only when it is killed.
         ASSERT_TRUE(KillChildWhen([&] {
           auto held = TFolderLock::TryHold(debug);
           WriteFileBytes(debug + "held", "");
           for (;;) ::pause();
         }, [&] { return std::filesystem::exists(debug + "held"); }));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRunFixture f;
    std::filesystem::create_directories(f.Debug());
    c.leave(f.Debug());
    f.host.AddTab("Main Script", "print 'ran';\n");
    f.run.RunButtonClick();
    ASSERT_TRUE(f.Finished());
    EXPECT_TRUE(f.host.messages.empty()) << ::testing::PrintToString(f.host.messages);
    EXPECT_NE(f.host.output.find("ran"), std::string::npos) << f.host.output;
  }
  {
    SCOPED_TRACE("a living holder");
    TRunFixture f;
    std::filesystem::create_directories(f.Debug());
    // This living process holds the folder lock, so the run is refused with the message below and
    // no perl starts.
    const auto held = TFolderLock::TryHold(f.Debug());
    ASSERT_NE(held, nullptr);
    f.host.AddTab("Main Script", "print 'ran';\n");
    f.run.RunButtonClick();
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0], "Another Quillmate is running scripts in " + f.Debug() +
                                      ". Close it, or give this one another installation folder.");
    EXPECT_FALSE(f.run.PerlRunning());
  }
}

TEST(RunCommands, ABreakpointSetWhileTheScriptSleepsOrReads) {
  {
    SCOPED_TRACE("sleeping");
    TRunFixture f;
    // Each turn of the loop sleeps 0.05 s before printing, so the script is mostly inside select
    // when the breakpoint arrives.
    f.host.AddTab("Main Script", "$| = 1;\nfor my $i (1..200) {\n  select(undef, undef, undef, 0.05);\n  print \"$i\\n\";\n}\n");
    f.run.RunButtonClick();
    // More than four bytes of output means a few turns have printed, so the loop is under way.
    ASSERT_TRUE(RunUntil([&] { return f.host.output.size() > 4; }));
    SetBreakpoint(f.host, 0, 4);
    // A running script learns of the new breakpoint only through the breakpoint file.
    f.run.WriteBreakpointFile();
    ASSERT_TRUE(f.Stopped(0));
    EXPECT_EQ(f.host.pausedLine, 4);
    f.run.ButtonResetClick();
  }
  {
    SCOPED_TRACE("reading");
    TRunFixture f;
    f.host.state.project.itype = imInteractive;
    f.host.AddTab("Main Script", "while (my $l = <STDIN>) {\n  print \"got $l\";\n}\n");
    f.run.RunButtonClick();
    f.run.SendInputLine("a");
    ASSERT_TRUE(RunUntil([&] { return f.host.output == "got a\n"; }));
    SetBreakpoint(f.host, 0, 2);
    f.run.WriteBreakpointFile();
    // The module promises to act on a change at the first statement 100 ms after it.
    QElapsedTimer since;
    since.start();
    // 150 ms is past the module's 100 ms, so the change is due by the time the next input arrives.
    RunUntil([&] { return since.elapsed() >= 150; });
    f.run.SendInputLine("b");
    ASSERT_TRUE(f.Stopped(0));
    EXPECT_EQ(f.host.pausedLine, 2);
    EXPECT_EQ(f.host.output, "got a\n") << "the first pass after the breakpoint stops";
    f.run.ButtonResetClick();
  }
}

TEST(RunCommands, CheckSyntax) {
  struct Case {
    const char* script;
    const char* listed;
  } cases[] = {
      {"my $x = 1;\nprint $x;\n", "sqmdtest.cgi syntax OK"},
      {"my $x = 1;\nmy $y = ;\n", "syntax error at script line 2"},
  };
  for (const Case& c : cases) {
    TRunFixture f;
    f.host.AddTab("Main Script", c.script);
    f.run.CheckSyntaxClick();
    ASSERT_TRUE(f.Finished());
    bool found = false;
    // The expected text may be in any line of the error list.
    for (const std::string& e : f.host.errors) found = found || e.find(c.listed) != std::string::npos;
    EXPECT_TRUE(found) << ::testing::PrintToString(f.host.errors);
    EXPECT_FALSE(f.run.Session().HasRunCopy(0)) << "the plain copies are not kept";
  }
}

// A print loop in a BEGIN block runs while perl only compiles: Check Syntax with -w Flag keeps
// the disk its output takes within the ceiling a Run keeps, however much perl prints.
TEST(RunCommands, ASyntaxCheckKeepsTheRunsCeilingOnDisk) {
  TRunFixture f;
  // The BEGIN block prints 101-byte lines forever while perl is still compiling, so only the
  // output file's limit holds it back.
  f.host.AddTab("Main Script", "BEGIN { $| = 1; print \"x\" x 100, \"\\n\" while 1 }\n");
  f.run.CheckSyntaxClick();
  const std::string out = f.Debug() + kOutputFileName;
  // 512 MiB printed must take under 256 MiB of disk: 512 << 20 is 536870912 bytes and 256 << 20 is
  // 268435456.
  constexpr long long kPrinted = 512ll << 20, kCeiling = 256ll << 20;
  long long printed = 0, most = 0;
  // Polls until 512 MiB has been printed, for as long as the run is under way.
  ASSERT_TRUE(RunUntilWhile(
      [&] {
        // Clearing the pane each turn keeps the test's own memory from growing with the output.
        f.host.output.clear();  // the test's pane keeps nothing
        struct stat st {};
        if (::stat(out.c_str(), &st) == 0) {
          printed = st.st_size;
          // st_blocks counts 512-byte units, so blocks times 512 is the disk the file really
          // takes, which can be less than st_size. The largest value seen is kept.
          most = std::max(most, static_cast<long long>(st.st_blocks) * 512);
        }
        return printed >= kPrinted;
      },
      [&] { return f.Underway(); }))
      << printed;
  f.run.ButtonResetClick();
  EXPECT_LT(most, kCeiling) << "disk taken by " << printed << " bytes printed";
  EXPECT_FALSE(f.run.PerlRunning());
}
