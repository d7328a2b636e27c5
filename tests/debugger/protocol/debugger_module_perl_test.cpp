// The debugger module in real perl, driven through the real files by a fake IDE.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "debugger/debug_session.h"

namespace {
// A main script and a module tab in two packages, with a sub in a third package.
const char* kShopMain =
    "{HEADER}\n"
    "use lib '{DEBUG}';\n"
    "use Shop;\n"
    "@ my $total = 0;\n"
    "@ for my $i (1 .. 4) {\n"
    "@   $total += Shop::price($i);\n"
    "}\n"
    "@ print \"total $total\\n\";\n"
    "package Other;\n"
    "sub twice {\n"
    "@   my ($v) = @_;\n"
    "@   return $v * 2;\n"
    "}\n";
const char* kShopTab =
    "package Shop;\n"
    "{HEADER}\n"
    "sub price {\n"
    "@   my ($i) = @_;\n"
    "@   my $p = Other::twice($i) + 1;\n"
    "@   return $p;\n"
    "}\n"
    "1;\n";

std::string WithHeader(std::string text, const std::string& header) {
  text.replace(text.find("{HEADER}"), 8, header);
  return text;
}

// The record NAME of an evaluation result ("" when it is missing).
std::string Record(const std::string& result, const std::string& name) {
  // Returns the text after ">NAME=" up to the next CRLF, or up to the end when there is none; a
  // missing key yields the "(missing)" marker.
  std::string key = ">" + name + "=";
  size_t at = result.find(key);
  if (at == std::string::npos) return "(missing)";
  size_t end = result.find("\r\n", at);
  return result.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}
}  // namespace

class ModuleUnderPragma : public ::testing::TestWithParam<const char*> {};

TEST_P(ModuleUnderPragma, BreakpointsPlainAndConditionalAcrossPackages) {
  TDebugSession s;
  s.TabCopy(1, "Shop.pm", WithHeader(kShopTab, GetParam()));
  std::string main = s.MainCopy(WithHeader(kShopMain, GetParam()));
  // Each breakpoint is "tab-line", then two spaces and ">" with a condition, or a trailing space
  // for a plain one; entries are joined by ";,;".
  s.Breakpoints(
      "1-6  >$p == 7"           // true once (i = 3)
      ";,;0-12  >$v > 100"      // never true
      ";,;1-4  >$i->{broken"    // does not compile: false
      ";,;0-11  >die 'no'"      // dies: false
      ";,;0-8 ");               // plain
  s.Start(kCodeRun, main);
  // Only the condition at i = 3 is true: twice(3) is 6, plus 1 gives $p = 7. The conditions that
  // fail to compile or die count as false.
  EXPECT_EQ(s.StopPosition(), "1-6");
  EXPECT_EQ(Record(s.Evaluate("\">hgqm_eval=\".$i.\"\r\n\""), "hgqm_eval"), "3");
  EXPECT_EQ(s.Step(kCodeRun), "0-8");
  // At the print, $total is 3 + 5 + 7 + 9 = 24 for i = 1..4.
  EXPECT_EQ(Record(s.Evaluate("\">hgqm_sw0=\".eval($total).\"\r\n\""), "hgqm_sw0"), "24");
  EXPECT_EQ(s.Step(kCodeRun), "ended");
  s.ExpectCleanEnd("total 24\n");
}

