/*
 * Unit tests for the instrumenter's two passes over Perl source text. InsertStepCalls puts a
 * tagged step call in front of lines where a statement starts. It leaves here-document bodies,
 * text after __DATA__, closing braces and continuation lines bare, and in timed runs it places
 * only a timer call at marked lines. RewriteRunCopy adds the debug library path after use lib
 * statements, blanks the first use strict and use warnings, renames $0, and redirects the MAIL
 * handle's open and prints while recording the handle names it rewrote. Both passes work in place
 * on a string, so the helpers take copies, and the tests compare exact text with an unchanged line
 * count.
 */
#include "debugger/perl/instrumenter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Appended after each use lib statement and compared verbatim in the expected outputs.
const std::string kUseLib = "use lib '/qm/debug' ; ";

// Works on its own copy; NAMES is filled when given, otherwise a local list takes the names.
std::string Rewritten(std::string text, TMailBlockNames* names = nullptr) {
  TMailBlockNames own;
  RewriteRunCopy(text, kUseLib, names ? *names : own);
  return text;
}

std::string Stepped(std::string text, int tab = 0) {
  TStepCallOptions options;
  options.tab = tab;
  InsertStepCalls(text, options);
  return text;
}

// Shorthand for the expected step call of a tab and line.
std::string S(int tab, int line) { return StepCallText(tab, line); }

struct RewriteCase {
  std::string name;
  std::string in;
  std::string out;
};

void CheckRewrites(const std::vector<RewriteCase>& cases) {
  for (const RewriteCase& c : cases) EXPECT_EQ(Rewritten(c.in), c.out) << c.name;
}

}  // namespace

TEST(Instrumenter, StepCallText) {
  // The call sets $::hgqm_lno to "tab-line", then loops while QM2DB::qmstep88(0) returns true,
  // printing the eval of any non-empty $::qmeval to $::QMEVAL_H88.
  EXPECT_EQ(StepCallText(2, 17),
            "$::hgqm_lno='2-17'; while (&QM2DB::qmstep88(0)) {if ( length($::qmeval)) "
            "{print $::QMEVAL_H88 eval($::qmeval);}} ");
  // The path is single-quoted with ' escaped by a backslash and given in system's block form,
  // which runs the program without a shell.
  EXPECT_EQ(TimerCallText("/opt/qm/qmpro"), "system {'/opt/qm/qmpro'} '/opt/qm/qmpro'; ");
  EXPECT_EQ(TimerCallText("/a b/it's"), "system {'/a b/it\\'s'} '/a b/it\\'s'; ");
}

TEST(Instrumenter, StepCallsBeforeStatements) {
  const std::string script =
      "#!/usr/bin/perl\n"
      "my $x = 1;\n"
      "if ($x) {\n"
      "    print \"yes\\n\";\n"
      "}\n"
      "sub f {\n"
      "    return 2;\n"
      "}\n";
  EXPECT_EQ(Stepped(script, 3),
            "#!/usr/bin/perl\n" + S(3, 2) + "my $x = 1;\n" + S(3, 3) + "if ($x) {\n" + S(3, 4) +
                "    print \"yes\\n\";\n}\nsub f {\n" + S(3, 7) + "    return 2;\n}\n");
}

TEST(Instrumenter, LineCountUnchangedAndCallsRemovable) {
  const std::string script =
      "use strict;\nmy @a = (1,\n 2);\nprint <<EOT;\n$x\nEOT\n=pod\n\nfoo();\n\n=cut\n"
      "for my $i (@a) { print $i }\n__END__\nbar();\n";
  std::string out = Stepped(script);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), std::count(script.begin(), script.end(), '\n'));
  for (int line = 1; line <= 14; ++line) {
    std::string call = S(0, line);
    for (size_t p; (p = out.find(call)) != std::string::npos;) out.erase(p, call.size());
  }
  EXPECT_EQ(out, script);
}

TEST(Instrumenter, NoCallInsideHereDocumentsOrAfterData) {
  std::string out = Stepped(
      "print $fh <<X;\nfoo();\nX\nreturn <<~Y;\n  bar();\n  Y\n__DATA__\nbaz();\n");
  // Only the print and return lines get calls; the bodies, the indented terminator and everything
  // after __DATA__ stay bare.
  EXPECT_EQ(out, S(0, 1) + "print $fh <<X;\nfoo();\nX\n" + S(0, 4) +
                     "return <<~Y;\n  bar();\n  Y\n__DATA__\nbaz();\n");
}

