// Word wrap: rows cut at word boundaries to the wrap width, long lines cut without wrap,
// the override characters, bookmarks and highlight bytes kept across re-wraps, and the
// randomised document model run with wrap on.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "editor/control/control_parts.h"
#include "editor/document_model.h"
#include "editor/editor_fixture.h"
#include "support/text_encoding_scope.h"

namespace {
using Rows = std::vector<std::string>;

// Turns word wrap on or off through the options message.
void SetWrap(TCustomVizodiVidu& c, bool on) {
  uint32_t options = c.Settings().Options;
  c.Perform(SM_OPTIONS, smSet, on ? (options | smoWordWrap) : (options & ~smoWordWrap));
}

// A proportional font: "i" is narrow, "W" wide, everything else a cell of 8.
class TProportionalMeasurer : public TTextMeasurer {
 public:
  int32_t LineHeight() const override { return 16; }
  int32_t CharWidth() const override { return 8; }
  bool FixedPitch() const override { return false; }
  using TTextMeasurer::TextWidth;
  int32_t TextWidth(uint8_t, std::string_view text, int32_t) const override {
    int32_t w = 0;
    for (char ch : text) w += ch == 'i' ? 3 : ch == 'W' ? 13 : 8;
    return w;
  }
};

class WordWrapTest : public EditorTest {
 protected:
  void WrapAt(int32_t column) {
    c.SetWrapColumn(column);
    SetWrap(c, true);
  }
};
}  // namespace

