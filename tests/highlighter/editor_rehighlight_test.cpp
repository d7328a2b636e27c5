// Incremental re-highlighting with small hand-built tables.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "editor/control/control_parts.h"
#include "editor/control/messages.h"
#include "editor/editor_fixture.h"
#include "support/lexer_table_builder.h"

namespace {
struct Seen {
  int32_t code, start, end;
  bool operator==(const Seen&) const = default;
};

// The codes of the tables below as letters: . nothing, c comment, i identifier, n number,
// w name of state 4, b blanks of state 4, T tag, A tag name, o and e the "(*" and "*)" markers.
char Sym(uint8_t code) {
  switch (code) {
    case 0: return '.';
    case 2: return 'c';
    case 3: return 'i';
    case 5: return 'n';
    case 6: return 'w';
    case 7: return 'b';
    case 10: return 'T';
    case 20: return 'o';
    case 21: return 'e';
    case 36: return 'A';
    default: return '?';
  }
}

constexpr int kRows = 20000;
const std::string kLine = "ab 12;\r";  // ii.nn..
const int32_t kLineLen = static_cast<int32_t>(kLine.size());

class RehighlightTest : public EditorTest {
 protected:
  RehighlightTest() {
    c.OnTokenSeen = [this](TObject* sender, int32_t& code, int32_t start, int32_t end) {
      EXPECT_EQ(sender, &c);
      seen.push_back({code, start, end});
      if (onToken) onToken(code);
    };
  }
  // The highlighter goes before the control; the control, back on its own settings, tells
  // of one more (empty) run, which this fixture no longer wants to see.
  ~RehighlightTest() override { c.OnTokenSeen = nullptr; }

  // "/*" ... "*/" comments over any number of lines, identifiers and numbers.
  void CommentTable() {
    b.Keyword("/*", 2);
    b.Handler(2, b.Step(kAny, true), b.End({"\\*", "/"}, true));
    b.ProcToken("[A-Za-z_]", 3, piSTD_IDENTIFIER);
    b.ProcToken("[0-9]", 5, piSTD_NUMBER_OR_FP);
    b.Tables().Complete();
  }
  void Attach() { c.InstallNewParser(1, &parser); }

  // The codes row ROW holds now.
  std::string Codes(int32_t row) const {
    TLine* line = Row(row);
    if (!line->Formats()) return "(none)";
    std::string s;
    for (int i = 0; i < line->Len; ++i) s += Sym(line->Formats()[i]);
    return s;
  }
  // The codes of row ROW as painting reads them: given to it when it has none.
  std::string Read(int32_t row) {
    c.HighlightRows(Row(row), 1);
    return Codes(row);
  }
  int32_t RowStart(int32_t row) const { return c.Document().LineStart(Row(row)); }
  void ClearRepaint() {
    for (TLine* l = c.Document().FirstLine(); l; l = l->Next()) l->Flags &= ~uint32_t{lfRepaint};
  }
  std::vector<int32_t> RepaintedRows() const {
    std::vector<int32_t> rows;
    int32_t row = 0;
    for (TLine* l = c.Document().FirstLine(); l; l = l->Next(), ++row)
      if (l->Flags & lfRepaint) rows.push_back(row);
    return rows;
  }
  // The runs that lexed something, each from its -1 to its -2 notification; every other
  // call of ParseText (nothing pending) notifies only its end.
  std::vector<std::vector<Seen>> Runs() const {
    std::vector<std::vector<Seen>> runs;
    bool inRun = false;
    for (const Seen& s : seen) {
      if (s.code == -1) {
        EXPECT_FALSE(inRun) << "runs do not nest";
        runs.emplace_back();
        inRun = true;
      }
      if (inRun) runs.back().push_back(s);
      if (s.code == -2) inRun = false;
    }
    EXPECT_FALSE(inRun) << "every run ends with -2";
    return runs;
  }
  // One run lexed, every token between FROM and TO, one after the other.
  void ExpectTokensWithin(int32_t from, int32_t to) {
    auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<Seen>& run = runs[0];
    ASSERT_GE(run.size(), 3u);
    for (size_t i = 1; i + 1 < run.size(); ++i) {
      EXPECT_GE(run[i].start, from);
      EXPECT_LE(run[i].end, to);
      if (i > 1) {
        EXPECT_EQ(run[i].start, run[i - 1].end) << "tokens follow each other";
      }
    }
  }
  std::string Lines(int n, const std::string& line = kLine) {
    std::string text;
    text.reserve(line.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) text += line;
    return text;
  }

