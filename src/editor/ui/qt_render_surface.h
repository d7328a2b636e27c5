#pragma once
// The editor control's drawing surface over a QPainter (on the widget's back buffer).
#include <QImage>
#include <QList>
#include <QPainter>
#include <QVector>
#include <utility>

#include "editor/ui/qt_fonts.h"
#include "editor/view/render_surface.h"

// The glyph images a surface draws from.
struct TGlyphImages {
  QList<QImage> Gutter;
  QList<QImage> User;
  QImage Wrapped;
};

class TQtRenderSurface : public TRenderSurface {
 public:
  // FONTSCALE: the factor between a point on the screen the fonts are measured on and a point
  // on the painter's device (a printer's painter scaled to screen pixels gives 1 / its scale).
  TQtRenderSurface(QPainter& painter, TQtFontCache& fonts, const TGlyphImages& glyphs, qreal fontScale = 1.0);

  void FillRect(const TRect& rect, TColor rgb) override;
  void SetFont(const TFontAttributes& font) override;
  void TextOut(const TRect& clip, int32_t x, int32_t y, std::string_view text, TColor color, TColor back, bool opaque,
               const int32_t* advances) override;
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor rgb, TPenStyle style) override;
  void DrawGlyph(TGlyphSet set, int32_t index, int32_t x, int32_t y) override;
  TSize GlyphSize(TGlyphSet set, int32_t index) const override;
  void InvertRect(const TRect& rect) override;
  int32_t InvertSymbol(TSymbolGlyph symbol, int32_t x, int32_t top, int32_t height) override;

 private:
  const QImage* Glyph(TGlyphSet set, int32_t index) const;
  // The current font for text that Qt lays out itself, sized for the painter's device.
  QFont DeviceFont() const;

  QPainter& p_;
  TQtFontCache& fonts_;
  const TGlyphImages& glyphs_;
  qreal fontScale_;
  const TQtFont* font_ = nullptr;
  QVector<quint32> glyphIndexes_;
  QList<quint32> runGlyphs_;  // the glyph of each character of the run
  QVector<QPointF> positions_;
  QList<std::pair<qreal, QString>> fallbacks_;  // characters the raw font lacks, at their place
  QList<QRectF> boxes_;                          // control characters the raw font has no symbol for
  QString text_;
};

inline QColor RgbToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
