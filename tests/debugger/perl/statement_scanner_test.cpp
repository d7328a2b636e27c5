/*
 * Tests the Perl statement scanner. NextStatement is driven over whole texts to collect the
 * 1-based lines where a breakable statement begins. IsBreakableStatement and
 * HasStatementCharacters are checked one line at a time. A single ScanState is threaded through
 * successive NextStatement calls, each call resuming at the previous call's next offset, and it
 * carries flags such as endSeen, forHeadOpen and endedWithSemicolon between lines. The cases cover
 * plain statements, here-documents, POD, formats, __END__ and __DATA__, quote-like operators,
 * continuation lines, constant closures, malformed or binary input and CRLF line ends.
 */
#include "debugger/perl/statement_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// 1-based lines at which NextStatement finds a breakable statement, in one pass.
std::vector<int> Statements(const std::string& text) {
  // One state serves the whole pass, so constructs that span lines (here-documents, POD, an open
  // for head) carry across calls.
  ScanState state;
  std::vector<int> lines;
  // pos is where the next call resumes; start and next are outputs: the statement's offset and the
  // offset where scanning continues.
  size_t pos = 0, start = 0, next = 0;
  while (NextStatement(text, pos, state, start, next)) {
    // Starts are turned into line numbers below, so every reported start must sit at the beginning
    // of a line.
    EXPECT_TRUE(start == 0 || text[start - 1] == '\n') << "not a line start: " << start;
    lines.push_back(1 + static_cast<int>(std::count(text.begin(), text.begin() + start, '\n')));
    // Requiring next > start guarantees progress, so the loop cannot spin on one offset.
    EXPECT_GT(next, start);
    // next may also come back as npos (see NewPassWhenStartDiffers), which is larger than any
    // size, so this check ends the pass either way.
    if (next >= text.size()) break;
    pos = next;
  }
  return lines;
}

using Lines = std::vector<int>;

// A named input text with the exact list of lines expected from it; an empty list means nothing in
// the text is breakable.
struct Case {
  const char* name;
  const char* text;
  Lines lines;
};

void Check(const std::vector<Case>& cases) {
  // Each case gets one fresh pass; on a mismatch the case name and the full text are printed.
  for (const Case& c : cases) EXPECT_EQ(Statements(c.text), c.lines) << c.name << ":\n" << c.text;
}

}  // namespace

TEST(StatementScanner, StatementsAndLines) {
  // Only the first statement on a line counts. Sub headers, closing braces, use/require/package, a
  // bare "1;", bare variables and lines holding => give no line, while an if line does.
  Check({
      {"two assignments on one line", "$a = 1; $b = 2;\n", {1}},
      {"two assignments on two lines", "$a = 1;\n$b = 2;\n", {1, 2}},
      {"if line and its body; closing brace not", "if ($x) {\n  foo();\n}\n", {1, 2}},
      {"else on the closing-brace line", "if ($x) {\n  a();\n} else {\n  b();\n}\n", {1, 2, 4}},
      {"sub header", "sub foo {\n  return 1;\n}\n", {2}},
      {"use, require, package, 1;", "use strict;\nrequire Foo;\npackage Bar;\n1;\n", {}},
      {"bare variable", "$x;\n@list ;\n", {}},
      {"list line with =>", "%h = (a => 1);\nprint \"hello\\n\";\n", {2}},
      {"QMNOBRK", "print \"a\"; #QMNOBRK\nprint \"b\";\n", {2}},
      {"for head over two lines",
       "for (my $i = 0;\n     $i < 10; $i++) {\n  print $i;\n}\n", {1, 3}},
      {"comment and blank lines", "# c\n\n   # d\nfoo();\n", {4}},
      {"statement spanning lines", "my $x = foo(1,\n  2);\nbar();\n", {1, 3}},
  });
}

