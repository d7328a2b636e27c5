#pragma once
// The main window's own pictures: the user glyphs of the script editors, the tab images,
// the tool-bar buttons and the product picture.
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <string>

// ImageListEdGlyphs: one image per user glyph, line glyph n at index n - 1 (the gutter draws
// image n - 1 for glyph n): 10 timer mark, 11 breakpoint, 12 conditional breakpoint,
// 13 paused line, 14 breakpoint on the paused line; the others are blank.
inline constexpr int kEdGlyphCount = 16;
QList<QImage> MakeEdGlyphs();
// Tab image 0 main script, 1 input values, 2 output, 3 mail.
QIcon TabIcon(int image);
// The picture of tool-bar button NAME.
QIcon ButtonIcon(const std::string& name);
QPixmap ProductPicture();
