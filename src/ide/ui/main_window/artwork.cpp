/*
 * Draws the program's pictures with QPainter instead of loading files: the debugger gutter glyphs,
 * the page-tab icons, the tool-button icons looked up by name, and the About picture. Small
 * helpers paint shared shapes into transparent ARGB images: discs, an arrow, a page with a folded
 * corner, ruled lines and centred letters. Only the button icons made through Draw also get a
 * greyed disabled pixmap.
 */
#include "ide/ui/main_window/artwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <map>

#include "debugger/inspect/debug_glyphs.h"

namespace {
// Side length of each gutter glyph, in pixels.
constexpr int kGlyph = 12;

// A fully transparent premultiplied ARGB canvas, which every drawing starts on.
QImage Blank(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// The outline is the fill at 1/1.6 of its brightness.
void Disc(QPainter& p, QColor fill, QRectF r) {
  p.setPen(QPen(fill.darker(160), 1));
  p.setBrush(fill);
  p.drawEllipse(r);
}

// A right-pointing block arrow within a 12-pixel square: the shaft runs from x 1 to 6 between y 4
// and 8, and the head reaches x 11 at y 6.
void Arrow(QPainter& p, QColor fill) {
  QPainterPath path;
  path.moveTo(1, 4);
  path.lineTo(6, 4);
  path.lineTo(6, 1);
  path.lineTo(11, 6);
  path.lineTo(6, 11);
  path.lineTo(6, 8);
  path.lineTo(1, 8);
  path.closeSubpath();
  p.setPen(QPen(fill.darker(170), 1));
  p.setBrush(fill);
  p.drawPath(path);
}

// A small drawing of a page with a folded corner.
void Page(QPainter& p, QRectF r, QColor fill = Qt::white) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 5, r.top());
  path.lineTo(r.right(), r.top() + 5);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(QPen(QColor(70, 70, 90), 1));
  p.setBrush(fill);
  p.drawPath(path);
}

void Lines(QPainter& p, QRectF r, QColor c, int n) {
  p.setPen(QPen(c, 1));
  for (int i = 0; i < n; ++i) {
    const qreal y = r.top() + 4 + i * 3;
    if (y > r.bottom() - 2) break;
    p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 3, y));
  }
}

// Centred text in a pixel-sized font, bold by default; if the named family is missing, Qt's font
// matching picks another.
void Letters(QPainter& p, QRectF r, const QString& text, QColor c, int size = 7, bool bold = true) {
  QFont f("DejaVu Sans");
  f.setPixelSize(size);
  f.setBold(bold);
  p.setFont(f);
  p.setPen(c);
  p.drawText(r, Qt::AlignCenter, text);
}

// Paints on a 20x20 canvas and returns the icon with a disabled pixmap added.
QIcon Draw(const std::function<void(QPainter&)>& draw) {
  QImage image = Blank(20, 20);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  p.end();
  QIcon icon(QPixmap::fromImage(image));
  // Disabled buttons: a grey version.
  QImage grey = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) {
      const QRgb px = grey.pixel(x, y);
      const int g = (qGray(px) + 255) / 2;
      grey.setPixel(x, y, qRgba(g, g, g, qAlpha(px) / 2));
    }
  icon.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
  return icon;
}

// Colours shared by the glyphs and icons.
const QColor kBlue(40, 90, 170), kGreen(30, 140, 60), kRed(200, 40, 40), kGold(220, 170, 40);
}  // namespace