TEST_P(ModuleUnderPragma, EvaluatesInTheScriptsScope) {
  TDebugSession s;
  std::string main = s.MainCopy(WithHeader(
      "{HEADER}\n"
      "@ my $name = 'World';\n"
      "@ my @list = (1, 2, 3);\n"
      "my %h = (a => 1, b => 2);\n"
      "'abc' =~ /(b)/;\n"
      "@ $, = '-'; $\\ = \"!\\n\";\n"
      "@ print $name, scalar(@list);\n",
      GetParam()));
  s.Breakpoints("0-7 ");
  s.Start(kCodeRun, main);
  ASSERT_EQ(s.StopPosition(), "0-7");

  std::string watches = s.Evaluate(
      "\">hgqm_eval=\".$name.\"\r\n\".\">hgqm_sw0=\".eval(scalar(@list)).\"\r\n\""
      ".\">hgqm_w0=\".$_.\"\r\n\".\">hgqm_w4=\".$1.\"\r\n\"");
  EXPECT_EQ(watches, ">hgqm_eval=World\r\n>hgqm_sw0=3\r\n>hgqm_w0=\r\n>hgqm_w4=b\r\n")
      << "no $, or $\\ of the script in the answer";

  // Text printed to $::QMEVAL_H88 comes back as the answer.
  EXPECT_EQ(s.Evaluate("my ($i); foreach $i (0..$#list) { print $::QMEVAL_H88 \"[$i]: $list[$i]\n\";}"),
            "[0]: 1\n[1]: 2\n[2]: 3\n");
  std::string hash =
      s.Evaluate("my($key, $value); while (($key,$value) = each %h) {print $::QMEVAL_H88 \"{'$key'}: $value\n\"; }");
  EXPECT_NE(hash.find("{'a'}: 1\n"), std::string::npos) << hash;
  EXPECT_NE(hash.find("{'b'}: 2\n"), std::string::npos) << hash;
  std::string dump = s.Evaluate("use Data::Dumper; my $val = Data::Dumper->Dump([\\%h]); print $::QMEVAL_H88 $val;");
  EXPECT_NE(dump.find("$VAR1 = {"), std::string::npos) << dump;
  EXPECT_NE(dump.find("'b' => 2"), std::string::npos) << dump;
  EXPECT_EQ(dump.substr(dump.size() - 3), "};\n") << "the dump alone, not print's value after it";

  std::string broken = s.Evaluate("\">hgqm_eval=\".$name->{.\"\r\n\"");
  EXPECT_NE(broken.find("syntax error"), std::string::npos) << "an erroring request says why: " << broken;

  s.Evaluate("$name = 'it\\'s'");  // Set New Value, the quote escaped for Perl
  EXPECT_EQ(Record(s.Evaluate("\">hgqm_eval=\".$name.\"\r\n\""), "hgqm_eval"), "it's");
  EXPECT_EQ(s.Step(kCodeRun), "ended");
  s.ExpectCleanEnd("it's-3!\n");
}

INSTANTIATE_TEST_SUITE_P(Pragmas, ModuleUnderPragma, ::testing::Values("use strict;", "use v5.36;", "use warnings;"));

