// Scrolling of the editor control: the view's top row and left column, the scroll bars and
// keeping the caret in view. Every lookup goes through the document's position index, so
// bringing a far caret into view costs the same as a near one.
#include <algorithm>

#include "editor/control/custom_vizodi_vidu.h"

namespace {
constexpr int32_t kHorizontalStep = 8;  // columns: typing at the right edge does not scroll every key
constexpr int32_t kThumbLimit = 32000;  // the thumb position is a 16-bit value

bool BarShown(const TEditorWindow* w, TScrollBarKind bar) { return w && w->ScrollBarShown(bar); }
}  // namespace

void TCustomVizodiVidu::UpdateScrollBars() {
  if (FUpdateLock || !FRedraw || !FWindow || FPrintService.Printing() || !FWindow->Visible() || FDestroying || Loading()) return;
  TScrollInfo h;
  h.Page = FVisibleColumns;
  h.Max = FSettings->Has(smoWordWrap) || FScrollBars == ssNone || FScrollBars == ssVertical ? 0 : FStore->MaxLength;
  h.Pos = FLeftColumn;
  FWindow->SetScrollInfo(TScrollBarKind::sbHorizontal, h);

  TScrollInfo v;
  v.Page = FVisibleRows;
  v.Max = FStore->NumLines;
  v.Pos = FTopRow;
  if (FTopRow > 0 && FStore->NumLines < FVisibleRows) v.Page = FStore->NumLines - FTopRow;
  FVScrollFactor = FStore->NumLines / kThumbLimit + 1;
  v.Max /= FVScrollFactor;
  v.Pos /= FVScrollFactor;
  v.Page /= FVScrollFactor;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) FWindow->SetScrollInfo(TScrollBarKind::sbVertical, v);
}

// Following the mouse beyond the edges (AUTOSCROLL) belongs to the window's mouse handling.
void TCustomVizodiVidu::NewScrollPos(int32_t left, int32_t top, bool /*autoscroll*/, bool repaint) {
  left = std::max(std::min(left, FStore->MaxLength - 1), 0);
  top = std::max(std::min(top, FStore->NumLines - 1), 0);
  FLeftColumn = left;
  if (top != FTopRow || !FStore->TopLine) {
    FTopRow = top;
    FStore->TopLine = FStore->LineAtRow(top, FTopIndex);
    if (!FStore->TopLine) FTopIndex = 0;
    FChangeReasons |= smrcSCROLL;
  }
  if (!repaint) return;
  FScreenInvalid = true;
  FChangeReasons |= smrcSCROLL;
  DoChange();
  UpdateScrollBars();
  Invalidate();
}

int32_t TCustomVizodiVidu::GetLongestLineLength() const { return FStore->LongestLine(); }

