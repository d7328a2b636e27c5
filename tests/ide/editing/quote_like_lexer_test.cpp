// Perl's quote-like operators: the scan of one line, the OnCustomParse handler over a stream,
// and the stored Perl table with the handler bound.
#include "ide/editing/quote_like_lexer.h"

#include <gtest/gtest.h>

#include <random>

#include "forms/stored_tables.h"
#include "support/lexer_table_builder.h"
#include "support/string_ed_stream.h"

namespace {

// The text with the operator's first character marked by "^" in MARKED.
struct Case {
  const char* line;
  const char* marked;  // the same line with "^" before the character the token starts at
  int32_t length;      // 0: no operator
  int32_t code;
};

size_t MarkedIndex(const Case& c) { return std::string_view(c.marked).find('^'); }

std::unique_ptr<TVizodiViduParser> PerlParser() {
  auto parser = std::make_unique<TVizodiViduParser>();
  TReadOnlyMemoryStream property(PerlQuillmateParser());
  parser->LoadFromForm(property);
  InstallQuoteLikeLexing(*parser);
  return parser;
}

const Case kCases[] = {
    {"$x =~ s/a/b/g;", "$x =~ ^s/a/b/g;", 6, 16},
    {"$x =~ m/ab+c/;", "$x =~ ^m/ab+c/;", 7, 16},
    {"$x =~ /ab+c/i;", "$x =~ ^/ab+c/i;", 6, 16},        // after "~"
    {"split(/,/, $s);", "split(^/,/, $s);", 3, 16},     // after "("
    {"if (!/x/) {}", "if (!^/x/) {}", 3, 16},           // after "!"
    {"/^#/ and next;", "^/^#/ and next;", 4, 16},       // at the start of the line
    {"   /x/;", "   ^/x/;", 3, 16},                    // after blanks only
    {"$x = /re/;", "$x = ^/re/;", 0, 0},                // "=" is no context: a division
    {"$a = $b / 2;", "$a = $b ^/ 2;", 0, 0},            // a division
    {"$a = $b / 2; m/x/", "$a = $b ^/ 2; m/x/", 0, 0},  // a later operator does not count
    {"tr/a-z/A-Z/;", "^tr/a-z/A-Z/;", 11, 16},
    {"$s =~ y/a/b/;", "$s =~ ^y/a/b/;", 6, 16},
    {"@w = qw(a b c);", "@w = ^qw(a b c);", 9, 22},
    {"@w = (qw(a b c));", "@w = (^qw(a b c));", 9, 22},
    {"print q{x};", "print ^q{x};", 4, 21},
    {"print qq{a $b};", "print ^qq{a $b};", 8, 22},
    {"print qx[ls];", "print ^qx[ls];", 6, 22},
    {"print qw<a b>;", "print ^qw<a b>;", 7, 22},
    {"s{a}{b};", "^s{a}{b};", 7, 16},                  // ends at the last closing brace
    {"s{a} {b};", "^s{a} {b};", 8, 16},
    {"m(a(b)c);", "^m(a(b)c);", 6, 16},                // nesting is not counted
    {"s/a\\/b/c/;", "^s/a\\/b/c/;", 9, 16},            // an escaped slash is skipped
    {"s/a\\\\/b/;", "^s/a\\\\/b/;", 8, 16},            // two backslashes escape nothing
    {"q(abc", "^q(abc", 5, 21},                         // unterminated: to the end of the line
    {"s/abc\r$y = 1;", "^s/abc\r$y = 1;", 6, 16},       // the line end counts as a blank
    {"s /a/b/;", "^s /a/b/;", 7, 16},                  // a blank after the letter is covered
    {"s_a_b_;", "^s_a_b_;", 6, 16},                    // "_" and "#" are delimiters too
    {"q#x#;", "^q#x#;", 4, 21},
    {"$s;", "$^s;", 0, 0},                             // after a sigil
    {"sort @x;", "^sort @x;", 0, 0},                   // a word
    {"my %s;", "my %^s;", 0, 0},
    {"ts/a/;", "t^s/a/;", 0, 0},                       // after a letter
    {"tx/a/;", "^tx/a/;", 0, 0},                       // t needs r
    {"s", "^s", 0, 0},                                 // nothing after the letter
    {"s   \r", "^s   \r", 0, 0},
    {"qq  ", "^qq  ", 0, 0},
    {"/", "^/", 0, 0},                                 // nothing after the slash
    {"y2k", "^y2k", 0, 0},                             // a digit is no delimiter
};

}  // namespace

