// The gutter's and the margin strip's drawing, and the rules of their widths and glyphs.
#include "editor/view/margin_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/document/line.h"
#include "editor/document/text_store.h"
#include "editor/settings/setting_bounds.h"
#include "editor/view/font_metrics.h"

namespace {
constexpr int32_t kUserGlyphX = 17;
constexpr int32_t kInternalGlyphX = 1;
constexpr int32_t kWrapGlyph = 12;
constexpr TColor kWhite = 0xFFFFFF;
// Gutters from 1 to this many pixels are too narrow to show a glyph and are refused.
constexpr int32_t kNarrowestGutter = 34;
// The gutter may take at most this share of the window, in per cent.
constexpr double kWidestGutterPercent = 20;

int32_t HighestBit(uint32_t bits) {
  int32_t n = -1;
  for (; bits; bits >>= 1) ++n;
  return n;
}
}  // namespace

bool TMarginView::GutterFits(int32_t value, int32_t clientWidth) {
  if (clientWidth == 0 || value < 0 || (value >= 1 && value < kNarrowestGutter) || value > kMaxGutterWidth) return false;
  // Rounded as the class library rounds: halves to the even neighbour.
  return std::nearbyint(value * 100.0 / clientWidth) <= kWidestGutterPercent;
}

bool TMarginView::SetGlyphs(TTextStore& store, TLine* line, uint16_t glyphs) {
  if (store.GlyphBits(line) == glyphs) return false;
  store.SetGlyphBits(line, glyphs);
  return true;
}

void TMarginView::BeginPaint(const TSM_Settings& settings, const TSysColorTable& colors, int32_t lineHeight,
                             TFontMetrics* metrics, const TFontAttributes& textFont) {
  settings_ = &settings;
  lineHeight_ = lineHeight;
  textLeft_ = TextLeft(settings);
  showGutter_ = settings.GutterWidth > 0 && settings.Has(smoShowGutter);
  // A zero margin still shows the gutter in its colour.
  gutterColor_ = ColorToRGB(settings.GutterUseDefault ? SysColor(COLOR_SCROLLBAR) : settings.GutterColor, colors);
  numberColor_ = ColorToRGB(settings.GutterFont.Color, colors);
  // The line number stands on its row's baseline whatever the two fonts' sizes; without
  // measured fonts, an 8-pixel number is centred in the row.
  numberTop_ = lineHeight_ < 9 ? 0 : (lineHeight_ - 8) / 2;
  if (showGutter_ && settings.Has(smoLineNumbers) && metrics) {
    const int32_t text = metrics->Metrics(textFont).Ascent;
    const int32_t number = metrics->Metrics(settings.GutterFont).Ascent;
    if (text > 0 && number > 0) numberTop_ = std::max(text - number, 0);
  }
  const TFormatEntry format0 = settings.GetFormatEntry(0);
  if (settings.MarginUseDefault)
    marginColor_ = ColorToRGB(format0.UseDefaultBack ? SysColor(COLOR_WINDOW) : format0.BackColor, colors);
  else
    marginColor_ = ColorToRGB(settings.MarginColor, colors);
}

bool TMarginView::PaintRow(TRenderSurface& surface, const TTextStore& store, const TLine* line, int32_t y,
                           int32_t lineNumber, int32_t breakGlyph) const {
  const bool font = showGutter_ && PaintGutter(surface, store, line, y, lineNumber, breakGlyph);
  if (settings_->MarginWidth > 0)
    surface.FillRect({textLeft_ - settings_->MarginWidth, y, textLeft_, y + lineHeight_}, marginColor_);
  return font;
}

void TMarginView::DrawGlyphCentred(TRenderSurface& surface, TGlyphSet set, int32_t index, int32_t x, int32_t y) const {
  const TSize size = surface.GlyphSize(set, index);
  const int32_t top = lineHeight_ > size.Height ? (lineHeight_ - size.Height) / 2 : 0;
  surface.DrawGlyph(set, index, x, y + top);
}

bool TMarginView::PaintGutter(TRenderSurface& surface, const TTextStore& store, const TLine* line, int32_t y,
                              int32_t lineNumber, int32_t breakGlyph) const {
  const TSM_Settings& settings = *settings_;
  const int32_t gutter = settings.GutterWidth;
  surface.FillRect({0, y, gutter, y + lineHeight_}, gutterColor_);
  if (gutter > 9) surface.Line(gutter - 2, y, gutter - 2, y + lineHeight_ - 1, kWhite, TPenStyle::psSolid);
  int32_t x = kInternalGlyphX;
  const uint16_t markBits = line ? store.MarkBits(line) : 0;
  const uint16_t glyphBits = line ? store.GlyphBits(line) : 0;
  if (markBits) {
    uint32_t bits = markBits;
    if (!settings.Has(smoShowWrapGlyph)) bits &= ~uint32_t{mbContinuation};
    if (bits) {
      const int32_t n = HighestBit(bits);
      DrawGlyphCentred(surface, n == kWrapGlyph ? TGlyphSet::gsWrapped : TGlyphSet::gsGutter, n, x, y);
      x += 4;
    }
  }
  if (breakGlyph > 0) {
    const int32_t n = breakGlyph - 1;
    DrawGlyphCentred(surface, n == kWrapGlyph ? TGlyphSet::gsWrapped : TGlyphSet::gsGutter, n, x, y);
  }
  if (glyphBits) DrawGlyphCentred(surface, TGlyphSet::gsUser, HighestBit(glyphBits), kUserGlyphX, y);
  if (!line || !settings.Has(smoLineNumbers) || glyphBits || markBits) return false;
  std::string number = std::to_string(lineNumber).substr(0, 7);
  surface.SetFont(settings.GutterFont);
  surface.TextOut({2, y, gutter, y + lineHeight_}, 2, y + numberTop_, number, numberColor_, 0, false, nullptr);
  return true;
}