  TVizodiViduParser parser;
  TTableBuilder b{parser};
  std::vector<Seen> seen;
  std::function<void(int32_t& code)> onToken;
};
}  // namespace

TEST_F(RehighlightTest, LoadingHighlightsEveryLine) {
  CommentTable();
  Attach();
  SetText(Lines(kRows));
  EXPECT_EQ(c.LinesRewritten(), kRows);
  ExpectTokensWithin(0, kRows * kLineLen);
  EXPECT_EQ(c.Perform(SM_PARSELINE, 0, 0), 0);  // no run is pending
  // Every row is lexed and knows the context it ends in; none holds codes until it is read.
  for (TLine* l = c.Document().FirstLine(); l; l = l->Next()) {
    EXPECT_FALSE(l->Flags & (lfReparse | lfParseRequested));
    ASSERT_TRUE(l->Lexed());
    ASSERT_NE(l->EndContext, 0);
    ASSERT_EQ(l->Formats(), nullptr);
    ASSERT_FALSE(l->Storage & TLine::lsOutside);
  }
  // Reading a row lexes it from the row before, which knows its context, and stops there.
  seen.clear();
  EXPECT_EQ(Read(kRows - 1), "ii.nn..");
  EXPECT_EQ(c.LinesRewritten(), 2);
  ExpectTokensWithin(RowStart(kRows - 2), kRows * kLineLen);
  EXPECT_EQ(Codes(kRows - 2), "ii.nn..");
  EXPECT_EQ(Codes(kRows - 3), "(none)");
  seen.clear();
  EXPECT_EQ(Read(0), "ii.nn..");
  ExpectTokensWithin(0, RowStart(2));
  EXPECT_EQ(Codes(1), "(none)");
}

// A highlighter whose settings bring another font: the font change on the way must not
// start a run of its own, which the new highlighter's run from the start would throw away.
TEST_F(RehighlightTest, AHighlighterWithAnotherFontLexesTheTextOnce) {
  CommentTable();
  // Loaded before any highlighter: every line still waits for its codes.
  c.BeginLoading();
  c.DoReplaceSel(Lines(50));
  c.EndLoading();
  const std::string font = c.GetFont().Name == "Courier New" ? "Lucida Console" : "Courier New";
  parser.Settings().FontName = font;
  seen.clear();
  Attach();
  ASSERT_EQ(c.GetFont().Name, font);
  ExpectTokensWithin(0, 50 * kLineLen);
  EXPECT_EQ(c.LinesRewritten(), 50);
  EXPECT_EQ(Read(49), "ii.nn..");
}

TEST_F(RehighlightTest, TypingRewritesOnlyTheChangedLineAndItsRestartLine) {
  CommentTable();
  Attach();
  SetText(Lines(kRows));
  const int32_t row = kRows / 2;
  ClearRepaint();
  seen.clear();
  // The rows on screen hold codes, the others do not; the run is the same.
  for (int32_t r = row - 1; r <= row + 1; ++r) c.HighlightRows(Row(r), 1);
  for (bool onScreen : {true, false}) {
    SCOPED_TRACE(onScreen ? "rows with codes" : "rows without codes");
    const int32_t at = onScreen ? row : row + 100;
    ClearRepaint();
    seen.clear();
    Select(RowStart(at) + 2, RowStart(at) + 2);
    Type('x');
    // The run restarts at the start of the line before, in the context the line before that
    // ended in, and stops after the first unchanged line below, which it lexes but does not
    // rewrite.
    EXPECT_EQ(c.LinesRewritten(), 2);
    EXPECT_EQ(RepaintedRows(), (std::vector<int32_t>{at - 1, at}));
    ExpectTokensWithin(RowStart(at - 1), RowStart(at + 2));
    EXPECT_EQ(Codes(at + 1), onScreen ? "ii.nn.." : "(none)");
    EXPECT_EQ(Read(at), "iii.nn..");
  }
}

