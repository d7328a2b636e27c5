#include "highlighter/token_procedures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/document/ed_stream.h"
#include "support/string_ed_stream.h"

// Each built-in procedure on a text, from a start position with a length so far: its answer,
// the stream position after it and the length it reports.
TEST(TokenProcedures, Table) {
  struct Case {
    int32_t id;
    const char* text;
    int32_t start;   // stream position at the call
    int32_t kl;      // length of the token so far
    bool result;
    int32_t end;     // stream position afterwards
  } cases[] = {
      // Char_PASCAL_CHAR: one character, or two quotes; a lone quote or a CR refuse
      {piPASCAL_CHAR, "ab", 0, 0, true, 1},
      {piPASCAL_CHAR, "''x", 0, 0, true, 2},
      {piPASCAL_CHAR, "'x", 0, 0, false, 0},
      {piPASCAL_CHAR, "'", 0, 0, false, 0},
      {piPASCAL_CHAR, "\rx", 0, 0, false, 0},
      {piPASCAL_CHAR, "a", 1, 1, true, 1},  // the end of the text: true, nothing taken
      // Char_WEB_CHAR: the run of URL characters, a final "." given back
      {piWEB_CHAR, "www.a-b.com/x?y=1&z#f. ", 0, 0, true, 21},
      {piWEB_CHAR, "a|b~c\\d_e:f rest", 0, 0, true, 11},
      {piWEB_CHAR, " x", 0, 0, false, 0},
      {piWEB_CHAR, ".", 0, 0, false, 0},
      {piWEB_CHAR, "abc", 0, 0, true, 3},
      // Char_ORIGINAL_CHAR: the rest of the line, only for a token at a line's start
      {piORIGINAL_CHAR, "=pod text\rnext", 1, 1, true, 9},
      {piORIGINAL_CHAR, "x\r=pod\r", 3, 1, true, 6},
      {piORIGINAL_CHAR, "x =pod\r", 3, 1, false, 3},
      {piORIGINAL_CHAR, "=\r", 1, 1, true, 1},
      // Token_STD_IDENTIFIER
      {piSTD_IDENTIFIER, "_ab9 x", 0, 0, true, 4},
      {piSTD_IDENTIFIER, "Zz(", 0, 0, true, 2},
      {piSTD_IDENTIFIER, "9ab", 0, 0, false, 0},
      {piSTD_IDENTIFIER, "\xC4x", 0, 0, false, 0},  // only ASCII letters
      // Token_STD_NUMBER_OR_FP
      {piSTD_NUMBER_OR_FP, "12.5e+3x", 0, 0, true, 7},
      {piSTD_NUMBER_OR_FP, "7. ", 0, 0, true, 1},
      {piSTD_NUMBER_OR_FP, "1e", 0, 0, true, 2},
      {piSTD_NUMBER_OR_FP, "1E-", 0, 0, true, 3},
      {piSTD_NUMBER_OR_FP, "0.5", 0, 0, true, 3},
      {piSTD_NUMBER_OR_FP, ".5", 0, 0, false, 0},
      {piSTD_NUMBER_OR_FP, "3.", 0, 0, true, 1},
      // Token_STD_PASCALSTRING: up to the next single quote that is not doubled
      {piSTD_PASCALSTRING, "'it''s' x", 0, 0, true, 7},
      {piSTD_PASCALSTRING, "'open\rnext", 0, 0, true, 5},
      {piSTD_PASCALSTRING, "'open", 0, 0, true, 5},
      {piSTD_PASCALSTRING, "''", 0, 0, true, 2},
      // Token_STD_C_STRING: backslash escapes, a line end included
      {piSTD_C_STRING, "\"a\\\"b\" x", 0, 0, true, 6},
      {piSTD_C_STRING, "\"a\\\rb\" x", 0, 0, true, 6},
      {piSTD_C_STRING, "\"open\rnext", 0, 0, true, 5},
      {piSTD_C_STRING, "\"a'b\"", 0, 0, true, 5},
      // Token_STD_C_CHAR and Token_STD_C_STRING_SQ: the same with single quotes
      {piSTD_C_CHAR, "'a\\'b' x", 0, 0, true, 6},
      {piSTD_C_STRING_SQ, "'a\"b' x", 0, 0, true, 5},
      {piSTD_C_STRING_SQ, "'open\r", 0, 0, true, 5},
      // Token_STDC_NUM_FP_SIGNED
      {piSTDC_NUM_FP_SIGNED, "-3.x", 0, 0, true, 2},
      {piSTDC_NUM_FP_SIGNED, "45.x", 0, 0, true, 2},
      {piSTDC_NUM_FP_SIGNED, "+1.5e3", 0, 0, true, 6},
      {piSTDC_NUM_FP_SIGNED, "-x", 0, 0, false, 0},
      // Token_STD_NUMBER
      {piSTD_NUMBER, "123.4", 0, 0, true, 3},
      {piSTD_NUMBER, "x1", 0, 0, false, 0},
      // Token_STD_MAIL_URL: needs an at sign; a final "." is given back
      {piSTD_MAIL_URL, "jo.ann@ex-ample.org. Hi", 0, 0, true, 19},
      {piSTD_MAIL_URL, "www.example.org x", 0, 0, false, 0},
      {piSTD_MAIL_URL, "~u_1@h", 0, 0, true, 6},
      // Token_STD_HTML_STRING: a CR ends it and belongs to it
      {piSTD_HTML_STRING, "\"a b\" c", 0, 0, true, 5},
      {piSTD_HTML_STRING, "\"a\rb\"", 0, 0, true, 3},
      {piSTD_HTML_STRING, "\"a\\\"b", 0, 0, true, 4},
      // Token_STD_JS_LINE_COMMENT: to the line end, or before the "--" of "-->"
      {piSTD_JS_LINE_COMMENT, "a -->", 0, 0, true, 2},
      {piSTD_JS_LINE_COMMENT, "x ---> y", 0, 0, true, 3},
      {piSTD_JS_LINE_COMMENT, "a - b -- c\rnext", 0, 0, true, 10},
      {piSTD_JS_LINE_COMMENT, "rest", 0, 0, true, 4},
      {piSTD_JS_LINE_COMMENT, "\r", 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " on \"" << c.text << "\" from " << c.start);
    TCustomMatchProc procedure = BuiltInProcedure(c.id);
    ASSERT_NE(procedure, nullptr);
    TStringEdStream s(c.text, c.start);
    int32_t kl = c.kl;
    EXPECT_EQ(procedure(nullptr, s, kl), c.result);
    if (c.result) {
      EXPECT_EQ(s.GetYYpos(), c.end);
      EXPECT_EQ(kl, c.kl + c.end - c.start);  // one for every character advanced over
    } else if (c.id == piSTD_MAIL_URL) {
      EXPECT_EQ(s.GetYYpos(), c.start);  // back at the token's start
      EXPECT_EQ(kl, c.kl);
    }
  }
}