TEST(StatementScanner, HereDocuments) {
  Check({
      {"print of a here-document",
       "print <<EOF;\nline = $x;\nfoo();\nEOF\nbar();\n", {1, 5}},
      {"quoted terminator", "print <<\"END\";\nx;\nEND\nbar();\n", {1, 4}},
      {"two on one line", "f(<<A, <<B);\na;\nA\nb;\nB\ng();\n", {1, 6}},
      {"handle variable", "print $fh <<X;\nfoo();\nX\nbar();\n", {1, 4}},
      {"call argument", "f(<<X);\nfoo();\nX\nbar();\n", {1, 4}},
      {"return", "sub f {\n  return <<X;\nfoo();\nX\n}\nbar();\n", {2, 6}},
      {"indented", "print <<~X;\n    foo();\n    X\nbar();\n", {1, 4}},
      {"list with =>", "my %h = (a => <<X);\nfoo();\nX\nbar();\n", {1, 4}},
      {"expression continues after the body",
       "my $s = <<X . join(',',\nfoo();\nX\n  @a);\nbar();\n", {1, 5}},
      {"terminator must stand alone", "print <<EOF;\n EOF ;\nfoo();\nEOF\nbar();\n", {1, 5}},
      {"shift is no here-document", "$x = $y << 2;\nfoo();\n", {1, 2}},
  });
}

TEST(StatementScanner, PodFormatAndEnd) {
  // POD runs from an "=" line through =cut, and a format picture runs up to the lone "." line;
  // neither yields lines. __END__ and __DATA__ stop the scan, so nothing after them counts.
  Check({
      {"POD", "foo();\n\n=head1 X\n\nbar();\n\n=cut\nbaz();\n", {1, 8}},
      {"POD at the start", "=pod\n\nx();\n\n=cut\n\nfoo();\n", {7}},
      {"format picture",
       "format STDOUT =\n@<<<< @>>>>\n$name, $v;\n.\nwrite;\nfoo();\n", {5, 6}},
      {"__END__", "foo();\n__END__\nbar();\n", {1}},
      {"__DATA__", "foo();\n__DATA__\nbar();\nbaz();\n", {1}},
  });
}

TEST(StatementScanner, QuoteLikeDelimiters) {
  // Semicolons and braces inside s{}{}, tr, qw, matches and strings neither end nor nest
  // statements. "/" after a value is division, but after =~ or until it starts a match. s, y and q
  // used as hash keys or before => are plain words.
  Check({
      {"s{}{} with ; and braces", "$x =~ s{a;\n}{b}g;\nfoo();\n", {1, 3}},
      {"tr", "$x =~ tr/;{/}}/;\nfoo();\n", {1, 2}},
      {"qw over lines", "my @w = qw(\n  a;\n  b\n);\nfoo();\n", {1, 5}},
      {"match after =~", "if ($x =~ /;\\{/) {\n  foo();\n}\n", {1, 2}},
      {"regex and division", "$a = $b / $c;\n$d = $e / 2;\nfoo();\n", {1, 2, 3}},
      {"string with braces", "print \"{\n;\n}\";\nfoo();\n", {1, 4}},
      {"s with # delimiters", "$x =~ s#a#b#g;\nfoo();\n", {1, 2}},
      {"match after the modifier until", "$i++ until /a;\\{/;\nfoo();\n", {1, 2}},
      {"match after until on a continuation line", "$i++\n  until /;{/;\nfoo();\n", {1, 3}},
      {"bare hash keys that are operators", "$h{s} = 1;\n$h{y} = 2;\nfoo(q => 1);\nbar();\n",
       {1, 2, 4}},
  });
}

// Lines that continue an expression are never statement starts.
TEST(StatementScanner, ContinuationLines) {
  // In the expected lists, lines that start with an operator, lie inside a bracketed list or hash,
  // or carry on a statement after a closing brace are left out. Lines inside sub, map, eval and do
  // blocks still count.
  Check({
      {"|| after a subscript", "my $x = $h->{a}\n  || 'd';\nfoo();\n", {1, 3}},
      {"?: after a brace", "my $x = $h{a}\n  ? 1\n  : 2;\nfoo();\n", {1, 4}},
      {"&& and //", "my $x = $h{a}\n  && $h{b}\n  // 3;\nfoo();\n", {1, 4}},
      {"and / or", "open(F, $f)\n  or die;\n$x = $h{a}\n  and foo();\nbar();\n", {1, 3, 5}},
      {"elements inside a hash", "my %h = (\n  a => { x => 1 },\n  b => foo(),\n);\nbar();\n",
       {1, 5}},
      {"elements inside a list", "my @a = (\n  { x => 1 },\n  foo($y),\n);\nbar();\n", {1, 5}},
      {"anonymous hash over lines", "my $r = {\n  a => 1,\n  'b', foo(),\n};\nbar();\n",
       {1, 5}},
      {"statement modifier", "print \"x\"\n  if $y;\nfoo();\n", {1, 3}},
      {"do-while", "do {\n  foo();\n}\n  while ($x);\nbar();\n", {2, 5}},
      {"else on its own line", "if ($a) {\n  b();\n}\nelse {\n  c();\n}\n", {1, 2, 5}},
      {"label alone on a line", "LINE:\nwhile (1) {\n  last LINE;\n}\nfoo();\n", {3, 5}},
      {"anonymous sub body", "my $cb = sub {\n  foo();\n};\nbar();\n", {1, 2, 4}},
      {"map block", "my @x = map {\n  lc($_)\n} @y;\nbar();\n", {2, 4}},
      {"list continued inside a map block", "my %h = map { $_,\n  \"$_\" => 1 } @y;\nbar();\n", {1, 3}},
      {"eval or do", "eval {\n  a();\n} or do {\n  b();\n};\nc();\n", {2, 4, 6}},
  });
}

