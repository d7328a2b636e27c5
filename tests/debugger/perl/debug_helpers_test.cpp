/*
 * Table tests for the Perl debugging helpers. They cover finding the variable or subscript under a
 * cursor, the line around a position, and a name's record in a debugger answer under each lookup
 * mode. They also cover trimming trailing spaces, where a quote-like operator ends, and
 * recognising here-document terminators. Each case gives an input, the expected result and, where
 * a function moves a position argument, where that position must end up. The functions are
 * independent and the tests share no state.
 */
#include <gtest/gtest.h>

#include "debugger/inspect/debug_value.h"
#include "debugger/perl/line_text.h"
#include "debugger/perl/perl_lexer.h"
#include "debugger/perl/variable_at_position.h"

TEST(GetVariableAtPosition, Table) {
  struct {
    const char* text;
    size_t pos;
    bool arraysAndHashes;
    // result is one of the vk kinds; start is where pos must end up, at the name's first byte,
    // e.g. "$total" found from cursor 6 in "x = $total + 1" starts at 4.
    int result;
    const char* name;
    size_t start;
  } cases[] = {
      {"x = $total + 1", 6, false, vkScalar, "$total", 4},
      {"x = $total + 1", 4, false, vkScalar, "$total", 4},
      {"$total;", 3, false, vkScalar, "$total", 0},
      {"print $list[3];", 9, false, vkSubscript, "$list[3]", 6},
      {"print $list[$i];", 9, false, vkSubscript, "$list[$i]", 6},
      {"f($h{'key'});", 4, false, vkSubscript, "$h{'key'}", 2},
      {"f($h{$k});", 4, false, vkSubscript, "$h{$k}", 2},
      {"f($h{key});", 4, false, vkNone, "", 0},          // a bare key is not accepted
      {"f($h{'a});", 4, false, vkNone, "", 0},           // one quote
      {"$a$b;", 1, false, vkNone, "", 0},                // "$" inside a name
      {"($x];", 2, false, vkScalar, "$x", 1},            // "]" without "[" cuts
      {"($x[1;", 2, false, vkNone, "", 0},               // "[" without "]"
      {"$1;", 1, false, vkScalar, "$1", 0},              // short names may start with a digit
      {"$12;", 1, false, vkNone, "", 0},
      {"$_ ", 1, false, vkScalar, "$_", 0},
      {"$::x;", 2, false, vkScalar, "$::x", 0},
      {" @list;", 3, false, vkNone, "", 0},
      {" @list;", 3, true, vkScalar, "@list", 1},
      {" %h;", 2, true, vkScalar, "%h", 1},
      {"a $total", 4, false, vkNone, "", 0},             // runs to the end of the text
      {"x + y", 2, false, vkNone, "", 0},
      {"", 0, false, vkNone, "", 0},
  };
  for (const auto& c : cases) {
    size_t pos = c.pos;
    // Seeded with junk so the check proves the name is cleared when nothing is found.
    std::string name = "junk";
    EXPECT_EQ(GetVariableAtPosition(c.text, pos, name, c.arraysAndHashes), c.result) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
    // pos is only checked on a hit.
    if (c.result != vkNone) {
      EXPECT_EQ(pos, c.start) << c.text;
    }
  }
  // A 401-byte name is refused even with the cursor inside it; the default for arrays and hashes
  // is used.
  std::string longName = "$" + std::string(400, 'a') + ";";
  size_t pos = 10;
  std::string name;
  EXPECT_EQ(GetVariableAtPosition(longName, pos, name), vkNone);
}

// pos goes in as any position and comes back as the line start. The return is the line length
// without its break, plus one when the text ends first: "abc\ndef" gives start 4 and length 4 for
// the three-byte last line. A position on a newline belongs to the line after it, and a position
// past the end belongs to the last line.
TEST(LineBoundsAt, Table) {
  struct {
    const char* text;
    size_t pos;
    size_t start;
    size_t length;
  } cases[] = {
      {"abc\r\ndef\r\n", 6, 5, 3},
      {"abc\r\ndef\r\n", 5, 5, 3},
      {"abc\r\ndef\r\n", 1, 0, 3},
      {"abc\ndef", 5, 4, 4},   // the text ends first: count plus one
      {"abc\ndef", 3, 4, 4},   // at the line end itself
      {"abc", 99, 0, 4},
      {"", 0, 0, 1},
      {"\n\n", 1, 2, 1},
  };
  for (const auto& c : cases) {
    size_t pos = c.pos;
    EXPECT_EQ(LineBoundsAt(c.text, pos), c.length) << c.text << " @" << c.pos;
    EXPECT_EQ(pos, c.start) << c.text << " @" << c.pos;
  }
}