TEST_F(RehighlightTest, AKeywordTheSettingsDefineBetweenTwoTypedCharactersCountsAtTheSecond) {
  // A typed character's re-highlighting goes on from the context the row before ended in,
  // with what the lexer worked out for its states before; a keyword the settings define
  // meanwhile must count all the same.
  CommentTable();
  Attach();
  SetText(Lines(3));
  for (int32_t r = 0; r < 3; ++r) c.HighlightRows(Row(r), 1);
  Select(RowStart(1) + 2, RowStart(1) + 2);
  Type('x');
  EXPECT_EQ(Read(1), "iii.nn..");
  parser.Settings().DefineKeywordTable(TStateSet{}, "[^a-z]", {{"abxy", 6}}, 0);
  Type('y');
  EXPECT_EQ(Read(1), "wwww.nn..");
}

TEST_F(RehighlightTest, OpeningACommentRelexesDownToItsEndAndNoFurther) {
  CommentTable();
  Attach();
  const int32_t open = kRows / 2, close = open + 50;
  SetText(Lines(close) + "*/ 7;\r" + Lines(kRows - close - 1));
  // The comment's last line is on screen: it holds codes, and keeps them up to date.
  EXPECT_EQ(Read(close), "...n..");
  ClearRepaint();
  seen.clear();
  Select(RowStart(open), RowStart(open));
  Paste("/*");
  EXPECT_EQ(c.LinesRewritten(), close - open + 2);  // the restart line, the comment's lines
  std::vector<int32_t> rows;
  for (int32_t r = open - 1; r <= close; ++r) rows.push_back(r);
  EXPECT_EQ(RepaintedRows(), rows);
  ExpectTokensWithin(RowStart(open - 1), RowStart(close + 2));
  EXPECT_EQ(Codes(close), "cc.n..");
  EXPECT_EQ(Read(open), "ccccccccc");
  EXPECT_EQ(Read(open + 25), "ccccccc");
  EXPECT_EQ(Read(close + 1), "ii.nn..");

  // Closing it again gives every line its old codes back, down to the old end.
  ClearRepaint();
  seen.clear();
  Select(RowStart(open), RowStart(open) + 2);
  Replace("");
  EXPECT_EQ(c.LinesRewritten(), close - open + 2);
  EXPECT_EQ(RepaintedRows(), rows);
  EXPECT_EQ(Codes(close), "...n..");
  EXPECT_EQ(Read(open), "ii.nn..");
  EXPECT_EQ(Read(open + 25), "ii.nn..");
}

TEST_F(RehighlightTest, TheTokenSeenHandlerMayChangeTheCode) {
  CommentTable();
  onToken = [](int32_t& code) {
    if (code == 5) code = 6;
  };
  Attach();
  SetText("ab 12;\r/*x*/3");
  const auto runs = Runs();
  EXPECT_EQ(Read(0), "ii.ww..");
  EXPECT_EQ(Read(1), "cccccw");
  EXPECT_EQ(runs.back(), (std::vector<Seen>{{-1, -1, -1},
                                     {3, 0, 2},
                                     {0, 2, 3},
                                     {5, 3, 5},
                                     {0, 5, 7},
                                     {2, 7, 12},
                                     {5, 12, 13},
                                     {-2, -2, -2}}));
}

TEST_F(RehighlightTest, ThePendingLineNeverEndsARun) {
  CommentTable();
  Attach();
  SetText(Lines(10));
  seen.clear();
  c.ParseRequired(Row(4));
  // Row 3 to restart in, row 4 requested although unchanged; row 5 is unchanged and stops.
  EXPECT_EQ(c.LinesRewritten(), 2);
  EXPECT_FALSE(Row(4)->Flags & lfParseRequested);
  ExpectTokensWithin(RowStart(3), RowStart(6));
  // The first row has nothing before it: the run starts there.
  c.ParseRequired(Row(0));
  EXPECT_EQ(c.LinesRewritten(), 1);
}

TEST_F(RehighlightTest, ALineNeverHighlightedIsLexedAndTheLineBeforeItIsNoStop) {
  CommentTable();
  Attach();
  SetText(Lines(10));
  FreeFormats(Row(4));
  c.ParseRequired(Row(2));
  EXPECT_EQ(c.LinesRewritten(), 4);  // rows 1 to 4
  EXPECT_EQ(Read(4), "ii.nn..");
}

