/*
 * Draws the control's rectangles, text, lines, gutter glyphs and inverted marks onto a borrowed
 * QPainter. SetFont picks a TQtFont from the shared cache. TextOut then draws with it, either as a
 * raw glyph run placed at the control's own advances or, when no advances are given, through Qt's
 * own text layout. The vector and list members are scratch buffers that TextOut reuses from call
 * to call.
 */
#include "editor/ui/qt_render_surface.h"

#include <QGlyphRun>
#include <algorithm>

#include "platform/ui/text_codec.h"

TQtRenderSurface::TQtRenderSurface(QPainter& painter, TQtFontCache& fonts, const TGlyphImages& glyphs, qreal fontScale)
    : p_(painter), fonts_(fonts), glyphs_(glyphs), fontScale_(fontScale) {}

QFont TQtRenderSurface::DeviceFont() const {
  // At scale 1 the cached QFont is used as it is. On a printer with scale 0.16, a 10 point font
  // becomes 1.6 points, and the painter's 6.25 scale brings it back to 10 points on paper.
  if (fontScale_ == 1.0) return font_->Font;
  // Qt turns points into the device's pixels; a scaled painter would scale them again.
  QFont font = font_->Font;
  font.setPointSizeF(font.pointSizeF() * fontScale_);
  return font;
}

void TQtRenderSurface::FillRect(const TRect& r, TColor rgb) {
  // Empty or inverted rectangles draw nothing.
  if (r.Width() > 0 && r.Height() > 0) p_.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), RgbToQColor(rgb));
}

void TQtRenderSurface::SetFont(const TFontAttributes& font) { font_ = &fonts_.Get(font); }

void TQtRenderSurface::TextOut(const TRect& clip, int32_t x, int32_t y, std::string_view text, TColor color,
                               TColor back, bool opaque, const int32_t* advances) {
  const QRect rect(clip.Left, clip.Top, clip.Width(), clip.Height());
  if (opaque) FillRect(clip, back);
  // The background is filled before this return, so empty text still clears its clip rectangle.
  if (text.empty() || !font_ || rect.isEmpty()) return;
  text_ = DecodeDisplayText(text);
  // save and restore keep the clip, pen and font set here from reaching later calls.
  p_.save();
  p_.setClipRect(rect);
  p_.setPen(RgbToQColor(color));
  const int baseline = y + font_->Ascent;
  if (advances && font_->Raw.isValid()) {
    // Every character in its own cell: glyphs placed at the given advances.
    positions_.clear();
    glyphIndexes_.clear();
    fallbacks_.clear();
    boxes_.clear();
    // When the bytes are printable ASCII only, each glyph takes the next advance in turn: advances
    // 8, 8, 8 put three glyphs at 0, 8 and 16.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    // One glyph for each character (a pair of surrogates is one).
    runGlyphs_ = font_->Raw.glyphIndexesForString(text_);
    const QList<quint32>& glyphs = runGlyphs_;
    qreal at = 0;
    if (plain) {
      glyphIndexes_ = glyphs;
      positions_.resize(glyphs.size());
      for (qsizetype k = 0; k < glyphs.size(); ++k) {
        positions_[k] = QPointF(at, 0);
        at += advances[k];
      }
    }
    // Walks characters by UTF-16 units and glyphs by k together. Each character uses one advance,
    // whether it is drawn as a glyph, a fallback or a box.
    for (qsizetype i = 0, k = 0; !plain && i < text_.size() && k < glyphs.size(); ++k) {
      const qsizetype units = text_.at(i).isHighSurrogate() && i + 1 < text_.size() ? 2 : 1;
      // Glyph index 0 is the font's missing glyph.
      if (glyphs[k] != 0) {
        glyphIndexes_.append(glyphs[k]);
        positions_.append(QPointF(at, 0));
      } else {
        // A character the font lacks (CJK, emoji in a Latin face) is drawn in the font Qt falls
        // back to, in its cells all the same; a control character's symbol as a dotted box.
        const QString ch = text_.mid(i, units);
        const char32_t code = units == 2 ? QChar::surrogateToUcs4(text_.at(i), text_.at(i + 1)) : text_.at(i).unicode();
        // U+2400 to U+2421 are the Unicode control pictures. Their box is inset inside the cell
        // and the clip height, relative to the text's origin, and is moved by x and y when drawn.
        if (code >= 0x2400 && code <= 0x2421)
          boxes_.append(QRectF(at + 1, 2, advances[k] - 3, clip.Height() - 5));
        else
          fallbacks_.append({at, ch});
      }
      at += advances[k];
      i += units;
    }
    if (!glyphIndexes_.isEmpty()) {
      QGlyphRun run;
      run.setRawFont(font_->Raw);
      run.setGlyphIndexes(glyphIndexes_);
      run.setPositions(positions_);
      // A glyph run carries its own underline and strike-out flags, so they are copied from the
      // QFont.
      run.setUnderline(font_->Font.underline());
      run.setStrikeOut(font_->Font.strikeOut());
      // Glyph positions are relative to this point: the text's x, and the baseline at y plus the
      // ascent.
      p_.drawGlyphRun(QPointF(x, baseline), run);
    }
    if (!fallbacks_.isEmpty()) {
      p_.setFont(DeviceFont());
      // Each missing character is drawn alone at the start of its cell on the baseline, so Qt's
      // font fallback can choose a face for it.
      for (const auto& [at, ch] : fallbacks_) p_.drawText(QPointF(x + at, baseline), ch);
    }
    if (!boxes_.isEmpty()) {
      // Without a font that has the control pictures, a control character is a dotted box.
      p_.setPen(QPen(RgbToQColor(color), 1, Qt::DotLine));
      for (const QRectF& box : boxes_) p_.drawRect(box.translated(x, y));
    }
  } else {
    p_.setFont(DeviceFont());
    p_.drawText(QPoint(x, baseline), text_);
  }
  p_.restore();
}

