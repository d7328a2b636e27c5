// Keyboard input of the editor control (TKeyboardInput): a key goes down and is offered to
// the templates, the auto-replace list and the key map; the character of a key that none of
// them took is typed by the control's typing (typing.cpp).
#include <algorithm>
#include <cstdint>

#include "editor/input/keyboard_input.h"

#include "editor/editing/change_reasons.h"
#include "editor/editing/edit_model.h"
#include "editor/input/input_target.h"
#include "editor/settings/command_action.h"
#include "editor/settings/editor_settings.h"


void TKeyboardInput::MakeMoveSet() {
  s_.FMoveKeys.reset();
  std::bitset<48> moves;
  for (int32_t code : {caLEFT, caRIGHT, caUP, caDOWN, caLINEHOME, caLINEEND, caPAGEUP, caPAGEDOWN, caWORDLEFT,
                       caWORDRIGHT, caDOCSTART, caDOCEND, caBACKSPACE})
    moves.set(static_cast<size_t>(code));
  // One walk over the pairs, however many the map holds.
  const TKeyStore& store = c_.Settings().KeyMap().Store;
  TKeyWalk at;
  for (TKeyPair p; store.NextPair(at, p);)
    if (p.Code >= 0 && p.Code < static_cast<int32_t>(moves.size()) && moves.test(static_cast<size_t>(p.Code)))
      s_.FMoveKeys.set(p.First & 0xFF);
}

void TKeyboardInput::KeyDown(uint16_t& key, TShiftState shift) {
  if (c_.InputEvents().OnKeyDown) c_.InputEvents().OnKeyDown(&c_.Sender(), key, shift);
  // Keys without a character leave no character message to clear the flag: each key starts
  // afresh.
  s_.FKeyHandled = false;
  if (key == 0) return;
  // The keys are this control's even when no focus event made it the settings' editor (a tab
  // made active while its window was not): the shared objects report to it from now on.
  if (!c_.OwnsUI()) c_.SetUI();
  m_.AddChangeReasons(smrcUSEREDIT);
  bool handled = false;
  if (c_.TemplatesKeyPressed(key, shift, handled)) {
    if (handled) {
      s_.FKeyHandled = true;
      key = 0;
    }
    return;
  }
  c_.AutoReplaceKeyPressed(key, shift, handled);
  if (handled) {
    s_.FKeyHandled = true;
    key = 0;
    return;
  }
  s_.FShiftHeld = (shift & ssShift) != 0;
  // Shift with a movement key matches the plain binding and extends the selection.
  TShiftState matching = shift;
  if (key < s_.FMoveKeys.size() && s_.FMoveKeys.test(key)) matching &= ~ssShift;
  c_.Settings().KeyMap().KeyPressed(key, matching, handled);
  // A key that starts a key pair types nothing either.
  if (handled) s_.FKeyHandled = true;
  if (s_.FKeyHandled) key = 0;
}

void TKeyboardInput::KeyRecognised(int32_t& code) {
  m_.AddChangeReasons(smrcUSEREDIT);
  if (c_.InputEvents().OnCommandRecognised) c_.InputEvents().OnCommandRecognised(c_.Sender(), code);
  c_.ExecuteCommand(code, 0, s_.FShiftHeld);
  s_.FKeyHandled = true;
}

void TKeyboardInput::PressCharacter(char& key, std::string_view character) {
  if (c_.InputEvents().OnKeyPress) c_.InputEvents().OnKeyPress(&c_.Sender(), key);
  // A handler that changed the first byte of a longer character typed that byte instead.
  if (!character.empty() && key != character[0]) character = {};
  if (!c_.AcceptsInput()) {
    s_.FKeyHandled = false;
    return;
  }
  if (s_.FKeyHandled) {
    key = 0;
    s_.FKeyHandled = false;
  } else {
    m_.AddChangeReasons(smrcUSEREDIT);
    const auto ch = static_cast<uint8_t>(key);
    // What typing leaves to be done (scrolling, the change report, the repaint) is done once
    // below, for the whole key.
    if (ch == '\r') {
      if (c_.GetWantReturns()) {
        c_.TypeChar('\r', true);
        key = 0;
      }
    } else if (ch == '\n') {
      // Ctrl+Enter types a line break where Enter belongs to the dialog.
      if (!c_.GetWantReturns()) c_.TypeChar('\r', true);
    } else if (ch == '\t') {
      if (m_.HasOption(smoUseTAB) && (!m_.HasOption(smoTabToColumn) || m_.HasOption(smoWordWrap)))
        c_.TypeChar('\t', true);
      else
        c_.TabToColumn();
    } else if (!character.empty()) {
      c_.TypeCharacter(character, true);
    } else if ((ch >= 32 && ch <= 126) || ch >= 128) {
      c_.TypeChar(key, true);
    }
  }
  c_.CaretInView();
  c_.UpdateScrollBars();
  c_.DoChange();
  c_.Invalidate();
}