TEST_F(RehighlightTest, TablesCallingAnAbsentCustomProcedureLexNothing) {
  CommentTable();
  parser.Tables().UsesCustomProcedures = 1;
  Attach();
  SetText("ab\rcd\r");
  // Only the line lexing would restart in is finished, its flags cleared; no row is given
  // codes, not even when read.
  EXPECT_EQ(c.LinesRewritten(), 1);
  EXPECT_EQ(Read(0), "(none)");
  EXPECT_EQ(Read(1), "(none)");
  EXPECT_FALSE(Row(0)->Flags & (lfReparse | lfParseRequested));
  EXPECT_EQ(Runs().size(), 1u);
  // With a handler the text is lexed.
  parser.OnCustomParse = [](TObject*, int32_t, TCustomEdStream&, int32_t&, int32_t&) { return false; };
  c.ParseAllRequired();
  EXPECT_EQ(Read(1), "ii.");
}

TEST_F(RehighlightTest, AllOrNothing) {
  CommentTable();
  Attach();
  seen.clear();
  c.ParseAllRequired();  // an empty text: no run at all
  EXPECT_TRUE(seen.empty());
  c.BeginLoading();
  c.DoReplaceSel("x 1");  // the mutation core itself asks for a run
  c.EndLoading();
  EXPECT_EQ(c.LinesRewritten(), 1);
  EXPECT_EQ(Read(0), "i.n");
  // Without a highlighter a run is only its end notification.
  c.InstallNewParser(1, nullptr);
  seen.clear();
  c.ParseAllRequired();
  EXPECT_EQ(seen, (std::vector<Seen>{{-2, -2, -2}}));
}

TEST_F(RehighlightTest, ABoundedRegionIsLexedAgainInItsStates) {
  // "<...>" opens a region in state 2, where names are tags (A); what nothing matches there
  // keeps the region's code (T); after it the states are those before it again.
  b.Keyword("<", 10);
  b.Handler(10, b.Step(kAny, true), b.End({">"}, true));
  b.Change(10, TStateSet::Of({2}), TStateSet::Of({0})).Bounded = 1;
  b.ProcToken("[a-z]", 3, piSTD_IDENTIFIER);
  b.ProcToken("[a-z]", 36, piSTD_IDENTIFIER, 2);
  b.Tables().Complete();
  Attach();
  SetText("x <tag a b> y\r<ab\rcd> e\r");
  EXPECT_EQ(Read(0), "i.TAAATATAT.i.");
  EXPECT_EQ(Read(1), "TAAT");
  EXPECT_EQ(Read(2), "AAT.i.");
  EXPECT_FALSE(parser.Busy());
  // An edit inside the region lexes it again.
  Select(RowStart(2) + 1, RowStart(2) + 1);
  Type('q');
  EXPECT_EQ(Read(1), "TAAT");
  EXPECT_EQ(Read(2), "AAAT.i.");
}

TEST_F(RehighlightTest, EqualCodesInAnotherStateDoNotStopTheRun) {
  // "(*" enters state 4 and "*)" leaves it. Numbers have the same code in both states,
  // names do not, so a line of numbers comes out unchanged inside the new region; the run
  // goes on past it, with or without state 4 in the bounded set, because the line ends in
  // another state than before. The line "*)" ends in the state it ended in before: a row on
  // screen holds codes, which differ, and is rewritten; a row without codes has none to
  // compare, and the run stops there without it.
  b.Keyword("(*", 20);
  b.Change(20, TStateSet::Of({4}), TStateSet::Of({0}));
  b.Keyword("*)", 21, "", TStateSet::Of({4}));
  b.Change(21, TStateSet::Of({0}), TStateSet::Of({4}));
  b.ProcToken("[a-z]", 3, piSTD_IDENTIFIER);
  b.ProcToken("[0-9]", 5, piSTD_NUMBER);
  b.ProcToken("[a-z]", 6, piSTD_IDENTIFIER, 4);
  b.ProcToken("[0-9]", 5, piSTD_NUMBER, 4);
  b.Tables().Complete();
  const std::string text = Lines(10, "a\r") + "1\r1\ra\r*)\r" + Lines(5, "a\r");
  for (int run = 0; run < 4; ++run) {
    const bool bounded = run % 2, onScreen = run / 2;
    SCOPED_TRACE(bounded ? "state 4 in the bounded set" : "no bounded set");
    SCOPED_TRACE(onScreen ? "rows with codes" : "rows without codes");
    parser.Tables().BoundedSet = bounded ? TStateSet::Of({4}) : TStateSet();
    Attach();
    SetText(text);
    if (onScreen) c.HighlightRows(Row(9), 6);
    Select(RowStart(10), RowStart(10));
    Paste("(*");
    EXPECT_EQ(c.LinesRewritten(), onScreen ? 5 : 4);
    EXPECT_EQ(Read(10), "oon.");
    EXPECT_EQ(Read(11), "n.");
    EXPECT_EQ(Read(12), "w.");
    EXPECT_EQ(Read(13), "ee.");
    EXPECT_EQ(Read(14), "i.");
  }
}

