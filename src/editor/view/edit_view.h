#pragma once
// The view of an editor control: where it stands in the text (top row, left column), the
// client area and the rows and columns that fit, whether drawing is allowed, what the last
// paint drew, and the display metrics of the font (cell and row sizes, the measurers, the
// per-character advances and the tab-expanded cells of the rows drawn and measured). The
// control owns one and reads it through these accessors; its state is kept in the private
// bases declared beside it (view_state.h, metrics_state.h), which the editor's own parts
// and tests reach through TControlParts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/document/line.h"
#include "editor/document/text_store.h"
#include "editor/settings/tab_stops.h"
#include "editor/view/metrics_state.h"
#include "editor/view/tab_expansion.h"
#include "editor/view/text_measurer.h"
#include "editor/view/view_state.h"

class TEditorWindow;
struct TFontAttributes;

class TEditView : private TViewState, private TMetricsState {
 public:
  using TPaintedRow = TViewState::TPaintedRow;
  using TPaintedView = TViewState::TPaintedView;

  // ---- Where the view stands
  int32_t ClientWidth() const { return FClientWidth; }
  int32_t ClientHeight() const { return FClientHeight; }
  void SetClientSize(int32_t width, int32_t height) {
    FClientWidth = width;
    FClientHeight = height;
  }
  void SetClientWidth(int32_t width) { FClientWidth = width; }
  // The character index of the top row's segment, and the top row.
  int32_t TopIndex() const { return FTopIndex; }
  void SetTopIndex(int32_t index) { FTopIndex = index; }
  int32_t TopRow() const { return FTopRow; }
  void SetTopRow(int32_t row) { FTopRow = row; }
  // The segment of the top row in STORE (null: none); the top index becomes its start.
  TLine* LocateTop(const TTextStore& store) { return store.LineAtRow(FTopRow, FTopIndex); }
  int32_t LeftColumn() const { return FLeftColumn; }
  void SetLeftColumn(int32_t column) { FLeftColumn = column; }
  // Whole columns and rows that fit.
  int32_t VisibleColumns() const { return FVisibleColumns; }
  int32_t VisibleRows() const { return FVisibleRows; }
  void SetVisible(int32_t columns, int32_t rows) {
    FVisibleColumns = columns;
    FVisibleRows = rows;
  }
  // The divisor of the vertical scroll bar's range.
  int32_t VScrollFactor() const { return FVScrollFactor; }
  void SetVScrollFactor(int32_t factor) { FVScrollFactor = factor; }
  // Where CaretInView found the caret.
  TLine* CaretLine() const { return FCaretLine; }
  void SetCaretLine(TLine* line) { FCaretLine = line; }
  // Drawing allowed (WM_SETREDRAW); neither paint nor notify (SM_UPDATELOCK).
  bool Redraw() const { return FRedraw; }
  void SetRedraw(bool redraw) { FRedraw = redraw; }
  bool UpdateLock() const { return FUpdateLock; }
  void SetUpdateLock(bool locked) { FUpdateLock = locked; }
  // Every row in view is drawn at the next paint.
  bool ScreenIsInvalid() const { return FScreenInvalid; }
  void InvalidateScreen() { FScreenInvalid = true; }
  // Rows drawn since construction, for the record.
  int32_t RowsPainted() const { return FRowsPainted; }
  // A paint of VIEW (top row, left column, client size, row height): a view other than the
  // last painted one is drawn whole; after the paint the top row it ended at is remembered.
  void BeginPaint(const TPaintedView& view) {
    if (FPaintedView != view) {
      FPaintedView = view;
      FScreenInvalid = true;
    }
  }
  void EndPaint() { FPaintedView.TopRow = FTopRow; }
  // The segment at the top of a paint of STORE, found through the position index (another
  // view of a shared document may have moved the document's cached top), START its index;
  // it becomes the document's top line.
  TLine* LocateTopForPaint(TTextStore& store, int32_t& start) {
    FTopRow = store.NumLines ? std::clamp(FTopRow, 0, store.NumLines - 1) : 0;
    start = 0;
    TLine* line = store.NumLines ? store.LineAtRow(FTopRow, start) : nullptr;
    store.TopLine = line;
    FTopIndex = start;
    return line;
  }
  // A paint of ROWS screen rows begins: answers whether every row is drawn (the view was
  // invalid, or the number of rows changed). Rows whose screen place shows something else
  // than at the last paint are drawn too: edits that add or remove rows move every row below.
  bool BeginRows(size_t rows) {
    if (FPaintedRows.size() != rows) {
      FPaintedRows.assign(rows, {});
      FScreenInvalid = true;
    }
    const bool all = FScreenInvalid;
    FScreenInvalid = false;
    return all;
  }
  bool RowMoved(size_t row, const TLine* line, int32_t lineNumber) const {
    const TPaintedRow& last = FPaintedRows[row];
    return last.Line != line || last.LineNumber != lineNumber;
  }
  void RowDrawn(size_t row, const TLine* line, int32_t lineNumber) {
    FPaintedRows[row] = {line, lineNumber};
    ++FRowsPainted;
  }
  // The client area is now WIDTH by HEIGHT pixels, the text starting at TEXTLEFT: the rows and
  // columns that fit (80 by 40 before the font is measured).
  void FitClient(int32_t width, int32_t height, int32_t textLeft);

