/*
 * Translates between Qt key codes and virtual-key codes with shift states, both ways through one
 * table. Letters and F1 to F24 are computed from their ranges. Every other key is looked up in
 * kKeys, whose number-pad entries apply only with Qt::KeypadModifier and whose shifted entries add
 * Shift for the character they type. ShortCutFromEvent and KeySequenceFromShortCut build on these
 * two directions.
 */
#include "platform/ui/qt_keys.h"

#include <QKeyEvent>

namespace {

struct KeyEntry {
  int qtKey;
  bool keypad;        // only with Qt::KeypadModifier
  uint16_t vk;
  TShiftState shift;  // what the character implies (Shift for "!")
};

// Order matters: within a pass the first match wins, so Key_Return comes before Key_Enter for
// VK_RETURN going back to Qt, and Key_Period comes before Key_Comma for VK_DECIMAL.
constexpr KeyEntry kKeys[] = {
    // The number pad first: with Qt::KeypadModifier these win over the main keys.
    {Qt::Key_0, true, VK_NUMPAD0, 0},
    {Qt::Key_1, true, VK_NUMPAD1, 0},
    {Qt::Key_2, true, VK_NUMPAD2, 0},
    {Qt::Key_3, true, VK_NUMPAD3, 0},
    {Qt::Key_4, true, VK_NUMPAD4, 0},
    {Qt::Key_5, true, VK_NUMPAD5, 0},
    {Qt::Key_6, true, VK_NUMPAD6, 0},
    {Qt::Key_7, true, VK_NUMPAD7, 0},
    {Qt::Key_8, true, VK_NUMPAD8, 0},
    {Qt::Key_9, true, VK_NUMPAD9, 0},
    {Qt::Key_Asterisk, true, VK_MULTIPLY, 0},
    {Qt::Key_Plus, true, VK_ADD, 0},
    {Qt::Key_Minus, true, VK_SUBTRACT, 0},
    {Qt::Key_Period, true, VK_DECIMAL, 0},
    {Qt::Key_Comma, true, VK_DECIMAL, 0},
    {Qt::Key_Slash, true, VK_DIVIDE, 0},
    {Qt::Key_Enter, true, VK_RETURN, 0},

    {Qt::Key_Backspace, false, VK_BACK, 0},
    {Qt::Key_Tab, false, VK_TAB, 0},
    {Qt::Key_Backtab, false, VK_TAB, ssShift},
    {Qt::Key_Clear, false, VK_CLEAR, 0},
    {Qt::Key_Return, false, VK_RETURN, 0},
    {Qt::Key_Enter, false, VK_RETURN, 0},
    {Qt::Key_Shift, false, VK_SHIFT, 0},
    {Qt::Key_Control, false, VK_CONTROL, 0},
    {Qt::Key_Alt, false, VK_MENU, 0},
    {Qt::Key_Pause, false, VK_PAUSE, 0},
    {Qt::Key_CapsLock, false, VK_CAPITAL, 0},
    {Qt::Key_Escape, false, VK_ESCAPE, 0},
    {Qt::Key_Space, false, VK_SPACE, 0},
    {Qt::Key_PageUp, false, VK_PRIOR, 0},
    {Qt::Key_PageDown, false, VK_NEXT, 0},
    {Qt::Key_End, false, VK_END, 0},
    {Qt::Key_Home, false, VK_HOME, 0},
    {Qt::Key_Left, false, VK_LEFT, 0},
    {Qt::Key_Up, false, VK_UP, 0},
    {Qt::Key_Right, false, VK_RIGHT, 0},
    {Qt::Key_Down, false, VK_DOWN, 0},
    {Qt::Key_Select, false, VK_SELECT, 0},
    {Qt::Key_Printer, false, VK_PRINT, 0},
    {Qt::Key_Execute, false, VK_EXECUTE, 0},
    {Qt::Key_Print, false, VK_SNAPSHOT, 0},
    {Qt::Key_SysReq, false, VK_SNAPSHOT, 0},
    {Qt::Key_Insert, false, VK_INSERT, 0},
    {Qt::Key_Delete, false, VK_DELETE, 0},
    {Qt::Key_Help, false, VK_HELP, 0},
    {Qt::Key_0, false, '0', 0},
    {Qt::Key_1, false, '1', 0},
    {Qt::Key_2, false, '2', 0},
    {Qt::Key_3, false, '3', 0},
    {Qt::Key_4, false, '4', 0},
    {Qt::Key_5, false, '5', 0},
    {Qt::Key_6, false, '6', 0},
    {Qt::Key_7, false, '7', 0},
    {Qt::Key_8, false, '8', 0},
    {Qt::Key_9, false, '9', 0},
    {Qt::Key_Super_L, false, VK_LWIN, 0},
    {Qt::Key_Meta, false, VK_LWIN, 0},
    {Qt::Key_Super_R, false, VK_RWIN, 0},
    {Qt::Key_Menu, false, VK_APPS, 0},
    {Qt::Key_NumLock, false, VK_NUMLOCK, 0},
    {Qt::Key_ScrollLock, false, VK_SCROLL, 0},
    {Qt::Key_Semicolon, false, VK_OEM_1, 0},
    {Qt::Key_Equal, false, VK_OEM_PLUS, 0},
    {Qt::Key_Comma, false, VK_OEM_COMMA, 0},
    {Qt::Key_Minus, false, VK_OEM_MINUS, 0},
    {Qt::Key_Period, false, VK_OEM_PERIOD, 0},
    {Qt::Key_Slash, false, VK_OEM_2, 0},
    {Qt::Key_QuoteLeft, false, VK_OEM_3, 0},
    {Qt::Key_BracketLeft, false, VK_OEM_4, 0},
    {Qt::Key_Backslash, false, VK_OEM_5, 0},
    {Qt::Key_BracketRight, false, VK_OEM_6, 0},
    {Qt::Key_Apostrophe, false, VK_OEM_7, 0},
    // Shifted characters of the US layout.
    {Qt::Key_ParenRight, false, '0', ssShift},
    {Qt::Key_Exclam, false, '1', ssShift},
    {Qt::Key_At, false, '2', ssShift},
    {Qt::Key_NumberSign, false, '3', ssShift},
    {Qt::Key_Dollar, false, '4', ssShift},
    {Qt::Key_Percent, false, '5', ssShift},
    {Qt::Key_AsciiCircum, false, '6', ssShift},
    {Qt::Key_Ampersand, false, '7', ssShift},
    {Qt::Key_Asterisk, false, '8', ssShift},
    {Qt::Key_ParenLeft, false, '9', ssShift},
    {Qt::Key_Colon, false, VK_OEM_1, ssShift},
    {Qt::Key_Plus, false, VK_OEM_PLUS, ssShift},
    {Qt::Key_Less, false, VK_OEM_COMMA, ssShift},
    {Qt::Key_Underscore, false, VK_OEM_MINUS, ssShift},
    {Qt::Key_Greater, false, VK_OEM_PERIOD, ssShift},
    {Qt::Key_Question, false, VK_OEM_2, ssShift},
    {Qt::Key_AsciiTilde, false, VK_OEM_3, ssShift},
    {Qt::Key_BraceLeft, false, VK_OEM_4, ssShift},
    {Qt::Key_Bar, false, VK_OEM_5, ssShift},
    {Qt::Key_BraceRight, false, VK_OEM_6, ssShift},
    {Qt::Key_QuoteDbl, false, VK_OEM_7, ssShift},
};

}  // namespace