TEST_F(RehighlightTest, CharactersThatBeginNothingAreLexedAsOneTokenWithinTheirRow) {
  CommentTable();
  Attach();
  seen.clear();
  SetText("a   ;;  1  \r  \r/*x*/ \r");
  auto runs = Runs();
  EXPECT_EQ(Read(0), "i.......n...");
  EXPECT_EQ(Read(2), "ccccc..");
  // Blanks and semicolons begin no keyword and no token: one token each run, which ends
  // with its row at the latest (the row's last character taken by an ordinary step), so that
  // the row ends between two tokens.
  ASSERT_EQ(runs.size(), 1u);
  const std::vector<Seen> tokens(runs[0].begin() + 1, runs[0].end() - 1);
  EXPECT_EQ(tokens, (std::vector<Seen>{{3, 0, 1},
                                       {0, 1, 8},
                                       {5, 8, 9},
                                       {0, 9, 12},
                                       {0, 12, 15},
                                       {2, 15, 20},
                                       {0, 20, 22}}));
  for (int32_t row = 0; row < 3; ++row) EXPECT_NE(Row(row)->EndContext, 0) << row;
}

TEST_F(RehighlightTest, RowsGetTheCodesOfTheFullLexer) {
  // Words, numbers and strings are taken in a row's buffer without the full lexer's
  // questions where nothing else can begin there (a keyword, a procedure that turns the
  // character down), a string's and a comment's characters as runs, a number of digits alone
  // without its procedure, a word that may begin a keyword looked up whole, a keyword of one
  // character with a simple handler ("$", "#") taken with its handler's run: every row comes
  // out as the full lexer, a token a call, lexes it.
  b.Keyword("#", 1);
  b.Handler(1, b.Step(kNotCR, true), b.End({"\\n"}, false));
  b.Keyword("$", 10);
  b.Handler(10, b.Step(kAny), b.End({"[^0-:A-Z_a-z]"}, false));
  for (const char* word : {"print", "my", "if", "$ENV"}) b.Keyword(word, 14, "[^0-9A-Z_a-z]");
  b.Keyword("s", 17, "[^0-9A-Za-z]");
  b.Keyword("qw", 19, "[^0-9A-Z_a-z]");
  b.Handler(19, b.Step(kAny, true), b.End({"[/]"}, true));
  b.Keyword("0", 15, "[Xx]");
  b.ProcToken("\"", 4, piSTD_C_STRING);
  b.ProcToken("'", 9, piSTD_C_CHAR);
  b.ProcToken("~", 8, piSTD_MAIL_URL);
  b.ProcToken("[.0-9]", 5, piSTD_NUMBER_OR_FP);
  b.ProcToken("[A-Za-z_]", 3, piSTD_IDENTIFIER);
  b.Tables().Complete();
  Attach();
  const std::vector<std::string> rows = {
      "my $x = 0x1F + 0 + 07 + 1.5 + .5 . $y; # done\r",
      "print 'it''s', \"q\\\"\", ~me@host, ~me, ., s/a/b/, sx, so, mz, myx, printing;\r",
      "0\r",
      "ifx if0 i f 00 0X 0x\r",
      "s\r",
      ".. .. .\r",
      "12 3. 4.5 6e7 8E+9 10e 11x 1..2 $a::b $c{1} $d\r",
      "\"a b\\\\\" c\" 'x\\'y' \"open\r",
      "# a comment with $x and \"q\"\r",
      "$e 123\r",
      "$ENV $ENVx $EN $E{x} $ x\r",
      "s_x s_ sub self my_ my1 if;\r",
      "#\r",
      "$x#y\r",
      "qw a/ qwe qw_ qw\r",
  };
  std::string text;
  for (const std::string& row : rows) text += row;
  SetText(text);
  for (size_t row = 0; row < rows.size(); ++row) {
    std::string expected;
    for (const TLexed& token : LexAll(parser, rows[row])) expected += std::string(token.Text.size(), static_cast<char>('A' + token.Code));
    c.HighlightRows(Row(static_cast<int32_t>(row)), 1);
    const TLine* line = Row(static_cast<int32_t>(row));
    ASSERT_NE(line->Formats(), nullptr);
    std::string got;
    for (int i = 0; i < line->Len; ++i) got += static_cast<char>('A' + line->Formats()[i]);
    EXPECT_EQ(got, expected) << rows[row];
  }
}

