#pragma once
// The editor control's glyph artwork, drawn in code: the gutter glyphs (bookmark digits 0-9,
// breakpoint, disabled breakpoint, execution point and a few spare marks), 15 by 16 pixels
// each, and the wrap glyph shown beside continued rows.
#include <QImage>
#include <QList>

// Images 0 to 15 of the internal gutter list (image 12 is the wrap glyph's place).
QList<QImage> MakeGutterGlyphs();
QImage MakeWrappedGlyph();
// IMAGE with every pixel of the colour of its bottom-left pixel made transparent, the way
// gutter glyphs are drawn.
QImage TransparentGlyph(const QImage& image);