// A string eval compiled after a constant closure in the scope of its variable makes perl
// refuse the closure: no step calls there up to the end of the variable's block.
TEST(StatementScanner, NoStepsAfterConstantClosure) {
  Check({
      {"inside a named sub",
       "sub f {\n  my $x = shift;\n  my $c = sub () { $x };\n  g();\n  return $c;\n}\nh();\n",
       {2, 3, 7}},
      {"declared in a list, closure in an inner block",
       "BEGIN {\n  my ($a, $x) = (1, 2);\n  if ($a) {\n    *c = sub(){ $x; };\n    f();\n  }\n"
       "  g();\n}\nh();\n",
       {2, 3, 9}},
      {"at file level", "my $x = 1;\nmy $c = sub(){ $x; };\nfoo();\n", {1, 2}},
      {"not a constant closure",
       "my $x = 1;\nmy $c = sub () { $x + 1 };\nmy $d = sub { $x };\nour $y;\nmy $e = sub () { $y };\n"
       "foo();\n",
       {1, 2, 3, 4, 5, 6}},
  });
}

TEST(StatementScanner, BadInputEnds) {
  // A string or quote-like that is left open swallows the rest of the text, as does unterminated
  // POD or an unterminated here-document. The line that opens it still counts.
  Check({
      {"unclosed string", "foo();\nprint \"abc;\nbar();\n", {1, 2}},
      {"unclosed quote-like", "foo();\n$x = q{abc;\nbar();\n", {1, 2}},
      {"unterminated POD", "foo();\n=head1 x\nbar();\n", {1}},
      {"unterminated here-document", "print <<EOF;\nbar();\n", {1}},
      {"empty", "", {}},
      {"only blanks", "  \n\t\n", {}},
  });
  // sizeof - 1 drops only the array's closing NUL, so the NUL in the middle stays in the string.
  // The expected {1, 2} shows nothing after it is reported.
  const char raw[] = "foo();\nbar();\0\nbaz();\n";
  std::string nul(raw, sizeof raw - 1);
  EXPECT_EQ(Statements(nul), (Lines{1, 2}));
  std::string binary;
  // A fixed, reproducible byte sequence. Because 7919 is odd, every 256 consecutive values of i
  // cover all 256 byte values.
  for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 7919 + 13) % 256);
  // It ends, and what it finds are lines of the text in order.
  const Lines found = Statements(binary);
  // The lines found must be strictly increasing (sorted, with no adjacent repeats) and no greater
  // than the text's last line.
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
  EXPECT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end());
  if (!found.empty()) {
    EXPECT_LE(found.back(), 1 + std::count(binary.begin(), binary.end(), '\n'));
  }
}

// A pos other than the previous call's next starts a fresh pass at that offset. Here 14 is where
// "baz();" begins, after two 7-byte lines.
TEST(StatementScanner, NewPassWhenStartDiffers) {
  const std::string text = "foo();\nbar();\nbaz();\n";
  ScanState state;
  size_t start = 0, next = 0;
  ASSERT_TRUE(NextStatement(text, 0, state, start, next));
  EXPECT_EQ(start, 0u);
  ASSERT_TRUE(NextStatement(text, 14, state, start, next));  // a fresh pass from line 3
  EXPECT_EQ(start, 14u);
  // With nothing left, the call returns false and sets next to npos.
  EXPECT_FALSE(NextStatement(text, next, state, start, next));
  EXPECT_EQ(next, std::string::npos);
}

