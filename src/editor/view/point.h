#pragma once
// A point in client pixels, or a (column, row) pair.
#include <cstdint>

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};
