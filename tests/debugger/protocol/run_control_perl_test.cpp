// The IDE's commands while the script runs or waits: pause, evaluation while running,
// breakpoints changed during a run, the parked "S", reset; and what the script must not
// notice of the module.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "debugger/debug_session.h"
#include "support/run_until.h"

namespace {
// A loop that runs until a file appears.
const char* kLoop =
    "use strict;\n"
    "@ my $n = 0;\n"
    "while (!-e '{DEBUG}stop') {\n"
    "@   $n++;\n"
    "@   my $sq = $n * $n;\n"
    "}\n"
    "@ print \"n>0\\n\" if $n > 0;\n";

// The statements of kLoop; a pause may land anywhere from the first one on (perl can start
// late on a busy machine).
bool IsLoopLine(const std::string& position) { return position == "0-2" || position == "0-4" || position == "0-5"; }

// How soon a busy control file is tried again: as often as the IDE's poll would.
constexpr std::chrono::microseconds kRetry{20};

// The statement after POSITION.
std::string NextLoopLine(const std::string& position) { return position == "0-4" ? "0-5" : "0-4"; }
}  // namespace

TEST(RunControl, PauseStopsARunningScript) {
  TDebugSession s;
  s.Start(kCodeRun, s.MainCopy(kLoop));
  ASSERT_TRUE(s.Running());
  std::string at = s.Step(kCodeStepInto);
  EXPECT_TRUE(IsLoopLine(at)) << at;
  EXPECT_EQ(s.Step(kCodeStepInto), NextLoopLine(at));
  WriteFileBytes(s.Folder() + "stop", "");
  EXPECT_EQ(s.Step(kCodeRun), "ended");
  s.ExpectCleanEnd("n>0\n");
}

TEST(RunControl, AnEvaluationWhileRunningIsAnsweredAndTheScriptWaits) {
  TDebugSession s;
  s.Start(kCodeRun, s.MainCopy(kLoop));
  ASSERT_TRUE(s.Running());
  std::string result = s.Evaluate("\">hgqm_eval=\".$n.\"\r\n\"");
  ASSERT_EQ(result.rfind(">hgqm_eval=", 0), 0u) << result;
  EXPECT_TRUE(IsLoopLine(s.Position())) << "the position file tells where it waits";
  // Had the script gone on, the second request would be taken at a later look, thousands of
  // rounds further.
  EXPECT_EQ(s.Evaluate("\">hgqm_eval=\".$n.\"\r\n\""), result) << "it waits: $n did not move";
  WriteFileBytes(s.Folder() + "stop", "");
  EXPECT_EQ(s.Step(kCodeRun), "ended");
  EXPECT_EQ(s.Wait(), 0);
}

TEST(RunControl, BreakpointsSetDuringTheRunAreSeen) {
  TDebugSession s;
  s.Start(kCodeRun, s.MainCopy(kLoop));
  ASSERT_TRUE(s.Running());
  s.Breakpoints("0-5  >$n % 1000 == 0");
  EXPECT_EQ(s.StopPosition(), "0-5");
  std::string n = s.Evaluate("\">n=\".$n.\"\r\n\"");
  EXPECT_EQ(n.substr(n.size() - 5), "000\r\n") << n;
  s.Breakpoints("");
  WriteFileBytes(s.Folder() + "stop", "");
  EXPECT_EQ(s.Step(kCodeRun), "ended") << "the breakpoint removed while waiting is gone";
  EXPECT_EQ(s.Wait(), 0);
}

