#pragma once
// An editor widget on the offscreen platform, with helpers that read its back buffer by
// text cell.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <string_view>

#include "editor/control/control_parts.h"
#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"

class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() {
    // A large font: its strokes are wider than a pixel, so the text colour shows unblended.
    c.SetFont({"Courier New", 20, 1, clWindowText, 0});
    w.resize(640, 300);
    w.show();
    c.SetHideSelection(false);
  }

  void SetText(const std::string& text) {
    c.Perform(WM_SETTEXT, 0, reinterpret_cast<intptr_t>(text.c_str()));
  }
  void Select(int32_t anchor, int32_t caret) {
    TChRange range{anchor, caret};
    c.Perform(SM_SELECTION, smSet, reinterpret_cast<intptr_t>(&range));
  }
  void Type(char ch) {
    std::string_view text(&ch, 1);
    c.Perform(SM_REPLACESEL, 0, reinterpret_cast<intptr_t>(&text));
  }
  TLine* Row(int32_t row) {
    int32_t start;
    return TControlParts::Store(c)->LineAtRow(row, start);
  }
  // Paints and answers the back buffer.
  const QImage& Paint() {
    w.PaintBackBuffer();
    return w.BackBuffer();
  }
  QRgb Rgb(TColor color) const {
    const TColor c2 = const_cast<TVizodiVidu&>(c).ResolveColor(color);
    return qRgb(c2 & 0xFF, (c2 >> 8) & 0xFF, (c2 >> 16) & 0xFF) & 0xFFFFFF;
  }
  QRgb Pixel(int x, int y) { return w.BackBuffer().pixel(x, y) & 0xFFFFFF; }
  int CellX(int column) const { return c.LeftRefPoint() + column * c.FCharWidth; }
  int RowY(int row) const { return row * c.FLineHeight; }
  // The background of a text cell: its top pixel row, above every glyph.
  QRgb CellBack(int column, int row) { return Pixel(CellX(column) + c.FCharWidth / 2, RowY(row)); }
  // Whether any pixel of the rectangle has exactly COLOR.
  bool Shows(QRgb color, int x, int y, int width, int height) {
    for (int yy = y; yy < y + height; ++yy)
      for (int xx = x; xx < x + width; ++xx)
        if (Pixel(xx, yy) == (color & 0xFFFFFF)) return true;
    return false;
  }
  bool CellShows(QRgb color, int column, int row) {
    return Shows(color, CellX(column), RowY(row), c.FCharWidth, c.FLineHeight);
  }
  // Whether every pixel of the rectangle has COLOR.
  bool Filled(QRgb color, int x, int y, int width, int height) {
    for (int yy = y; yy < y + height; ++yy)
      for (int xx = x; xx < x + width; ++xx)
        if (Pixel(xx, yy) != (color & 0xFFFFFF)) return false;
    return true;
  }

  TVizodiViduWidget w;
  TVizodiVidu& c = w.Control();
};
