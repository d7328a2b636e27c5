#pragma once
// How many pixels of two pictures of a widget differ so that a person sees it: a channel that
// moves by a quarter of its scale or more. A shade that only a program tells apart is no sign.
#include <QImage>
#include <algorithm>
#include <cstdlib>

inline int VisiblyDifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
      if (most >= 64) ++count;
    }
  return count;
}
