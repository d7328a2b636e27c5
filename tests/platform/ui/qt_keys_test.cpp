/*
 * Checks the mapping from Qt key presses to virtual key codes with a shift state, the packing of a
 * press into a TShortCut, and the reverse mapping of a shortcut into a QKeySequence for menus. A
 * table covers named keys, the number pad, US-layout punctuation, shifted digits and keys with no
 * code. A loop over every key code that has a shortcut name proves a shortcut turned into a
 * sequence and pressed again gives the same shortcut.
 */
#include "platform/ui/qt_keys.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// The event carries no text, so only the Qt key and modifiers can drive the result.
TVirtualKey Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, key, mods);
  return VirtualKeyFromEvent(e);
}

TEST(QtKeys, CtrlJIs0x404A) {
  QKeyEvent e(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier);
  // 'J' is 0x4A and Ctrl adds 0x4000, giving 0x404A.
  EXPECT_EQ(ShortCutFromEvent(e), 0x404A);
  EXPECT_EQ(KeySequenceFromShortCut(0x404A), QKeySequence(Qt::CTRL | Qt::Key_J));
}

TEST(QtKeys, Table) {
  // The keypad modifier tells pad keys apart but never appears in the expected shift state, as
  // Key_Enter with pad shows.
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
                              alt = Qt::AltModifier, pad = Qt::KeypadModifier;
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    uint16_t vk;
    TShiftState shift;
  } cases[] = {
      {Qt::Key_A, none, 'A', 0},
      {Qt::Key_Z, shift | ctrl | alt, 'Z', ssShift | ssCtrl | ssAlt},
      {Qt::Key_0, none, '0', 0},
      {Qt::Key_F1, none, VK_F1, 0},
      {Qt::Key_F12, alt, VK_F12, ssAlt},
      {Qt::Key_F24, none, VK_F24, 0},
      {Qt::Key_Backspace, ctrl, VK_BACK, ssCtrl},
      {Qt::Key_Tab, none, VK_TAB, 0},
      {Qt::Key_Backtab, shift, VK_TAB, ssShift},
      {Qt::Key_Backtab, ctrl | shift, VK_TAB, ssShift | ssCtrl},
      {Qt::Key_Return, none, VK_RETURN, 0},
      {Qt::Key_Enter, pad, VK_RETURN, 0},
      {Qt::Key_Escape, none, VK_ESCAPE, 0},
      {Qt::Key_Space, none, VK_SPACE, 0},
      {Qt::Key_PageUp, none, VK_PRIOR, 0},
      {Qt::Key_PageDown, shift, VK_NEXT, ssShift},
      {Qt::Key_End, none, VK_END, 0},
      {Qt::Key_Home, ctrl, VK_HOME, ssCtrl},
      {Qt::Key_Left, none, VK_LEFT, 0},
      {Qt::Key_Up, none, VK_UP, 0},
      {Qt::Key_Right, shift, VK_RIGHT, ssShift},
      {Qt::Key_Down, none, VK_DOWN, 0},
      {Qt::Key_Insert, none, VK_INSERT, 0},
      {Qt::Key_Delete, none, VK_DELETE, 0},
      // A modifier key's own press carries its modifier (Qt adds it to the state before).
      {Qt::Key_Shift, none, VK_SHIFT, ssShift},
      {Qt::Key_Control, none, VK_CONTROL, ssCtrl},
      {Qt::Key_Alt, shift, VK_MENU, ssShift | ssAlt},
      {Qt::Key_Pause, none, VK_PAUSE, 0},
      {Qt::Key_CapsLock, none, VK_CAPITAL, 0},
      {Qt::Key_NumLock, none, VK_NUMLOCK, 0},
      {Qt::Key_ScrollLock, none, VK_SCROLL, 0},
      {Qt::Key_Print, none, VK_SNAPSHOT, 0},
      {Qt::Key_Menu, none, VK_APPS, 0},
      // The number pad.
      {Qt::Key_5, pad, VK_NUMPAD5, 0},
      {Qt::Key_0, pad | ctrl, VK_NUMPAD0, ssCtrl},
      {Qt::Key_Asterisk, pad, VK_MULTIPLY, 0},
      {Qt::Key_Plus, pad, VK_ADD, 0},
      {Qt::Key_Minus, pad, VK_SUBTRACT, 0},
      {Qt::Key_Period, pad, VK_DECIMAL, 0},
      {Qt::Key_Slash, pad, VK_DIVIDE, 0},
      {Qt::Key_Home, pad, VK_HOME, 0},
      {Qt::Key_Delete, pad, VK_DELETE, 0},
      {Qt::Key_Clear, pad, VK_CLEAR, 0},
      // Punctuation on the keys of the US layout.
      {Qt::Key_Semicolon, none, VK_OEM_1, 0},
      {Qt::Key_Colon, shift, VK_OEM_1, ssShift},
      {Qt::Key_Equal, ctrl, VK_OEM_PLUS, ssCtrl},
      {Qt::Key_Plus, shift, VK_OEM_PLUS, ssShift},
      {Qt::Key_Minus, none, VK_OEM_MINUS, 0},
      {Qt::Key_Underscore, shift, VK_OEM_MINUS, ssShift},
      {Qt::Key_Comma, none, VK_OEM_COMMA, 0},
      {Qt::Key_Less, shift, VK_OEM_COMMA, ssShift},
      {Qt::Key_Period, none, VK_OEM_PERIOD, 0},
      {Qt::Key_Greater, shift, VK_OEM_PERIOD, ssShift},
      {Qt::Key_Slash, none, VK_OEM_2, 0},
      {Qt::Key_Question, shift, VK_OEM_2, ssShift},
      {Qt::Key_QuoteLeft, none, VK_OEM_3, 0},
      {Qt::Key_AsciiTilde, shift, VK_OEM_3, ssShift},
      {Qt::Key_BracketLeft, none, VK_OEM_4, 0},
      {Qt::Key_BraceLeft, shift, VK_OEM_4, ssShift},
      {Qt::Key_Backslash, none, VK_OEM_5, 0},
      {Qt::Key_Bar, shift, VK_OEM_5, ssShift},
      {Qt::Key_BracketRight, none, VK_OEM_6, 0},
      {Qt::Key_BraceRight, shift, VK_OEM_6, ssShift},
      {Qt::Key_Apostrophe, none, VK_OEM_7, 0},
      {Qt::Key_QuoteDbl, shift, VK_OEM_7, ssShift},
      // Shifted digits name their characters in Qt.
      {Qt::Key_Exclam, shift, '1', ssShift},
      {Qt::Key_At, shift | ctrl, '2', ssShift | ssCtrl},
      {Qt::Key_NumberSign, shift, '3', ssShift},
      {Qt::Key_Asterisk, shift, '8', ssShift},
      {Qt::Key_ParenLeft, shift, '9', ssShift},
      {Qt::Key_ParenRight, shift, '0', ssShift},
      // Keys the programs have no code for.
      {Qt::Key_Adiaeresis, none, 0, 0},
      {Qt::Key_VolumeUp, ctrl, 0, ssCtrl},
  };
  for (const auto& c : cases) {
    // The whole TVirtualKey is compared, so a key with no code (vk 0) must still report its
    // modifiers.
    EXPECT_EQ(Press(c.key, c.mods), (TVirtualKey{c.vk, c.shift})) << "Qt key 0x" << std::hex << c.key;
  }
  QKeyEvent unknown(QEvent::KeyPress, Qt::Key_VolumeUp, Qt::ControlModifier);
  // A key with no code gives shortcut 0 even with Ctrl held; modifiers alone never make a
  // shortcut.
  EXPECT_EQ(ShortCutFromEvent(unknown), 0);
}