QList<QImage> MakeEdGlyphs() {
  // The gutter shows image n for the row's highest glyph bit n, which line glyph n + 1 sets.
  QList<QImage> list(kEdGlyphCount, Blank(kGlyph, kGlyph));
  auto glyph = [&list](TDebugGlyph number, const std::function<void(QPainter&)>& draw) {
    QImage image = Blank(kGlyph, kGlyph);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    list[number - 1] = image;
  };
  glyph(dgTimerMark, [](QPainter& p) {  // a clock face
    Disc(p, QColor(250, 250, 210), QRectF(0.5, 0.5, 11, 11));
    p.setPen(QPen(Qt::black, 1.2));
    p.drawLine(QPointF(6, 6), QPointF(6, 2.5));
    p.drawLine(QPointF(6, 6), QPointF(8.5, 7.5));
  });
  glyph(dgBreakpoint, [](QPainter& p) { Disc(p, kRed, QRectF(1, 1, 10, 10)); });
  glyph(dgConditional, [](QPainter& p) {
    Disc(p, kRed, QRectF(1, 1, 10, 10));
    Letters(p, QRectF(0, 0, 12, 12), "?", Qt::white, 9);
  });
  glyph(dgPausedLine, [](QPainter& p) { Arrow(p, kGreen.lighter(130)); });
  glyph(dgBreakOnPaused, [](QPainter& p) {
    Disc(p, kRed, QRectF(1, 1, 10, 10));
    // The arrow shrinks to 80% so it fits inside the disc; the translate comes after the scale, so
    // its 1.5 is 1.2 real pixels.
    p.scale(0.8, 0.8);
    p.translate(1.5, 1.5);
    Arrow(p, kGreen.lighter(150));
  });
  return list;
}

