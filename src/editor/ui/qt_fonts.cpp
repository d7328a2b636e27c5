/*
 * Turns TFontAttributes into Qt fonts and caches one TQtFont for each distinct name, size, style
 * and character set. The control's measuring and the render surface's drawing both go through Get.
 * Metrics and TextWidth answer the control's TFontMetrics questions from the cached QFontMetrics,
 * decoding text the way drawing does, so measured and drawn widths agree.
 */
#include "editor/ui/qt_fonts.h"

#include <cmath>

#include "platform/ui/text_codec.h"

TQtFont::TQtFont(const QFont& font) : Font(font), Metrics(font), Raw(QRawFont::fromFont(font)), Ascent(Metrics.ascent()) {}

QFont TQtFontCache::MakeFont(const TFontAttributes& attributes) {
  QFont font(DecodeText(attributes.Name));
  // Sizes below 1 point are raised to 1.
  font.setPointSize(std::max(attributes.Size, 1));
  font.setBold((attributes.Style & fsBold) != 0);
  font.setItalic((attributes.Style & fsItalic) != 0);
  font.setUnderline((attributes.Style & fsUnderline) != 0);
  font.setStrikeOut((attributes.Style & fsStrikeOut) != 0);
  if (attributes.Name.find("Courier") != std::string::npos || attributes.Name.find("Mono") != std::string::npos)
    font.setStyleHint(QFont::TypeWriter);
  // Whole pixels, as a grid of cells wants them.
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
  return font;
}

const TQtFont& TQtFontCache::Get(const TFontAttributes& font) {
  // A repeat request for the last font skips building the key. lastFont_ points at the object the
  // map owns through unique_ptr, so the pointer stays valid as the map grows.
  if (lastFont_ && font == last_) return *lastFont_;
  std::string key = font.Name;
  // The NUL separates the name from the numbers: "Courier New", size 10, style 1, charset 0 gives
  // "Courier New\0" followed by "10:1:0".
  key += '\0';
  key += std::to_string(font.Size) + ':' + std::to_string(font.Style) + ':' + std::to_string(font.CharSet);
  auto& slot = fonts_[key];
  if (!slot) slot = std::make_unique<TQtFont>(MakeFont(font));
  last_ = font;
  lastFont_ = slot.get();
  return *slot;
}

TTextMetrics TQtFontCache::Metrics(const TFontAttributes& font) {
  const QFontMetrics& fm = Get(font).Metrics;
  TTextMetrics m;
  m.Height = fm.height();
  // A negative leading from Qt counts as 0.
  m.ExternalLeading = std::max(fm.leading(), 0);
  m.AveCharWidth = fm.averageCharWidth();
  m.Ascent = fm.ascent();
  return m;
}

int32_t TQtFontCache::TextWidth(const TFontAttributes& font, std::string_view text) {
  return Get(font).Metrics.horizontalAdvance(DecodeDisplayText(text));
}
