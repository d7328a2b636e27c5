// A script debugged in the IDE behaves as it does under perl: its "#!" switches, its own
// name and line numbers, its log handles; and the window keeps answering whatever the
// script prints.
#include <gtest/gtest.h>

#include "debugger/protocol/protocol_files.h"
#include "debugger/ui/run_test_host.h"

namespace {

bool AnyErrorHas(const TTestRunHost& host, const std::string& part) {
  for (const std::string& e : host.errors)
    if (e.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(RunBehaviour, ShebangSwitchesApply) {
  {
    TRunFixture f;
    f.host.AddTab("Main Script", "#!/usr/bin/perl -w\nmy $u;\nmy $s = 'a' . $u;\nprint \"ok\\n\";\n");
    f.run.RunButtonClick();
    ASSERT_TRUE(f.Finished());
    EXPECT_TRUE(AnyErrorHas(f.host, "Use of uninitialized value $u in concatenation")) << ::testing::PrintToString(f.host.errors);
    EXPECT_TRUE(AnyErrorHas(f.host, "script line 3")) << ::testing::PrintToString(f.host.errors);
  }
  {
    TRunFixture f;
    f.host.AddTab("Main Script", "#!/usr/bin/perl -T\nsystem(\"echo $ENV{HOME}\");\nprint \"ran\\n\";\n");
    f.run.RunButtonClick();
    ASSERT_TRUE(f.Finished());
    EXPECT_TRUE(AnyErrorHas(f.host, "Insecure")) << ::testing::PrintToString(f.host.errors);
    EXPECT_EQ(f.host.output.find("ran"), std::string::npos);
  }
}

TEST(RunBehaviour, TheScriptSeesItsOwnNameAndLines) {
  TRunFixture f;
  std::string dir = f.dir.file("app") + "/";
  std::filesystem::create_directories(dir);
  WriteFileBytes(dir + "data", "from data\n");
  std::string path = dir + "app.pl";
  const std::string text =
                "use FindBin;\n"
                "open(my $fh, '<', \"$FindBin::Bin/data\") or die \"no data\";\n"
                "print scalar(<$fh>);\n"
                "print \"$0|\", __FILE__, '|', __LINE__, \"\\n\";\n"
                "sub where { return (caller)[2] }\n"
                "print where(), \"\\n\";\n"
                "warn \"careful\";\n";
  WriteFileBytes(path, text);  // a saved script: FindBin looks for it
  f.host.AddTab("app.pl", text, path);
  f.run.RunButtonClick();
  ASSERT_TRUE(f.Finished());
  // The pane also gets the error list's lines, in whichever tick they were read.
  EXPECT_NE(f.host.output.find("from data\n" + path + "|" + path + "|4\n6\n"), std::string::npos) << f.host.output;
  ASSERT_FALSE(f.host.errors.empty());
  EXPECT_EQ(f.host.errors[0], "careful at " + path + " line 7, <$fh> line 1.");
  f.run.ListBoxErrorsDblClick(f.host.errors[0]);
  EXPECT_EQ(f.host.gotoLine, 7);
}

TEST(RunBehaviour, MailAndLogHandles) {
  TRunFixture f;
  std::string dir = f.dir.file("m") + "/";
  std::filesystem::create_directories(dir);
  f.host.AddTab("m.pl",
                "open(MAIL_LOG, '>', 'log.txt') or die;\n"
                "print MAIL_LOG \"logged\\n\";\n"
                "close MAIL_LOG;\n"
                "open(MAIL, '|/usr/sbin/sendmail -t');\n"
                "print MAIL \"To: x\\n\";\n"
                "print MAIL \"Hi\\n\";\n"
                "close MAIL;\n"
                "print \"done\\n\";\n",
                dir + "m.pl");
  f.run.RunButtonClick();
  ASSERT_TRUE(f.Finished());
  EXPECT_EQ(f.host.output, "done\n");
  EXPECT_EQ(f.host.mail[0], "To: x\nHi\n");
  EXPECT_EQ(f.host.mailCaption[0], "Output: MAIL");
  EXPECT_EQ(ReadProtocolFile(dir + "log.txt").value_or(""), "logged\n");
}

// Heavy output: each case its own test; its waits last while the run is under way, however
// slow a loaded machine makes it.

TEST(RunBehaviour, NulBytesAndATenMegabyteLine) {
  TRunFixture f;
  f.host.AddTab("Main Script", "print \"a\\0b\\n\";\nprint 'x' x 10_000_000, \"\\n\";\n");
  f.run.RunButtonClick();
  ASSERT_TRUE(f.Finished());
  EXPECT_EQ(f.host.output.size(), 4u + 10'000'001u);
  EXPECT_EQ(f.host.output.substr(0, 4), std::string("a\0b\n", 4));
}

TEST(RunBehaviour, EndlessPrintingLeavesTheWindowAnswering) {
  TRunFixture f;
  f.host.AddTab("Main Script", "while (1) { print 'y' x 79, \"\\n\" }\n");
  f.run.RunButtonClick();
  int turns = 0;
  ASSERT_TRUE(RunUntilWhile([&] { ++turns; return f.host.output.size() > 5'000'000; }, [&] { return f.Underway(); }));
  EXPECT_GT(turns, 3) << "events were handled between the reads";
  f.run.ButtonResetClick();
  EXPECT_FALSE(f.run.PerlRunning());
}

// Messages without a path wait for the end of the run, but not more of them than the error
// list keeps: a script writing them without end does not fill the memory.
TEST(RunBehaviour, EndlessMessagesWithoutAPathAreListedWhileTheScriptRuns) {
  TRunFixture f;
  f.host.AddTab("Main Script", "print STDERR \"tick $_\\n\" for 1 .. 3;\nsleep 1;\n"
                               "print STDERR \"tick $_\\n\" for 4 .. 600_000;\nsleep 600;\n");
  f.run.RunButtonClick();
  RunUntil([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_TRUE(f.host.errors.empty()) << "a few wait";
  ASSERT_TRUE(RunUntilWhile([&] { return !f.host.errors.empty(); }, [&] { return f.Underway(); }));
  EXPECT_TRUE(f.run.PerlRunning());
  EXPECT_EQ(f.host.errors.back().rfind("tick ", 0), 0u) << f.host.errors.back();
  f.run.ButtonResetClick();
  EXPECT_FALSE(f.run.PerlRunning());
}

TEST(RunBehaviour, AHundredThousandWarnings) {
  TRunFixture f;
  f.host.AddTab("Main Script", "warn \"w$_\\n\" for 1 .. 100_000;\nprint \"end\\n\";\n");
  f.run.RunButtonClick();
  ASSERT_TRUE(f.Finished());
  EXPECT_EQ(f.host.errors.size(), 100'000u);
  EXPECT_EQ(f.host.errors.back(), "w100000");
}