TEST_F(RehighlightTest, WhatBeginsNothingDependsOnTheTableOfTheCurrentState) {
  // Blanks begin nothing in state 0; inside "(*" ... "*)" (state 4) they are a token.
  b.Keyword("(*", 20);
  b.Change(20, TStateSet::Of({4}), TStateSet::Of({0}));
  b.Keyword("*)", 21, "", TStateSet::Of({4}));
  b.Change(21, TStateSet::Of({0}), TStateSet::Of({4}));
  b.ProcToken("[a-z]", 3, piSTD_IDENTIFIER);
  b.ProcToken("[a-z]", 6, piSTD_IDENTIFIER, 4);
  b.Token("[ ]", 7, b.Step("[ ]"), b.Step("[ ]", true), b.End({"[^ ]"}, false), 4);
  b.Tables().Complete();
  Attach();
  SetText("a  b (*  x  *)  c\r");
  EXPECT_EQ(Read(0), "i..i.oobbwbbee..i.");
  // Typing into the region lexes it in its state again.
  Select(8, 8);
  Type(' ');
  EXPECT_EQ(Read(0), "i..i.oobbbwbbee..i.");
}

TEST_F(RehighlightTest, HighlightingAfreshKeepsNoCodeOfTheHighlighterBefore) {
  CommentTable();
  Attach();
  SetText(Lines(5));
  // A highlighter that matches nothing: every row is rewritten, all zeros, its context known.
  TVizodiViduParser plain;
  TTableBuilder(plain).Tables().Complete();
  c.InstallNewParser(1, &plain);
  EXPECT_EQ(c.LinesRewritten(), 5);
  for (int32_t row = 0; row < 5; ++row) {
    EXPECT_EQ(Read(row), ".......") << row;
    EXPECT_NE(Row(row)->EndContext, 0) << row;
  }
  // One that cannot lex (a custom procedure nobody answers) leaves the text without codes.
  TVizodiViduParser custom;
  TTableBuilder(custom).Tables().Complete();
  custom.Tables().UsesCustomProcedures = 1;
  c.InstallNewParser(1, &custom);
  EXPECT_EQ(Read(4), "(none)");
  // A run that fails half-way leaves the rows it did not reach without codes, not with those
  // of the highlighter before.
  c.InstallNewParser(1, &parser);
  EXPECT_EQ(Read(4), "ii.nn..");
  c.InstallNewParser(1, &plain);
  onToken = [this](int32_t& code) {
    if (code >= 0 && c.LinesRewritten() >= 2) throw Exception("token handler failed");
  };
  EXPECT_THROW(c.InstallNewParser(1, &parser), Exception);
  onToken = nullptr;
  EXPECT_EQ(Codes(4), "(none)");
  // Read again, it gets the codes of the highlighter now.
  EXPECT_EQ(Read(4), "ii.nn..");
  EXPECT_FALSE(parser.InRun);
}

TEST_F(RehighlightTest, AnExceptionEndsTheRunAndTheNextEditStartsAfresh) {
  CommentTable();
  Attach();
  SetText(Lines(5));
  onToken = [](int32_t& code) {
    if (code == 5) throw Exception("token handler failed");
  };
  Select(RowStart(2) + 1, RowStart(2) + 1);
  EXPECT_THROW(c.DoReplaceSel("z"), Exception);
  EXPECT_EQ(c.Perform(SM_PARSELINE, 0, 0), 0);  // no run is pending
  EXPECT_FALSE(parser.Busy());
  EXPECT_FALSE(parser.InRun);
  EXPECT_EQ(seen.back(), (Seen{-2, -2, -2}));
  onToken = nullptr;
  c.DoReplaceSel("y");
  EXPECT_EQ(Read(2), "iiii.nn..");
}

