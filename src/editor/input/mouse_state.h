#pragma once
// What the mouse input (mouse_input.cpp) keeps between events: clicks, the pointer and the
// margin drag, the gutter's line selection.
#include <cstdint>

#include "editor/document/line.h"
#include "editor/input/cursors.h"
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
  // A gutter press is being reported to the owner (with Shift held or not), and the line
  // selection the owner may start from it: the line selected first, which a drag or a Shift
  // click extends from by whole lines.
  bool FGutterPress = false;
  bool FGutterShift = false;
  bool FLineSelecting = false;
  TChRange FLineAnchor;
};