TEST(FindDebugValue, Table) {
  // Records start with '>' and carry names without the sigil. A value runs until the next record,
  // so text spans two lines, and the \r before the first record's newline is dropped.
  const std::string answer = ">hgqm_lno=0-12\r\n>total=42\n>text=two\nlines\n>list[i]=7\n";
  // A 400-byte value is cut to 285 bytes: evaluation mode adds "...", watch mode does not, and the
  // array view keeps it whole.
  const std::string longAnswer = ">big=" + std::string(400, 'x') + "\n>next=1\n";
  struct {
    const char* name;
    const std::string* answer;
    TLookupMode mode;
    bool arrayView;
    bool found;
    // result is name=value with the asked-for sigil kept; value-hint mode quotes the value. A miss
    // still fills in the name with an empty value, and "@list" does not match the list[i] record.
    std::string result;
  } cases[] = {
      {"$hgqm_lno", &answer, lmWatch, false, true, "$hgqm_lno=0-12"},
      {"$total", &answer, lmWatch, false, true, "$total=42"},
      {"$total", &answer, lmEvaluation, false, true, "$total=42"},
      {"$total", &answer, lmValueHint, false, true, "$total=\"42\""},
      {"$text", &answer, lmWatch, false, true, "$text=two\nlines"},
      {"$list[i]", &answer, lmWatch, false, true, "$list[i]=7"},
      {"@list", &answer, lmWatch, false, false, "@list="},
      {"$missing", &answer, lmWatch, false, false, "$missing="},
      {"$big", &longAnswer, lmEvaluation, false, true, "$big=" + std::string(285, 'x') + "..."},
      {"$big", &longAnswer, lmWatch, false, true, "$big=" + std::string(285, 'x')},
      {"$big", &longAnswer, lmEvaluation, true, true, "$big=" + std::string(400, 'x')},
  };
  for (const auto& c : cases) {
    std::string result;
    EXPECT_EQ(FindDebugValue(c.name, *c.answer, c.mode, c.arrayView, result), c.found) << c.name;
    EXPECT_EQ(result, c.result) << c.name << " mode " << c.mode;
  }
  // An empty answer finds nothing, yet result still gets the name and '='.
  std::string result;
  EXPECT_FALSE(FindDebugValue("$x", "", lmWatch, false, result));
  EXPECT_EQ(result, "$x=");
}

// Only spaces go: a tab before them stays, and all-space input becomes empty.
TEST(TrimTrailingSpaces, Table) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"abc  ", "abc"}, {"a b", "a b"}, {"   ", ""}, {"", ""}, {"x\t ", "x\t"}};
  for (const auto& c : cases) {
    std::string s = c.in;
    TrimTrailingSpaces(s);
    EXPECT_EQ(s, c.out) << '"' << c.in << '"';
  }
}

// end is the index just past the operator's last delimiter. It is 0 when the text is no quote-like
// operator (a lone q, qz, or s as a hash key before =>) and the text length when the operator
// never closes. Bracket delimiters nest, and s{}{} may have space between its parts. Space and a
// comment may come before the delimiter: "s #c\n /a/b/;" ends at 11. A backslash delimiter ends at
// the next backslash.
TEST(SkipQuoteLikeOperator, Table) {
  struct {
    const char* text;
    size_t end;
  } cases[] = {
      {"q(a(b)c) x", 8},         {"qq{a}", 5},         {"qw/a b/;", 7},
      {"s{a}{b}gx;", 9},         {"s{a} {b};", 8},     {"s/a\\/b/c/g;", 10},
      {"tr/a-z/A-Z/;", 11},      {"y/a/b/r", 7},       {"m#a#i;", 5},
      {"s #c\n /a/b/;", 11},     {"q\\a\\\\;", 4},     {"qx'ls';", 6},
      {"s(a)<b>;", 7},           {"q", 0},             {"qz", 0},
      {"s => 1", 0},             {"q{unclosed", 10},   {"s{a}", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(SkipQuoteLikeOperator(c.text, 0), c.end) << c.text;
}

// Arguments are the line, the terminator and whether the here-document is indented. A trailing \r
// is allowed, leading blanks only when indented, trailing blanks and other text never. A
// terminator may contain spaces, and an empty terminator matches an empty line.
TEST(IsHereDocTerminator, Table) {
  EXPECT_TRUE(IsHereDocTerminator("EOF", "EOF", false));
  EXPECT_TRUE(IsHereDocTerminator("EOF\r", "EOF", false));
  EXPECT_FALSE(IsHereDocTerminator(" EOF", "EOF", false));
  EXPECT_FALSE(IsHereDocTerminator("EOF;", "EOF", false));
  EXPECT_TRUE(IsHereDocTerminator(" \t EOF", "EOF", true));
  EXPECT_FALSE(IsHereDocTerminator("EOF ", "EOF", true));
  EXPECT_TRUE(IsHereDocTerminator("", "", false));
  EXPECT_TRUE(IsHereDocTerminator("END OF TEXT", "END OF TEXT", false));
}
