// Characters of several bytes in the display cells: in UTF-8 a valid sequence is one
// character in one cell (a wide one in two), any other byte one cell of its own; the maps
// between bytes and cells and the column conversions that go by them.
#include <iterator>
#include <utility>
#include <vector>

#include "editor/control/caret_control.h"
#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"
#include "support/text_encoding_scope.h"

namespace {
// "Zoë — café": Z o ë(2 bytes) blank —(3) blank c a f é(2).
const std::string kZoe = "Zo\xC3\xAB \xE2\x80\x94 caf\xC3\xA9";

class CharacterCellsTest : public EditorTest {
 protected:
  TTextEncodingScope utf8{"UTF-8"};
  TTabStops stops = [] {
    TTabStops s;
    s.fill(-1);
    return s;
  }();
  TDisplayBuffers buffers;
};

TEST_F(CharacterCellsTest, ASequenceIsOneCell) {
  TLine* line = NewLine(kZoe);
  const TExpandedRow& row = buffers.ExpandTabs(line, {0, 0}, 0, stops, 4);
  ASSERT_EQ(row.Length, 10);
  // Each cell holds its character's bytes.
  const char* cells[] = {"Z", "o", "\xC3\xAB", " ", "\xE2\x80\x94", " ", "c", "a", "f", "\xC3\xA9"};
  for (int32_t j = 0; j < 10; ++j) EXPECT_EQ(row.CellText(j, j + 1), cells[j]) << j;
  EXPECT_EQ(row.CellText(0, 10), kZoe);
  // Every byte of a character maps to its cell; each cell to its character's first byte.
  const int32_t cellOf[] = {0, 1, 2, 2, 3, 4, 4, 4, 5, 6, 7, 8, 9, 9, 10};
  for (int32_t i = 0; i <= line->Len; ++i) EXPECT_EQ(row.CharToCell[i], cellOf[i]) << i;
  const int32_t charOf[] = {0, 1, 2, 4, 5, 8, 9, 10, 11, 12, 14};
  for (int32_t j = 0; j <= 10; ++j) EXPECT_EQ(row.CellToChar[j], charOf[j]) << j;
  DisposeLine(line);
}

TEST_F(CharacterCellsTest, StrayBytesWideCharactersAndTabs) {
  // A Latin-1 é (E9), a cut sequence (E2 80, then Z) and a stray continuation byte (A9) are
  // one cell each; 中 takes two cells; the tab after it reaches its stop by cells, not bytes.
  TLine* line = NewLine("\xE9\xE2\x80Z\xA9\xE4\xB8\xAD\tx");
  const TExpandedRow& row = buffers.ExpandTabs(line, {100 + 5, 100 + 9}, 100, stops, 8);
  ASSERT_EQ(row.Length, 9);
  const char* cells[] = {"\xE9", "\xE2", "\x80", "Z", "\xA9", "\xE4\xB8\xAD", "", " ", "x"};
  for (int32_t j = 0; j < 9; ++j) EXPECT_EQ(row.CellText(j, j + 1), cells[j]) << j;
  EXPECT_EQ(row.CellToChar[6], 5);  // the second half of the wide character shows it too
  // The selection from 中 to x in cells.
  EXPECT_EQ(row.SelStart, 5);
  EXPECT_EQ(row.SelEnd, 8);
  DisposeLine(line);
}

TEST_F(CharacterCellsTest, ASingleByteCodePageKeepsOneByteACell) {
  TTextEncodingScope cp1252("CP1252");
  TLine* line = NewLine(kZoe);
  const TExpandedRow& row = buffers.ExpandTabs(line, {0, 0}, 0, stops, 4);
  EXPECT_EQ(row.Length, line->Len);
  EXPECT_EQ(row.CellToText, nullptr);
  DisposeLine(line);
}

TEST_F(CharacterCellsTest, ColumnsCountCharacters) {
  SetText(kZoe + "\r\xE4\xB8\xAD\xE6\x96\x87x\r");
  TLine* zoe = Row(0);
  // Byte offsets to columns and back.
  const int32_t columnOf[] = {0, 1, 2, 3, 3, 4, 5, 5, 5, 6, 7, 8, 9, 10, 10};
  for (int32_t i = 0; i < 15; ++i) EXPECT_EQ(c.CharOffsetToColumn(i, zoe), columnOf[i]) << i;
  const int32_t offsetOf[] = {0, 1, 2, 4, 5, 8, 9, 10, 11, 12, 14};
  for (int32_t col = 0; col <= 10; ++col) EXPECT_EQ(c.ColumnToCharOffset(col, zoe), offsetOf[col]) << col;
  // Wide characters: two columns each; a column inside one maps to the character after it.
  TLine* wide = Row(1);
  EXPECT_EQ(c.CharOffsetToColumn(3, wide), 2);
  EXPECT_EQ(c.CharOffsetToColumn(6, wide), 4);
  EXPECT_EQ(c.ColumnToCharOffset(1, wide), 3);
  EXPECT_EQ(c.ColumnToCharOffset(2, wide), 3);
  EXPECT_EQ(c.ColumnToCharOffset(4, wide), 6);
  // The caret service's column counts characters; its visible column counts cells.
  Select(15 + 7, 15 + 7);  // after 中文x
  EXPECT_EQ(c.Caret().GetVisibleColumn(), 6);
  EXPECT_EQ(c.Caret().GetCharacterColumn(), 4);
  Select(12, 12);  // before é
  EXPECT_EQ(c.Caret().GetVisibleColumn(), 10);
  EXPECT_EQ(c.Caret().GetCharacterColumn(), 10);
  Select(14, 14);  // after café: 10 characters, not 14 bytes
  EXPECT_EQ(c.Caret().GetCharacterColumn(), 11);
}

// Long rows in which tabs, characters of two and three bytes and runs of ASCII stand at every
// place of an eight-byte word: the column of each character's start counts them all.
TEST_F(CharacterCellsTest, ColumnsOfLongMixedRows) {
  struct Piece {
    const char* bytes;
    int32_t cells;  // -1: a tab
  };
  const Piece pieces[] = {{"a", 1}, {"bcdefgh", 7}, {"\t", -1}, {"\xC3\xA9", 1}, {"\xE4\xB8\xAD", 2}, {"0123456789abcdef", 16}};
  uint32_t seed = 12345;
  for (int rowNo = 0; rowNo < 40; ++rowNo) {
    std::string text;
    std::vector<std::pair<int32_t, int32_t>> starts;  // byte offset, column
    int32_t column = 0;
    for (int n = 0; n < 60; ++n) {
      seed = seed * 1103515245 + 12345;
      const Piece& p = pieces[(seed >> 16) % std::size(pieces)];
      starts.emplace_back(static_cast<int32_t>(text.size()), column);
      text += p.bytes;
      column = p.cells < 0 ? column + 8 - column % 8 : column + p.cells;
    }
    starts.emplace_back(static_cast<int32_t>(text.size()), column);
    SetText(text);
    c.SetTabDefault(8);
    for (const auto& [offset, expected] : starts)
      ASSERT_EQ(c.CharOffsetToColumn(offset, Row(0)), expected) << "row " << rowNo << " offset " << offset;
  }
}

TEST_F(CharacterCellsTest, PixelsGoByCells) {
  // The core control measures 7 pixels a column without a window.
  SetText(kZoe);
  TLine* line = Row(0);
  const int32_t left = c.LeftRefPoint();
  const int32_t w = c.Measurer().CharWidth();
  EXPECT_EQ(c.ColumnToXCoord(10, line), left + 10 * w);
  EXPECT_EQ(c.XCoordToColumn(left + 3 * w - 1, line), 3);
  EXPECT_EQ(c.IndexFromPos({left + 9 * w + 1, 0}), 12);  // before é
  EXPECT_EQ(c.IndexFromPos({left + 20 * w, 0}), 14);     // past the end
  EXPECT_EQ(c.PosFromIndex(14).X, left + 10 * w);
  EXPECT_EQ(c.CharIndexAtPos({left + 2 * w + w - 1, 0}), 2);  // the right half of ë is ë
}

TEST_F(CharacterCellsTest, SegmentsAreNeverCutInsideACharacter) {
  // 2046 ASCII bytes, then é: the limit of 2047 bytes would cut it; the segment ends before it.
  SetText(std::string(2046, 'x') + "\xC3\xA9" + std::string(10, 'y'));
  ASSERT_EQ(Segments().size(), 2u);
  EXPECT_EQ(Segments()[0].size(), 2046u);
  EXPECT_EQ(Segments()[1].substr(0, 2), "\xC3\xA9");
  ExpectSound();
}

}  // namespace
