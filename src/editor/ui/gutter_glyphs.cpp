#include "editor/ui/gutter_glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kWidth = 15;
constexpr int kHeight = 16;

QImage Blank(int width = kWidth, int height = kHeight) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// A bookmark: a blue tab with its white digit.
QImage Bookmark(int digit) {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath tab;
  tab.moveTo(1.5, 1.5);
  tab.lineTo(13.5, 1.5);
  tab.lineTo(13.5, 14.5);
  tab.lineTo(7.5, 11.5);
  tab.lineTo(1.5, 14.5);
  tab.closeSubpath();
  p.fillPath(tab, QColor(0x1f, 0x4e, 0xa8));
  p.setPen(QColor(0x0e, 0x2a, 0x66));
  p.drawPath(tab);
  QFont font("DejaVu Sans");
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(1, 1, 13, 10), Qt::AlignCenter, QString::number(digit));
  return image;
}

QImage Disc(QColor fill, QColor rim, bool hollow = false) {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(rim, hollow ? 2 : 1));
  p.setBrush(hollow ? QBrush(Qt::NoBrush) : QBrush(fill));
  p.drawEllipse(QRectF(2.5, 3.5, 10, 10));
  return image;
}

// An arrow pointing right, for the line a run stands on.
QImage Arrow(QColor fill, const QImage& under = QImage()) {
  QImage image = under.isNull() ? Blank() : under;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath arrow;
  arrow.moveTo(1.5, 6);
  arrow.lineTo(7.5, 6);
  arrow.lineTo(7.5, 2.5);
  arrow.lineTo(13.5, 8.5);
  arrow.lineTo(7.5, 14.5);
  arrow.lineTo(7.5, 11);
  arrow.lineTo(1.5, 11);
  arrow.closeSubpath();
  p.fillPath(arrow, fill);
  p.setPen(QColor(0x60, 0x50, 0x00));
  p.drawPath(arrow);
  return image;
}

QImage Diamond(QColor fill) {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath d;
  d.moveTo(7.5, 2.5);
  d.lineTo(12.5, 8.5);
  d.lineTo(7.5, 14.5);
  d.lineTo(2.5, 8.5);
  d.closeSubpath();
  p.fillPath(d, fill);
  return image;
}
}  // namespace

QImage MakeWrappedGlyph() {
  // A hooked arrow: down from the top right, then left to the row's start.
  QImage image = Blank(12, kHeight);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0x20, 0x60, 0x20), 1.6);
  p.setPen(pen);
  QPainterPath hook;
  hook.moveTo(9.5, 2.5);
  hook.lineTo(9.5, 10.5);
  hook.lineTo(3.5, 10.5);
  p.drawPath(hook);
  QPainterPath head;
  head.moveTo(1.5, 10.5);
  head.lineTo(5.0, 7.5);
  head.lineTo(5.0, 13.5);
  head.closeSubpath();
  p.fillPath(head, QColor(0x20, 0x60, 0x20));
  return image;
}

QList<QImage> MakeGutterGlyphs() {
  QList<QImage> glyphs;
  for (int digit = 0; digit < 10; ++digit) glyphs << Bookmark(digit);
  glyphs << Disc(QColor(0xd0, 0x20, 0x20), QColor(0x80, 0x10, 0x10));         // 10 breakpoint
  glyphs << Disc(QColor(0x30, 0x90, 0x30), QColor(0x20, 0x70, 0x20), true);   // 11 disabled breakpoint
  glyphs << MakeWrappedGlyph();                                               // 12 wrapped row
  glyphs << Arrow(QColor(0xf0, 0xd0, 0x20));                                  // 13 execution point
  glyphs << Arrow(QColor(0xf0, 0xd0, 0x20), Disc(QColor(0xd0, 0x20, 0x20), QColor(0x80, 0x10, 0x10)));  // 14
  glyphs << Diamond(QColor(0x20, 0x70, 0xc0));                                // 15
  return glyphs;
}

QImage TransparentGlyph(const QImage& image) {
  if (image.isNull()) return image;
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = out.pixel(0, out.height() - 1);
  if (qAlpha(key) == 0) return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if (row[x] == key) row[x] = 0;
  }
  return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
