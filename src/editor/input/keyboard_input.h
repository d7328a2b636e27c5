#pragma once
// The control's keyboard input (keyboard_input.cpp): a key goes down and is offered to the
// templates, the auto-replace list and the key map; a recognised key pair runs its command;
// the character of a key that none of them took is typed. The control owns one and forwards
// its published methods to it; it keeps what it remembers between keys to itself, tells the
// model what a key changed, and reaches the settings and the view through the control
// (TInputTarget).
#include <cstdint>
#include <string_view>

#include "editor/input/key_state.h"
#include "platform/key_codes.h"

class TEditModel;
class TInputTarget;

class TKeyboardInput {
 public:
  TKeyboardInput(TInputTarget& control, TEditModel& model) : c_(control), m_(model) {}
  TKeyboardInput(const TKeyboardInput&) = delete;
  TKeyboardInput& operator=(const TKeyboardInput&) = delete;

  // See the control's methods of the same names.
  void MakeMoveSet();
  void KeyDown(uint16_t& key, TShiftState shift);
  void KeyRecognised(int32_t& code);
  void PressCharacter(char& key, std::string_view character);
  void BeginUnmappedKey() { s_.FKeyHandled = false; }

  // TabStop: whether the control takes keys.
  bool TabStop() const { return s_.FTabStop; }
  void SetTabStop(bool value) { s_.FTabStop = value; }

 private:
  // The editor's own parts look inside through TControlParts::Keys.
  friend class TControlParts;

  TInputTarget& c_;
  TEditModel& m_;
  TKeyState s_;
};
