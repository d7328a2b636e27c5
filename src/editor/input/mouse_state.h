#pragma once
// What the mouse input and drag and drop (mouse_input.cpp, drag_drop.cpp) keep between
// events: clicks, the pointer, the margin drag, and a drag over the control or out of it.
#include <cstdint>

#include "editor/input/cursors.h"
#include "editor/input/drag_drop.h"
#include "editor/view/point.h"

struct TMouseState {
  TCursor FCursor = crIBeam;
  TCursor FHyperCursor = crDefault;
  int32_t FClickCount = 4;
  uint32_t FLastClickTime = 0;
  uint32_t FDoubleClickTime = 500;  // the desktop's double-click interval, in milliseconds
  int32_t FLastClickRow = -1;
  TPoint FMousePos;
  bool FDragPending = false;
  bool FMouseSelecting = false;
  bool FOverMarginLine = false;
  bool FOverHyperlink = false;
  bool FMarginDrag = false;
  bool FMarginDragIsRightMargin = false;
  int32_t FMarginDragX = -1;  // where the margin drag line is drawn; -1: not shown
  int32_t FMarginDragColumn = 0;
  // Drag and drop.
  bool FOleDragging = false;
  bool FDropAccepted = false;
  bool FOwnDrag = false;     // this control's own drag is running
  bool FDropUpdate = false;  // a drop turned redraw off and must turn it on again
  uint16_t FDropTypes = 0;   // the data the entered drag offers
  int32_t FDropIndex = -1;   // the character under the drop caret
  TPoint FDropPoint{-1, -1};
  TDropData FDragData;  // what the drag over the control carries
};
