#pragma once
// Where a character index lies.
#include <cstdint>

#include "editor/document/line.h"

// Where a character index lies: its segment (null for an empty document), the row and
// the segment's start index.
struct TLineInfo {
  TLine* Line = nullptr;
  int32_t Row = 0;
  int32_t Start = 0;
};