TEST(Instrumenter, TimedRunCallsOnlyAtMarks) {
  std::string text = "a();\nb();\nc();\nmy $x = (1,\n2);\n";
  TStepCallOptions options;
  options.tab = 1;
  options.timedRun = true;
  // A timed run inserts no step calls, only the timer call before a marked line where a statement
  // starts; the second mark names a continuation line and gets nothing.
  options.timerMarks[0] = {1, 2};
  options.timerMarks[1] = {1, 5};  // not a statement start: no call
  options.timerProgram = "/qm/qmpro";
  InsertStepCalls(text, options);
  EXPECT_EQ(text, "a();\n" + TimerCallText("/qm/qmpro") + "b();\nc();\nmy $x = (1,\n2);\n");
}

// kUseLib goes after the ';' only when that ';' is on the use lib line, and never inside strings.
// The first use strict and first use warnings have their 'u' turned to '#' when alone on a line.
// Otherwise they are replaced by spaces up to the ';', keeping newlines: "use strict qw(" becomes
// 14 spaces. A later use strict stays.
TEST(RewriteRunCopy, UseLines) {
  CheckRewrites({
      {"use lib", "use lib 'x';\nfoo();\n", "use lib 'x'; " + kUseLib + "\nfoo();\n"},
      {"two use lib lines", "use lib 'a';\nuse lib \"b\"; f();\n",
       "use lib 'a'; " + kUseLib + "\nuse lib \"b\"; " + kUseLib + " f();\n"},
      {"use lib with ; on the next line", "use lib 'a'\n  ;\n", "use lib 'a'\n  ;\n"},
      {"use lib in a string", "print \"use lib 'x';\";\n", "print \"use lib 'x';\";\n"},
      {"first use strict and use warnings", "use strict;\nuse warnings;\nuse strict;\n",
       "#se strict;\n#se warnings;\nuse strict;\n"},
      {"use strict with code after it", "use strict; my $x = 1;\n",
       "          ; my $x = 1;\n"},
      {"use strict over lines", "use strict qw(\n vars subs);\nfoo();\n",
       "              \n           ;\nfoo();\n"},
      {"use strict in a string or comment", "# use strict;\nprint 'use strict';\n",
       "# use strict;\nprint 'use strict';\n"},
  });
}

// $0 becomes $::qm_00 in code, double-quoted strings, references, unquoted here-documents and s///
// patterns. Single quotes, an escaped \$0, longer names such as $03 or $$0, quoted here-documents,
// comments, pod and tr/// keep it.
TEST(RewriteRunCopy, DollarZero) {
  CheckRewrites({
      {"$0", "print $0;\n", "print $::qm_00;\n"},
      {"$0", "print \"usage: $0 [x]\\n\";\n", "print \"usage: $::qm_00 [x]\\n\";\n"},
      {"$0", "print '$0';\n", "print '$0';\n"},
      {"$0", "print \"\\$0\";\n", "print \"\\$0\";\n"},
      {"$0", "print $03, $0x, $$0, $0_;\n", "print $03, $0x, $$0, $0_;\n"},
      {"$0", "my $r = \\$0;\n", "my $r = \\$::qm_00;\n"},
      {"$0", "print <<E;\n$0\nE\nprint <<'F';\n$0\nF\n", "print <<E;\n$::qm_00\nE\nprint <<'F';\n$0\nF\n"},
      {"$0", "# $0\n=pod\n\n$0\n\n=cut\n", "# $0\n=pod\n\n$0\n\n=cut\n"},
      {"$0", "s/$0/x/; tr/$0/x/;\n", "s/$::qm_00/x/; tr/$0/x/;\n"},
  });
}

// Only an open whose handle is exactly MAIL becomes QM2DB::o_0, with the rest of the call
// unchanged. Longer names, methods, comments and strings are left alone, and a quote earlier on
// the line does not hide the call.
TEST(RewriteRunCopy, MailOpen) {
  CheckRewrites({
      {"with parentheses", "open(MAIL, \"|$m -t\") || die;\n",
       "QM2DB::o_0(MAIL, \"|$m -t\") || die;\n"},
      {"without parentheses", "open MAIL, \"|$m -t\" or die;\n",
       "QM2DB::o_0 MAIL, \"|$m -t\" or die;\n"},
      {"space before parenthesis", "open (MAIL, '|x');\n", "QM2DB::o_0 (MAIL, '|x');\n"},
      {"MAIL_LOG: \"_\" continues the name", "open(MAIL_LOG, '>log');\n", "open(MAIL_LOG, '>log');\n"},
      {"in a comment", "# open(MAIL, '|x');\n", "# open(MAIL, '|x');\n"},
      {"in a string", "print \"open(MAIL, x)\";\n", "print \"open(MAIL, x)\";\n"},
      {"after a quote on the line", "$a = 'x'; open(MAIL, '|x');\n",
       "$a = 'x'; QM2DB::o_0(MAIL, '|x');\n"},
      {"MAILER", "open(MAILER, '|x');\n", "open(MAILER, '|x');\n"},
      {"method", "$x->open(MAIL);\n", "$x->open(MAIL);\n"},
  });
}

