#pragma once
// What the display metrics (display_metrics.cpp, tab_expansion.cpp) keep: the font's cell
// and row sizes, the measurers, and the tab-expanded cells of the rows being drawn or measured.
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/view/tab_expansion.h"
#include "editor/view/text_measurer.h"

struct TMetricsState {
  int32_t FFixedCellWidth = 8;  // cell width of a fixed-pitch font
  int32_t FCharWidth = 8;       // average character width in pixels
  int32_t FTextHeight = 0;      // the font's text height
  int32_t FLineHeight = 0;      // FTextHeight + FLHExtra
  int32_t FLHExtra = 0;         // extra pixels between rows
  bool FFixedPitch = false;     // the font is drawn as a grid of equal cells
  bool FFontChangePending = true;  // metrics are measured afresh at the next paint
  bool FFontChanging = false;
  std::vector<int32_t> FCellWidths;  // per-character advances of a fixed-pitch font
  std::unique_ptr<TTextMeasurer> FFontMeasurer;  // measures through the window's fonts
  TFixedPitchMeasurer FDefaultMeasurer;
  TTextMeasurer* FMeasurer = &FDefaultMeasurer;  // never null
  TDisplayBuffers FDisplay;
  // The cells that the pixel conversions measure (painting may hold FDisplay's row meanwhile).
  mutable TDisplayBuffers FMeasureCells;
};