// 16x16 tab icons by image index, without a disabled version; any other index, negative ones
// included, gets the envelope.
QIcon TabIcon(int image) {
  QImage icon = Blank(16, 16);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  switch (image) {
    case 0:  // the main script: a page with a star
      Page(p, QRectF(2.5, 1.5, 11, 13));
      Lines(p, QRectF(2.5, 1.5, 11, 13), kBlue, 3);
      p.setPen(Qt::NoPen);
      p.setBrush(kGold);
      p.drawEllipse(QRectF(8, 9, 6, 6));
      break;
    case 1:  // input values: a form with a field
      Page(p, QRectF(1.5, 2.5, 13, 11), QColor(235, 240, 255));
      p.setPen(QPen(kBlue, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(3.5, 6.5, 9, 3));
      break;
    case 2:  // output: a page with an arrow out
      Page(p, QRectF(1.5, 1.5, 10, 13));
      Lines(p, QRectF(1.5, 1.5, 10, 13), QColor(90, 90, 90), 3);
      p.setPen(QPen(kGreen, 2));
      p.drawLine(QPointF(8, 11), QPointF(14, 11));
      break;
    default:  // mail: an envelope
      p.setPen(QPen(QColor(70, 70, 90), 1));
      p.setBrush(QColor(250, 245, 220));
      p.drawRect(QRectF(1.5, 3.5, 13, 9));
      p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
      p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
      break;
  }
  return QIcon(QPixmap::fromImage(icon));
}

QIcon ButtonIcon(const std::string& name) {
  // The table is built on the first call and shared afterwards; every drawing works in Draw's
  // 20x20 canvas.
  static const std::map<std::string, std::function<void(QPainter&)>> drawings = {
      {"NewButton", [](QPainter& p) { Page(p, QRectF(4.5, 2.5, 11, 15)); Letters(p, QRectF(4, 6, 12, 12), "+", kGreen, 11); }},
      {"OpenButton",
       [](QPainter& p) {
         p.setPen(QPen(QColor(150, 110, 20), 1));
         p.setBrush(kGold);
         p.drawRect(QRectF(2.5, 6.5, 15, 10));
         p.drawRect(QRectF(2.5, 4.5, 6, 2));
       }},
      {"SaveButton",
       [](QPainter& p) {
         p.setPen(QPen(QColor(20, 40, 90), 1));
         p.setBrush(kBlue);
         p.drawRect(QRectF(3.5, 3.5, 13, 13));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(6.5, 3.5, 7, 5));
       }},
      {"SaveAllButton",
       [](QPainter& p) {
         p.setPen(QPen(QColor(20, 40, 90), 1));
         p.setBrush(kBlue.lighter(140));
         p.drawRect(QRectF(5.5, 1.5, 12, 12));
         p.setBrush(kBlue);
         p.drawRect(QRectF(2.5, 5.5, 12, 12));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(5.5, 5.5, 6, 4));
       }},
      {"CutButton",
       [](QPainter& p) {
         p.setPen(QPen(QColor(60, 60, 60), 1.4));
         p.drawLine(QPointF(6, 2), QPointF(13, 13));
         p.drawLine(QPointF(14, 2), QPointF(7, 13));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QRectF(3, 13, 5, 5));
         p.drawEllipse(QRectF(12, 13, 5, 5));
       }},
      {"CopyButton",
       [](QPainter& p) {
         Page(p, QRectF(2.5, 2.5, 10, 12));
         Page(p, QRectF(7.5, 5.5, 10, 12));
       }},
      {"PasteButton",
       [](QPainter& p) {
         p.setPen(QPen(QColor(110, 70, 20), 1));
         p.setBrush(QColor(190, 140, 70));
         p.drawRect(QRectF(3.5, 3.5, 11, 14));
         Page(p, QRectF(8.5, 7.5, 9, 11));
       }},
      {"SpeedButtonFind", [](QPainter& p) {
         p.setPen(QPen(QColor(40, 40, 40), 2));
         p.setBrush(QColor(200, 230, 255));
         p.drawEllipse(QRectF(3, 3, 9, 9));
         p.drawLine(QPointF(11, 11), QPointF(17, 17));
       }},
      {"SpeedButtonFindAgain", [](QPainter& p) {
         p.setPen(QPen(QColor(40, 40, 40), 2));
         p.setBrush(QColor(200, 230, 255));
         p.drawEllipse(QRectF(2, 3, 9, 9));
         p.drawLine(QPointF(10, 11), QPointF(15, 16));
         Letters(p, QRectF(11, 0, 9, 10), "+", kGreen, 10);
       }},
      {"SpeedButtonReplace", [](QPainter& p) { Letters(p, QRectF(0, 0, 20, 20), "a\u2192b", kBlue, 9); }},
      {"SpeedButtonRegEx", [](QPainter& p) { Letters(p, QRectF(0, 0, 20, 20), ".*", kRed, 12); }},
      {"SpeedButtonSubs", [](QPainter& p) { Letters(p, QRectF(0, 0, 20, 20), "sub", kBlue, 8); }},
      {"OutdentButton", [](QPainter& p) { Lines(p, QRectF(5, 2, 14, 16), QColor(60, 60, 60), 4); Letters(p, QRectF(0, 3, 8, 12), "\u25C0", kBlue, 7); }},
      {"IndentButton", [](QPainter& p) { Lines(p, QRectF(5, 2, 14, 16), QColor(60, 60, 60), 4); Letters(p, QRectF(0, 3, 8, 12), "\u25B6", kBlue, 7); }},
      {"CommentButton", [](QPainter& p) { Letters(p, QRectF(0, 0, 20, 20), "#", kGreen, 13); }},
      {"SpeedButtonModList", [](QPainter& p) { Page(p, QRectF(3.5, 2.5, 13, 15), QColor(240, 240, 255)); Letters(p, QRectF(3, 3, 13, 15), "pm", kBlue, 7); }},
      {"ButtonWizard", [](QPainter& p) {
         p.setPen(QPen(QColor(120, 80, 30), 2));
         p.drawLine(QPointF(4, 17), QPointF(13, 8));
         Letters(p, QRectF(9, 1, 10, 10), "\u2605", kGold, 10);
       }},
      {"SpeedButtonIO", [](QPainter& p) {
         p.setPen(QPen(QColor(30, 30, 30), 1));
         p.setBrush(QColor(20, 20, 20));
         p.drawRect(QRectF(2.5, 3.5, 15, 13));
         Letters(p, QRectF(2, 3, 15, 13), ">_", QColor(120, 255, 120), 8);
       }},
      {"RunButton", [](QPainter& p) {
         QPainterPath path;
         path.moveTo(5, 3);
         path.lineTo(16, 10);
         path.lineTo(5, 17);
         path.closeSubpath();
         p.setPen(QPen(kGreen.darker(150), 1));
         p.setBrush(kGreen);
         p.drawPath(path);
       }},
      {"ButtonStep", [](QPainter& p) {
         Lines(p, QRectF(2, 0, 16, 18), QColor(120, 120, 120), 5);
         p.setPen(QPen(kBlue, 2));
         p.drawLine(QPointF(10, 3), QPointF(10, 14));
         p.drawLine(QPointF(6, 10), QPointF(10, 14));
         p.drawLine(QPointF(14, 10), QPointF(10, 14));
       }},
      {"StepOverButton", [](QPainter& p) {
         Lines(p, QRectF(2, 8, 16, 10), QColor(120, 120, 120), 3);
         p.setPen(QPen(kBlue, 2));
         p.setBrush(Qt::NoBrush);
         // Angles count in sixteenths of a degree: a half circle over the top, starting at the
         // right.
         p.drawArc(QRectF(4, 3, 12, 10), 0, 180 * 16);
         p.drawLine(QPointF(16, 8), QPointF(13, 6));
       }},
      {"ButtonPause", [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(kBlue);
         p.drawRect(QRectF(5, 4, 3.5, 12));
         p.drawRect(QRectF(11.5, 4, 3.5, 12));
       }},
      {"ButtonReset", [](QPainter& p) {
         p.setPen(QPen(kRed.darker(150), 1));
         p.setBrush(kRed);
         p.drawRect(QRectF(4.5, 4.5, 11, 11));
       }},
      {"ToggleBreakButton", [](QPainter& p) { Disc(p, kRed, QRectF(4, 4, 12, 12)); }},
      {"HelpButton", [](QPainter& p) {
         Disc(p, kBlue, QRectF(2, 2, 16, 16));
         Letters(p, QRectF(2, 2, 16, 16), "?", Qt::white, 12);
       }},
      {"SpeedButtonFuncRef", [](QPainter& p) {
         p.setPen(QPen(QColor(90, 30, 30), 1));
         p.setBrush(QColor(160, 50, 50));
         p.drawRect(QRectF(4.5, 2.5, 11, 15));
         Letters(p, QRectF(4, 2, 12, 15), "f", Qt::white, 11);
       }},
      {"SpeedButtonPOD", [](QPainter& p) { Page(p, QRectF(3.5, 2.5, 13, 15)); Letters(p, QRectF(3, 5, 13, 12), "pod", kBlue, 6); }},
      {"SpeedButtonTime", [](QPainter& p) {
         Disc(p, QColor(250, 250, 210), QRectF(2, 2, 16, 16));
         p.setPen(QPen(Qt::black, 1.5));
         p.drawLine(QPointF(10, 10), QPointF(10, 5));
         p.drawLine(QPointF(10, 10), QPointF(14, 12));
       }},
      {"SpeedButtonExtEdit", [](QPainter& p) {
         Page(p, QRectF(2.5, 2.5, 11, 15));
         p.setPen(QPen(QColor(150, 90, 20), 2.5));
         p.drawLine(QPointF(9, 15), QPointF(17, 5));
       }},
  };
  auto it = drawings.find(name);
  // An unknown name gets a plain page rather than an empty icon.
  if (it == drawings.end()) return Draw([](QPainter& p) { Page(p, QRectF(4.5, 2.5, 11, 15)); });
  return Draw(it->second);
}

QPixmap ProductPicture() {
  // A 240x90 picture: a rounded gradient background, a quill made of two cubic curves, and the
  // product name in bold serif.
  QImage image = Blank(240, 90);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The gradient runs from corner to corner, dark blue at the top left to lighter blue at the
  // bottom right.
  QLinearGradient sky(0, 0, 240, 90);
  sky.setColorAt(0, QColor(30, 60, 130));
  sky.setColorAt(1, QColor(70, 130, 200));
  // With no pen, the background and the quill are filled without outlines; the pen changes only
  // for the name.
  p.setPen(Qt::NoPen);
  p.setBrush(sky);
  p.drawRoundedRect(QRectF(0, 0, 240, 90), 8, 8);
  // A quill across the name.
  QPainterPath quill;
  quill.moveTo(20, 80);
  quill.cubicTo(40, 40, 70, 15, 110, 8);
  quill.cubicTo(85, 30, 60, 55, 20, 80);
  p.setBrush(QColor(245, 240, 225));
  p.drawPath(quill);
  QFont f("DejaVu Serif");
  f.setPixelSize(30);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(60, 20, 180, 50), Qt::AlignCenter, "Quillmate");
  return QPixmap::fromImage(image);
}
