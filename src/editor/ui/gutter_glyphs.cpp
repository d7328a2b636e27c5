/*
 * Draws the gutter's glyphs in code with QPainter, on transparent premultiplied ARGB images. Small
 * helpers make a blank image, paint on it with antialiasing and build closed outlines. The shape
 * makers (a bookmark tab, a disc, an arrow and a diamond) are built from those helpers.
 * MakeGutterGlyphs puts the shapes in list order, with index 12 taken by the narrower wrap glyph.
 * TransparentGlyph turns an image keyed by its bottom-left colour into one with real transparency.
 */
#include "editor/ui/gutter_glyphs.h"

#include <initializer_list>

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kWidth = 15;
constexpr int kHeight = 16;

// Filled transparent so only the painted pixels show when the glyph is drawn.
QImage Blank(int width = kWidth, int height = kHeight) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// IMAGE (a blank glyph when none is given) with PAINT's antialiased drawing on it.
template <typename Paint>
QImage Painted(Paint paint, QImage image = Blank()) {
  // Paints on the copy taken by value; end() finishes the painting before the image is handed
  // back.
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p);
  p.end();
  return image;
}

// The closed outline through POINTS.
QPainterPath Outline(std::initializer_list<QPointF> points) {
  // The first point starts the path and each later one adds a line to it; closeSubpath joins the
  // last point back to the first.
  QPainterPath path;
  for (const QPointF& point : points) {
    if (path.elementCount() == 0)
      path.moveTo(point);
    else
      path.lineTo(point);
  }
  path.closeSubpath();
  return path;
}

// A bookmark: a blue tab with its white digit.
QImage Bookmark(int digit) {
  return Painted([digit](QPainter& p) {
    // Half-pixel coordinates put one-pixel strokes on pixel centres, keeping antialiased edges
    // crisp; the notch at the bottom sits at (7.5, 11.5).
    QPainterPath tab = Outline({{1.5, 1.5}, {13.5, 1.5}, {13.5, 14.5}, {7.5, 11.5}, {1.5, 14.5}});
    p.fillPath(tab, QColor(0x1f, 0x4e, 0xa8));
    p.setPen(QColor(0x0e, 0x2a, 0x66));
    p.drawPath(tab);
    QFont font("DejaVu Sans");
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The digit is centred in the upper 13-by-10 area, clear of the notch.
    p.drawText(QRect(1, 1, 13, 10), Qt::AlignCenter, QString::number(digit));
  });
}

QImage Disc(QColor fill, QColor rim, bool hollow = false) {
  return Painted([&](QPainter& p) {
    // A hollow disc gets a 2-pixel rim and no brush, so FILL is unused for it.
    p.setPen(QPen(rim, hollow ? 2 : 1));
    p.setBrush(hollow ? QBrush(Qt::NoBrush) : QBrush(fill));
    p.drawEllipse(QRectF(2.5, 3.5, 10, 10));
  });
}

// An arrow pointing right, for the line a run stands on.
QImage Arrow(QColor fill, const QImage& under = QImage()) {
  // When UNDER is given the arrow is painted over it, layering it on another glyph.
  return Painted(
      [fill](QPainter& p) {
        QPainterPath arrow =
            Outline({{1.5, 6}, {7.5, 6}, {7.5, 2.5}, {13.5, 8.5}, {7.5, 14.5}, {7.5, 11}, {1.5, 11}});
        p.fillPath(arrow, fill);
        p.setPen(QColor(0x60, 0x50, 0x00));
        p.drawPath(arrow);
      },
      under.isNull() ? Blank() : under);
}

QImage Diamond(QColor fill) {
  return Painted(
      [fill](QPainter& p) { p.fillPath(Outline({{7.5, 2.5}, {12.5, 8.5}, {7.5, 14.5}, {2.5, 8.5}}), fill); });
}
}  // namespace

QImage MakeWrappedGlyph() {
  // A hooked arrow: down from the top right, then left to the row's start.
  return Painted(
      [](QPainter& p) {
        QPen pen(QColor(0x20, 0x60, 0x20), 1.6);
        p.setPen(pen);
        QPainterPath hook;
        hook.moveTo(9.5, 2.5);
        hook.lineTo(9.5, 10.5);
        hook.lineTo(3.5, 10.5);
        p.drawPath(hook);
        p.fillPath(Outline({{1.5, 10.5}, {5.0, 7.5}, {5.0, 13.5}}), QColor(0x20, 0x60, 0x20));
      },
      Blank(12, kHeight));
}

QList<QImage> MakeGutterGlyphs() {
  QList<QImage> glyphs;
  // Bookmarks come first so that digit N sits at index N.
  for (int digit = 0; digit < 10; ++digit) glyphs << Bookmark(digit);
  glyphs << Disc(QColor(0xd0, 0x20, 0x20), QColor(0x80, 0x10, 0x10));         // 10 breakpoint
  glyphs << Disc(QColor(0x30, 0x90, 0x30), QColor(0x20, 0x70, 0x20), true);   // 11 disabled breakpoint
  glyphs << MakeWrappedGlyph();                                               // 12 wrapped row
  glyphs << Arrow(QColor(0xf0, 0xd0, 0x20));                                  // 13 execution point
  // Index 14 is the execution arrow drawn over a breakpoint disc.
  glyphs << Arrow(QColor(0xf0, 0xd0, 0x20), Disc(QColor(0xd0, 0x20, 0x20), QColor(0x80, 0x10, 0x10)));  // 14
  glyphs << Diamond(QColor(0x20, 0x70, 0xc0));                                // 15
  return glyphs;
}

QImage TransparentGlyph(const QImage& image) {
  if (image.isNull()) return image;
  // Converted to non-premultiplied ARGB32 so pixels compare by their exact colour and each scan
  // line can be read as QRgb values.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = out.pixel(0, out.height() - 1);
  // An already transparent key pixel means nothing is keyed, so only the format changes.
  if (qAlpha(key) == 0) return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if (row[x] == key) row[x] = 0;
  }
  return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
