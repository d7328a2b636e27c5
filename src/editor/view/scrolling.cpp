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
  TEditorWindow* const window = Window();
  if (FView.UpdateLock() || !FView.Redraw() || !window || FPrintService.Printing() || !window->Visible() || FModel.Destroying() ||
      Loading())
    return;
  const TScrollStyle bars = GetScrollBars();
  TScrollInfo h;
  h.Page = FView.VisibleColumns();
  // With word wrap, or a style without a horizontal bar, the range is 0; otherwise it is the
  // longest line's length.
  h.Max = FSettings->Has(smoWordWrap) || bars == ssNone || bars == ssVertical ? 0 : FModel.Store()->MaxLength;
  h.Pos = FView.LeftColumn();
  window->SetScrollInfo(TScrollBarKind::sbHorizontal, h);

  TScrollInfo v;
  v.Page = FView.VisibleRows();
  v.Max = FModel.Store()->NumLines;
  v.Pos = FView.TopRow();
  // Scrolled down in a document shorter than the view, the page shrinks to the rows left. Example:
  // 10 lines, top row 4 and 30 visible rows give a page of 6.
  if (FView.TopRow() > 0 && FModel.Store()->NumLines < FView.VisibleRows()) v.Page = FModel.Store()->NumLines - FView.TopRow();
  // The factor keeps the range within kThumbLimit. Example: 100000 lines give 100000 / 32000 + 1 =
  // 4, so Max becomes 25000. ScrollRequest multiplies a thumb position by the same factor.
  FView.SetVScrollFactor(FModel.Store()->NumLines / kThumbLimit + 1);
  v.Max /= FView.VScrollFactor();
  v.Pos /= FView.VScrollFactor();
  v.Page /= FView.VScrollFactor();
  // The horizontal info is always set; the vertical only when the style includes a vertical bar.
  if (bars == ssVertical || bars == ssBoth) window->SetScrollInfo(TScrollBarKind::sbVertical, v);
}

// Following the mouse beyond the edges (AUTOSCROLL) belongs to the window's mouse handling.
void TCustomVizodiVidu::NewScrollPos(int32_t left, int32_t top, bool /*autoscroll*/, bool repaint) {
  // An empty store gives min(x, -1), which the outer max turns into 0 for both coordinates.
  left = std::max(std::min(left, FModel.Store()->MaxLength - 1), 0);
  top = std::max(std::min(top, FModel.Store()->NumLines - 1), 0);
  FView.SetLeftColumn(left);
  // The top line is located again when the row changed or the reference was lost. If LocateTop
  // finds none, the top index returns to 0.
  if (top != FView.TopRow() || !FModel.Store()->TopLine) {
    FView.SetTopRow(top);
    FModel.Store()->TopLine = FView.LocateTop(*FModel.Store());
    if (!FModel.Store()->TopLine) FView.SetTopIndex(0);
    FModel.AddChangeReasons(smrcSCROLL);
  }
  // Without repaint only the position and the top reference change; nothing is redrawn or
  // notified.
  if (!repaint) return;
  FView.InvalidateScreen();
  FModel.AddChangeReasons(smrcSCROLL);
  DoChange();
  UpdateScrollBars();
  Invalidate();
}

int32_t TCustomVizodiVidu::GetLongestLineLength() const { return FModel.Store()->LongestLine(); }

void TCustomVizodiVidu::CaretInView(int32_t index) {
  // Nothing is done while the text area has no width to the right of the reference point or no
  // height.
  if (LeftRefPoint() >= FView.ClientWidth() || FView.ClientHeight() == 0) return;
  const int32_t oldTop = FView.TopRow();
  const int32_t oldLeft = FView.LeftColumn();
  // A top reference whose index lies beyond the text is dropped, and FixRefPoint rebuilds it.
  if (!FModel.Store()->TopLine || FView.TopIndex() > FModel.Store()->NumChars) {
    FModel.Store()->TopLine = nullptr;
    FixRefPoint();
  }
  // Clamping to 1 keeps the divisions below from dividing by zero.
  const int32_t lineHeight = std::max(FView.Measurer().LineHeight(), 1);
  const int32_t charWidth = std::max(FView.Measurer().CharWidth(), 1);
  const TLineInfo info = InfoFromIndex(index);

  // Vertically: the caret's row becomes the top row when it is above the view, the last
  // whole row when it is below.
  int32_t top = FView.TopRow();
  if (info.Row < FView.TopRow())
    top = info.Row;
  else if (lineHeight < FView.ClientHeight() && (info.Row - FView.TopRow() + 1) * lineHeight > FView.ClientHeight())
    top = info.Row - FView.ClientHeight() / lineHeight + 1;
  top = std::max(std::min(top, FModel.Store()->NumLines - 1), 0);
  if (top != FView.TopRow()) {
    FView.SetTopRow(top);
    FModel.Store()->TopLine = FView.LocateTop(*FModel.Store());
    FModel.AddChangeReasons(smrcSCROLL);
    FView.InvalidateScreen();
  }
  // The caret's segment: none on the row after a final line break.
  FView.SetCaretLine(info.Line && info.Row == FModel.Store()->LineRow(info.Line) ? info.Line : nullptr);
  const int32_t column = FModel.BeyondEOL() ? FModel.CaretColumn() : ColumnOfIndex(index);

  // Horizontally, by pixels first (a proportional font) ...
  auto caretX = [&] {
    if (FModel.BeyondEOL()) return LeftRefPoint() + (FModel.CaretColumn() - FView.LeftColumn()) * charWidth;
    return column == 0 ? LeftRefPoint() : ColumnToXCoord(column, FView.CaretLine());
  };
  int32_t x = caretX();
  // Steps right eight columns at a time until the caret's x fits. Stopping at the line's length
  // ends the loop for a caret placed past the text.
  while (FView.ClientWidth() >= 1 && x >= FView.ClientWidth() && FView.CaretLine() &&
         FView.LeftColumn() < FView.CaretLine()->Len) {
    FView.SetLeftColumn(FView.LeftColumn() + kHorizontalStep);
    FModel.AddChangeReasons(smrcSCROLL);
    FView.InvalidateScreen();
    x = caretX();
  }
  // ... then by columns.
  if (column < FView.LeftColumn() || x < 0) {
    // Stepping left can overshoot below zero, and the next line clamps it. Example: column 3 with
    // left 20 goes 12, 4, -4, then 0.
    while (column < FView.LeftColumn() && FView.LeftColumn() >= 1)
      FView.SetLeftColumn(FView.LeftColumn() - kHorizontalStep);
    FView.SetLeftColumn(std::max(FView.LeftColumn(), 0));
    FModel.AddChangeReasons(smrcSCROLL);
    FView.InvalidateScreen();
  } else if (FView.VisibleColumns() > 0 && column >= FView.LeftColumn() + FView.VisibleColumns()) {
    // Example: column 50, left 0 and 40 visible columns step to 8, then 16, where 50 < 56 ends the
    // loop.
    while (column >= FView.LeftColumn() + FView.VisibleColumns())
      FView.SetLeftColumn(FView.LeftColumn() + kHorizontalStep);
    FModel.AddChangeReasons(smrcSCROLL);
  }
  if (FSettings->Has(smoWordWrap)) {
    // With word wrap, rows fit the width, so the view is pulled back toward column 0 while the
    // caret is within the first screenful.
    while (column < FView.VisibleColumns() && FView.LeftColumn() > 0) {
      FView.SetLeftColumn(std::max(FView.LeftColumn() - kHorizontalStep, 0));
      FView.InvalidateScreen();
    }
  }
  // The scroll bars are updated only when the position actually moved.
  if (FView.TopRow() != oldTop || FView.LeftColumn() != oldLeft) {
    FView.InvalidateScreen();
    UpdateScrollBars();
  }
}

void TCustomVizodiVidu::SetScrollBars(TScrollStyle style) {
  // A false result means the style did not change, so the window is not told.
  if (!FFrame.SetScrollBars(style)) return;
  if (Window()) Window()->ScrollStyleChanged();
  UpdateScrollBars();
}


void TCustomVizodiVidu::ScrollRequest(TScrollBarKind bar, int32_t code, int32_t thumb) {
  enum { SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM };
  const bool shown = BarShown(Window(), bar);
  int32_t left = FView.LeftColumn();
  int32_t top = FView.TopRow();
  // Only the up codes step backwards; every other code counts as forward.
  const int32_t step = code == SB_LINEUP || code == SB_PAGEUP ? -1 : 1;
  if (bar == TScrollBarKind::sbHorizontal) {
    switch (code) {
      case SB_LINEUP:
      case SB_LINEDOWN: left += step; break;
      case SB_PAGEUP:
      // A page is as many average character widths as fit the client width.
      case SB_PAGEDOWN: left += step * (FView.ClientWidth() / std::max(FView.Measurer().CharWidth(), 1)); break;
      case SB_THUMBTRACK: left = thumb; break;
      // Horizontally, the thumb's final position, top and bottom are ignored; only tracking moves
      // the view.
      default: return;
    }
  } else {
    switch (code) {
      case SB_LINEUP:
      case SB_LINEDOWN: top += step; break;
      case SB_PAGEUP:
      case SB_PAGEDOWN: top += step * (FView.ClientHeight() / std::max(FView.Measurer().LineHeight(), 1)); break;
      // The thumb is in divided units. Example: with factor 4, thumb 100 means row 400.
      case SB_THUMBTRACK: top = thumb * FView.VScrollFactor(); break;
      case SB_TOP: top = 0; break;
      case SB_BOTTOM: top = FModel.Store()->NumLines - 1; break;
      default: return;
    }
  }
  // NewScrollPos clamps the new position, so steps past either end are harmless.
  NewScrollPos(left, top, false, true);
  if (shown == BarShown(Window(), bar)) Invalidate();
}
