/*
 * Tests conversion between TShortCut values and text, building and splitting shortcuts from keys
 * and shift states, and the check for keys that type a character. A shortcut holds a key code in
 * its low byte with modifier bits above it: the cases show scShift as 0x2000, scCtrl as 0x4000 and
 * scAlt as 0x8000, so Ctrl+J is 0x4000 | 0x4A. Text is written with modifiers in Shift, Ctrl, Alt
 * order and with short key names. Reading accepts any case, any modifier order and long names, and
 * gives 0 for text that names no key.
 */
#include "platform/shortcut.h"

#include <gtest/gtest.h>

namespace {

// All eight combinations of the three modifiers, including none.
constexpr TShortCut kModifierSets[] = {0, scShift, scCtrl, scAlt, scShift | scCtrl, scShift | scAlt,
                                       scCtrl | scAlt, scShift | scCtrl | scAlt};

// Number-pad digits share their text with the top-row digits, so their text reads back as the
// top-row keys.
bool IsNumPadDigit(unsigned key) { return key >= VK_NUMPAD0 && key <= VK_NUMPAD9; }

TEST(ShortCutText, CtrlJIs0x404A) {
  EXPECT_EQ(TextToShortCut("Ctrl+J"), 0x404A);
  EXPECT_EQ(ShortCutToText(0x404A), "Ctrl+J");
}

TEST(ShortCutText, ModifiersAreWrittenShiftCtrlAlt) {
  EXPECT_EQ(ShortCutToText(VK_F5 | scAlt | scCtrl | scShift), "Shift+Ctrl+Alt+F5");
  EXPECT_EQ(ShortCutToText('Z' | scCtrl | scShift), "Shift+Ctrl+Z");
  EXPECT_EQ(ShortCutToText(VK_HOME | scAlt | scCtrl), "Ctrl+Alt+Home");
}

TEST(ShortCutText, KeyNames) {
  struct Case {
    uint8_t key;
    const char* name;
  } cases[] = {
      {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},         {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
      {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},    {VK_END, "End"},
      {VK_HOME, "Home"},  {VK_LEFT, "Left"},       {VK_UP, "Up"},        {VK_RIGHT, "Right"},
      {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},      {VK_DELETE, "Del"},   {'0', "0"},
      {'9', "9"},         {'A', "A"},              {'Z', "Z"},           {VK_NUMPAD0, "0"},
      {VK_NUMPAD7, "7"},  {VK_F1, "F1"},           {VK_F12, "F12"},      {VK_F24, "F24"},
      {VK_OEM_1, ";"},    {VK_OEM_PLUS, "="},      {VK_OEM_COMMA, ","},  {VK_OEM_MINUS, "-"},
      {VK_OEM_PERIOD, "."}, {VK_OEM_2, "/"},       {VK_OEM_3, "`"},      {VK_OEM_4, "["},
      {VK_OEM_5, "\\"},   {VK_OEM_6, "]"},         {VK_OEM_7, "'"},      {VK_MULTIPLY, "Num *"},
      {VK_ADD, "Num +"},  {VK_SUBTRACT, "Num -"},  {VK_DECIMAL, "Num Del"}, {VK_DIVIDE, "Num /"},
      // No name: no text, as the class library gives none.
      {0, ""},            {VK_LBUTTON, ""},        {VK_LWIN, ""},        {VK_APPS, ""},
      {VK_SEPARATOR, ""}, {0xFF, ""},
  };
  for (const auto& c : cases) {
    // The key-name lookup and the full conversion give the same text for an unmodified key, and
    // both give empty text for a key without a name.
    EXPECT_EQ(KeyCodeName(c.key), c.name) << "key 0x" << std::hex << int(c.key);
    EXPECT_EQ(ShortCutToText(c.key), c.name) << "key 0x" << std::hex << int(c.key);
  }
}

// Every key that has a name, with every set of modifiers: the text reads back as a value
// whose text is the same; the value comes back too, except for the number pad's digits,
// which share their names with the top row and read back as the top-row keys.
TEST(ShortCutText, EveryNamedKeyRoundTrips) {
  int named = 0;
  // Visits every one-byte key code, skipping those without a name.
  for (unsigned key = 0; key <= 0xFF; ++key) {
    if (KeyCodeName(static_cast<uint8_t>(key)).empty()) continue;
    ++named;
    for (TShortCut mods : kModifierSets) {
      TShortCut value = static_cast<TShortCut>(key | mods);
      std::string text = ShortCutToText(value);
      TShortCut back = TextToShortCut(text);
      // The text round-trips even where the value does not.
      EXPECT_EQ(ShortCutToText(back), text) << text;
      // For a number-pad digit, the expected value is the top-row digit with the same modifiers;
      // for example, VK_NUMPAD7 with Ctrl reads back as '7' | scCtrl.
      TShortCut expected = IsNumPadDigit(key) ? static_cast<TShortCut>(('0' + key - VK_NUMPAD0) | mods) : value;
      EXPECT_EQ(back, expected) << text;
    }
  }
  // A lower bound from the named groups in KeyNames: 15 editing and navigation keys, 10 top-row
  // digits, 26 letters, 10 number-pad digits, 24 function keys and 11 punctuation keys. The
  // number-pad operators add more.
  EXPECT_GE(named, 15 + 10 + 26 + 10 + 24 + 11);
}

TEST(ShortCutText, ReadingIsLenient) {
  struct Case {
    const char* text;
    TShortCut value;
  } cases[] = {
      {"ctrl+j", 0x404A},
      {"CTRL+SHIFT+z", 'Z' | scCtrl | scShift},
      {"Alt+Shift+Ctrl+F5", VK_F5 | scAlt | scCtrl | scShift},
      {"^J", 0x404A},
      {"^^J", 0x404A},
      {"Shift+Shift+A", 'A' | scShift},
      {"pgdn", VK_NEXT},
      {"Num +", VK_ADD},
      {"Ctrl+Num +", VK_ADD | scCtrl},
      {"Ctrl+-", VK_OEM_MINUS | scCtrl},
      {"Ctrl+=", VK_OEM_PLUS | scCtrl},
      {"Shift", VK_SHIFT},
      {"Ctrl+Ctrl", VK_CONTROL | scCtrl},
      // Long names, read but never written.
      {"Ctrl+Backspace", VK_BACK | scCtrl},
      {"Shift+Delete", VK_DELETE | scShift},
      {"Shift+Insert", VK_INSERT | scShift},
      {"Page Up", VK_PRIOR},
      {"Page Down", VK_NEXT},
      {"PageDown", VK_NEXT},
      {"Escape", VK_ESCAPE},
      {"Return", VK_RETURN},
      // Nothing that names a key gives 0.
      {"", 0},
      {"Ctrl+", 0},
      {"Shift+Ctrl+", 0},
      {"Ctrl+JJ", 0},
      {"Ctrl J", 0},
      {" Ctrl+J", 0},
      {"Ctrl+J ", 0},
      {"Hyper+J", 0},
      {"F25", 0},
      {"F0", 0},
      {"+", 0},
  };
  // Reading is lenient about case, modifier order, "^" for Ctrl, repeated modifiers, a modifier
  // alone as the key, and "+" or "-" as key text. It is strict about spaces around the text, a
  // trailing "+", an unknown modifier, extra letters, and function numbers outside 1 to 24, all of
  // which give 0.
  for (const auto& c : cases) EXPECT_EQ(TextToShortCut(c.text), c.value) << '"' << c.text << '"';
}

// The shortcuts the menus, key maps and keyboard styles name, as their texts are read.
TEST(ShortCutText, ShortcutsOfMenusAndKeyMapsRead) {
  struct Case {
    const char* text;
    TShortCut value;
    const char* written;
  } cases[] = {
      {"Ctrl+N", 0x404E, "Ctrl+N"},
      {"Ctrl+O", 0x404F, "Ctrl+O"},
      {"Ctrl+Shift+O", 0x604F, "Shift+Ctrl+O"},
      {"Ctrl+S", 0x4053, "Ctrl+S"},
      {"Ctrl+F4", 0x4073, "Ctrl+F4"},
      {"Ctrl+Z", 0x405A, "Ctrl+Z"},
      {"Ctrl+X", 0x4058, "Ctrl+X"},
      {"Ctrl+C", 0x4043, "Ctrl+C"},
      {"Ctrl+V", 0x4056, "Ctrl+V"},
      {"Ctrl+A", 0x4041, "Ctrl+A"},
      {"Ctrl+F", 0x4046, "Ctrl+F"},
      {"Ctrl+H", 0x4048, "Ctrl+H"},
      {"F3", 0x0072, "F3"},
      {"Ctrl+F3", 0x4072, "Ctrl+F3"},
      {"Ctrl+R", 0x4052, "Ctrl+R"},
      {"Ctrl+G", 0x4047, "Ctrl+G"},
      {"Ctrl+Shift+I", 0x6049, "Shift+Ctrl+I"},
      {"Ctrl+Shift+U", 0x6055, "Shift+Ctrl+U"},
      {"Ctrl+3", 0x4033, "Ctrl+3"},
      {"Ctrl+U", 0x4055, "Ctrl+U"},
      {"F5", 0x0074, "F5"},
      {"Ctrl+F5", 0x4074, "Ctrl+F5"},
      {"Ctrl+F7", 0x4076, "Ctrl+F7"},
      {"F9", 0x0078, "F9"},
      {"F7", 0x0076, "F7"},
      {"F8", 0x0077, "F8"},
      {"Ctrl+F2", 0x4071, "Ctrl+F2"},
      {"F4", 0x0073, "F4"},
      {"Ctrl+Alt+H", 0xC048, "Ctrl+Alt+H"},
      {"Ctrl+Tab", 0x4009, "Ctrl+Tab"},
      {"Ctrl+Shift+Tab", 0x6009, "Shift+Ctrl+Tab"},
      {"Shift+Tab", 0x2009, "Shift+Tab"},
      {"F1", 0x0070, "F1"},
      {"Ctrl+L", 0x404C, "Ctrl+L"},
      {"Ctrl+D", 0x4044, "Ctrl+D"},
      {"Ctrl+Shift+D", 0x6044, "Shift+Ctrl+D"},
      {"Shift+F9", 0x2078, "Shift+F9"},
      {"F11", 0x007A, "F11"},
      {"F10", 0x0079, "F10"},
      {"Shift+F8", 0x2077, "Shift+F8"},
      {"Shift+F5", 0x2074, "Shift+F5"},
      {"Shift+F6", 0x2075, "Shift+F6"},
      {"Ctrl+F10", 0x4079, "Ctrl+F10"},
      {"Ctrl+F8", 0x4077, "Ctrl+F8"},
      {"Ctrl+F1", 0x4070, "Ctrl+F1"},
      {"Ctrl+J", 0x404A, "Ctrl+J"},
      {"Ctrl+K", 0x404B, "Ctrl+K"},
      {"Ctrl+Q", 0x4051, "Ctrl+Q"},
      {"Ctrl+Y", 0x4059, "Ctrl+Y"},
      {"Ctrl+Shift+Z", 0x605A, "Shift+Ctrl+Z"},
      {"Left", 0x0025, "Left"},
      {"Right", 0x0027, "Right"},
      {"Home", 0x0024, "Home"},
      {"End", 0x0023, "End"},
      {"Up", 0x0026, "Up"},
      {"Down", 0x0028, "Down"},
      {"Page Up", 0x0021, "PgUp"},
      {"Page Down", 0x0022, "PgDn"},
      {"Ctrl+Left", 0x4025, "Ctrl+Left"},
      {"Ctrl+Right", 0x4027, "Ctrl+Right"},
      {"Ctrl+Home", 0x4024, "Ctrl+Home"},
      {"Ctrl+End", 0x4023, "Ctrl+End"},
      {"Ctrl+Up", 0x4026, "Ctrl+Up"},
      {"Ctrl+Down", 0x4028, "Ctrl+Down"},
      {"Shift+Right", 0x2027, "Shift+Right"},
      {"Delete", 0x002E, "Del"},
      {"Backspace", 0x0008, "BkSp"},
      {"Insert", 0x002D, "Ins"},
      {"Ctrl+Backspace", 0x4008, "Ctrl+BkSp"},
      {"Ctrl+Delete", 0x402E, "Ctrl+Del"},
      {"Ctrl+Insert", 0x402D, "Ctrl+Ins"},
      {"Shift+Insert", 0x202D, "Shift+Ins"},
      {"Shift+Delete", 0x202E, "Shift+Del"},
      {"Ctrl+Enter", 0x400D, "Ctrl+Enter"},
      {"Shift+I", 0x2049, "Shift+I"},
  };
  // Each text reads to its value. The value is written in canonical form, with Shift before Ctrl
  // and short names such as PgUp and Del, and that form reads back to the same value.
  for (const auto& c : cases) {
    EXPECT_EQ(TextToShortCut(c.text), c.value) << c.text;
    EXPECT_EQ(ShortCutToText(c.value), c.written) << c.text;
    EXPECT_EQ(TextToShortCut(c.written), c.value) << c.written;
  }
}

TEST(ShortCut, FromKeyAndShiftState) {
  // ShortCut keeps only Shift, Ctrl and Alt from the shift state, and gives 0 for a key code above
  // 0xFF.
  EXPECT_EQ(ShortCut('J', ssCtrl), 0x404A);
  EXPECT_EQ(ShortCut(VK_F5, ssShift | ssCtrl | ssAlt), VK_F5 | scShift | scCtrl | scAlt);
  // Mouse buttons and double clicks are no part of a shortcut.
  EXPECT_EQ(ShortCut('A', ssLeft | ssRight | ssMiddle | ssDouble), 'A');
  // A key beyond a byte has no shortcut.
  EXPECT_EQ(ShortCut(0x100, ssCtrl), 0);

  uint16_t key = 0;
  TShiftState shift = 0;
  // 0x604A splits into key 'J' (0x4A) and Shift plus Ctrl (0x6000).
  ShortCutToKey(0x604A, key, shift);
  EXPECT_EQ(key, 'J');
  EXPECT_EQ(shift, ssShift | ssCtrl);
  // A zero shortcut clears both outputs.
  ShortCutToKey(0, key, shift);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(shift, 0u);
}

// Keys that type a character stay text whatever a key map or menu says; Ctrl or Alt make a
// shortcut of them, and keys that type nothing are shortcuts alone.
TEST(ShortCut, TypingKeys) {
  const TShortCut typing[] = {'E', 'E' | scShift, '0', VK_SPACE, VK_OEM_1, VK_OEM_2 | scShift, VK_OEM_7,
                              VK_NUMPAD5, VK_MULTIPLY, VK_DIVIDE};
  const TShortCut notTyping[] = {'E' | scCtrl, 'E' | scAlt, VK_SPACE | scCtrl | scShift, VK_F5, VK_F5 | scShift,
                                 VK_RETURN, VK_TAB, VK_BACK, VK_DELETE, VK_HOME, VK_ESCAPE, 0};
  // Keys that produce a character, unmodified or with Shift only, are typing keys; this includes
  // the number pad's digits and operators. Keys with Ctrl or Alt, keys that type nothing, and 0
  // are not.
  for (TShortCut sc : typing) EXPECT_TRUE(IsTypingKey(sc)) << ShortCutToText(sc);
  for (TShortCut sc : notTyping) EXPECT_FALSE(IsTypingKey(sc)) << ShortCutToText(sc);
}

}  // namespace
