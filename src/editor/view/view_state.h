#pragma once
// What the scrolling and the painting (scrolling.cpp, painting.cpp) keep: the view's place
// in the text, the client area, whether drawing is allowed, and what the last paint drew.
#include <cstdint>
#include <vector>

class TLine;

struct TViewState {
  int32_t FClientWidth = 0;  // the client size from the last WM_SIZE
  int32_t FClientHeight = 0;
  int32_t FTopIndex = 0;  // character index of the top row's segment
  int32_t FTopRow = 0;    // the row at the top of the view (vertical scroll position)
  int32_t FLeftColumn = 0;  // the first column shown (horizontal scroll position)
  int32_t FVisibleColumns = 1;  // whole columns and rows that fit
  int32_t FVisibleRows = 1;
  int32_t FVScrollFactor = 1;   // divisor of the vertical scroll bar's range
  TLine* FCaretLine = nullptr;  // where CaretInView found the caret
  bool FRedraw = true;          // drawing allowed (WM_SETREDRAW)
  bool FUpdateLock = false;     // neither paint nor notify (SM_UPDATELOCK)
  bool FScreenInvalid = true;   // every row in view is drawn at the next paint
  int32_t FRowsPainted = 0;     // rows drawn by DoPaint since construction, for the record
  // What the last paint put on each screen row, and the view it painted: a row whose place
  // now shows another segment or line number is drawn again.
  struct TPaintedRow {
    const TLine* Line = nullptr;
    int32_t LineNumber = 0;
  };
  struct TPaintedView {
    int32_t TopRow = -1, LeftColumn = 0, Width = 0, Height = 0, LineHeight = 0;
    bool operator==(const TPaintedView&) const = default;
  };
  std::vector<TPaintedRow> FPaintedRows;
  TPaintedView FPaintedView;
};