// Mouse buttons share the mask with the keys; Meta and the keypad flag add nothing here.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

TVirtualKey VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
  TShiftState shift = ShiftStateFromQt(modifiers);
  // Qt's letter codes equal their ASCII capitals, which are also their virtual-key codes: Key_A
  // gives 'A'.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return {static_cast<uint16_t>(qtKey), shift};
  // F-keys are consecutive in both, so the offset carries over: Key_F5 is four past Key_F1 and
  // gives VK_F1 + 4.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
    return {static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1)), shift};
  // The number pad's navigation keys have no keypad entries, so with the flag they fall through to
  // the main pass: keypad Home gives VK_HOME.
  bool keypad = modifiers & Qt::KeypadModifier;
  // Two passes: the number pad's own entries, then the main keys (the number pad's
  // navigation keys are the main ones, as on Windows).
  for (bool pass : {true, false}) {
    // Without the keypad flag the number-pad pass is skipped, so Key_2 alone gives '2', never
    // VK_NUMPAD2.
    if (pass && !keypad) continue;
    for (const auto& e : kKeys) {
      // The entry's implied Shift joins the held modifiers: Shift+1 arrives as Key_Exclam with
      // Shift and gives '1' with ssShift, set once whichever side supplied it.
      if (e.keypad == pass && e.qtKey == qtKey) return {e.vk, shift | e.shift};
    }
  }
  // An unknown key still reports its modifiers, with key 0.
  return {0, shift};
}

TVirtualKey VirtualKeyFromEvent(const QKeyEvent& event) {
  return VirtualKeyFromQt(event.key(), event.modifiers());
}

TShortCut ShortCutFromEvent(const QKeyEvent& event) {
  TVirtualKey vk = VirtualKeyFromEvent(event);
  // A key the table does not know gives scNone rather than a shortcut of modifiers alone.
  return vk.Key == 0 ? scNone : ShortCut(vk.Key, vk.Shift);
}

QKeySequence KeySequenceFromShortCut(TShortCut shortCut) {
  uint16_t key = 0;
  TShiftState shift = 0;
  ShortCutToKey(shortCut, key, shift);
  Qt::KeyboardModifiers modifiers;
  if (shift & ssShift) modifiers |= Qt::ShiftModifier;
  if (shift & ssCtrl) modifiers |= Qt::ControlModifier;
  if (shift & ssAlt) modifiers |= Qt::AltModifier;
  // Letters and F-keys go back by the same ranges they came in by.
  if (key >= 'A' && key <= 'Z') return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
  if (key >= VK_F1 && key <= VK_F24)
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(Qt::Key_F1 + (key - VK_F1))));
  // The main keys first, so that Enter is the main one; the number pad's own keys after.
  for (bool keypad : {false, true}) {
    for (const auto& e : kKeys) {
      // Entries that imply Shift are skipped, so '1' with ssShift becomes Shift+1, not "!", and
      // the Shift stays in the modifiers.
      if (e.keypad != keypad || e.vk != key || e.shift != 0) continue;
      // Only a match in the keypad pass gets Qt::KeypadModifier: VK_NUMPAD2 has no main entry and
      // becomes keypad 2.
      return QKeySequence(QKeyCombination(keypad ? modifiers | Qt::KeypadModifier : modifiers,
                                          static_cast<Qt::Key>(e.qtKey)));
    }
  }
  // A key with no plain entry, such as 0, gives an empty sequence.
  return {};
}
