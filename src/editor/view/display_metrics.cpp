// Display metrics of the editor control: the row height and column width of its font, the
// per-character advances of a fixed-pitch font, tab expansion and repaint marking.
#include <algorithm>

#include "editor/control/custom_vizodi_vidu.h"

namespace {
// Widths through the window's fonts: a fixed-pitch font is a grid of FCharWidth cells,
// a proportional one is measured run by run in the font of the run's display format.
class TWindowMeasurer : public TTextMeasurer {
 public:
  explicit TWindowMeasurer(const TCustomVizodiVidu& c) : c_(c) {}
  int32_t LineHeight() const override { return c_.GetLineHeight(); }
  int32_t CharWidth() const override { return c_.GetCharWidth(); }
  bool FixedPitch() const override { return c_.FixedPitch(); }
  using TTextMeasurer::TextWidth;
  int32_t TextWidth(uint8_t format, std::string_view text, int32_t cells) const override {
    if (c_.FixedPitch() || !c_.Window()) return cells * c_.GetCharWidth();
    TFontAttributes font = c_.GetFont();
    if (c_.Settings().Has(smoSyntaxHighlight))
      font.Style = c_.Settings().GetFormatEntry(c_.Settings().GetMapEntry(format)).Style;
    return c_.Window()->FontMetrics().TextWidth(font, text);
  }

 private:
  const TCustomVizodiVidu& c_;
};

constexpr int32_t kFallbackWidth = 7;
constexpr int32_t kFallbackHeight = 17;
constexpr int32_t kAdvanceCells = 300;
}  // namespace

void TCustomVizodiVidu::FontChanged() {
  if (FWindow) {
    TFontMetrics& metrics = FWindow->FontMetrics();
    TFontAttributes boldItalic = FFont;
    boldItalic.Style = fsBold | fsItalic;
    const TTextMetrics tm = metrics.Metrics(boldItalic);
    FLHExtra = tm.ExternalLeading + 1;
    FTextHeight = tm.Height > 0 ? tm.Height : kFallbackHeight;
    FCharWidth = tm.AveCharWidth > 0 ? tm.AveCharWidth : kFallbackWidth;
    FFixedPitch = metrics.TextWidth(boldItalic, "i") == metrics.TextWidth(boldItalic, "W");
    if (FFixedPitch) {
      TFontAttributes plain = FFont;
      plain.Style = 0;
      FFixedCellWidth = std::max(metrics.TextWidth(plain, "W"), 1);
      const int32_t average = metrics.Metrics(plain).AveCharWidth;
      FCharWidth = average > 0 ? average : kFallbackWidth;
    } else {
      FFixedCellWidth = 8;
    }
    if (!FFontMeasurer) FFontMeasurer = std::make_unique<TWindowMeasurer>(*this);
    FMeasurer = FFontMeasurer.get();
  } else {
    FCharWidth = kFallbackWidth;
    FTextHeight = kFallbackHeight;
    FFixedPitch = false;
    FLHExtra = 0;
  }
  FLineHeight = FTextHeight + FLHExtra;
  FVisibleColumns = std::max((FClientWidth - LeftRefPoint()) / FCharWidth, 0);
  FVisibleRows = FClientHeight / FLineHeight;
  FCellWidths.clear();
  if (FFixedPitch) FCellWidths.assign(kAdvanceCells + 1, FFixedCellWidth);
  FStore->TopLine = nullptr;
}

void TCustomVizodiVidu::SetLHExtra(int32_t value) {
  if (value == FLHExtra) return;
  FLHExtra = value;
  FLineHeight = std::max(FTextHeight + value, 1);
  FVisibleColumns = std::max((FClientWidth - LeftRefPoint()) / std::max(FCharWidth, 1), 0);
  FVisibleRows = FClientHeight / FLineHeight;
  FScreenInvalid = true;
  Invalidate();
}

int32_t TCustomVizodiVidu::AdjustCells(int32_t count) {
  if (FCellWidths.empty()) FCellWidths.assign(kAdvanceCells + 1, FFixedCellWidth);
  const int32_t cells = std::min(count, kAdvanceCells);
  std::fill_n(FCellWidths.begin(), std::max(cells, 0), FCharWidth);
  return cells * FCharWidth + std::max(count - cells, 0) * FFixedCellWidth;
}

int32_t TCustomVizodiVidu::RunAdvances(const TExpandedRow& cells, int32_t first, int32_t count, int32_t& lead) {
  lead = 0;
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
  lead = (cell - first) * FCharWidth;
  while (cell < end) {
    int32_t next = cell + 1;
    while (next < end && cells.TextAt(next + 1) == cells.TextAt(next)) ++next;
    FCellWidths.push_back((next - cell) * FCharWidth);
    cell = next;
  }
  FCellWidths.push_back(FCharWidth);
  return count * FCharWidth;
}

const TExpandedRow& TCustomVizodiVidu::ExpandTabs(const TLine* line, TChRange selection, int32_t start) {
  return FDisplay.ExpandTabs(line, selection, start, FSettings->GetTabStops(), FSettings->TabDefault);
}

const TExpandedRow& TCustomVizodiVidu::ExpandTabs(const TRowText* row, TChRange selection, int32_t start) {
  return FDisplay.ExpandTabs(row, selection, start, FSettings->GetTabStops(), FSettings->TabDefault);
}

void TCustomVizodiVidu::ScreenInvalid() {
  FixRefPoint();
  TLine* line = FStore->TopLine;
  for (int32_t i = 0; line && i < FVisibleRows + 3; ++i, line = line->Next()) line->Flags |= lfRepaint;
}