TEST(StatementScanner, EndSeen) {
  const std::string text = "foo();\n__END__\nbar();\n";
  ScanState state;
  size_t start = 0, next = 0;
  ASSERT_TRUE(NextStatement(text, 0, state, start, next));
  EXPECT_FALSE(NextStatement(text, next, state, start, next));
  EXPECT_EQ(state.endSeen, 1);
}

// Each line is judged alone; 1 means breakable. A sort over @x is breakable, but the same sort
// over a list holding => is not. A package line stays 0 even with a statement after it on the same
// line.
TEST(IsBreakableStatement, Rules) {
  struct {
    const char* line;
    int expected;
  } cases[] = {
      {"__END__", 0},
      {"print 1; #QMNOBRK", 0},
      {"{", 0},
      {"} else {", 0},
      {"$x;", 0},
      {"@list  ;", 0},
      {"or die;", 0},
      {"foo", 0},  // nothing that makes a statement
      {"package Foo;", 0},
      {"package Foo; print 'x';", 0},
      {"1;", 0},
      {"BEGIN { $x = 1 }", 0},
      {"while ($x) {", 0},
      {"unless ($x) {", 0},
      {"elsif ($x) {", 0},
      {"use Foo ('a');", 0},
      {"require 'x.pl';", 0},
      {"%h = (a => 1);", 0},
      {"return $a <=> $b;", 1},
      {"@s = sort { $a <=> $b } @x;", 1},
      {"@s = sort { $a <=> $b } (a => 1);", 0},
      {"= 3;", 0},
      {".$x;", 0},
      {"print \"hello\\n\";", 1},
      {"if ($x) {", 1},
      {"my ($a, $b) = @_;", 1},
      {"$x = 1;", 1},
      {"foo($x);", 1},
      {"print $x; # comment", 1},
      {"$#list = -1;", 1},
  };
  for (const auto& c : cases) {
    // A fresh ScanState for each line, so no flag leaks from one case into the next.
    ScanState state;
    EXPECT_EQ(IsBreakableStatement(c.line, state), c.expected) << c.line;
  }
}

// Flags persist across calls until Reset. forHeadOpen stays set while a for head spans lines,
// keeping those lines unbreakable, and it clears on the line that closes the head.
// endedWithSemicolon set beforehand makes one line unbreakable and is then cleared, so the same
// line passes on the second call.
TEST(IsBreakableStatement, StateFlags) {
  ScanState state;
  EXPECT_EQ(IsBreakableStatement("__END__", state), 0);
  EXPECT_EQ(state.endSeen, 1);

  state.Reset();
  EXPECT_EQ(IsBreakableStatement("for (my $i = 0;", state), 1);
  EXPECT_EQ(state.forHeadOpen, 1);
  EXPECT_EQ(IsBreakableStatement("$i < 10;", state), 0);
  EXPECT_EQ(state.forHeadOpen, 1);
  EXPECT_EQ(IsBreakableStatement("$i++) {", state), 0);
  EXPECT_EQ(state.forHeadOpen, 0);
  EXPECT_EQ(IsBreakableStatement("print $i;", state), 1);

  state.Reset();
  state.endedWithSemicolon = 1;
  EXPECT_EQ(IsBreakableStatement("if ($x) { y() };", state), 0);
  EXPECT_EQ(state.endedWithSemicolon, 0);
  EXPECT_EQ(IsBreakableStatement("if ($x) { y() };", state), 1);
}

TEST(HasStatementCharacters, Table) {
  // A line counts only with characters such as ";", a quote, "$" or "("; bare words, a sub header
  // and a lone brace have none.
  for (const char* yes : {"a;", "'", "\"", "$x", "f("}) EXPECT_TRUE(HasStatementCharacters(yes)) << yes;
  for (const char* no : {"", "foo", "sub x {", "}"}) EXPECT_FALSE(HasStatementCharacters(no)) << no;
}

// CRLF line ends must give the same lines as LF; the copy puts "\r" before every "\n".
TEST(StatementScanner, CrLfLineEnds) {
  const std::string lf =
      "use strict;\nmy $x = 1;\nprint <<EOF;\nbody;\nEOF\n=pod\n\nx();\n\n=cut\nif ($x) {\n  y();\n}\n";
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_EQ(Statements(crlf), Statements(lf));
  EXPECT_EQ(Statements(lf), (Lines{2, 3, 11, 12}));
}