// The MAIL handle becomes a leading 'MAIL~~' item, and '^#~' goes after the last list item, before
// any modifier or or-clause, even when the list spans lines. A bare print MAIL prints $_, printf
// wraps its format in the markers, and MAIL followed by a comma is an operand.
TEST(RewriteRunCopy, MailPrint) {
  CheckRewrites({
      {"quoted text", "print MAIL \"Hello\\n\";\n", "print 'MAIL~~', \"Hello\\n\", '^#~';\n"},
      {"variable", "print MAIL $body;\n", "print 'MAIL~~', $body, '^#~';\n"},
      {"list", "print MAIL join(',', @x), \"\\n\";\n",
       "print 'MAIL~~', join(',', @x), \"\\n\", '^#~';\n"},
      {"parentheses", "print(MAIL \"x\");\n", "print('MAIL~~', \"x\", '^#~');\n"},
      {"modifier", "print MAIL \"x\" if $y;\n", "print 'MAIL~~', \"x\", '^#~' if $y;\n"},
      {"or die", "print MAIL \"x\" or die;\n", "print 'MAIL~~', \"x\", '^#~' or die;\n"},
      {"here-document", "print MAIL <<EOM;\nText\nEOM\n",
       "print 'MAIL~~', <<EOM, '^#~';\nText\nEOM\n"},
      {"nothing: $_", "print MAIL;\n", "print 'MAIL~~', $_, '^#~';\n"},
      {"printf", "printf MAIL \"%s\\n\", $x;\n", "printf 'MAIL~~' . ( \"%s\\n\") . '^#~', $x;\n"},
      {"list over lines", "print MAIL \"a\",\n  \"b\";\nfoo();\n",
       "print 'MAIL~~', \"a\",\n  \"b\", '^#~';\nfoo();\n"},
      {"other handle", "print STDERR \"x\"; print MAIL;\n",
       "print STDERR \"x\"; print 'MAIL~~', $_, '^#~';\n"},
      {"operand", "print($x); print MAIL, 1;\n", "print($x); print MAIL, 1;\n"},
      {"MAIL_LOG", "print MAIL_LOG \"x\"; print MAIL_2 $y;\n", "print MAIL_LOG \"x\"; print MAIL_2 $y;\n"},
      {"in a string", "print \"print MAIL x\";\n", "print \"print MAIL x\";\n"},
  });
}

TEST(RewriteRunCopy, MailBlockNames) {
  TMailBlockNames names;
  // Only handles that were actually rewritten are recorded, each once; MAIL_2 is not one.
  Rewritten("print MAIL 'a';\nprint MAIL_2 'b';\nprint MAIL 'c';\n", &names);
  EXPECT_EQ(names.Names(), (std::vector<std::string>{"MAIL"}));
  // Add stops at kMaxNames and returns false for a name beyond the limit.
  for (int i = 0; i < 60; ++i) names.Add("MAIL_x" + std::to_string(i));
  EXPECT_EQ(names.Names().size(), TMailBlockNames::kMaxNames);
  EXPECT_FALSE(names.Add("MAIL_more"));
}

TEST(RewriteRunCopy, WithoutMailOnlyUseLinesChange) {
  const std::string text = "use strict;\nmy $x = 'x';\nprint $x; # mail\nuse strict;\n";
  // Without MAIL only the first use strict changes; the word mail in a comment does nothing.
  EXPECT_EQ(Rewritten(text), "#se strict;\nmy $x = 'x';\nprint $x; # mail\nuse strict;\n");
}

TEST(Instrumenter, BadInputEnds) {
  // sizeof minus one keeps the embedded NUL and drops only the terminator; the fragments open a
  // string, pod, a here-document, q{} and s///.
  const char raw[] = "foo();\n\"unclosed;\n=head1\n<<EOF;\n\0\x01\xff q{ s/x/";
  std::string bad(raw, sizeof raw - 1);
  // 131 is odd, so every 256 steps of i * 131 + 7 hit each byte value once, and the 3000 bytes
  // cover all values repeatedly.
  for (int i = 0; i < 3000; ++i) bad += static_cast<char>((i * 131 + 7) % 256);
  std::string out = Rewritten(bad);
  out = Stepped(out);
  // Both passes must end on this input and keep its newline count.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), std::count(bad.begin(), bad.end(), '\n'));
  // Each unfinished construct must still give non-empty output with as many newlines as its input.
  for (const char* text : {"print \"x", "=head1 x\n", "print <<EOF;\nx\n", "q{", "s{a}{",
                           "print <<\"\";\n\n", "format =\n", "sub (", "$h{", "@{["}) {
    const std::string_view in = text;
    std::string t = Stepped(Rewritten(text));
    EXPECT_FALSE(t.empty()) << text;
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), std::count(in.begin(), in.end(), '\n')) << text;
  }
}