TEST(QtKeys, ShiftStateHasMouseButtons) {
  // The Meta modifier is not carried over, while mouse buttons join the shift state as ssLeft,
  // ssMiddle and ssRight.
  EXPECT_EQ(ShiftStateFromQt(Qt::ShiftModifier | Qt::MetaModifier, Qt::LeftButton | Qt::MiddleButton),
            ssShift | ssLeft | ssMiddle);
  EXPECT_EQ(ShiftStateFromQt(Qt::NoModifier, Qt::RightButton), ssRight);
}

// A shortcut made into a Qt key sequence (for a menu item) is pressed as that shortcut
// again, for every key that has a shortcut text, with any modifiers. The modifier keys
// themselves are left out: no menu item is bound to a lone Shift.
TEST(QtKeys, EveryNamedShortCutSurvivesTheTripThroughQt) {
  // Key codes without a shortcut name are skipped, since they could never be bound to a menu item.
  for (unsigned key = 1; key <= 0xFF; ++key) {
    if (KeyCodeName(static_cast<uint8_t>(key)).empty()) continue;
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) continue;
    for (TShortCut mods : {TShortCut(0), scShift, scCtrl, TShortCut(scCtrl | scAlt), TShortCut(scShift | scCtrl | scAlt)}) {
      // A shortcut is the key code ORed with the modifier bits, such as VK_F5 | scCtrl.
      TShortCut sc = static_cast<TShortCut>(key | mods);
      QKeySequence seq = KeySequenceFromShortCut(sc);
      // Exactly one key combination is expected; an empty sequence would make seq[0] invalid.
      ASSERT_EQ(seq.count(), 1) << ShortCutToText(sc);
      QKeyCombination combo = seq[0];
      // The press is rebuilt from the combination's key and modifiers, as a menu shortcut would
      // deliver it.
      QKeyEvent e(QEvent::KeyPress, combo.key(), combo.keyboardModifiers());
      EXPECT_EQ(ShortCutFromEvent(e), sc) << ShortCutToText(sc);
    }
  }
  EXPECT_EQ(KeySequenceFromShortCut(VK_RETURN | scCtrl), QKeySequence(Qt::CTRL | Qt::Key_Return));
  EXPECT_EQ(KeySequenceFromShortCut(VK_TAB | scCtrl | scShift), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
  EXPECT_EQ(KeySequenceFromShortCut(VK_F5), QKeySequence(Qt::Key_F5));
  EXPECT_TRUE(KeySequenceFromShortCut(0).isEmpty());
  // VK_SEPARATOR has no Qt key, so its sequence is empty, as is the one for shortcut 0.
  EXPECT_TRUE(KeySequenceFromShortCut(VK_SEPARATOR).isEmpty());
}

}  // namespace