TEST(QuoteLikeLexer, ScanOfOneLine) {
  for (const Case& c : kCases) {
    TQuoteLikeToken t = ScanQuoteLike(c.line, MarkedIndex(c));
    EXPECT_EQ(t.Length, c.length) << c.marked;
    if (c.length) {
      EXPECT_EQ(t.Code, c.code) << c.marked;
    }
  }
}

// The handler on the same lines inside a text of several lines: the stream stands after the
// operator's first character; accepted, it stands after the operator. Each line now ends
// with a line end, which an unterminated operator takes in.
TEST(QuoteLikeLexer, HandlerOverAStream) {
  EXPECT_EQ(ScanQuoteLike("q(abc\rx", 0).Length, 6);
  EXPECT_EQ(ScanQuoteLike("/\r", 0).Length, 2);
  for (Case c : kCases) {
    const std::string withEnd = std::string(c.line) + "\r";
    const TQuoteLikeToken expected = ScanQuoteLike(withEnd, MarkedIndex(c));
    c.length = expected.Length;
    c.code = expected.Code;
    for (int32_t parseID : {65, 66}) {
      // 66: the token starts one character after the operator, so there must be one.
      if (parseID == 66 && withEnd[MarkedIndex(c) + 1] == '\r') continue;
      const std::string before = "print 1;\r# comment s/x/y/\r";
      const std::string text = before + c.line + "\rnext;\r";
      const int32_t s = static_cast<int32_t>(before.size() + MarkedIndex(c)) + 1 + (parseID == 66);
      TStringEdStream stream(text, s);
      int32_t kLength = 1, kValue = 99;
      TQuoteLikeLexer lexer;
      const bool accepted = lexer(nullptr, parseID, stream, kLength, kValue);
      EXPECT_EQ(accepted, c.length > 0) << c.marked;
      if (accepted) {
        EXPECT_EQ(kLength, c.length) << c.marked;
        EXPECT_EQ(kValue, c.code) << c.marked;
        EXPECT_EQ(stream.GetYYpos(), s + c.length - 1) << c.marked;
      } else {
        EXPECT_EQ(kLength, 1) << c.marked;
        EXPECT_EQ(kValue, 99) << c.marked;
        EXPECT_EQ(stream.GetYYpos(), s) << c.marked;
      }
    }
  }
}

// The line is looked at from at most 299 characters before the operator: a slash after a
// word and more blanks than that counts as standing after blanks only.
TEST(QuoteLikeLexer, LooksBack300Characters) {
  struct LookBack {
    int blanks;
    bool regex;
  } cases[] = {{10, false}, {298, false}, {299, true}, {400, true}};
  for (const LookBack& c : cases) {
    const std::string text = "x\r$a" + std::string(static_cast<size_t>(c.blanks), ' ') + "/re/;\r";
    const int32_t s = static_cast<int32_t>(text.find('/')) + 1;
    TStringEdStream stream(text, s);
    int32_t kLength = 1, kValue = 16;
    EXPECT_EQ(TQuoteLikeLexer()(nullptr, 65, stream, kLength, kValue), c.regex) << c.blanks;
  }
  // A long line with the operator at its end still works from the character before it.
  const std::string longLine = std::string(20000, 'a') + " =~ s/a/b/;";
  TStringEdStream stream(longLine, static_cast<int32_t>(longLine.find('s')) + 1);
  int32_t kLength = 1, kValue = 17;
  ASSERT_TRUE(TQuoteLikeLexer()(nullptr, 65, stream, kLength, kValue));
  EXPECT_EQ(kLength, 6);
}

