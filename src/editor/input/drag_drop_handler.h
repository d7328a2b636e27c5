#pragma once
// The control's drag and drop (drag_drop.cpp): the control as a drop target for text, HTML and
// file names, and as the source of a drag of its own selection. The control owns one and
// forwards its published methods to it; it keeps the drag's state to itself and reaches the
// text, the selection and the view through the control (TInputTarget).
#include <cstdint>
#include <string>

#include "editor/input/drag_state.h"

class TInputTarget;
class TEditModel;

class TDragDrop {
 public:
  TDragDrop(TInputTarget& control, TEditModel& model) : c_(control), m_(model) {}
  TDragDrop(const TDragDrop&) = delete;
  TDragDrop& operator=(const TDragDrop&) = delete;

  // See the control's methods of the same names.
  int32_t OleDragEnter(const TDropData& data, bool ctrl, TPoint point);
  int32_t OleDragOver(bool ctrl, TPoint point);
  void OleDragLeave();
  int32_t OleDrop(const TDropData& data, bool ctrl, TPoint point);
  void OnTextDropped(std::string text, int32_t effect, uint16_t types, int32_t& result);
  void OLE_SHOWPOS(int32_t x, int32_t y);
  void StartOleDrag();
  void BeginDropUpdate();
  void EndDropUpdate();

  // Whether a drag is over the control or out of it; the mouse then scrolls at the edges.
  bool Dragging() const { return s_.FOleDragging; }
  // The mouse ends the drag (a button released, a double click).
  void StopDragging() { s_.FOleDragging = false; }
  // The character under the drop caret while a drag is over the control; -1 when none.
  int32_t DropCaret() const { return s_.FOleDragging ? s_.FDropIndex : -1; }

 private:
  // The editor's own parts look inside through TControlParts::Drag.
  friend class TControlParts;

  TInputTarget& c_;
  TEditModel& m_;  // the selection, change reasons and the drop's undo transaction
  TDragState s_;
};
