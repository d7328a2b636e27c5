#pragma once
// How the editor control measures a font (the widget answers with QFontMetrics).
#include <cstdint>
#include <string_view>

struct TFontAttributes;

struct TTextMetrics {
  int32_t Height = 0;           // ascent + descent
  int32_t ExternalLeading = 0;  // the font's recommended gap between rows
  int32_t AveCharWidth = 0;
  int32_t Overhang = 0;  // extra width of synthesised bold or italic
  int32_t Ascent = 0;    // baseline below the cell's top (0: not known)
};

class TFontMetrics {
 public:
  virtual ~TFontMetrics() = default;
  virtual TTextMetrics Metrics(const TFontAttributes& font) = 0;
  virtual int32_t TextWidth(const TFontAttributes& font, std::string_view text) = 0;
};
