#pragma once
// An editor control bound to its settings as a focused one is, fed with key presses as the
// window delivers them: the key goes down, then its character arrives.
#include <string>
#include <vector>

#include "editor/control/control_parts.h"
#include "editor/settings/command_action.h"
#include "editor_fixture.h"
#include "platform/key_codes.h"
#include "platform/key_scan.h"

// A control that notes what the template pop-up list would show instead of showing it.
class TPopupRecordingEditor : public TCustomVizodiVidu {
 public:
  void OpenTemplatePopup(TMacroKeywords& templates) override {
    ++Opened;
    Items = templates.PopupItems();
    Preselected = templates.PopupPreselection(Items);
  }
  int Opened = 0;
  std::vector<std::string> Items;
  int32_t Preselected = -1;
};

class KeyboardTest : public EditorTestWith<TPopupRecordingEditor> {
 protected:
  KeyboardTest() { c.SetUI(); }

  // One key press: KEY (a virtual-key code) with SHIFT, then its character CH (0: none).
  void Press(uint16_t key, TShiftState shift = 0, char ch = 0) {
    c.KeyDown(key, shift);
    if (ch) c.KeyPress(ch);
  }
  // The text after KEY (with its character CH) is pressed with the caret at CARET in TEXT.
  std::string PressIn(std::string_view text, int32_t caret, uint16_t key, char ch = 0) {
    SetText(text);
    Select(caret, caret);
    Press(key, 0, ch);
    return c.Text();
  }
  // Types TEXT one character at a time with the keys that type them.
  void TypeText(const std::string& text) {
    for (char ch : text) {
      const int16_t scan = ch == '\r' ? VK_RETURN : VkKeyScan(ch);
      TShiftState shift = 0;
      if (scan & ksShift) shift |= ssShift;
      Press(static_cast<uint16_t>(scan & 0xFF), shift, ch);
    }
  }
  void Exec(int32_t code, bool extend = false) { c.ExecuteCommand(code, 0, extend); }
  void Options(uint32_t on, uint32_t off = 0) { c.Settings().Options = (c.Settings().Options | on) & ~off; }
  int32_t Caret() const { return TControlParts::Selection(c).End; }
  TChRange Sel() const { return TControlParts::Selection(c); }
};