  // ---- Metrics
  int32_t CharWidth() const { return FCharWidth; }
  int32_t LineHeight() const { return FLineHeight; }
  int32_t LHExtra() const { return FLHExtra; }
  int32_t TextHeight() const { return FTextHeight; }
  // Whether the font is drawn as a grid of equal cells.
  bool FixedPitch() const { return FFixedPitch; }
  // The metrics are measured afresh at the next paint.
  bool FontChangePending() const { return FFontChangePending; }
  void SetFontChangePending(bool pending) { FFontChangePending = pending; }
  bool FontChanging() const { return FFontChanging; }
  void SetFontChanging(bool changing) { FFontChanging = changing; }
  // The measurer in use (never null) and the per-character advances of a fixed-pitch font.
  TTextMeasurer& Measurer() const { return *FMeasurer; }
  // Uses MEASURER (not owned; null: the built-in fixed-pitch one).
  void SetMeasurer(TTextMeasurer* measurer) { FMeasurer = measurer ? measurer : &FDefaultMeasurer; }
  const std::vector<int32_t>& CellWidths() const { return FCellWidths; }
  // The measurer through the window's fonts, made once by the control that owns the view.
  bool HasFontMeasurer() const { return FFontMeasurer != nullptr; }
  void SetFontMeasurer(std::unique_ptr<TTextMeasurer> measurer) { FFontMeasurer = std::move(measurer); }
  // Measures the font FONT through WINDOW (null: none, 7 by 17 pixels; with a window the font
  // measurer serves from now on); the text starts at TEXTLEFT.
  void FontChanged(TEditorWindow* window, const TFontAttributes& font, int32_t textLeft);
  // Extra pixels between rows; false when VALUE is the current one.
  bool SetLHExtra(int32_t value, int32_t textLeft);
  // Fills the per-character advances of a run of COUNT characters of a fixed-pitch font;
  // answers the run's width.
  int32_t AdjustCells(int32_t count);
  // The advances and width of cells FIRST .. FIRST + COUNT of CELLS (see the control's).
  int32_t RunAdvances(const TExpandedRow& cells, int32_t first, int32_t count, int32_t& lead);
  // The tab-expanded cells of a row being drawn, and of one the pixel conversions measure
  // (painting may hold the first meanwhile).
  const TExpandedRow& ExpandTabs(const TLine* line, TChRange selection, int32_t start, const TTabStops& stops,
                                 int32_t tabDefault) {
    return FDisplay.ExpandTabs(line, selection, start, stops, tabDefault);
  }
  const TExpandedRow& ExpandTabs(const TRowText* row, TChRange selection, int32_t start, const TTabStops& stops,
                                 int32_t tabDefault) {
    return FDisplay.ExpandTabs(row, selection, start, stops, tabDefault);
  }
  TDisplayBuffers& MeasureCells() const { return FMeasureCells; }

 private:
  // The editor's own parts and tests reach the state through the door.
  friend class TControlParts;
};