TEST_F(RehighlightTest, ARunStartedInsideARunIsAProgrammingError) {
  CommentTable();
  Attach();
  SetText(Lines(3));
  // The handler edits the text being lexed.
  onToken = [this](int32_t& code) {
    if (code >= 0) c.DoReplaceSel("!");
  };
  EXPECT_THROW(c.ParseAllRequired(), std::logic_error);
  // Another editor of the same highlighter re-highlights in the middle of this run.
  TCustomVizodiVidu other;
  other.InstallNewParser(1, &parser);
  other.DoReplaceSel("abc");
  onToken = [&](int32_t& code) {
    if (code >= 0) other.ParseAllRequired();
  };
  EXPECT_THROW(c.ParseAllRequired(), std::logic_error);
  onToken = nullptr;
  c.ParseAllRequired();
  EXPECT_EQ(Read(2), "ii.nn..");
  // A highlighter found busy between two tokens of a run was entered by someone else: the
  // run does not wait for it.
  struct TBusyParser : TVizodiViduParser {
    int32_t ParseStream(TObject* sender, TCustomEdStream& s, int32_t& length) override {
      const int32_t code = TVizodiViduParser::ParseStream(sender, s, length);
      busy_ = true;  // as another run would leave it
      return code;
    }
    int32_t ParseTokens(TObject* sender, TCustomEdStream& s, int32_t stopAt, TTokenEnd* tokens, int32_t max) override {
      const int32_t n = TVizodiViduParser::ParseTokens(sender, s, stopAt, tokens, max);
      busy_ = true;
      return n;
    }
  } busy;
  EXPECT_THROW(c.InstallNewParser(1, &busy), std::logic_error);
  EXPECT_FALSE(busy.InRun);
}

TEST_F(RehighlightTest, SlotsAndTheActiveHighlighter) {
  CommentTable();
  SetText("ab 12;\r");
  EXPECT_EQ(Codes(0), "(none)");
  c.InstallNewParser(2, &parser);  // not the active slot: nothing is lexed
  EXPECT_EQ(Codes(0), "(none)");
  c.SetActiveParser(2);
  EXPECT_EQ(c.GetCurrentParser(), &parser);
  EXPECT_EQ(Read(0), "ii.nn..");
  for (int32_t bad : {0, 7}) {
    try {
      c.SetActiveParser(bad);
      ADD_FAILURE() << bad;
    } catch (const EVizodiVidu& e) {
      EXPECT_EQ(e.Message(), "Parser index out of range");
    }
  }
  EXPECT_EQ(c.GetActiveParser(), 2);
  {
    // A highlighter that goes away leaves the slots that held it.
    TVizodiViduParser gone;
    c.InstallNewParser(3, &gone);
    c.InstallNewParser(4, &gone);
    EXPECT_EQ(gone.Editors().size(), 1u);
  }
  EXPECT_EQ(TControlParts::Slots(c).FParsers[2], nullptr);
  EXPECT_EQ(TControlParts::Slots(c).FParsers[3], nullptr);
  EXPECT_EQ(TControlParts::Slots(c).FParsers[1], &parser);
}

// An append at the end of one huge token: without a token limit the run starts again at the
// token's first row; with one it starts no further back than the limit and a row. The codes
// stay those of a highlight of the whole text.
TEST_F(RehighlightTest, AnAppendToAHugeTokenRelexesNoMoreThanTheTokenLimit) {
  CommentTable();
  Attach();
  const struct {
    int32_t limit;
    int32_t most;
  } cases[] = {{0, 1000}, {4096, 4}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.limit);
    c.LimitTokenLength(k.limit);
    c.LoadText(std::string(200000, 'x'));
    const int32_t rows = c.Document().NumLines;
    ASSERT_GT(rows, 90);
    for (int i = 0; i < 3; ++i) {
      const int32_t end = c.GetTextLen();
      c.SetSelectionRange({end, end}, false);
      c.SetSelText("x1_");
    }
    if (k.limit == 0) EXPECT_GE(c.LinesRewritten(), rows - 1);
    else EXPECT_LE(c.LinesRewritten(), k.most);
    std::vector<std::string> codes;
    for (int32_t r = 0; r < c.Document().NumLines; ++r) codes.push_back(Read(r));
    c.HighlightAfresh();
    for (int32_t r = 0; r < c.Document().NumLines; ++r) EXPECT_EQ(Read(r), codes[static_cast<size_t>(r)]) << r;
    EXPECT_EQ(codes.back().back(), 'i');
  }
}
