// The view's metrics: the row height and column width of its font, the per-character
// advances of a fixed-pitch font, and the rows and columns that fit.
#include "editor/view/edit_view.h"

#include <algorithm>

#include "editor/view/editor_window.h"
#include "editor/settings/editor_settings.h"
#include "editor/view/font_metrics.h"

namespace {
constexpr int32_t kFallbackWidth = 7;
constexpr int32_t kFallbackHeight = 17;
// Advance slots kept for a fixed-pitch run: 300 cells plus one trailing entry.
constexpr int32_t kAdvanceCells = 300;
}  // namespace

// Height, leading and average width come from the face with bold and italic both set; a zero from
// the metrics falls back to 7 by 17.
void TEditView::FontChanged(TEditorWindow* window, const TFontAttributes& font, int32_t textLeft) {
  if (window) {
    TFontMetrics& metrics = window->FontMetrics();
    TFontAttributes boldItalic = font;
    boldItalic.Style = fsBold | fsItalic;
    const TTextMetrics tm = metrics.Metrics(boldItalic);
    FLHExtra = tm.ExternalLeading + 1;
    FTextHeight = tm.Height > 0 ? tm.Height : kFallbackHeight;
    FCharWidth = tm.AveCharWidth > 0 ? tm.AveCharWidth : kFallbackWidth;
    // A font counts as fixed pitch when "i" and "W" measure the same in bold italic.
    FFixedPitch = metrics.TextWidth(boldItalic, "i") == metrics.TextWidth(boldItalic, "W");
    if (FFixedPitch) {
      TFontAttributes plain = font;
      plain.Style = 0;
      // The cell is the plain "W", at least 1 pixel wide.
      FFixedCellWidth = std::max(metrics.TextWidth(plain, "W"), 1);
      const int32_t average = metrics.Metrics(plain).AveCharWidth;
      FCharWidth = average > 0 ? average : kFallbackWidth;
    } else {
      // A proportional font keeps 8 pixels as the width of cells past the table.
      FFixedCellWidth = 8;
    }
    FMeasurer = FFontMeasurer.get();
  } else {
    FCharWidth = kFallbackWidth;
    FTextHeight = kFallbackHeight;
    FFixedPitch = false;
    FLHExtra = 0;
  }
  FLineHeight = FTextHeight + FLHExtra;
  // Only whole columns count, and never fewer than 0: a client width of 500, text at 40 and
  // 8-pixel columns give 57.
  FVisibleColumns = std::max((FClientWidth - textLeft) / FCharWidth, 0);
  FVisibleRows = FClientHeight / FLineHeight;
  FCellWidths.clear();
  // A proportional font leaves the table empty; AdjustCells refills it on demand.
  if (FFixedPitch) FCellWidths.assign(kAdvanceCells + 1, FFixedCellWidth);
}

bool TEditView::SetLHExtra(int32_t value, int32_t textLeft) {
  // An unchanged value reports false, so the caller skips the repaint.
  if (value == FLHExtra) return false;
  FLHExtra = value;
  // A negative extra cannot bring the row height below 1, which then divides.
  FLineHeight = std::max(FTextHeight + value, 1);
  FVisibleColumns = std::max((FClientWidth - textLeft) / std::max(FCharWidth, 1), 0);
  FVisibleRows = FClientHeight / FLineHeight;
  FScreenInvalid = true;
  return true;
}

void TEditView::FitClient(int32_t width, int32_t height, int32_t textLeft) {
  // Before the font is measured, 80 by 40 stands in.
  if (FCharWidth > 0 && FLineHeight > 0) {
    FVisibleColumns = std::max((width - textLeft) / FCharWidth, 0);
    FVisibleRows = height / FLineHeight;
  } else {
    FVisibleColumns = 80;
    FVisibleRows = 40;
  }
}

int32_t TEditView::AdjustCells(int32_t count) {
  if (FCellWidths.empty()) FCellWidths.assign(kAdvanceCells + 1, FFixedCellWidth);
  const int32_t cells = std::min(count, kAdvanceCells);
  std::fill_n(FCellWidths.begin(), std::max(cells, 0), FCharWidth);
  // Cells past 300 take the cell width: 310 cells of 8 with a 9-pixel cell give 2400 + 90 = 2490.
  return cells * FCharWidth + std::max(count - cells, 0) * FFixedCellWidth;
}

int32_t TEditView::RunAdvances(const TExpandedRow& cells, int32_t first, int32_t count, int32_t& lead) {
  lead = 0;
  // Without a cell-to-text map each cell is one character.
  if (!cells.CellToText) {
    if (static_cast<int32_t>(FCellWidths.size()) <= count)
      FCellWidths.resize(static_cast<size_t>(count) + 1, FFixedCellWidth);
    return AdjustCells(count);
  }
  // One advance per character: as many cells as it takes. Cells that show no character of
  // their own (the second half of a wide character cut by the run's start) come first.
  FCellWidths.clear();
  const int32_t end = first + count;
  int32_t cell = first;
  while (cell < end && cells.TextAt(cell + 1) == cells.TextAt(cell)) ++cell;
  // Leading cells that share their text position with the next cell show no character of their
  // own, and their width becomes LEAD.
  lead = (cell - first) * FCharWidth;
  while (cell < end) {
    int32_t next = cell + 1;
    while (next < end && cells.TextAt(next + 1) == cells.TextAt(next)) ++next;
    FCellWidths.push_back((next - cell) * FCharWidth);
    cell = next;
  }
  // A closing advance one column wide follows the last character.
  FCellWidths.push_back(FCharWidth);
  return count * FCharWidth;
}
