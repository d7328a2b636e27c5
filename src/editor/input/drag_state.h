#pragma once
// What drag and drop (drag_drop.cpp) keeps while a drag is over the control or out of it.
#include <cstdint>

#include "editor/input/drag_drop.h"
#include "editor/view/point.h"

struct TDragState {
  bool FOleDragging = false;
  bool FDropAccepted = false;
  bool FOwnDrag = false;     // this control's own drag is running
  bool FDropUpdate = false;  // a drop turned redraw off and must turn it on again
  uint16_t FDropTypes = 0;   // the data the entered drag offers
  int32_t FDropIndex = -1;   // the character under the drop caret
  TPoint FDropPoint{-1, -1};
  TDropData FDragData;  // what the drag over the control carries
};
