#pragma once
// Fonts of the editor control on screen: a TFontAttributes made into a QFont (fontconfig picks
// a substitute for a face the desktop lacks; a fixed-pitch face keeps a fixed-pitch stand-in),
// cached with its metrics and raw font, and the TFontMetrics the control measures through.
#include <QFont>
#include <QFontMetrics>
#include <QRawFont>
#include <memory>
#include <string>
#include <unordered_map>

#include "editor/settings/editor_settings.h"
#include "editor/view/font_metrics.h"

struct TQtFont {
  QFont Font;
  QFontMetrics Metrics;
  QRawFont Raw;
  int Ascent = 0;
  explicit TQtFont(const QFont& font);
};

class TQtFontCache : public TFontMetrics {
 public:
  const TQtFont& Get(const TFontAttributes& font);

  TTextMetrics Metrics(const TFontAttributes& font) override;
  int32_t TextWidth(const TFontAttributes& font, std::string_view text) override;

  static QFont MakeFont(const TFontAttributes& font);

 private:
  std::unordered_map<std::string, std::unique_ptr<TQtFont>> fonts_;
  TFontAttributes last_;
  const TQtFont* lastFont_ = nullptr;
};
