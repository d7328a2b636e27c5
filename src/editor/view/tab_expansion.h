#pragma once
// The display buffers of an editor control and the tab expansion of one segment into them:
// every tab becomes the blanks up to its tab stop. The buffers only grow (by 2048 cells),
// so painting a row allocates nothing once the longest row has been seen.
#include <cstdint>
#include <vector>

#include "editor/document/line.h"
#include "editor/settings/tab_stops.h"

// One expanded row, valid until the next expansion.
struct TExpandedRow {
  const char* Text = nullptr;
  const uint8_t* Formats = nullptr;  // null when the segment has no highlight bytes
  int32_t Length = 0;                // cells
  const int32_t* CharToCell = nullptr;
  const int32_t* CellToChar = nullptr;
  // The selection in cells of this row (relative to its start).
  int32_t SelStart = 0;
  int32_t SelEnd = 0;
};

// The characters and highlight bytes of a row, or of a piece of one.
struct TRowText {
  const char* Data = nullptr;
  const uint8_t* Formats = nullptr;  // null when not highlighted
  int32_t Len = 0;
  bool HasTab = false;

  TRowText() = default;
  TRowText(const char* data, const uint8_t* formats, int32_t len, bool hasTab)
      : Data(data), Formats(formats), Len(len), HasTab(hasTab) {}
  explicit TRowText(const TLine& line)
      : Data(line.Data()), Formats(line.Formats()), Len(line.Len), HasTab((line.Flags & lfHasTab) != 0) {}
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
  std::vector<int32_t> identity_;
  TExpandedRow row_;
};