TEST(TokenProcedures, OnlyTheFourteenIdsHaveProcedures) {
  for (int32_t id = -2; id <= 22; ++id) {
    bool known = (id >= 0 && id <= 2) || (id >= 10 && id <= 20);
    EXPECT_EQ(BuiltInProcedure(id) != nullptr, known) << id;
    EXPECT_EQ(IsTokenProcedure(id), id >= 10 && id <= 20) << id;
  }
}

// Over an editor's rows, where the lexer reads sixteen characters at a time, a word, and the
// digits of a number, are taken whole from every position: runs of every length up to past
// sixteen, beside every kind of character that is not in the run, at a row's start, middle
// and end, and at the end of the text.
TEST(TokenProcedures, RunsAreTakenWholeFromEveryPosition) {
  struct Run {
    const char* name;
    const char* chars;  // the characters the run is made of, in turn
    bool (*taken)(char);
    int32_t (*take)(TEdStream&);
  } runs[] = {
      {"word", "aZ_9mQ0z", [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                                                (ch >= '0' && ch <= '9') || ch == '_'; },
       [](TEdStream& s) { return TakeWordChars(s); }},
      {"digits", "0123456789", [](char ch) { return ch >= '0' && ch <= '9'; },
       [](TEdStream& s) {
         int32_t kl = 0;
         return Token_STD_NUMBER(nullptr, s, kl) ? kl : 0;
       }},
  };
  const std::string others[] = {" ", "@", "[", "`", "{", "/", "-", ":", "\x7f", "\xc3\xa9", "\r", "a", "."};
  for (const Run& run : runs) {
    std::vector<std::string> breaks;
    for (const std::string& other : others)
      if (!run.taken(other[0])) breaks.push_back(other);
    const std::string chars = run.chars;
    std::string text;
    for (int length = 1; length <= 40; ++length) {
      for (int i = 0; i < length; ++i) text += chars[static_cast<size_t>(i * 7 + length) % chars.size()];
      text += breaks[static_cast<size_t>(length) % breaks.size()];
    }
    text += std::string(run.chars).substr(0, 4);  // a run that ends with the text
    TCustomVizodiVidu c;
    c.LoadText(text);
    for (int32_t at = 0; at < static_cast<int32_t>(text.size()); ++at) {
      int32_t expected = 0;
      while (at + expected < static_cast<int32_t>(text.size()) && run.taken(text[static_cast<size_t>(at + expected)]))
        ++expected;
      TEdStream s(&c.Document());
      s.UseBuffer(c.Document().FirstLine(), 0, 0);
      s.SetYYpos(at);
      EXPECT_EQ(run.take(s), expected) << run.name << " at " << at;
      EXPECT_EQ(s.GetYYpos(), at + expected) << run.name << " at " << at;
    }
  }
}
