#pragma once
// The display buffers of an editor control and the expansion of one segment into display
// cells: every tab becomes the blanks up to its tab stop, and every character (in UTF-8 a
// valid sequence of bytes, else one byte) takes one cell, a wide character two. The maps
// between byte offsets and cells are what painting, the caret, hit-testing, selection
// painting and word wrap all go by. The buffers only grow (by 2048 cells), so painting a row
// allocates nothing once the longest row has been seen.
#include <cstdint>
#include <string_view>
#include <vector>

#include "editor/document/line.h"
#include "editor/settings/tab_stops.h"

// One expanded row, valid until the next expansion.
struct TExpandedRow {
  // The bytes shown: the row's own, tabs as blanks. A cell holds its character's bytes; the
  // second cell of a wide character holds none.
  const char* Text = nullptr;
  const uint8_t* Formats = nullptr;  // per cell; null when the segment has no highlight bytes
  int32_t Length = 0;                // cells
  const int32_t* CharToCell = nullptr;  // per byte offset (and the row's end): its character's cell
  const int32_t* CellToChar = nullptr;  // per cell (and the end): the byte offset of its character
  const int32_t* CellToText = nullptr;  // per cell (and the end): where its bytes start in Text; null: cell = byte
  // The selection in cells of this row (relative to its start).
  int32_t SelStart = 0;
  int32_t SelEnd = 0;

  int32_t TextAt(int32_t cell) const { return CellToText ? CellToText[cell] : cell; }
  // The bytes of cells FIRST .. END (exclusive), 0 <= FIRST <= END <= Length.
  std::string_view CellText(int32_t first, int32_t end) const {
    return {Text + TextAt(first), static_cast<size_t>(TextAt(end) - TextAt(first))};
  }
  // The first byte of CELL (a blank, CR or tab cell is that one byte).
  char ByteAt(int32_t cell) const { return Text[TextAt(cell)]; }
};

// The characters and highlight bytes of a row, or of a piece of one.
struct TRowText {
  const char* Data = nullptr;
  const uint8_t* Formats = nullptr;  // null when not highlighted
  int32_t Len = 0;
  bool HasTab = false;
  bool HasHighByte = false;

  TRowText() = default;
  TRowText(const char* data, const uint8_t* formats, int32_t len, bool hasTab, bool hasHighByte)
      : Data(data), Formats(formats), Len(len), HasTab(hasTab), HasHighByte(hasHighByte) {}
  explicit TRowText(const TLine& line)
      : Data(line.Data()), Formats(line.Formats()), Len(line.Len), HasTab((line.Flags & lfHasTab) != 0),
        HasHighByte((line.Flags & lfHasHighByte) != 0) {}
};

// Walks the characters of a row with their columns: a tab reaches its tab stop, a wide
// character takes two columns, any other character one.
class TCellWalk {
 public:
  TCellWalk(const char* data, int32_t len, const TTabStops& stops, int32_t tabDefault)
      : data_(data), len_(len), stops_(stops), width_(tabDefault > 0 ? tabDefault : 1) {}
  bool AtEnd() const { return offset_ >= len_; }
  int32_t Offset() const { return offset_; }
  int32_t Column() const { return column_; }
  // The byte length and the end column of the character at Offset().
  int32_t CharLen() const;
  int32_t NextColumn();
  // Moves past the character at Offset().
  void Step();
  // Moves past the characters before LIMIT that take one byte and one cell (ASCII but a
  // tab), eight bytes at a time: most of a row with a few wide characters.
  void SkipPlain(int32_t limit);

 private:
  const char* data_;
  int32_t len_;
  const TTabStops& stops_;
  int32_t width_;
  int32_t offset_ = 0;
  int32_t column_ = 0;
  size_t stop_ = 0;  // the explicit tab stop to look at next
};

class TDisplayBuffers {
 public:
  static constexpr int32_t kInitialCells = 2049;
  static constexpr int32_t kGrowCells = 2048;

  TDisplayBuffers();
  int32_t Cells() const { return cells_; }

  // Expands ROW (null: an empty row) whose first character has index START; SELECTION is
  // translated into the row's cells.
  const TExpandedRow& ExpandTabs(const TRowText* row, TChRange selection, int32_t start, const TTabStops& stops,
                                 int32_t tabDefault);
  const TExpandedRow& ExpandTabs(const TLine* line, TChRange selection, int32_t start, const TTabStops& stops,
                                 int32_t tabDefault) {
    if (!line) return ExpandTabs(static_cast<const TRowText*>(nullptr), selection, start, stops, tabDefault);
    const TRowText row(*line);
    return ExpandTabs(&row, selection, start, stops, tabDefault);
  }

 private:
  void Grow();
  void GrowTo(int32_t cell) {
    while (cell >= cells_) Grow();
  }

  int32_t cells_ = kInitialCells;
  std::vector<char> chars_;
  std::vector<uint8_t> formats_;
  std::vector<int32_t> charToCell_;
  std::vector<int32_t> cellToChar_;
  std::vector<int32_t> cellToText_;
  std::vector<int32_t> identity_;
  TExpandedRow row_;
};
