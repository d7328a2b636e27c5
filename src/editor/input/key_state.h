#pragma once
// What the keyboard input (keyboard_input.cpp, editor_commands.cpp) keeps between keys.
#include <bitset>

struct TKeyState {
  std::bitset<256> FMoveKeys;  // first keys of the movement commands
  bool FShiftHeld = false;     // Shift was part of the current key
  bool FTabStop = true;        // TabStop: the control takes keys
  bool FKeyHandled = false;    // the current key was consumed: its character types nothing
};
