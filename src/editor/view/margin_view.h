#pragma once
// The margin view: the gutter at the left of the text (the glyphs of bookmarks, wrapped rows,
// breakpoints and the owner, and the script's line numbers) and the margin strip between the
// gutter and the text. The view asks it to draw a row's cells as it paints the row; the
// owner's glyphs and the gutter's and margin's widths go through its rules.
#include <cstdint>

#include "editor/settings/editor_settings.h"
#include "editor/view/render_surface.h"
#include "platform/color.h"

class TFontMetrics;
class TLine;
class TTextStore;

class TMarginView {
 public:
  // Where the text starts: the margin and, when it is shown, the gutter.
  static int32_t TextLeft(const TSM_Settings& settings) {
    return settings.MarginWidth + (settings.Has(smoShowGutter) ? settings.GutterWidth : 0);
  }
  // The bit of the owner's glyph GLYPH (1 to 16) in a row's glyph bits; 0 for another number.
  static uint16_t GlyphBit(uint16_t glyph) {
    return glyph >= 1 && glyph <= 16 ? static_cast<uint16_t>(1u << (glyph - 1)) : 0;
  }
  // Whether the gutter takes width VALUE in a client area CLIENTWIDTH pixels wide: 0, or wide
  // enough for a glyph and at most a fifth of the window.
  static bool GutterFits(int32_t value, int32_t clientWidth);
  // Whether the margin takes width VALUE: at most one average character (CHARWIDTH) wide.
  static bool MarginFits(int32_t value, int32_t charWidth) { return value >= 0 && value <= charWidth; }
  // Gives LINE of STORE the owner's glyphs GLYPHS; false when it had them already.
  static bool SetGlyphs(TTextStore& store, TLine* line, uint16_t glyphs);

  // Takes up what a paint with SETTINGS draws the margins with: colours through COLORS, rows
  // LINEHEIGHT pixels high; METRICS (null: no fonts measured) puts the line number on the
  // baseline of the text in TEXTFONT.
  void BeginPaint(const TSM_Settings& settings, const TSysColorTable& colors, int32_t lineHeight,
                  TFontMetrics* metrics, const TFontAttributes& textFont);
  // Draws the gutter cell and the margin strip of the row at Y that shows LINE of STORE (null:
  // a row below the text), script line LINENUMBER, with breakpoint glyph BREAKGLYPH (0: none).
  // Answers whether it set a font of its own on SURFACE.
  bool PaintRow(TRenderSurface& surface, const TTextStore& store, const TLine* line, int32_t y, int32_t lineNumber,
                int32_t breakGlyph) const;

 private:
  void DrawGlyphCentred(TRenderSurface& surface, TGlyphSet set, int32_t index, int32_t x, int32_t y) const;
  bool PaintGutter(TRenderSurface& surface, const TTextStore& store, const TLine* line, int32_t y,
                   int32_t lineNumber, int32_t breakGlyph) const;

  const TSM_Settings* settings_ = nullptr;  // of the paint in progress
  int32_t lineHeight_ = 1;
  int32_t textLeft_ = 0;
  bool showGutter_ = false;
  TColor gutterColor_ = 0;
  TColor marginColor_ = 0;
  TColor numberColor_ = 0;
  int32_t numberTop_ = 0;  // the line number's offset in its row
};
