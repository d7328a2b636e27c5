#pragma once
// The control's mouse input (mouse_input.cpp): clicks, the gutter and the margin strip, the
// margin lines dragged, selecting with the view following the pointer, hyperlinks, the cursor
// and the token lookups under the pointer. The control owns one and forwards its published
// methods to it; it keeps the clicks and the pointer to itself, reaches the text, the selection
// and the view through the control (TInputTarget), and the drag through TDragDrop.
#include <cstdint>
#include <string>

#include "editor/input/mouse_state.h"
#include "platform/key_codes.h"

class TInputTarget;
class TDragDrop;
class TEditModel;

class TMouseInput {
 public:
  TMouseInput(TInputTarget& control, TEditModel& model, TDragDrop& drag)
      : c_(control), m_(model), drag_(drag) {}
  TMouseInput(const TMouseInput&) = delete;
  TMouseInput& operator=(const TMouseInput&) = delete;

  // See the control's methods of the same names; BUTTON is a TControlEvents::TMouseButton.
  void MouseDown(uint8_t button, TShiftState shift, int32_t x, int32_t y, uint32_t time);
  void MouseMove(TShiftState shift, int32_t x, int32_t y);
  void MouseUp(uint8_t button, TShiftState shift, int32_t x, int32_t y);
  void DoubleClick(int32_t x, int32_t y);
  void SelectGutterLine(int32_t row);
  void SelectAtPos(int32_t x, int32_t y, int32_t index);
  void DoSelectWord();
  void SetToCursor(TCursor cursor);
  uint8_t GetTokenAtCursorPos();
  uint8_t GetTokenAtCharPos(int32_t index);
  std::string GetTokenTextAtCursorPos();
  void TokenTextAtPos(int32_t index, int32_t& start, std::string& text);

  TCursor Cursor() const { return s_.FCursor; }
  void SetCursor(TCursor cursor) { s_.FCursor = cursor; }
  TCursor HyperCursor() const { return s_.FHyperCursor; }
  void SetHyperCursor(TCursor cursor) { s_.FHyperCursor = cursor; }
  void SetDoubleClickTime(uint32_t ms) { s_.FDoubleClickTime = ms; }

 private:
  // The codes of an edit not re-highlighted yet (a key handler asks before the change is
  // reported) are brought up to date before a token is read.
  void CodesUpToDate();
  // The highlight byte of character INDEX, or -1 when its segment has none or it lies past it.
  int32_t FormatAt(int32_t index);
  // The run of characters around INDEX whose highlight bytes equal the byte at INDEX, crossing
  // into neighbouring segments while they have highlight bytes (given them as it goes): its
  // start and at most LIMIT of its characters.
  int32_t TokenRun(int32_t index, size_t limit, std::string& text);

  // The editor's own parts look inside through TControlParts::Mouse.
  friend class TControlParts;

  TInputTarget& c_;
  TEditModel& m_;  // the caret, its columns and the selection
  TDragDrop& drag_;
  TMouseState s_;
};
