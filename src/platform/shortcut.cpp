/*
 * Converts between shortcut values and their texts. ShortCutToText names the low byte through
 * KeyCodeName and puts the modifiers before it in a fixed order. TextToShortCut strips modifier
 * prefixes in any order. It then finds the key by scanning every code from VK_BACK through 0xFF
 * for the first whose KeyCodeName matches, and tries the long aliases only after that. Names are
 * compared without case, and number-pad digits share the top-row digits' names, so a number-pad
 * digit written out reads back as the top-row code.
 */
#include "platform/shortcut.h"

#include <cctype>

namespace {

constexpr const char* kShiftCap = "Shift+";
constexpr const char* kCtrlCap = "Ctrl+";
constexpr const char* kAltCap = "Alt+";

// Keys whose names the keyboard layout gives (a US keyboard's names).
struct LayoutName {
  uint8_t key;
  const char* name;
};
// Searched last by KeyCodeName, after the fixed names, digits, letters, number-pad digits and
// function keys; a code already named by those never reaches this table.
constexpr LayoutName kLayoutNames[] = {
    {VK_CLEAR, "Num 5"},        {VK_SHIFT, "Shift"},       {VK_CONTROL, "Ctrl"},
    {VK_MENU, "Alt"},           {VK_PAUSE, "Pause"},       {VK_CAPITAL, "Caps Lock"},
    {VK_SNAPSHOT, "Print Screen"},
    {VK_MULTIPLY, "Num *"},     {VK_ADD, "Num +"},         {VK_SUBTRACT, "Num -"},
    {VK_DECIMAL, "Num Del"},    {VK_DIVIDE, "Num /"},      {VK_NUMLOCK, "Num Lock"},
    {VK_SCROLL, "Scroll Lock"}, {VK_OEM_1, ";"},           {VK_OEM_PLUS, "="},
    {VK_OEM_COMMA, ","},        {VK_OEM_MINUS, "-"},       {VK_OEM_PERIOD, "."},
    {VK_OEM_2, "/"},            {VK_OEM_3, "`"},           {VK_OEM_4, "["},
    {VK_OEM_5, "\\"},           {VK_OEM_6, "]"},           {VK_OEM_7, "'"},
};

// Long names accepted when reading a text; never written.
constexpr LayoutName kReadAliases[] = {
    {VK_BACK, "Backspace"}, {VK_DELETE, "Delete"},  {VK_INSERT, "Insert"},
    {VK_ESCAPE, "Escape"},  {VK_RETURN, "Return"},  {VK_PRIOR, "Page Up"},
    {VK_NEXT, "Page Down"}, {VK_PRIOR, "PageUp"},   {VK_NEXT, "PageDown"},
};

// Bytes are cast to unsigned char before toupper, so bytes above 0x7F stay in its defined range.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Removes FRONT from the start of TEXT (without case) and says whether it was there.
bool TakeFront(std::string_view& text, std::string_view front) {
  // Consumes nothing when FRONT is absent, so the caller can try the next prefix on the same text.
  if (text.size() < front.size() || !SameText(text.substr(0, front.size()), front)) return false;
  text.remove_prefix(front.size());
  return true;
}

}  // namespace

TShortCut ShortCut(uint16_t key, TShiftState shift) {
  // The high byte holds the modifier bits, so a larger key could not be stored; for example
  // ShortCut('J', ssCtrl) gives 0x4A | 0x4000 = 0x404A.
  if (key > 0xFF) return 0;
  TShortCut result = key;
  if (shift & ssShift) result |= scShift;
  if (shift & ssCtrl) result |= scCtrl;
  if (shift & ssAlt) result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut shortCut, uint16_t& key, TShiftState& shift) {
  // Only the three modifier bits are masked out; any other high bits stay in KEY.
  key = shortCut & ~(scShift | scCtrl | scAlt);
  shift = 0;
  if (shortCut & scShift) shift |= ssShift;
  if (shortCut & scCtrl) shift |= ssCtrl;
  if (shortCut & scAlt) shift |= ssAlt;
}

bool IsTypingKey(TShortCut shortCut) {
  // Ctrl or Alt always makes it a shortcut; Shift alone does not.
  if (shortCut & (scCtrl | scAlt)) return false;
  const unsigned key = shortCut & 0xFF;
  return key == VK_SPACE || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
         (key >= VK_NUMPAD0 && key <= VK_DIVIDE) || (key >= VK_OEM_1 && key <= VK_OEM_3) ||
         (key >= VK_OEM_4 && key <= VK_OEM_7);
}

std::string KeyCodeName(uint8_t key) {
  switch (key) {
    case VK_BACK: return "BkSp";
    case VK_TAB: return "Tab";
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Esc";
    case VK_SPACE: return "Space";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    case VK_END: return "End";
    case VK_HOME: return "Home";
    case VK_LEFT: return "Left";
    case VK_UP: return "Up";
    case VK_RIGHT: return "Right";
    case VK_DOWN: return "Down";
    case VK_INSERT: return "Ins";
    case VK_DELETE: return "Del";
    default: break;
  }
  if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
  if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key));
  // The number pad's digits read like the top row's, as in the class library; a text
  // therefore reads back as the top-row key.
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return std::string(1, static_cast<char>('0' + key - VK_NUMPAD0));
  // Function keys are numbered from VK_F1: VK_F1 + 4 gives "F5".
  if (key >= VK_F1 && key <= VK_F24) {
    std::string name = "F";  // built in two steps: GCC 12 warns falsely on "F" + to_string
    name += std::to_string(key - VK_F1 + 1);
    return name;
  }
  for (const auto& entry : kLayoutNames) {
    if (entry.key == key) return entry.name;
  }
  // An unnamed code gives an empty name, which makes ShortCutToText return empty too.
  return {};
}

std::string ShortCutToText(TShortCut shortCut) {
  std::string name = KeyCodeName(static_cast<uint8_t>(shortCut & 0xFF));
  if (name.empty()) return {};
  std::string text;
  // Written in the order Shift, Ctrl, Alt whatever order the bits were set in; 0x404A gives
  // "Ctrl+J".
  if (shortCut & scShift) text += kShiftCap;
  if (shortCut & scCtrl) text += kCtrlCap;
  if (shortCut & scAlt) text += kAltCap;
  return text + name;
}

TShortCut TextToShortCut(std::string_view text) {
  TShortCut shift = 0;
  for (;;) {
    // Prefixes may repeat or come in any order; "^Shift+a" gives scCtrl | scShift | 'A', and a
    // repeated prefix sets its bit only once.
    if (TakeFront(text, kShiftCap)) shift |= scShift;
    else if (TakeFront(text, "^")) shift |= scCtrl;
    else if (TakeFront(text, kCtrlCap)) shift |= scCtrl;
    else if (TakeFront(text, kAltCap)) shift |= scAlt;
    else break;
  }
  // Modifiers with no key after them, such as "Ctrl+", give 0 rather than a bare modifier.
  if (text.empty()) return 0;
  // The first code with that name wins, so a digit reads as the top-row key.
  for (unsigned key = VK_BACK; key <= 0xFF; ++key) {
    std::string name = KeyCodeName(static_cast<uint8_t>(key));
    if (!name.empty() && SameText(text, name)) return static_cast<TShortCut>(key | shift);
  }
  // Reached only when no code's own name matched, so an alias can never shadow a written name.
  for (const auto& alias : kReadAliases) {
    if (SameText(text, alias.name)) return static_cast<TShortCut>(alias.key | shift);
  }
  return 0;
}
