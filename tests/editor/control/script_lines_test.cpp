// Rows and script lines: a wrapped line, a line cut into segments without word wrap, the empty
// line after a final line end and an empty text each map both ways, glyphs and colours of a
// line reach all of its rows, and a character's line and column are those the line has with
// word wrap off.
#include "editor/control/script_lines.h"

#include "editor/control/caret_control.h"
#include "editor/editor_fixture.h"
#include "support/text_encoding_scope.h"

namespace {

class ScriptLinesTest : public EditorTest {
 protected:
  void Wrap(bool on) {
    c.SetWrapColumn(10);
    const uint32_t options = c.Settings().Options;
    c.Perform(SM_OPTIONS, smSet, on ? (options | smoWordWrap) : (options & ~smoWordWrap));
  }
  // The first and last row of every line, in order.
  std::vector<std::pair<int, int>> RowsOfLines() {
    std::vector<std::pair<int, int>> rows;
    for (int line = 1; line <= ScriptLineCount(c); ++line)
      rows.emplace_back(FirstRowOfScriptLine(c, line), LastRowOfScriptLine(c, line));
    return rows;
  }
};

TEST_F(ScriptLinesTest, RowsAndLinesMapBothWays) {
  struct Case {
    const char* name;
    std::string text;
    bool wrap;
    std::vector<std::pair<int, int>> rows;  // first and last row of each line
  } cases[] = {
      {"wrapped lines", "aaaa bbbb cccc\rab\raaaa bbbb cccc dddd\rz", true, {{1, 2}, {3, 3}, {4, 5}, {6, 6}}},
      {"the same unwrapped", "aaaa bbbb cccc\rab\raaaa bbbb cccc dddd\rz", false, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {"a final line end", "aaaa bbbb cccc\rab\r", true, {{1, 2}, {3, 3}, {4, 4}}},
      {"one line", "ab", true, {{1, 1}}},
      {"no text", "", true, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Wrap(k.wrap);
    SetText(k.text);
    EXPECT_EQ(ScriptLineCount(c), static_cast<int>(k.rows.size()));
    EXPECT_EQ(RowsOfLines(), k.rows);
    for (size_t i = 0; i < k.rows.size(); ++i)
      for (int row = k.rows[i].first; row <= k.rows[i].second; ++row) {
        EXPECT_EQ(ScriptLineOfRow(c, row), static_cast<int>(i) + 1) << "row " << row;
        c.Caret().SetVisibleRow(row);
        EXPECT_EQ(CaretScriptLine(c), static_cast<int>(i) + 1) << "row " << row;
      }
    // A line beyond the text is its last line.
    if (!k.rows.empty()) {
      EXPECT_EQ(FirstRowOfScriptLine(c, 99), k.rows.back().first);
    }
    // The caret goes to the start of a line's first row.
    if (k.rows.size() >= 3) {
      PlaceCaretOnScriptLine(c, 3);
      EXPECT_EQ(c.Caret().GetVisibleRow(), k.rows[2].first);
      EXPECT_EQ(c.Caret().GetVisibleColumn(), 1);
    }
  }
}

// A line of 2048 characters or more takes several rows without word wrap too.
TEST_F(ScriptLinesTest, ALineCutWithoutWordWrapIsOneLine) {
  Wrap(false);
  SetText(std::string(3000, 'x') + "\rab\r");
  const int last = LastRowOfScriptLine(c, 1);
  ASSERT_GT(last, 1);
  EXPECT_EQ(ScriptLineOfRow(c, last), 1);
  EXPECT_EQ(FirstRowOfScriptLine(c, 2), last + 1);
  EXPECT_EQ(ScriptLineOfRow(c, last + 1), 2);
  EXPECT_EQ(ScriptLineCount(c), 3);
}

TEST_F(ScriptLinesTest, GlyphsAndColoursCoverEveryRowOfTheLine) {
  Wrap(true);
  SetText("ab\raaaa bbbb cccc dddd\rz\r");
  AddScriptLineGlyph(c, 3, 2);
  SetScriptLineColor(c, 2, 0x00FFFF);
  for (int row = 1; row <= 5; ++row) {
    const bool onLine = row == 2 || row == 3;
    EXPECT_EQ(c.LineHasGlyph(3, row), onLine) << row;
    EXPECT_EQ(c.GetLineColor(row), onLine ? 0x00FFFF : -1) << row;
  }
  EXPECT_TRUE(ScriptLineHasGlyph(c, 3, 2));
  EXPECT_FALSE(ScriptLineHasGlyph(c, 3, 3));
  // Re-wrapping keeps them on the line; unwrapped it is one row.
  Wrap(false);
  EXPECT_TRUE(c.LineHasGlyph(3, 2));
  EXPECT_FALSE(c.LineHasGlyph(3, 3));
  Wrap(true);
  RemoveScriptLineGlyph(c, 3, 2);
  SetScriptLineColor(c, 2, -1);
  for (int row = 1; row <= 5; ++row) {
    EXPECT_FALSE(c.LineHasGlyph(3, row)) << row;
    EXPECT_EQ(c.GetLineColor(row), -1) << row;
  }
  // The empty line after the last line end has no row of its own to mark.
  AddScriptLineGlyph(c, 3, 4);
  EXPECT_FALSE(c.LineHasGlyph(3, 4));
}

// With word wrap on, every character lies in the line and at the column it has with word wrap
// off, where its row is its line: tabs reach their stops from the line's start, not the row's,
// and a wide character counts one column for the status bar.
TEST_F(ScriptLinesTest, ACharacterHasItsUnwrappedLineAndColumn) {
  TTextEncodingScope utf8{"UTF-8"};
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"words", "aaaa bbbb cccc dddd\rab\raaaa bbbb cccc dddd eeee\r"},
      {"tabs", "\tab cd\tef gh ij\tkl mn\top\r\tx\ty zz\tqq rr ss\tt"},
      {"wide characters", "\xe4\xb8\xad\xe6\x96\x87 ab \xe4\xb8\xad cd\tef gh caf\xc3\xa9 ij\r"},
      {"blanks only", "            x\r"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Wrap(false);
    SetText(k.text);
    const int32_t n = c.GetNumChars();
    std::vector<int32_t> indexes;  // the start of every character, and the end of the text
    for (int32_t i = 0;; i = c.NextCharIndex(i)) {
      indexes.push_back(i);
      if (i >= n) break;
    }
    std::vector<TChRange> ranges;
    std::vector<int32_t> cells, characters;
    for (int32_t i : indexes) {
      Select(i, i);
      const TLineInfo info = c.InfoFromIndex(i);
      const bool afterFinalBreak = info.Line->EndsWithCR() && i >= info.Start + info.Line->Len;
      ranges.push_back(afterFinalBreak ? TChRange{i, i} : TChRange{info.Start, info.Start + info.Line->Len});
      cells.push_back(c.ColumnOfIndex(i));
      characters.push_back(c.Caret().GetCharacterColumn() - 1);
      EXPECT_EQ(ScriptLineRange(c, i), ranges.back()) << i;
      EXPECT_EQ(ScriptColumnOfIndex(c, i), cells.back()) << i;
    }
    const int32_t rows = c.Document().NumLines;
    Wrap(true);
    ASSERT_GT(c.Document().NumLines, rows);
    for (size_t j = 0; j < indexes.size(); ++j) {
      const int32_t i = indexes[j];
      Select(i, i);
      EXPECT_EQ(ScriptLineRange(c, i), ranges[j]) << i;
      EXPECT_EQ(ScriptColumnOfIndex(c, i), cells[j]) << i;
      EXPECT_EQ(ScriptColumnOfIndex(c, i, true), characters[j]) << i;
      EXPECT_EQ(c.Caret().GetCharacterColumn() - 1, characters[j]) << i;
    }
  }
}

}  // namespace
