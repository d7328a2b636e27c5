#pragma once
// An editor widget on the offscreen platform, with helpers that read its back buffer by
// text cell.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "editor/control/control_parts.h"
#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"

class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() {
    // A large font, so that every glyph holds ink enough to tell its colour.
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
  int CellX(int column) const { return c.LeftRefPoint() + column * c.GetCharWidth(); }
  int RowY(int row) const { return row * c.GetLineHeight(); }
  // The background of a text cell: its top pixel row, above every glyph.
  QRgb CellBack(int column, int row) { return Pixel(CellX(column) + c.GetCharWidth() / 2, RowY(row)); }
  // Whether any pixel of the rectangle has exactly COLOR (a line, a frame).
  bool Shows(QRgb color, int x, int y, int width, int height) {
    for (int yy = y; yy < y + height; ++yy)
      for (int xx = x; xx < x + width; ++xx)
        if (Pixel(xx, yy) == (color & 0xFFFFFF)) return true;
    return false;
  }
  // Whether text in the rectangle is drawn in COLOR: some pixel lies at least half way from
  // the rectangle's background (its commonest colour) towards COLOR and close to that line.
  // Antialiasing blends a glyph with its background, and a thin stroke may hold no pixel of
  // the exact colour; ink of another colour leaves the line.
  bool InkShows(QRgb color, int x, int y, int width, int height) {
    std::map<QRgb, int> counts;
    for (int yy = y; yy < y + height; ++yy)
      for (int xx = x; xx < x + width; ++xx) ++counts[Pixel(xx, yy)];
    if (counts.empty()) return false;
    const QRgb back = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                        return a.second < b.second;
                      })->first;
    if (back == (color & 0xFFFFFF)) return true;
    const double d[3] = {double(qRed(color) - qRed(back)), double(qGreen(color) - qGreen(back)),
                         double(qBlue(color) - qBlue(back))};
    const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    for (const auto& [pixel, n] : counts) {
      const double p[3] = {double(qRed(pixel) - qRed(back)), double(qGreen(pixel) - qGreen(back)),
                           double(qBlue(pixel) - qBlue(back))};
      const double t = (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / length2;
      double off2 = 0;
      for (int i = 0; i < 3; ++i) off2 += (p[i] - t * d[i]) * (p[i] - t * d[i]);
      if (t >= 0.5 && off2 <= 32.0 * 32.0) return true;
    }
    return false;
  }
  bool CellShows(QRgb color, int column, int row) {
    return InkShows(color, CellX(column), RowY(row), c.GetCharWidth(), c.GetLineHeight());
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
