// How a run ends: "999" whatever the way, after the last output, and from the process
// that started the run only.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "debugger/debug_session.h"
#include "support/run_until.h"

// Each way of ending must leave "999" in the control file and keep the script's exit code. The -c
// cases run a syntax-check copy with -wc.
TEST(RunEnd, EndedIsSaidHoweverTheScriptEnds) {
  struct Case {
    const char* name;
    const char* script;
    bool check;     // perl -c on a syntax-check copy
    int exitCode;
    // An empty text is found in any standard error, so those cases check nothing there.
    const char* errorHas;
  } cases[] = {
      {"normal end", "@ print \"a\\n\";\n", false, 0, ""},
      {"exit", "@ print \"a\\n\";\n@ exit 3;\n@ print \"b\\n\";\n", false, 3, ""},
      {"die", "@ print \"a\\n\";\n@ die \"gone\\n\";\n", false, 255, "gone"},
      {"compile error", "@ print \"a\\n\";\n@ my $x = ;\n", false, 255, "syntax error"},
      {"compile error under strict", "use strict;\n@ $undeclared = 1;\n", false, 255, "Global symbol"},
      {"perl -c, syntax OK", "print \"a\\n\";\n", true, 0, "syntax OK"},
      {"perl -c, syntax error", "print \"a\\n\";\nmy $x = ;\n", true, 255, "syntax error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh session for each case, so no case sees another's files.
    TDebugSession s;
    std::string copy = c.check ? s.SyntaxCopy(c.script) : s.MainCopy(c.script);
    s.Start(kCodeRun, copy, c.check ? std::vector<std::string>{"-wc"} : std::vector<std::string>{});
    EXPECT_EQ(s.Answer(), TModuleCode::Ended);
    EXPECT_EQ(s.Wait(), c.exitCode) << "the script's own exit code is kept";
    EXPECT_EQ(s.ControlText(), "999");
    EXPECT_NE(s.Err().find(c.errorHas), std::string::npos) << s.Err();
    // Only full runs that do not end with 255 are sure to have printed "a" before ending.
    if (!c.check && c.exitCode != 255) {
      EXPECT_EQ(s.Out(), "a\n");
    }
  }
}

TEST(RunEnd, TheLastOutputIsInTheFileWhenEndedArrives) {
  TDebugSession s;
  // The object is destroyed after the END blocks, slowly: perl's own flush would come
  // only after it, long after "999".
  std::string copy = s.MainCopy(
      "@ our $slow = bless {}, 'Slow';\n"
      "@ sub Slow::DESTROY { select(undef, undef, undef, 1.5) }\n"
      "@ END { print \"from END\\n\" }\n"
      "@ print \"first\\n\";\n"
      "@ print \"last line, no line end\";\n");
  s.Start(kCodeRun, copy);
  ASSERT_EQ(s.Answer(), TModuleCode::Ended);
  // The END block's text follows the last print, which has no line end, directly. Both must be in
  // the file before "999" arrives, even though DESTROY delays perl's own flush.
  EXPECT_EQ(s.Out(), "first\nlast line, no line endfrom END\n");
  EXPECT_EQ(s.Wait(), 0);
}

TEST(RunEnd, OutputIsAnnouncedWhileTheScriptRuns) {
  TDebugSession s;
  std::string copy = s.MainCopy(
      "@ print \"early\\n\";\n"
      "@ my $x = 0;\n"
      "@ for my $i (1 .. 1e9) {\n"
      "@   $x += $i;\n"
      "@   last if -e '{DEBUG}stop';\n"
      "}\n");
  s.Start(kCodeRun, copy);
  // Polled every 5 ms until the patience runs out. The control code must be "Output" and the
  // output file must already hold the buffered "early\n" while the loop is still running.
  const bool shown = WaitUntil([&] { return s.Control().Read().Code == TModuleCode::Output && s.Out() == "early\n"; },
                               TDebugSession::kPatience, std::chrono::milliseconds(5));
  EXPECT_TRUE(shown) << "\"0\" with the buffered output flushed into the file";
  // The loop's "last if -e" test sees this file and leaves the loop, so the run can end cleanly.
  WriteFileBytes(s.Folder() + "stop", "");
  s.ExpectCleanEnd("early\n");
}

TEST(RunEnd, AForkedChildNeverSpeaks) {
  TDebugSession s;
  std::string copy = s.MainCopy(
      "use strict;\n"
      "@ $| = 0;\n"
      "@ my $pid = fork();\n"
      "@ if ($pid == 0) {\n"
      "@   my $child = 1;\n"          // a breakpoint only the child reaches
      "@   print \"child\\n\";\n"
      "@   exit 0;\n"
      "}\n"
      "@ waitpid($pid, 0);\n"
      "@ select(undef, undef, undef, 0.5);\n"
      "@ my $x = 0; $x += $_ for 1 .. 300000;\n"   // time for the module to look again
      "@ print \"parent done\\n\";\n");
  s.Breakpoints("0-5 ");
  s.Start(kCodeRun, copy);
  EXPECT_EQ(s.Answer(), TModuleCode::Ended) << "the child neither stops at its breakpoint nor ends the run";
  EXPECT_NE(s.Out().find("parent done\n"), std::string::npos) << "the end came from the parent: " << s.Out();
  EXPECT_NE(s.Out().find("child\n"), std::string::npos);
  EXPECT_EQ(s.Wait(), 0);
}

TEST(RunEnd, NoControlFileNoWord) {
  TDebugSession s;
  std::string copy = s.MainCopy("@ print \"alone\\n\";\n");
  // Started with an empty first argument. The module must run the script to its end without
  // creating a control file.
  s.Start("", copy);
  EXPECT_EQ(s.Wait(), 0);
  EXPECT_EQ(s.Out(), "alone\n");
  EXPECT_FALSE(std::filesystem::exists(s.Files().Control())) << "the module creates no control file";
}
