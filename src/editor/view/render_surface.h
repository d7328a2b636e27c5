#pragma once
// What the editor control draws on: the window's back buffer on screen (the widget's QPainter
// surface), or a recording fake in tests. Colours arrive resolved to RGB (0x00BBGGRR); every
// coordinate is in pixels of the target, inclusive at both ends of a line.
#include <cstdint>
#include <string_view>

#include "platform/color.h"

struct TFontAttributes;

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;   // exclusive
  int32_t Bottom = 0;  // exclusive
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

struct TSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

enum class TPenStyle : uint8_t { psSolid, psDot };

// The control's glyph images: the internal gutter glyphs (bookmark digits 0-9, breakpoint and
// execution-point glyphs), the user glyphs its owner may replace, and the wrap glyph.
enum class TGlyphSet : uint8_t { gsGutter, gsUser, gsWrapped };

// The symbols shown for otherwise invisible characters when all characters are shown.
enum class TSymbolGlyph : uint8_t { sgEol, sgTab, sgWrap };

class TRenderSurface {
 public:
  virtual ~TRenderSurface() = default;
  virtual void FillRect(const TRect& rect, TColor rgb) = 0;
  // The font that TextOut uses from now on (the surface keeps it until the next call).
  virtual void SetFont(const TFontAttributes& font) = 0;
  // Draws TEXT with its first character's cell at (X, Y), clipped to CLIP; OPAQUE fills CLIP
  // with BACK first. ADVANCES, when given, hold each character's advance (fixed-pitch cells).
  virtual void TextOut(const TRect& clip, int32_t x, int32_t y, std::string_view text, TColor color, TColor back,
                       bool opaque, const int32_t* advances) = 0;
  virtual void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor rgb, TPenStyle style) = 0;
  // Draws glyph INDEX of SET with its top-left corner at (X, Y); pixels of the colour of the
  // glyph's bottom-left pixel stay transparent.
  virtual void DrawGlyph(TGlyphSet set, int32_t index, int32_t x, int32_t y) = 0;
  virtual TSize GlyphSize(TGlyphSet set, int32_t index) const = 0;
  // Inverts every pixel of RECT.
  virtual void InvertRect(const TRect& rect) = 0;
  // Inverts the pixels of SYMBOL drawn with its left edge at X in the row from TOP, HEIGHT
  // high; answers the symbol's width.
  virtual int32_t InvertSymbol(TSymbolGlyph symbol, int32_t x, int32_t top, int32_t height) = 0;
};