TEST(QuoteLikeLexer, StoredPerlTableWithTheHandler) {
  auto parser = PerlParser();
  struct Lexed {
    const char* text;
    std::vector<TLexed> tokens;
  } cases[] = {
      {"$x =~ s/a/b/g;", {{"$x", 10}, {" ", 0}, {"=", 0}, {"~", 0}, {" ", 0}, {"s/a/b/", 16}, {"g", 3}, {";", 0}}},
      {"tr/a-z/A-Z/;", {{"tr/a-z/A-Z/", 16}, {";", 0}}},
      {"@w = qw(a b);", {{"@w", 11}, {" ", 0}, {"=", 0}, {" ", 0}, {"qw(a b)", 22}, {";", 0}}},
      {"print q{x}, 1;", {{"print", 14}, {" ", 0}, {"q{x}", 21}, {",", 0}, {" ", 0}, {"1", 5}, {";", 0}}},
      {"$a = $b / 2;", {{"$a", 10}, {" ", 0}, {"=", 0}, {" ", 0}, {"$b", 10}, {" ", 0}, {"/", 0}, {" ", 0},
                        {"2", 5}, {";", 0}}},
      {"split(/,/, $s);", {{"split", 14}, {"(", 0}, {"/,/", 16}, {",", 0}, {" ", 0}, {"$s", 10}, {")", 0},
                           {";", 0}}},
      {"sx + 1", {{"sx", 3}, {" ", 0}, {"+", 0}, {" ", 0}, {"1", 5}}},
      {"m{a\r", {{"m{a\r", 16}}},  // unterminated: the whole line, its end included
  };
  for (const Lexed& c : cases) EXPECT_EQ(LexAll(*parser, c.text), c.tokens) << c.text;
}

// Random lines up to 10,000 characters: the handler never fails, a declined parse leaves the
// stream where it was, an accepted one ends inside the text, and reading the line from the
// stream gives what the scan of the whole line gives.
TEST(QuoteLikeLexer, RandomLines) {
  std::mt19937 random(20240611);
  const std::string alphabet = "msqytrwx/(){}[]<>\\\\  \t=~!.$@%#_a1;\r";
  auto parser = PerlParser();
  int acceptedCount = 0, declinedCount = 0;
  for (int round = 0; round < 40; ++round) {
    std::uniform_int_distribution<size_t> lengthOf(1, round < 4 ? 10000 : 300);
    std::string text(lengthOf(random), ' ');
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    for (char& ch : text) ch = alphabet[pick(random)];
    // At most 300 places a line, so that long lines stay quick under the sanitizers.
    std::uniform_int_distribution<size_t> place(0, text.size() - 1);
    for (int n = 0; n < 300; ++n) {
      const size_t at = place(random);
      if (std::string_view("/msqyt").find(text[at]) == std::string_view::npos) continue;
      const int32_t s = static_cast<int32_t>(at) + 1;
      TStringEdStream stream(text, s);
      int32_t kLength = 1, kValue = 7;
      const bool accepted = TQuoteLikeLexer()(nullptr, 65, stream, kLength, kValue);
      // The same line as one string.
      const size_t lineStart = text.rfind('\r', at) == std::string::npos ? 0 : text.rfind('\r', at) + 1;
      const size_t from = std::max(lineStart, at >= 299 ? at - 299 : 0);
      size_t lineEnd = text.find('\r', at);
      lineEnd = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
      std::string line = text.substr(from, lineEnd - from);
      if (!line.empty() && line.back() == '\r') line.back() = ' ';
      const TQuoteLikeToken whole = ScanQuoteLike(line, at - from);
      ASSERT_EQ(accepted, whole.Length > 0) << "round " << round << " at " << at;
      ++(accepted ? acceptedCount : declinedCount);
      if (!accepted) {
        ASSERT_EQ(stream.GetYYpos(), s);
        ASSERT_EQ(kLength, 1);
        ASSERT_EQ(kValue, 7);
        continue;
      }
      ASSERT_EQ(kLength, whole.Length);
      ASSERT_EQ(kValue, whole.Code);
      ASSERT_GE(kLength, 2);
      ASSERT_EQ(stream.GetYYpos(), s + kLength - 1);
      ASSERT_LE(static_cast<size_t>(stream.GetYYpos()), text.size());
    }
    if (text.size() <= 300) {
      // The whole text through the table: every character in exactly one token.
      size_t covered = 0;
      for (const TLexed& t : LexAll(*parser, text)) covered += t.Text.size();
      ASSERT_EQ(covered, text.size());
    }
  }
  EXPECT_GT(acceptedCount, 100);
  EXPECT_GT(declinedCount, 100);
}
