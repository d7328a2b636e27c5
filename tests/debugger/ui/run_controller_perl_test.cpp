// Runs of the real perl through the run controller: the copies it writes, what reaches the
// script, how runs end, the run commands, the poll, the error list and the output.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "debugger/protocol/control_codes.h"
#include "debugger/protocol/protocol_files.h"
#include "debugger/ui/run_test_host.h"

namespace {

// A missing file reads as "(missing)", so a failed expectation shows that in its text.
std::string Read(const std::string& path) { return ReadProtocolFile(path).value_or("(missing)"); }

// True when no process of the run's group is left.
bool GroupGone(qint64 pgid) { return pgid < 2 || (::kill(static_cast<pid_t>(-pgid), 0) != 0 && errno == ESRCH); }

}  // namespace

TEST(RunController, EndsOfARun) {
  // The cases end the script in different ways: normally, by die, by exit, by exec into another
  // program, by _exit, by SIGKILL, by a compile error or a missing module, with a forked child
  // left sleeping, and with DESTROY printing at global destruction. Each must come back to ready
  // with no copy left behind.
  struct Case {
    const char* name;
    const char* script;
    const char* output;  // expected in the output pane
    const char* error;   // expected in one of the error list's lines, "" for none
  } cases[] = {
      {"normal", "print \"a\\n\";\nprint \"b\\n\";\n", "a\nb\n", ""},
      {"die", "print \"a\\n\";\ndie \"gone\\n\";\n", "a\n", "gone"},
      {"exit 3", "print \"a\\n\";\nexit 3;\n", "a\n", ""},
      {"exec", "$| = 1;\nprint \"a\\n\";\nexec('/bin/echo', 'b');\n", "a\nb\n", ""},
      {"POSIX::_exit", "use POSIX ();\n$| = 1;\nprint \"a\\n\";\nPOSIX::_exit(0);\n", "a\n", ""},
      {"kill 9", "$| = 1;\nprint \"a\\n\";\nkill 9, $$;\n", "a\n", ""},
      {"compile error", "print \"a\\n\";\nmy $x = ;\n", "", "syntax error at script line 2"},
      {"missing module", "use No::Such::Module::Here;\n", "", "Can't locate No/Such/Module/Here.pm"},
      {"background child", "$| = 1;\nif (!fork) { sleep 30; exit }\nprint \"a\\n\";\n", "a\n", ""},
      {"output after END", "package G; sub DESTROY { print \"bye\\n\" }\npackage main;\nour $g = bless {}, 'G';\nprint \"a\\n\";\n",
       "a\nbye\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRunFixture f;
    f.host.AddTab("Main Script", c.script);
    f.run.RunButtonClick();
    ASSERT_TRUE(f.Finished());
    // The output only has to contain the expected text, so extra output does not fail a case.
    EXPECT_NE(f.host.output.find(c.output), std::string::npos) << f.host.output;
    // An empty error means the error list must stay empty.
    if (*c.error) {
      bool found = false;
      for (const std::string& e : f.host.errors) found = found || e.find(c.error) != std::string::npos;
      EXPECT_TRUE(found) << ::testing::PrintToString(f.host.errors);
    } else {
      EXPECT_TRUE(f.host.errors.empty()) << ::testing::PrintToString(f.host.errors);
    }
    EXPECT_EQ(f.host.status, "Debugger Status: RESET/READY");
    EXPECT_FALSE(f.run.PerlRunning());
    EXPECT_FALSE(f.run.Session().RunActive());
    EXPECT_FALSE(std::filesystem::exists(f.Debug() + "sqmdtest.cgi")) << "Stop/Reset cleans up";
  }
}

// The module says "999" after the END blocks; a global object's DESTROY runs after that, at
// global destruction, and may take its time. All it prints is shown before the run ends.
TEST(RunController, OutputAfterTheEndIsShownToTheLastByteBeforeTheRunEnds) {
  TRunFixture f;
  f.host.AddTab("Main Script",
                "package G;\n"
                "sub DESTROY { select(undef, undef, undef, 3); print 'x' x 300000, \"\\nbye\\n\"; }\n"
                "package main;\n"
                "our $g = bless {}, 'G';\n"
                "print \"a\\n\";\n");
  f.run.RunButtonClick();
  ASSERT_TRUE(f.Finished());
  // 2 + 300000 + 1 + 4 = 300007: "a\n", the x's, "\n" and "bye\n". Every byte printed at global
  // destruction after the 3-second sleep must arrive before RunFinished.
  EXPECT_EQ(f.host.output.size(), 300007u);
  EXPECT_TRUE(f.host.output == "a\n" + std::string(300000, 'x') + "\nbye\n") << f.host.output.substr(0, 40);
  EXPECT_EQ(f.host.status, "Debugger Status: RESET/READY");
  EXPECT_FALSE(f.run.PerlRunning());
}

TEST(RunController, NoProcessOfTheGroupIsLeft) {
  TRunFixture f;
  // The script prints perl's pid, which is used as its group's id. The forked child sleeping 30 s
  // is in that group and must be gone too.
  f.host.AddTab("Main Script", "$| = 1;\nif (!fork) { sleep 30; exit }\nprint \"$$\\n\";\n");
  f.run.RunButtonClick();
  ASSERT_TRUE(f.Finished());
  qint64 pid = std::stoll(f.host.output);
  EXPECT_TRUE(RunUntil([&] { return GroupGone(pid); }));
}

TEST(RunController, CopiesOfOneAndOfTwoTabs) {
  TRunFixture f;
  f.host.AddTab("Main Script", "my $x = 1;\nprint \"$x\\n\";\n");
  f.run.ButtonStepClick();
  ASSERT_TRUE(f.Stopped(0));
  std::string copy = Read(f.Debug() + "sqmdtest.cgi");
  EXPECT_EQ(copy.find("use lib"), std::string::npos);
  EXPECT_EQ(copy.find("QM2DB::qmstep88(0);"), std::string::npos) << "Step Into has no first call";
  EXPECT_EQ(copy.find('\r'), std::string::npos);
  EXPECT_EQ(f.host.pausedLine, 1);
  f.run.ButtonResetClick();

  TRunFixture g;
  std::string dir = g.dir.file("src") + "/";
  std::filesystem::create_directories(dir + "Shop/Cart");
  // The saved Item.pm on disk returns 'saved', while the tab for the same path returns 'item', so
  // the printed name shows which of the two was loaded.
  g.dir.write("src/Shop/Cart/Item.pm", "package Shop::Cart::Item;\nsub name { 'saved' }\n1;\n");
  g.host.AddTab("shop.pl", "use Shop::Cart::Item;\nprint Shop::Cart::Item::name(), \"\\n\";\n", dir + "shop.pl");
  g.host.AddTab("Item.pm", "package Shop::Cart::Item;\nsub name { 'item' }\n1;\n", dir + "Shop/Cart/Item.pm");
  g.host.state.documents.Record(0)->breakpoints.Set(2, "");
  g.run.RunButtonClick();
  ASSERT_TRUE(g.Stopped(0));
  EXPECT_EQ(g.host.runInputCalls, 1) << "one look at the window's inputs for both tabs";
  EXPECT_EQ(g.host.pausedLine, 2);
  // Tab 1's copy sits under tabs/1/ and keeps the module's file name.
  EXPECT_TRUE(std::filesystem::exists(g.Debug() + "tabs/1/Item.pm"));
  std::string main = Read(g.Debug() + "shop.pl");
  EXPECT_EQ(main.find("use lib"), std::string::npos) << "no copy is looked up by name";
  EXPECT_NE(main.find("QM2DB::qmstep88(0);"), std::string::npos);
  g.run.RunButtonClick();
  ASSERT_TRUE(g.Finished());
  EXPECT_EQ(g.host.output, "item\n") << "the tab's copy of the module beside the script is the one loaded";
  EXPECT_FALSE(std::filesystem::exists(g.Debug() + "tabs")) << "the copies' folders go";
}

TEST(RunController, QueryPathInfoAndFolderReachTheScriptByteForByte) {
  TRunFixture f;
  std::string folder = f.dir.file("it's a dir") + "/";
  std::filesystem::create_directories(folder);
  // raw holds a quote, $, @{[exit]}, a backslash and &: text that perl would interpolate or run if
  // it were pasted into code.
  const std::string raw = "q=\"$x@{[exit]}\\&r=1";
  std::string escaped;
  // The escaped form puts a backslash before each \, ", $ and @. The query pair carries both
  // forms, and the script must see the raw one.
  for (char c : raw) {
    if (c == '\\' || c == '"' || c == '$' || c == '@') escaped += '\\';
    escaped += c;
  }
  f.host.query = {escaped, raw};
  f.host.state.project.pathInfo = "/p\"$x@{[exit]}\\";
  f.host.AddTab("t.pl",
                "$/ = undef; my $in = <STDIN>;\nprint \"[$ENV{QUERY_STRING}][$ENV{PATH_INFO}][$in][$ENV{CONTENT_LENGTH}][$0]\";\n",
                folder + "t.pl");
  f.run.RunButtonClick();
  ASSERT_TRUE(f.Finished());
  // STDIN gets the raw query, CONTENT_LENGTH is its length, and $0 is the script's full path
  // inside a folder whose name holds a quote.
  EXPECT_EQ(f.host.output, "[" + raw + "][/p\"$x@{[exit]}\\][" + raw + "][" + std::to_string(raw.size()) + "][" +
                               folder + "t.pl]");
}

TEST(RunController, InputModes) {
  {
    SCOPED_TRACE("a 9000-byte query");
    TRunFixture f;
    std::string q(9000, 'a');
    f.host.query = {q, q};
    f.host.AddTab("Main Script", "$/ = undef; my $in = <STDIN>;\nprint length($in), ' ', $ENV{CONTENT_LENGTH};\n");
    f.run.RunButtonClick();
    ASSERT_TRUE(f.Finished());
    EXPECT_EQ(f.host.output, "9000 9000");
  }
  for (int mode : {imFormSimulation, imBatch}) {
    SCOPED_TRACE(mode);
    TRunFixture f;
    f.host.state.project.itype = mode;
    f.host.query = {"a=1", "a=1"};
    f.host.batch = "one\r\ntwo\r\n";
    f.host.AddTab("Main Script", "my $n = 0;\nwhile (<STDIN>) { $n++; print }\nprint \"$n lines\";\n");
    f.run.RunButtonClick();
    ASSERT_TRUE(f.Finished());
    // Form simulation sends the query "a=1" as one line with no newline. Batch sends the batch
    // text with its CRLFs read as two lines.
    EXPECT_EQ(f.host.output, mode == imBatch ? "one\ntwo\n2 lines" : "a=11 lines");
  }
  {
    SCOPED_TRACE("interactive");
    TRunFixture f;
    f.host.state.project.itype = imInteractive;
    f.host.AddTab("Main Script", "print 'Name? ';\nmy $l = <STDIN>;\nprint \"[$l]\";\n");
    f.run.RunButtonClick();
    // The prompt must be shown before the input is sent, since the script is waiting on STDIN.
    ASSERT_TRUE(RunUntil([&] { return f.host.output == "Name? "; })) << f.host.output;
    f.run.SendInputLine("Ann");
    ASSERT_TRUE(f.Finished());
    // The sent line reaches the script with its newline.
    EXPECT_EQ(f.host.output, "Name? [Ann\n]");
  }
}

TEST(RunController, ErrorListNamesTheScriptAndJumps) {
  TRunFixture f;
  f.host.AddTab("Main Script", "print 1;\n");
  f.host.AddTab("mod.pl", "my $x = 1;\nmy $y = ;\n", f.dir.file("mod.pl"));
  // The tab serves the file perl finds for the name (not saved yet: by its path).
  f.host.SetText(0, "use lib '" + f.dir.path().string() + "';\nrequire 'mod.pl';\n");
  f.run.RunButtonClick();
  ASSERT_TRUE(f.Finished());
  ASSERT_FALSE(f.host.errors.empty());
  std::string first = f.host.errors[0];
  EXPECT_NE(first.find("mod.pl line 2"), std::string::npos) << first;
  f.run.ListBoxErrorsDblClick(first);
  EXPECT_EQ(f.host.state.documents.activeDocument, 1);
  EXPECT_EQ(f.host.gotoLine, 2);
  // A line with no line number in it gives only a message.
  f.run.ListBoxErrorsDblClick("no number here");
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0], "You must double click a line which contains a line number.");
}
