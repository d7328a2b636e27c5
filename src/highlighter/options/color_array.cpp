/*
 * Keeps the grid as one vector stored row by row, with element (x, y) at (y-1)*XSize + (x-1), and
 * checks every 1-based index, raising EColorArrayIndexError when it is out of range. Resizing
 * reallocates and zeroes the whole vector, so sizes must be set before colours, as ReadStored
 * does. StoredColors and ReadStored walk x outer and y inner, which differs from storage order, so
 * the two must stay matched.
 */
#include "highlighter/options/color_array.h"

#include "platform/string_table.h"

namespace {
[[noreturn]] void OutOfBounds() { throw EColorArrayIndexError(LoadStr(SArrayIndexOutOfBounds)); }
}  // namespace

// Both sizes start at 0, so each setter builds the vector from the other's current size; after the
// second call it holds xSize*ySize zeros.
TColorArrayClass::TColorArrayClass(int32_t xSize, int32_t ySize) : xSize_(0), ySize_(0) {
  SetXSize(xSize);
  SetYSize(ySize);
}

void TColorArrayClass::SetXSize(int32_t value) {
  xSize_ = value < 0 ? 0 : value;
  colors_.assign(static_cast<size_t>(xSize_) * static_cast<size_t>(ySize_), 0);
}

void TColorArrayClass::SetYSize(int32_t value) {
  ySize_ = value < 0 ? 0 : value;
  colors_.assign(static_cast<size_t>(xSize_) * static_cast<size_t>(ySize_), 0);
}

size_t TColorArrayClass::Index(int32_t x, int32_t y) const {
  if (x < 1 || x > xSize_ || y < 1 || y > ySize_) OutOfBounds();
  // Example: with XSize 4, (2, 3) maps to 2*4 + 1 = 9, the tenth element.
  return static_cast<size_t>(y - 1) * static_cast<size_t>(xSize_) + static_cast<size_t>(x - 1);
}

TColor TColorArrayClass::Colors(int32_t x, int32_t y) const { return colors_[Index(x, y)]; }
void TColorArrayClass::SetColors(int32_t x, int32_t y, TColor color) { colors_[Index(x, y)] = color; }

TColor TColorArrayClass::SingleColor(int32_t index) const {
  if (index < 1 || static_cast<size_t>(index) > colors_.size()) OutOfBounds();
  return colors_[static_cast<size_t>(index - 1)];
}

void TColorArrayClass::SetSingleColor(int32_t index, TColor color) {
  if (index < 1 || static_cast<size_t>(index) > colors_.size()) OutOfBounds();
  colors_[static_cast<size_t>(index - 1)] = color;
}

void TColorArrayClass::Assign(const TColorArrayClass& source) {
  xSize_ = source.xSize_;
  ySize_ = source.ySize_;
  colors_ = source.colors_;
}

bool TColorArrayClass::IsEqualTo(const TColorArrayClass* other) const {
  if (!other) return false;
  return other == this || (other->xSize_ == xSize_ && other->ySize_ == ySize_ && other->colors_ == colors_);
}

std::vector<int32_t> TColorArrayClass::StoredColors() const {
  std::vector<int32_t> out;
  for (int32_t x = 1; x <= xSize_; ++x)
    for (int32_t y = 1; y <= ySize_; ++y) out.push_back(static_cast<int32_t>(Colors(x, y)));
  return out;
}

void TColorArrayClass::ReadStored(int32_t xSize, int32_t ySize, const std::vector<int32_t>& colors) {
  SetXSize(xSize);
  SetYSize(ySize);
  size_t i = 0;
  for (int32_t x = 1; x <= xSize_; ++x)
    for (int32_t y = 1; y <= ySize_ && i < colors.size(); ++y) SetColors(x, y, static_cast<TColor>(colors[i++]));
}

TColorArrayClass DefaultPaletteColors() {
  static constexpr uint8_t kRgb[5][4][3] = {
      {{255, 255, 255}, {0, 0, 0}, {191, 191, 191}, {127, 127, 127}},
      {{255, 0, 0}, {127, 0, 0}, {255, 255, 0}, {127, 127, 0}},
      {{0, 255, 0}, {0, 127, 0}, {0, 255, 255}, {0, 127, 127}},
      {{0, 0, 255}, {0, 0, 127}, {255, 0, 255}, {127, 0, 127}},
      {{191, 215, 191}, {159, 191, 239}, {255, 247, 239}, {159, 159, 159}},
  };
  TColorArrayClass grid(4, 5);
  for (int32_t y = 1; y <= 5; ++y)
    for (int32_t x = 1; x <= 4; ++x) {
      const uint8_t* c = kRgb[y - 1][x - 1];
      // Packs the three bytes with the first in the low byte; the table's rows are y and its
      // columns are x.
      grid.SetColors(x, y, static_cast<TColor>(c[0] | (c[1] << 8) | (c[2] << 16)));
    }
  return grid;
}