void TCustomVizodiVidu::CaretInView(int32_t index) {
  if (LeftRefPoint() >= FClientWidth || FClientHeight == 0) return;
  const int32_t oldTop = FTopRow;
  const int32_t oldLeft = FLeftColumn;
  if (!FStore->TopLine || FTopIndex > FStore->NumChars) {
    FStore->TopLine = nullptr;
    FixRefPoint();
  }
  const int32_t lineHeight = std::max(FMeasurer->LineHeight(), 1);
  const int32_t charWidth = std::max(FMeasurer->CharWidth(), 1);
  const TLineInfo info = InfoFromIndex(index);

  // Vertically: the caret's row becomes the top row when it is above the view, the last
  // whole row when it is below.
  int32_t top = FTopRow;
  if (info.Row < FTopRow)
    top = info.Row;
  else if (lineHeight < FClientHeight && (info.Row - FTopRow + 1) * lineHeight > FClientHeight)
    top = info.Row - FClientHeight / lineHeight + 1;
  top = std::max(std::min(top, FStore->NumLines - 1), 0);
  if (top != FTopRow) {
    FTopRow = top;
    FStore->TopLine = FStore->LineAtRow(top, FTopIndex);
    FChangeReasons |= smrcSCROLL;
    FScreenInvalid = true;
  }
  // The caret's segment: none on the row after a final line break.
  FCaretLine = info.Line && info.Row == FStore->LineRow(info.Line) ? info.Line : nullptr;
  const int32_t column = FBeyondEOL ? FCaretColumn : ColumnOfIndex(index);

  // Horizontally, by pixels first (a proportional font) ...
  auto caretX = [&] {
    if (FBeyondEOL) return LeftRefPoint() + (FCaretColumn - FLeftColumn) * charWidth;
    return column == 0 ? LeftRefPoint() : ColumnToXCoord(column, FCaretLine);
  };
  int32_t x = caretX();
  while (FClientWidth >= 1 && x >= FClientWidth && FCaretLine && FLeftColumn < FCaretLine->Len) {
    FLeftColumn += kHorizontalStep;
    FChangeReasons |= smrcSCROLL;
    FScreenInvalid = true;
    x = caretX();
  }
  // ... then by columns.
  if (column < FLeftColumn || x < 0) {
    while (column < FLeftColumn && FLeftColumn >= 1) FLeftColumn -= kHorizontalStep;
    FLeftColumn = std::max(FLeftColumn, 0);
    FChangeReasons |= smrcSCROLL;
    FScreenInvalid = true;
  } else if (FVisibleColumns > 0 && column >= FLeftColumn + FVisibleColumns) {
    while (column >= FLeftColumn + FVisibleColumns) FLeftColumn += kHorizontalStep;
    FChangeReasons |= smrcSCROLL;
  }
  if (FSettings->Has(smoWordWrap)) {
    while (column < FVisibleColumns && FLeftColumn > 0) {
      FLeftColumn = std::max(FLeftColumn - kHorizontalStep, 0);
      FScreenInvalid = true;
    }
  }
  if (FTopRow != oldTop || FLeftColumn != oldLeft) {
    FScreenInvalid = true;
    UpdateScrollBars();
  }
}

void TCustomVizodiVidu::SetScrollBars(TScrollStyle style) {
  if (style == FScrollBars) return;
  FScrollBars = style;
  if (FWindow) FWindow->ScrollStyleChanged();
  UpdateScrollBars();
}

// The flat scroll bars of the desktop library do not exist here: the properties keep their
// values and the plain bars serve.
void TCustomVizodiVidu::SetFlatScrollBars(bool value) { FFlatScrollBars = value; }
void TCustomVizodiVidu::SetFlatScrollBarStyle(TFlatScrollStyle value) { FFlatScrollBarStyle = value; }

void TCustomVizodiVidu::ScrollRequest(TScrollBarKind bar, int32_t code, int32_t thumb) {
  enum { SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM };
  const bool shown = BarShown(FWindow, bar);
  int32_t left = FLeftColumn;
  int32_t top = FTopRow;
  const int32_t step = code == SB_LINEUP || code == SB_PAGEUP ? -1 : 1;
  if (bar == TScrollBarKind::sbHorizontal) {
    switch (code) {
      case SB_LINEUP:
      case SB_LINEDOWN: left += step; break;
      case SB_PAGEUP:
      case SB_PAGEDOWN: left += step * (FClientWidth / std::max(FMeasurer->CharWidth(), 1)); break;
      case SB_THUMBTRACK: left = thumb; break;
      default: return;
    }
  } else {
    switch (code) {
      case SB_LINEUP:
      case SB_LINEDOWN: top += step; break;
      case SB_PAGEUP:
      case SB_PAGEDOWN: top += step * (FClientHeight / std::max(FMeasurer->LineHeight(), 1)); break;
      case SB_THUMBTRACK: top = thumb * FVScrollFactor; break;
      case SB_TOP: top = 0; break;
      case SB_BOTTOM: top = FStore->NumLines - 1; break;
      default: return;
    }
  }
  NewScrollPos(left, top, false, true);
  if (shown == BarShown(FWindow, bar)) Invalidate();
}