void TQtRenderSurface::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor rgb, TPenStyle style) {
  QPen pen(RgbToQColor(rgb));
  // Width 0 is a cosmetic pen, one device pixel wide whatever the painter's scale. With
  // antialiasing off, the line keeps to whole pixels.
  pen.setWidth(0);
  if (style == TPenStyle::psDot) pen.setStyle(Qt::DotLine);
  p_.save();
  p_.setRenderHint(QPainter::Antialiasing, false);
  p_.setPen(pen);
  p_.drawLine(x1, y1, x2, y2);
  p_.restore();
}

const QImage* TQtRenderSurface::Glyph(TGlyphSet set, int32_t index) const {
  if (set == TGlyphSet::gsWrapped) return glyphs_.Wrapped.isNull() ? nullptr : &glyphs_.Wrapped;
  const QList<QImage>& list = set == TGlyphSet::gsUser ? glyphs_.User : glyphs_.Gutter;
  // An index out of range gives null, so DrawGlyph draws nothing and GlyphSize returns an empty
  // size.
  return index >= 0 && index < list.size() ? &list[index] : nullptr;
}

void TQtRenderSurface::DrawGlyph(TGlyphSet set, int32_t index, int32_t x, int32_t y) {
  if (const QImage* image = Glyph(set, index)) p_.drawImage(x, y, *image);
}

TSize TQtRenderSurface::GlyphSize(TGlyphSet set, int32_t index) const {
  const QImage* image = Glyph(set, index);
  return image ? TSize{image->width(), image->height()} : TSize{};
}

void TQtRenderSurface::InvertRect(const TRect& r) {
  p_.save();
  // XOR with white flips every colour bit, so inverting the same rectangle twice restores it.
  p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p_.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), Qt::white);
  p_.restore();
}

int32_t TQtRenderSurface::InvertSymbol(TSymbolGlyph symbol, int32_t x, int32_t top, int32_t height) {
  // Indexed by the value of TSymbolGlyph.
  static const QChar kSymbols[] = {QChar(0x00B6), QChar(0x2192), QChar(0x21B5)};
  const QString text(kSymbols[static_cast<int>(symbol)]);
  QFont font("DejaVu Sans");
  // The symbol is three quarters of the line height and at least 6 pixels: a 16 pixel line gives
  // 12.
  font.setPixelSize(std::max(height * 3 / 4, 6));
  const QFontMetrics fm(font);
  const int width = fm.horizontalAdvance(text);
  p_.save();
  p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p_.setRenderHint(QPainter::TextAntialiasing, false);
  p_.setFont(font);
  p_.setPen(Qt::white);
  p_.drawText(QRect(x, top, width, height), Qt::AlignCenter, text);
  p_.restore();
  // Returns the symbol's advance in pixels, the width of the rectangle it was centred in.
  return width;
}