TEST(Module, StepsIntoAndOverThroughRecursionAndEval) {
  const char* script =
      "use strict;\n"
      "sub fact {\n"
      "@   my ($n) = @_;\n"
      "@   return 1 if $n <= 1;\n"
      "@   return $n * fact($n - 1);\n"
      "}\n"
      "@ my $r = fact(3);\n"
      "@ my $e = eval {\n"
      "@   die \"boom\\n\" if $r == 6;\n"
      "    1;\n"
      "};\n"
      "@ print \"r=$r e=\", (defined $e ? $e : 'undef'), \" err=$@\";\n";
  struct Case {
    const char* name;
    const char* breakpoints;
    std::vector<std::string> codes;  // the first starts the run
    std::vector<std::string> stops;
  } cases[] = {
      {"step into", "",
       {"4", "5", "5", "5", "5", "5", "5", "5", "5", "5", "5", "5", "5"},
       {"0-7", "0-3", "0-4", "0-5", "0-3", "0-4", "0-5", "0-3", "0-4", "0-8", "0-9", "0-12", "ended"}},
      {"step over", "", {"6", "7", "7", "7", "7"}, {"0-7", "0-8", "0-9", "0-12", "ended"}},
      {"step over out of the recursion", "",
       {"4", "5", "7", "7", "7", "7"}, {"0-7", "0-3", "0-4", "0-5", "0-8", "0-9"}},
      {"step over stops at a breakpoint inside", "0-4  >$n == 1",
       {"4", "5", "7", "7", "7", "7"}, {"0-7", "0-3", "0-4", "0-5", "0-4", "0-8"}},
      {"step over from the last line of a sub", "0-4  >$n == 1",
       {"3", "7"}, {"0-4", "0-8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDebugSession s;
    s.Breakpoints(c.breakpoints);
    std::string main = s.MainCopy(script, c.codes[0] == std::string(kCodeRun));
    s.Start(c.codes[0], main);
    std::vector<std::string> stops = {s.StopPosition()};
    // Sending stops once the session answers with something that has no "-", such as "ended".
    for (size_t i = 1; i < c.codes.size() && stops.back().find('-') != std::string::npos; ++i)
      stops.push_back(s.Step(c.codes[i]));
    EXPECT_EQ(stops, c.stops);
    // A case that stops early is run to the end, so every case checks the same final output.
    if (stops.back() != "ended") s.Send(kCodeRun);
    // $r = 6 makes the eval die, so $e is undef and $@ holds "boom".
    s.ExpectCleanEnd("r=6 e=undef err=boom\n");
  }
}

TEST(Module, RunsToTheCursor) {
  TDebugSession s;
  std::string main = s.MainCopy(
      "@ my $x = 1;\n"
      "@ for my $i (1 .. 3) {\n"
      "@   $x *= 2;\n"
      "}\n"
      "@ print \"$x\\n\";\n"
      "@ print \"more\\n\";\n",
      false);
  s.Breakpoints("0-5 ");
  s.Start(RunToCursorCode(0, 3), main);
  EXPECT_EQ(s.StopPosition(), "0-3");
  EXPECT_EQ(Record(s.Evaluate("\">x=\".$x.\"\r\n\""), "x"), "1");
  EXPECT_EQ(s.Step(RunToCursorCode(0, 6)), "0-5") << "a breakpoint on the way stops the run";
  EXPECT_EQ(s.Step(kCodeRun), "ended") << "the cursor line is forgotten at a stop";
  // $x is doubled three times from 1, giving 8.
  s.ExpectCleanEnd("8\nmore\n");
}

TEST(Module, RunsACopyThroughTheWholeRewrite) {
  TDebugSession s;
  // The first "use strict" becomes a comment in the copy, the second stays: evaluating
  // there once died on the handle name 'QMEVAL88' ("Can't use string as a symbol ref").
  std::string copy = s.MainCopy(
      "#!/usr/bin/perl\n"
      "use strict;\n"
      "use warnings;\n"
      "use strict;\n"
      "@ my $total = 0;\n"
      "@ for my $i (1 .. 3) {\n"
      "@     $total += $i;\n"
      "}\n"
      "@ open(MAIL, \"|/usr/sbin/sendmail -t\") or die \"no mail: $!\";\n"
      "@ print MAIL \"To: someone\\@example.com\\n\";\n"
      "@ print MAIL \"Total: $total\\n\";\n"
      "@ close(MAIL) or die 'close';\n"
      "@ print \"Done $total in $0\\n\";\n",
      true, "shop.cgi", true);
  // The copy's first two use lines are commented out by writing "#" over their first character.
  ASSERT_NE(ReadFileBytes(copy).find("#se strict;\n#se warnings;\nuse strict;"), std::string::npos)
      << "the copy keeps the second use strict";
  s.Breakpoints("0-7  >$i == 2");
  s.Start(kCodeRun, copy);
  ASSERT_EQ(s.StopPosition(), "0-7");
  EXPECT_EQ(s.Evaluate("\">hgqm_eval=\".$total.\"\r\n\""), ">hgqm_eval=1\r\n");
  // Step over from the loop body comes back to the same line for i = 3.
  EXPECT_EQ(s.Step(kCodeStepOver), "0-7");
  EXPECT_EQ(s.Step(kCodeRun), "ended");
  EXPECT_EQ(s.Wait(), 0);
  std::string out = s.Out();
  // What the script prints to MAIL shows up in standard output between "MAIL~~" and "^#~".
  EXPECT_NE(out.find("MAIL~~To: someone@example.com\n^#~"), std::string::npos) << out;
  EXPECT_NE(out.find("MAIL~~Total: 6\n^#~"), std::string::npos) << out;
  EXPECT_NE(out.find("Done 6 in " + copy + "\n"), std::string::npos) << "$0 reads the copy's path: " << out;
  EXPECT_EQ(s.Err(), "");
}

// What the script printed before a stop is in the output files while it waits there, however
// its handles stand; afterwards its $|, its selected handle and its tied or closed handles
// are as it left them.
TEST(Module, OutputBeforeAStopIsInTheFilesWhileTheScriptWaits) {
  struct Case {
    const char* name;
    const char* before;   // lines before the stop, each a breakable statement
    const char* after;    // after it
    const char* outAtStop, *errAtStop;
    const char* outAtEnd, *errAtEnd;
  } cases[] = {
      {"buffered output and error",
       "@ binmode STDERR, ':perlio';\n@ print \"A\\n\";\n@ print STDERR \"E\\n\";\n@ print \"B\\n\";\n",
       "@ print \"af=$|\\n\";\n", "A\nB\n", "E\n", "A\nB\naf=0\n", "E\n"},
      {"autoflush set by the script", "@ $| = 1;\n@ print \"A\\n\";\n", "@ print \"af=$|\\n\";\n", "A\n", "",
       "A\naf=1\n", ""},
      {"another handle selected",
       "@ open(my $log, '>', '{DEBUG}log.txt') or die;\n@ my $was = select($log);\n@ print STDOUT \"A\\n\";\n",
       "@ print \"L\\n\";\n@ close $log; select($was);\n@ print -s '{DEBUG}log.txt', \" af=$|\\n\";\n", "A\n", "",
       "A\n2 af=0\n", ""},
      {"tied standard output",
       "use Tie::StdHandle;\n@ print \"A\\n\";\n@ tie *STDOUT, 'Tie::StdHandle', '>', '{DEBUG}tied.txt';\n"
       "@ print \"kept\\n\";\n",
       "@ untie *STDOUT;\n@ print \"tied=\", -s '{DEBUG}tied.txt', \"\\n\";\n", "A\n", "", "A\ntied=5\n", ""},
      {"closed standard output", "@ print \"A\\n\";\n@ close STDOUT;\n", "@ print STDERR \"ok\\n\";\n", "A\n", "", "A\n",
       "ok\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDebugSession s;
    const std::string before = c.before;
    // The stop line comes right after before's lines; two lines before puts the breakpoint at 0-3,
    // on "my $x = 1".
    const int stopLine = static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1;
    std::string main = s.MainCopy(before + "@ my $x = 1;\n" + c.after);
    s.Breakpoints("0-" + std::to_string(stopLine) + " ");
    s.Start(kCodeRun, main);
    ASSERT_EQ(s.StopPosition(), "0-" + std::to_string(stopLine));
    // Standard output and error are checked while the script is still paused at the stop.
    EXPECT_EQ(s.Out(), c.outAtStop);
    EXPECT_EQ(s.Err(), c.errAtStop);
    EXPECT_EQ(s.Step(kCodeRun), "ended");
    EXPECT_EQ(s.Wait(), 0);
    // Each case's expected text pins the byte counts. The log holds "L\n", 2 bytes, and the tied
    // file holds "kept\n", 5 bytes.
    EXPECT_EQ(s.Out(), c.outAtEnd);
    EXPECT_EQ(s.Err(), c.errAtEnd);
  }
}
