#pragma once
// A two-dimensional array of colours (the colour button's grid and custom colours), saved
// with a window as "XSize", "YSize" and "Colors" (x outer, y inner).
#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/exceptions.h"

class TColorArrayClass : public TObject {
 public:
  TColorArrayClass(int32_t xSize, int32_t ySize);
  const char* ClassName() const override { return "TColorArrayClass"; }

  int32_t XSize() const { return xSize_; }
  int32_t YSize() const { return ySize_; }
  // A new size drops the colours (all 0 after).
  void SetXSize(int32_t value);
  void SetYSize(int32_t value);
  // Element (x, y), 1 <= x <= XSize, 1 <= y <= YSize; outside raises EColorArrayIndexError
  // "Array index out of bounds".
  TColor Colors(int32_t x, int32_t y) const;
  void SetColors(int32_t x, int32_t y, TColor color);
  // Element 1 to XSize * YSize in storage order (row by row).
  TColor SingleColor(int32_t index) const;
  void SetSingleColor(int32_t index, TColor color);
  void Assign(const TColorArrayClass& source);
  // The same object, or equal sizes and colours; false for none.
  bool IsEqualTo(const TColorArrayClass* other) const;

  // The stored properties: the sizes, then the colours in x-outer order. Reading restores
  // the sizes first.
  std::vector<int32_t> StoredColors() const;
  void ReadStored(int32_t xSize, int32_t ySize, const std::vector<int32_t>& colors);

 private:
  size_t Index(int32_t x, int32_t y) const;
  int32_t xSize_, ySize_;
  std::vector<TColor> colors_;
};

// The button's and the palette's start grid (4 x 5) on a true-colour display.
TColorArrayClass DefaultPaletteColors();