TEST(RunControl, TheParkedCodeKeepsTheScriptWaiting) {
  TDebugSession s;
  s.Breakpoints("0-7 ");
  s.Start(kCodeRun, s.MainCopy("@ my $x = 5;\n@ $x++;\n"
                               "@ print \"$x\\n\";\n" "\n\n\n" "@ print \"end\\n\";\n"));
  ASSERT_EQ(s.StopPosition(), "0-7");
  // The module's looks hold the file's lock for a moment: a park then fails and is tried
  // again, as at the next activation.
  TParkResult parked = TParkResult::Failed;
  ASSERT_TRUE(WaitUntil([&] { return (parked = s.Control().Park(TControlWriteMode::InPlace)) != TParkResult::Failed; },
                        TDebugSession::kPatience, kRetry));
  ASSERT_EQ(parked, TParkResult::Parked);
  // The module looks at the parked "S" and, after a pause, again: it goes on waiting.
  TFileWatch control(s.Files().Control());
  ASSERT_TRUE(control.Watching());
  ASSERT_TRUE(control.WaitForLooks(2, TDebugSession::kPatience));
  EXPECT_EQ(control.Writes(), 0) << "the module writes nothing";
  EXPECT_EQ(s.ControlText(), "S");
  ASSERT_TRUE(WaitUntil([&] { return s.Control().RestoreParked(TControlWriteMode::InPlace) == TControlOutcome::Done; },
                        TDebugSession::kPatience, kRetry));
  EXPECT_EQ(s.ControlText(), "1");
  EXPECT_EQ(s.Step(kCodeRun), "ended");
  s.ExpectCleanEnd("6\nend\n");
}

TEST(RunControl, ResetEndsTheScriptWithoutAWord) {
  for (bool waiting : {true, false}) {
    SCOPED_TRACE(waiting ? "waiting at a line" : "running");
    TDebugSession s;
    if (waiting) s.Breakpoints("0-4 ");
    s.Start(kCodeRun, s.MainCopy(kLoop));
    if (waiting)
      ASSERT_EQ(s.StopPosition(), "0-4");
    else
      ASSERT_TRUE(s.Running());
    s.Send(kCodeReset);
    EXPECT_EQ(s.Wait(), 0);
    EXPECT_EQ(s.ControlText().substr(0, 2), "-1") << "no \"999\" after a reset";
    EXPECT_EQ(s.Out(), "");
  }
}

TEST(RunControl, TheScriptDoesNotNoticeTheModule) {
  TDebugSession s;
  WriteFileBytes(s.Folder() + "lines.txt", "one\ntwo\nthree\n");
  std::string copy = s.MainCopy(
      "use strict; use warnings;\n"
      "@ open(my $in, '<', '{DEBUG}lines.txt') or die;\n"
      "@ my $l = <$in>; $l = <$in>;\n"
      "@ $@ = 'before'; $! = 2; $? = 256; local $/ = 'e';\n"
      "@ my $dummy = 1;\n"                                    // a stop with evaluations
      "@ print join('|', $., $@, $! + 0, $?, $/, $::qm_00 eq $0 ? 'qm_00' : 'no'), \"\\n\";\n");
  s.Breakpoints("0-5 ;,;0-6  >die 'x'");
  s.Start(kCodeRun, copy, {"-w"});
  ASSERT_EQ(s.StopPosition(), "0-5");
  s.Evaluate("\">e=\".eval{die 'inside'}.\"\r\n\"");
  s.Evaluate("open(my $f, '<', '{DEBUG}lines.txt'); my @all = <$f>; $! = 9; $? = 1;");
  EXPECT_EQ(s.Step(kCodeRun), "ended");
  EXPECT_EQ(s.Wait(), 0);
  EXPECT_EQ(s.Out(), "2|before|2|256|e|qm_00\n");
  EXPECT_EQ(s.Err(), "") << "nothing from the module under -w";
}

TEST(RunControl, MailHandlesNeedNoMailProgram) {
  TDebugSession s;
  std::string copy = s.MainCopy(
      "use strict;\n"
      "@ QM2DB::o_0(MAIL, \"|/usr/sbin/sendmail -t\") or die 'open';\n"
      "@ print MAIL \"To: someone\\n\";\n"
      "@ close(MAIL) or die 'close';\n"
      "package Shop;\n"
      "@ QM2DB::o_0 MAIL, '| mail -s hi x' or die 'open 2';\n"
      "@ printf MAIL \"%s\\n\", 'in Shop';\n"
      "@ close MAIL or die 'close 2';\n"
      "@ QM2DB::o_0(MAIL, '>', '{DEBUG}mail.txt') or die 'open 3';\n"
      "@ print MAIL \"to a file\\n\";\n"
      "@ close MAIL;\n");
  s.Start(kCodeRun, copy);
  s.ExpectCleanEnd("To: someone\nin Shop\n");
  EXPECT_EQ(ReadFileBytes(s.Folder() + "mail.txt"), "to a file\n") << "an open that is no pipe is done";
}
