// The run engine's pieces without a window: copies' first lines, package folders, the
// breakpoint file, "#!" switches, the error list's cleaning, following the output with its
// mail blocks, and the poll tick's decisions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "debugger/run/error_cleaner.h"
#include "debugger/run/followed_file.h"
#include "debugger/run/perl_switches.h"
#include "debugger/run/poll_tick.h"
#include "debugger/run/run_copy.h"
#include "debugger/run/run_output.h"
#include "support/temp_dir.h"

namespace {

TPrologueInput Input() {
  TPrologueInput in;
  in.debugFolder = "/inst/debug/";
  in.query = {"a=1", "a=1"};
  return in;
}

int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

TEST(RunCopy, MainPrologue) {
  TPrologueInput in = Input();
  std::string one = MainCopyPrologue(in, "");
  EXPECT_EQ(Lines(one), kMainPrologueLines + 1) << one;
  EXPECT_EQ(one.find("use lib"), std::string::npos);
  EXPECT_NE(one.find("require('/inst/debug/QM2DB.pm');"), std::string::npos);
  EXPECT_EQ(one.find("QM2DB::qmstep88(0);"), std::string::npos) << "Step Into has no first call";
  EXPECT_NE(one.find("$ENV{'REQUEST_METHOD'}=\"GET\""), std::string::npos);
  EXPECT_NE(one.find("$ENV{'CONTENT_LENGTH'}=3;$ENV{'QUERY_STRING'}=\"a=1\"; }\n"), std::string::npos);
  EXPECT_TRUE(one.ends_with("\n#line 1 \"script\"\n")) << one;

  in.moduleFirstCall = true;
  in.formSimulation = false;
  in.strictRun = true;
  in.scriptFolder = "/home/it's me/";
  in.pathInfo = "/a\"b$x@{[exit]}\\";
  std::string two = MainCopyPrologue(in, "/home/it's me/shop.pl");
  EXPECT_TRUE(two.starts_with("push (@INC, '/home/it\\'s me/'); BEGIN {  $::hgqm_lno = 0 ;")) << two;
  EXPECT_EQ(two.find("use lib"), std::string::npos) << "no copy is looked up by name";
  EXPECT_NE(two.find("QM2DB::qmstep88(0);"), std::string::npos);
  EXPECT_NE(two.find("\"POST\""), std::string::npos);
  EXPECT_NE(two.find("$0 = '/home/it\\'s me/shop.pl';"), std::string::npos);
  EXPECT_NE(two.find("$ENV{'PATH_INFO'}=\"/a\\\"b\\$x\\@{[exit]}\\\\\"; "), std::string::npos) << two;
  EXPECT_NE(two.find("; }use strict;\n"), std::string::npos);
  EXPECT_TRUE(two.ends_with("#line 1 \"/home/it's me/shop.pl\"\n"));

  in.syntaxCheck = true;
  std::string check = MainCopyPrologue(in, "/s.pl");
  EXPECT_EQ(check.find("QUERY_STRING"), std::string::npos);
  EXPECT_EQ(check.find("qmstep88"), std::string::npos);
}

TEST(RunCopy, OtherPrologueAndReportedName) {
  TPrologueInput in = Input();
  EXPECT_EQ(OtherCopyPrologue(in, "/m/Item.pm"), "BEGIN {require('/inst/debug/QM2DB.pm'); } \n#line 1 \"/m/Item.pm\"\n");
  in.strictRun = true;
  EXPECT_EQ(OtherCopyPrologue(in, ""), "BEGIN {require('/inst/debug/QM2DB.pm'); }  use strict;\n#line 1 \"script\"\n");
  EXPECT_EQ(ReportedName("/a/b\"c.pl"), "script") << "a quote cannot stand in #line";
}

// The tabs' copies stand where no lookup by name finds them, and the module's list names each
// tab's file with its copy, whatever the paths hold (no path holds a NUL).
TEST(RunCopy, TabCopiesAndTheirList) {
  EXPECT_EQ(TabCopyPath("/inst/debug/", 3, "Inventory.pm"), "/inst/debug/tabs/3/Inventory.pm");
  EXPECT_EQ(TabListText("", {}), std::string("\0", 1));
  const std::string list = TabListText("/w/it's me/", {{"/w/lib/Inv.pm", "/d/tabs/1/Inv.pm"}, {"/w/a\nb.pm", "/d/tabs/2/a\nb.pm"}});
  EXPECT_EQ(list, std::string("/w/it's me/\0/w/lib/Inv.pm\0/d/tabs/1/Inv.pm\0/w/a\nb.pm\0/d/tabs/2/a\nb.pm\0", 70));
}

TEST(RunCopy, BreakpointFile) {
  TBreakpointList first, none, third;
  first.Set(12, "");
  first.Set(20, "$x > 3");
  third.Set(4, "");
  EXPECT_EQ(BreakpointFileText({&first, &none, &third}), "0-12 ;,;0-20  >$x > 3;,;2-4 ");
  EXPECT_EQ(BreakpointFileText({}), "");

  // Entries in the order they were set, each with its own condition: a removed
  // conditional breakpoint leaves its slot used, and a changed condition takes a new one.
  TBreakpointList edited;
  edited.Set(9, "$i == 1");
  edited.Set(3, "");
  edited.Set(7, "$s eq 'a;,;b'");
  edited.Remove(edited.Find(9));
  edited.Set(3, "$n > 2");
  EXPECT_EQ(BreakpointFileText({&edited}), "0-3  >$n > 2;,;0-7  >$s eq 'a;,;b'");
  // Cleared: the file says there are none.
  edited.Clear();
  EXPECT_EQ(BreakpointFileText({&edited, &third}), "1-4 ");
}

TEST(RunCopy, ShebangSwitches) {
  // The switches for perl's command line, and the copy's "#!" line without its -I switches
  // (null: the text stays as it is).
  struct Case {
    const char* text;
    std::vector<std::string> switches;
    const char* copied = nullptr;
  } cases[] = {
      {"#!/usr/bin/perl -w\n", {"-w"}},
      {"#!/usr/bin/perl -T -l\nprint 1;\n", {"-T", "-l"}},
      {"#!/usr/bin/env perl -wT\n", {"-wT"}},
      {"#!/usr/bin/perl -l012 -0777\n", {"-l012", "-0777"}},
      {"#!/usr/bin/perl -w -d -e1 -Mstrict -i.bak -x -- -T\n", {"-w"}},
      {"#!/bin/sh -e\n", {}},
      {"print 1; # -w\n", {}},
      {"\n#!/usr/bin/perl -w\n", {}},
      // -I: its folders go on the command line, the line's last first, as perl orders them.
      {"#!/usr/bin/perl -Ilib\nuse Inv;\n", {"-Ilib"}, "#!/usr/bin/perl \nuse Inv;\n"},
      {"#!/usr/bin/perl -w -Ia -I b -T\r\n", {"-w", "-T", "-Ib", "-Ia"}, "#!/usr/bin/perl -w   -T\r\n"},
      {"#!/usr/bin/perl -wIlib\n", {"-w", "-Ilib"}, "#!/usr/bin/perl -w\n"},
      {"#!/usr/bin/perl -dIlib\n", {"-Ilib"}, "#!/usr/bin/perl -d\n"},
      {"#!/usr/bin/perl -Imy lib -w\n", {"-w", "-Imy lib"}, "#!/usr/bin/perl  -w\n"},
      {"#!/usr/bin/perl -I/opt/x/lib", {"-I/opt/x/lib"}, "#!/usr/bin/perl "},
      // A letter that takes the rest of its cluster hides an "I" in it; a -I without a folder
      // is perl's to refuse.
      {"#!/usr/bin/perl -MIO::File -w\n", {"-w"}},
      {"#!/usr/bin/perl -i.Ibak\n", {}},
      {"#!/usr/bin/perl -d:IPerl\n", {}},
      {"#!/usr/bin/perl -w -I\n", {"-w"}},
      {"#!/usr/bin/perl -I -w\n", {}},
      {"print 1; # -Ilib\n", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShebangSwitches(c.text), c.switches) << c.text;
    EXPECT_EQ(WithoutShebangIncludes(c.text), c.copied ? c.copied : c.text) << c.text;
  }
}

TEST(ErrorCleaner, Lines) {
  TErrorCleaning how{"/inst/debug/", "sqmdtest.cgi"};
  struct Case {
    std::string in;
    std::vector<std::string> out;
  } cases[] = {
      {"syntax error at DEBUG/sqmdtest.cgi line 14, near \"x\"\n", {"syntax error at script line 12, near \"x\""}},
      {"Died at /inst/debug/sqmdtest.cgi line 2.\n", {"Died at script line 2."}},
      {"Died at /inst/debug/Shop/Cart/Item.pm line 9.\n", {"Died at Shop/Cart/Item.pm line 8."}},
      {"Died at /home/u/shop.pl line 9.\n", {"Died at /home/u/shop.pl line 9."}},
      {"Died at script line 9.\n", {"Died at script line 9."}},
      {"syntax error at /home/u/a.pl line 3, near\n\"x y\"\n", {"syntax error at /home/u/a.pl line 3, near\"x y\""}},
      {"Bad at /inst/debug/sqmdtest.cgi line\r\n14.\r\nnext\r\n", {"Bad at script line14.", "next"}},
      {"x at /inst/debug/sqmdtest.cgi line 5, near \"$hgqm_lno='0-5'; while (&QM2DB::qmstep88(0)) {}\"\n",
       {"x at script line 3, "}},
      {"Missing right curly at /inst/debug/sqmdtest.cgi line 30, near \"sub o_0\"\n",
       {"Missing right curly at script line 28, near end of script"}},
      {"a message that never ends", {"a message that never ends"}},
      {"a\n\r\nb\r", {"a", "", "b"}},
      {std::string(300, 'x') + "\r" + std::string(70, 'y') + "\n\nz", {std::string(300, 'x'), std::string(70, 'y'), "", "z"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanRunErrors(c.in, how), c.out) << c.in;
}

TEST(ErrorCleaner, LineTarget) {
  int line = 0;
  EXPECT_TRUE(ErrorLineTarget("syntax error at script line 12, near", line));
  EXPECT_EQ(line, 12);
  EXPECT_FALSE(ErrorLineTarget("Bad at script line14.", line));
  EXPECT_FALSE(ErrorLineTarget("Execution aborted.", line));
}

TEST(RunOutput, AddedBytesOnlyAndBounded) {
  TempDir dir;
  std::string path = dir.write("out", "0123456789");
  long long offset = 0;
  EXPECT_EQ(ReadAddedBytes(path, offset, 4), "0123");
  EXPECT_EQ(ReadAddedBytes(path, offset, 100), "456789");
  EXPECT_EQ(ReadAddedBytes(path, offset, 100), "");
  dir.write("out", "0123456789ab");
  EXPECT_EQ(ReadAddedBytes(path, offset, 100), "ab");
  EXPECT_EQ(offset, 12);
  long long none = 0;
  EXPECT_EQ(ReadAddedBytes(dir.file("missing"), none, 10), "");
}

// A file followed while it is appended to: what was read gives its disk back and every
// offset stays valid (the reads go on with the right bytes); a backlog past the bound is passed
// over to a line start near the last bytes; the end of the run empties the file.
TEST(RunOutput, AFollowedFileGivesBackWhatWasReadAndPassesOverABacklog) {
  TempDir dir;
  auto lines = [](int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
  };
  auto blocks = [](const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_blocks) * 512 : -1;
  };
  const std::string first = lines(1, 300000);  // about 3.7 MB
  const std::string path = dir.write("out", first);
  TFollowedFile file;
  file.Follow(path);
  std::string read;
  while (file.Seen() < 3'000'000) read += file.Read(64 << 10);
  file.ReleaseRead();
  const long long taken = blocks(path);
  if (taken > static_cast<long long>(first.size()) - (1 << 20)) GTEST_SKIP() << "this file system punches no holes";
  EXPECT_LE(taken, static_cast<long long>(first.size()) - 3'000'000 + (64 << 10));
  std::ofstream(path, std::ios::app) << lines(300001, 300002);
  while (file.Grew()) read += file.Read(64 << 10);
  EXPECT_TRUE(read == first + lines(300001, 300002));

  // 2 MB more, unread: past a bound of 1 MB all but about the last 100 KB are passed over.
  std::ofstream(path, std::ios::app) << lines(300003, 460000);
  const long long passed = file.PassOverOldest(1 << 20, 100 << 10);
  EXPECT_GT(passed, 1 << 20);
  const std::string rest = file.Read(1 << 20);
  EXPECT_LE(rest.size(), 100u << 10);
  EXPECT_EQ(rest.substr(0, 5), "line ");
  EXPECT_EQ(rest.substr(rest.size() - 12), "line 460000\n");
  EXPECT_EQ(file.PassOverOldest(1 << 20, 100 << 10), 0);

  file.ReleaseAll();
  EXPECT_EQ(FileSizeOf(path), 0);
  EXPECT_FALSE(file.Grew());
}

TEST(RunOutput, MailBlocksSplitAcrossReads) {
  // Each case feeds the output in the pieces given; every cut point must give the same.
  const std::string out = "a\nMAIL~~To: x\n^#~b\nMAIL_2~ ~two^#~MAIL_3~~gone^#~c";
  for (size_t cut = 0; cut <= out.size(); ++cut) {
    TMailSplitter s;
    s.SetNames({"MAIL", "MAIL_2", "MAIL_3"});
    TSplitOutput first = s.Feed(out.substr(0, cut));
    TSplitOutput second = s.Feed(out.substr(cut));
    TSplitOutput last = s.Finish();
    std::string shown = first.output + second.output + last.output;
    std::vector<TMailBlock> blocks = first.blocks;
    blocks.insert(blocks.end(), second.blocks.begin(), second.blocks.end());
    EXPECT_EQ(shown, "a\nb\n c") << cut;
    ASSERT_EQ(blocks.size(), 2u) << cut;
    EXPECT_EQ(blocks[0].page, 0);
    EXPECT_EQ(blocks[0].text, "To: x\n");
    EXPECT_EQ(blocks[1].page, 1);
    EXPECT_EQ(blocks[1].name, "MAIL_2");
    EXPECT_EQ(blocks[1].text, "two");
  }
}

TEST(RunOutput, UnendedMailBlockGoesToTheOutputAtTheEnd) {
  TMailSplitter s;
  s.SetNames({"MAIL"});
  EXPECT_EQ(s.Feed("x MAIL~~body").output, "x ");
  EXPECT_EQ(s.Finish().output, "body");
}

// A block too long to hold back goes to its page in pieces, whatever the reads' sizes; its end
// mark, even cut between two reads, reaches no page; the output goes on after it.
TEST(RunOutput, ALongMailBlockGoesToItsPageInPiecesWithoutItsEndMark) {
  const std::string body = std::string(TMailSplitter::kMaxHeldBlock + 5000, 'b');
  const std::string out = "a\nMAIL~~To: x\n^#~MAIL~~" + body + "^#~after\nMAIL_2~~two^#~";
  for (size_t piece : {size_t{1000}, size_t{65536}, size_t{65537}, out.size()}) {
    TMailSplitter s;
    s.SetNames({"MAIL", "MAIL_2"});
    std::string shown, mail, mail2;
    auto take = [&](const TSplitOutput& split) {
      shown += split.output;
      for (const TMailBlock& b : split.blocks) (b.page == 0 ? mail : mail2) += b.text;
    };
    for (size_t at = 0; at < out.size(); at += piece) take(s.Feed(out.substr(at, piece)));
    take(s.Finish());
    EXPECT_EQ(shown, "a\nafter\n") << piece;
    EXPECT_EQ(mail, "To: x\n" + body) << piece;
    EXPECT_EQ(mail2, "two") << piece;
  }
  // A long block the run never ended: what came goes to its page all the same.
  TMailSplitter s;
  s.SetNames({"MAIL"});
  std::string mail;
  for (const TMailBlock& b : s.Feed("MAIL~~" + body + "^#").blocks) mail += b.text;
  TSplitOutput last = s.Finish();
  for (const TMailBlock& b : last.blocks) mail += b.text;
  EXPECT_EQ(last.output, "");
  EXPECT_EQ(mail, body + "^#");
}

TEST(PollTick, BeginTick) {
  using P = TRunPhase;
  struct Case {
    TRunPhase phase;
    bool held, perlGone;
    TTickStart start;
  } cases[] = {
      {P::Running, true, false, TTickStart::Replay},   {P::Draining, true, true, TTickStart::Replay},
      {P::Ready, false, true, TTickStart::Idle},       {P::Paused, false, false, TTickStart::Idle},
      {P::Starting, false, true, TTickStart::Idle},    {P::Starting, true, true, TTickStart::Replay},
      {P::Running, false, false, TTickStart::Poll},    {P::Stepping, false, false, TTickStart::Poll},
      {P::Evaluating, false, false, TTickStart::Poll}, {P::Interrupting, false, false, TTickStart::Poll},
      {P::Ending, false, false, TTickStart::Follow},   {P::Ending, false, true, TTickStart::Drain},
      {P::Running, false, true, TTickStart::Drain},    {P::Paused, false, true, TTickStart::Drain},
      {P::Draining, false, true, TTickStart::Drain},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BeginTick(c.phase, c.held, c.perlGone), c.start) << PhaseName(c.phase) << c.held << c.perlGone;
}

TEST(PollTick, ControlCodes) {
  using P = TRunPhase;
  struct Case {
    TRunPhase phase;
    TModuleCode code;
    TTickEvent event;
  } cases[] = {
      {P::Running, TModuleCode::Ended, TTickEvent::Ended},
      {P::Running, TModuleCode::Output, TTickEvent::Output},
      {P::Running, TModuleCode::Waiting, TTickEvent::Stopped},
      {P::Stepping, TModuleCode::Waiting, TTickEvent::Stopped},
      {P::Evaluating, TModuleCode::Waiting, TTickEvent::Answered},
      {P::Interrupting, TModuleCode::Waiting, TTickEvent::Answered},
      {P::Ready, TModuleCode::Waiting, TTickEvent::Waiting},
      {P::Paused, TModuleCode::Waiting, TTickEvent::Waiting},
      {P::Running, TModuleCode::None, TTickEvent::None},
  };
  for (const Case& c : cases) EXPECT_EQ(OnControlCode(c.phase, c.code), c.event) << PhaseName(c.phase);
}

TEST(PollTick, PausePosition) {
  struct Case {
    const char* text;
    int tab, line;
  } cases[] = {
      {">hgqm_lno=1-12\r\n", 1, 12},
      {">x=3\r\n>hgqm_lno=0-7\r\n", 0, 7},
      {">hgqm_lno=5\r\n", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    TPausePosition p = ParsePausePosition(c.text);
    EXPECT_EQ(p.tab, c.tab) << c.text;
    EXPECT_EQ(p.line, c.line) << c.text;
  }
}