TEST_F(WordWrapTest, RowsAreCutAtWordsToTheWrapColumn) {
  struct Case {
    const char* name;
    int32_t column;
    std::string text;
    Rows rows;
    const char* codeset = "UTF-8";
  };
  const std::vector<Case> cases = {
      // Ten characters reach the width: the row stops before the second blank, and the
      // word-break rule then keeps that blank on the row.
      {"three words", 10, "aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}},
      {"word wider than the row", 10, "abcdefghijklmnop\r", {"abcdefghi", "jklmnop\r"}},
      {"blanks stay at the row's end", 10, "aaaa bbbb     cc", {"aaaa bbbb     ", "cc"}},
      {"line end after a full row", 10, "aaaa bbbb\rx", {"aaaa bbbb\r", "x"}},
      {"short lines stay whole", 10, "ab\rcd\r", {"ab\r", "cd\r"}},
      {"no-break space separates", 10, "aaaa\xA0" "bbbb\xA0" "cc", {"aaaa\xA0" "bbbb\xA0", "cc"}, "CP1252"},
      // In UTF-8 a character of several bytes takes one cell and is never cut; the A0 byte
      // of "à" is no blank; a wide character takes two cells.
      {"characters of several bytes", 10, "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4 \xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB cccc",
       {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4 \xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB ", "cccc"}},
      {"the A0 byte of a character", 10, "aaa\xC3\xA0" "bbbbbbbb", {"aaa\xC3\xA0" "bbbbb", "bbb"}},
      {"wide characters", 10, "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87 x",
       {"\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87 x"}},
      // Tabs advance to the next stop (every 4): the row ends after the tab before "efgh".
      {"tabs", 10, "ab\tcd\tefgh\r", {"ab\tcd\t", "efgh\r"}},
      {"tab past the width stays", 10, "abcdefgh\tx", {"abcdefgh\t", "x"}},
      {"one column", 1, "ab c", {"a", "b ", "c"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TTextEncodingScope encoding(k.codeset);
    WrapAt(k.column);
    SetText(k.text);
    EXPECT_EQ(Segments(), k.rows);
    ExpectSound();
    SetWrap(c, false);
  }
}

TEST_F(WordWrapTest, ProportionalFontsAreMeasuredInRuns) {
  TProportionalMeasurer measurer;
  c.SetMeasurer(&measurer);
  WrapAt(10);  // 80 pixels
  SetText("WWWWWWW " + std::string(30, 'i') + " x");
  // Six W take 78 pixels, a seventh would pass 80; 26 i take 78.
  EXPECT_EQ(Segments(), (Rows{"WWWWWW", "W ", std::string(26, 'i'), "iiii x"}));
  ExpectSound();
  c.SetMeasurer(nullptr);
}

TEST_F(WordWrapTest, WrapOverrideLinesAreNotWrapped) {
  c.SetWROverrideMarks("#");
  c.Perform(SM_OPTIONS, smSet, c.Settings().Options | smoWrapOverride);
  WrapAt(10);
  SetText("# a long comment line\raaaa bbbb cccc");
  EXPECT_EQ(Segments(), (Rows{"# a long comment line\r", "aaaa bbbb ", "cccc"}));
  // Without the override the comment wraps too.
  c.Perform(SM_OPTIONS, smSet, c.Settings().Options & ~smoWrapOverride);
  EXPECT_EQ(Segments(), (Rows{"# a long ", "comment ", "line\r", "aaaa bbbb ", "cccc"}));
  // A new set of characters re-wraps at once.
  c.Perform(SM_OPTIONS, smSet, c.Settings().Options | smoWrapOverride);
  c.SetWROverrideMarks("a");
  EXPECT_EQ(Segments(), (Rows{"# a long ", "comment ", "line\r", "aaaa bbbb cccc"}));
  // Even an overridden line is cut once it reaches the segment limit.
  SetText("a" + std::string(3000, 'b'));
  EXPECT_GE(TControlParts::Store(c)->NumLines, 2);
  ExpectSound();
}

TEST_F(WordWrapTest, LongLinesAreCutAtTheWindowWidthWithoutWrap) {
  TControlParts::View(c).FClientWidth = 800;  // 764 pixels right of the gutter and margin: 95 cells fit
  SetText(std::string(3000, 'x') + "\rshort line\r");
  EXPECT_EQ(Segments().size(), 3u);  // an edit cuts by the segment limit alone
  WrapAt(0);
  SetWrap(c, false);
  Rows rows = Segments();
  ASSERT_EQ(rows.size(), 33u);
  for (size_t i = 0; i < 31; ++i) EXPECT_EQ(rows[i].size(), 95u) << i;
  EXPECT_EQ(rows[31], std::string(3000 - 31 * 95, 'x') + "\r");
  EXPECT_EQ(rows[32], "short line\r");
  ExpectSound();
}

TEST_F(WordWrapTest, WindowWidthWrapUsesTheWidthRightOfTheGutter) {
  TControlParts::View(c).FClientWidth = 36 + 12 * 8;  // gutter and margin, then room for eleven cells
  WrapAt(0);
  SetText("aaaa bbbbbb cc");
  EXPECT_EQ(Segments(), (Rows{"aaaa bbbbbb ", "cc"}));
  // Without any room the width falls back to 8 pixels: one character a row.
  TControlParts::View(c).FClientWidth = 0;
  c.UpdateFormat(nullptr, nullptr);
  EXPECT_EQ(Segments(), (Rows{"a", "a", "a", "a ", "b", "b", "b", "b", "b", "b ", "c", "c"}));
}

TEST_F(WordWrapTest, WrapOffAndOnGivesTheSameRowsAndKeepsBookmarksOnTheFirstRow) {
  WrapAt(10);
  SetText("one two three four five six\rseven eight nine ten eleven\rtwelve");
  const Rows wrapped = Segments();
  ASSERT_EQ(wrapped, (Rows{"one two ", "three ", "four five ", "six\r", "seven ", "eight ", "nine ten ", "eleven\r",
                           "twelve"}));
  // A bookmark set on a later row of a wrapped line goes on its first row.
  c.SetBookmark(3, 6, 2);
  int32_t row = 0, column = 0;
  ASSERT_TRUE(c.IsBookmarkSet(3, row, column));
  EXPECT_EQ(row, 5);

  SetWrap(c, false);
  EXPECT_EQ(Segments(), (Rows{"one two three four five six\r", "seven eight nine ten eleven\r", "twelve"}));
  ASSERT_TRUE(c.IsBookmarkSet(3, row, column));
  EXPECT_EQ(row, 2);
  SetWrap(c, true);
  EXPECT_EQ(Segments(), wrapped);
  ASSERT_TRUE(c.IsBookmarkSet(3, row, column));
  EXPECT_EQ(row, 5);
  // A new wrap column re-wraps at once; the bookmark stays on the line's first row.
  c.SetWrapColumn(20);
  EXPECT_EQ(Segments(), (Rows{"one two three four ", "five six\r", "seven eight nine ", "ten eleven\r", "twelve"}));
  ASSERT_TRUE(c.IsBookmarkSet(3, row, column));
  EXPECT_EQ(row, 3);
  ExpectSound();
}

TEST_F(WordWrapTest, EditsReWrapTheirLinesAndKeepTheRest) {
  WrapAt(10);
  SetText("aaaa bbbb cccc dddd\rnext line\r");
  TLine* next = Row(2);
  // Typing in the first row pushes a word down.
  Select(2, 2);
  Type('x');
  Type('x');
  EXPECT_EQ(Segments(), (Rows{"aaxxaa ", "bbbb cccc ", "dddd\r", "next line\r"}));
  EXPECT_EQ(Row(3), next);  // the next line was not rebuilt
  // Deleting the line break joins the next line in and wraps it with the rest.
  Select(21, 22);
  Replace("");
  EXPECT_EQ(Segments(), (Rows{"aaxxaa ", "bbbb cccc ", "ddddnext ", "line\r"}));
  // Deleting whole rows to the end re-wraps the line that is left.
  Select(7, TControlParts::Store(c)->NumChars);
  Replace("");
  EXPECT_EQ(Segments(), (Rows{"aaxxaa "}));
  ExpectSound();
  c.Perform(EM_UNDO, 0, 0);
  c.Perform(EM_UNDO, 0, 0);
  EXPECT_EQ(Segments(), (Rows{"aaxxaa ", "bbbb cccc ", "dddd\r", "next line\r"}));
}

TEST_F(WordWrapTest, HighlightBytesTravelWithTheirCharacters) {
  SetText("aaaa bbbb cccc\r");
  TLine* line = Row(0);
  uint8_t* formats = TControlParts::Store(c)->AllocFormats(line);
  for (int i = 0; i < line->Len; ++i) formats[i] = static_cast<uint8_t>(i);
  line->Flags &= ~uint32_t{lfReparse};
  WrapAt(10);
  ASSERT_EQ(Segments(), (Rows{"aaaa bbbb ", "cccc\r"}));
  TLine* second = Row(1);
  ASSERT_NE(second->Formats(), nullptr);
  EXPECT_EQ(second->Formats()[0], 10);
  EXPECT_EQ(second->Formats()[4], 14);
  EXPECT_EQ(second->Flags & lfReparse, 0u);
  c.InvalidateFormats();
  EXPECT_EQ(Row(0)->Formats(), nullptr);
  EXPECT_NE(Row(1)->Flags & lfReparse, 0u);
  EXPECT_EQ(TControlParts::PendingParseLine(c), Row(0));
}

TEST_F(WordWrapTest, GlyphsColoursAndTrackGoWithTheLine) {
  SetText("aaaa bbbb cccc dddd\r");
  c.AddLineGlyph(11, 1);
  c.SetLineColor(1, 0xFFFF);
  int32_t track = c.AddLineTrack(1, 7);
  WrapAt(10);
  ASSERT_EQ(TControlParts::Store(c)->NumLines, 2);
  for (int32_t row : {1, 2}) {
    EXPECT_TRUE(c.LineHasGlyph(11, row)) << row;
    EXPECT_EQ(c.GetLineColor(row), 0xFFFF) << row;
  }
  EXPECT_EQ(c.GetFirstTrackIDOnLine(1), track);
  EXPECT_EQ(TControlParts::Store(c)->Track(Row(1)), nullptr);
}

TEST_F(WordWrapTest, AWordBreakProcedureReplacesTheRule) {
  std::vector<int32_t> asked;
  c.OnWordBreakProc = [&](const char*, int32_t position, int32_t, int32_t code) {
    asked.push_back(code);
    return position;  // break where the width runs out
  };
  WrapAt(10);
  SetText("aaaa bbbb cccc");
  EXPECT_EQ(Segments(), (Rows{"aaaa bbbb", " cccc"}));
  EXPECT_EQ(asked, (std::vector<int32_t>{0}));
}

TEST_F(WordWrapTest, WordBreakTestAnswersTheEditControlProtocol) {
  TTextEncodingScope cp1252("CP1252");  // the byte A0 is the no-break space
  const char* text = "ab  cd\xA0" "ef";
  const int32_t n = static_cast<int32_t>(std::strlen(text));
  struct Case {
    int32_t position, code, answer;
  } cases[] = {
      {1, 2, 0}, {2, 2, 1}, {6, 2, 1},       // delimiters: blanks and the no-break space
      {0, 1, 4}, {4, 1, 7}, {7, 1, 9},       // the start of the next word
      {2, 0, 4}, {5, 0, 4}, {1, 0, 1},       // a break: past blanks, back after one, or none
      {n, 0, n},
  };
  for (const Case& k : cases)
    EXPECT_EQ(c.DoWordBreakTest(text, k.position, k.code, n), k.answer) << k.position << " code " << k.code;
}

// One width per test, so that the runs go in parallel.
struct TWrapWidth {
  const char* name;
  int32_t column;
  int32_t clientWidth;
  bool proportional;
  int edits;
  uint32_t seed;
};

void PrintTo(const TWrapWidth& w, std::ostream* os) { *os << w.name; }

class WordWrapModel : public ::testing::TestWithParam<TWrapWidth> {};

TEST_P(WordWrapModel, RandomEditsKeepTheRowsWrapped) {
  const TWrapWidth& w = GetParam();
  TProportionalMeasurer measurer;
  TModelRun run(w.seed, [&](TCustomVizodiVidu& c) {
    if (w.proportional) c.SetMeasurer(&measurer);
    TControlParts::View(c).FClientWidth = w.clientWidth;
    c.SetWrapColumn(w.column);
    SetWrap(c, true);
  });
  run.CheckEvery = 100;
  run.Run(w.edits);
}

INSTANTIATE_TEST_SUITE_P(SeveralWidths, WordWrapModel,
                         ::testing::Values(TWrapWidth{"column 3", 3, 0, false, 2500, 7},
                                           TWrapWidth{"column 37", 37, 0, false, 10000, 8},
                                           TWrapWidth{"window width", 0, 640, false, 2500, 9},
                                           TWrapWidth{"proportional font, column 20", 20, 0, true, 2500, 10}),
                         [](const ::testing::TestParamInfo<TWrapWidth>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });
