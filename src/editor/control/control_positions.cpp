// Positions of TCustomVizodiVidu: character index, row and offset, pixel point, and the
// logical-line coordinates of the IDE. Where an index lies in the text and the columns of a
// row are the model's (editing/model_text.cpp, editing/positions.cpp); the control keeps the
// view's reference row in step.
#include <algorithm>
#include <string>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/settings/setting_bounds.h"
#include "editor/settings/tab_stops.h"
#include "editor/view/tab_expansion.h"
#include "platform/string_table.h"

TLineInfo TCustomVizodiVidu::InfoFromIndex(int32_t index) {
  if (!FModel.Store()->TopLine) FixRefPoint();
  return FModel.InfoAt(index);
}

TLine* TCustomVizodiVidu::LineFromIndex(int32_t index, int32_t& start) {
  TLineInfo info = InfoFromIndex(index);
  start = info.Start;
  return info.Line;
}

int32_t TCustomVizodiVidu::OffsetIntoLine(int32_t index) {
  if (!FModel.Store()->TopLine) FixRefPoint();
  return FModel.OffsetInRow(index);
}

void TCustomVizodiVidu::FixRefPoint() {
  if (FModel.Store()->TopLine) return;
  FView.SetTopRow(FModel.Store()->NumLines == 0 ? 0 : std::clamp(FView.TopRow(), 0, FModel.Store()->NumLines - 1));
  FModel.Store()->TopLine = FView.LocateTop(*FModel.Store());
  if (!FModel.Store()->TopLine) FView.SetTopIndex(0);
}

std::string TCustomVizodiVidu::GetTabColumns() const { return TabColumnsAsText(FSettings->GetTabStops()); }

void TCustomVizodiVidu::SetTabColumns(std::string_view text) {
  FSettings->SetTabStops(TextToTabColumns(text));
  if (HasOption(smoWordWrap)) UpdateFormat(nullptr, nullptr);  // tabs widen rows
  Invalidate();
}

void TCustomVizodiVidu::SetTabDefault(int32_t value) {
  if (value <= 0) throw EVizodiVidu(LoadStr(SIllegalTabDefault));
  // Every tab of a row may be this wide: wider ones would make rows of millions of cells.
  if (value > kMaxTabWidth)
    throw EVizodiVidu(Format("Default tab stop value too large, must be at most %d", kMaxTabWidth));
  FSettings->TabDefault = value;
  if (HasOption(smoWordWrap)) UpdateFormat(nullptr, nullptr);
  Invalidate();
}

void TCustomVizodiVidu::SetIndentStep(int32_t value) {
  if (value >= 1 && value <= kMaxIndentStep) FSettings->IndentStep = value;
}

int32_t TCustomVizodiVidu::LeftRefPoint() const {
  return TMarginView::TextLeft(*FSettings);
}

void TCustomVizodiVidu::SetRightMargin(int32_t value) {
  if (value == FSettings->RightMargin || value < 0 || value > kMaxColumn) return;
  FSettings->RightMargin = value;
  // The line crosses every row: each is drawn again, not only those that changed.
  MarkVisibleForRepaint();
  Invalidate();
}

bool TCustomVizodiVidu::CanProcessCaretAfterEOL() const {
  return HasOption(smoCaretAfterEOL) && FView.Measurer().FixedPitch();
}

int32_t TCustomVizodiVidu::XCoordToColumn(int32_t x, const TLine* line) const {
  if (!line) return 0;
  const TExpandedRow& cells =
      FView.MeasureCells().ExpandTabs(line, {-1, -1}, 0, FSettings->GetTabStops(), FSettings->TabDefault);
  // The CR is no cell to stand in.
  const int32_t n = cells.Length > 0 && cells.ByteAt(cells.Length - 1) == '\r' ? cells.Length - 1 : cells.Length;
  int32_t at = LeftRefPoint();
  for (int32_t column = FView.LeftColumn(); column < n; ++column) {
    const uint8_t format = cells.Formats ? cells.Formats[column] : 0;
    int32_t w = FView.Measurer().TextWidth(format, cells.CellText(column, column + 1), 1);
    if (x < at + (w + 1) / 2) return column;  // nearer the left edge of this cell
    at += w;
  }
  return std::max(n, FView.LeftColumn());
}

int32_t TCustomVizodiVidu::ColumnToXCoord(int32_t column, const TLine* line) const {
  if (!line) return LeftRefPoint();
  if (column < FView.LeftColumn()) return -1;
  const TExpandedRow& cells =
      FView.MeasureCells().ExpandTabs(line, {-1, -1}, 0, FSettings->GetTabStops(), FSettings->TabDefault);
  int32_t x = LeftRefPoint();
  const int32_t n = cells.Length > 0 && cells.ByteAt(cells.Length - 1) == '\r' ? cells.Length - 1 : cells.Length;
  auto format = [&](int32_t cell) { return cells.Formats ? cells.Formats[cell] : uint8_t{0}; };
  // Runs of equal highlight byte are measured in one call; cells past the end are blanks.
  int32_t c = FView.LeftColumn();
  while (c < column && c < n) {
    int32_t runEnd = c;
    while (runEnd < column && runEnd < n && format(runEnd) == format(c)) ++runEnd;
    x += FView.Measurer().TextWidth(format(c), cells.CellText(c, runEnd), runEnd - c);
    c = runEnd;
  }
  if (c < column) x += (column - c) * FView.Measurer().TextWidth(0, " ");
  return x;
}

int32_t TCustomVizodiVidu::IndexFromPos(TPoint point) {
  FixRefPoint();
  if (FModel.Store()->NumLines == 0) return 0;
  int32_t lineHeight = std::max(FView.Measurer().LineHeight(), 1);
  int32_t row = FView.TopRow() + std::max(point.Y, 0) / lineHeight;
  if (row >= FModel.Store()->NumLines) return FModel.Store()->NumChars;
  int32_t start = 0;
  TLine* line = FModel.Store()->LineAtRow(row, start);
  return start + ColumnToCharOffset(XCoordToColumn(point.X, line), line);
}

int32_t TCustomVizodiVidu::CharIndexAtPos(TPoint point) {
  const int32_t index = IndexFromPos(point);
  if (index <= 0) return index;
  const TPoint at = PosFromIndex(index);
  if (at.X <= point.X) return index;
  const int32_t previous = PrevCharIndex(index);
  const TPoint before = PosFromIndex(previous);
  return before.Y == at.Y && before.X <= point.X ? previous : index;
}

TPoint TCustomVizodiVidu::PosFromIndex(int32_t index) {
  FixRefPoint();
  if (index < FView.TopIndex()) return {-1, -1};
  TLineInfo info = InfoFromIndex(index);
  int32_t lineHeight = FView.Measurer().LineHeight();
  if (!info.Line) return {LeftRefPoint(), 0};
  int32_t column = info.Row > FModel.Store()->LineRow(info.Line) ? 0 : ColumnOfIndex(index);
  return {ColumnToXCoord(column, info.Row > FModel.Store()->LineRow(info.Line) ? nullptr : info.Line),
          (info.Row - FView.TopRow()) * lineHeight};
}
