/*
 * Packs keys and modifiers into 16-bit shortcuts and converts them to and from text such as
 * "Shift+Ctrl+K". The text side knows only digits, upper-case letters and F1 to F12; every other
 * key gives empty text or 0.
 */
#pragma once
// Stand-in for the platform's shortcut values and texts until they land; same names and
// meanings, letters, digits and function keys only. Removed when platform/shortcut.h exists.
#include <cstdint>
#include <string>
#include <string_view>

using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 0x01;
inline constexpr TShiftState ssAlt = 0x02;
inline constexpr TShiftState ssCtrl = 0x04;

using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

inline TShortCut ShortCut(uint16_t key, TShiftState shift) {
  if (key > 0xFF) return 0;
  TShortCut s = key;
  if (shift & ssShift) s |= scShift;
  if (shift & ssCtrl) s |= scCtrl;
  if (shift & ssAlt) s |= scAlt;
  return s;
}

inline std::string ShortCutToText(TShortCut sc) {
  unsigned key = sc & 0xFF;
  std::string name;
  // Letter and digit codes equal their characters. Codes 0x70 to 0x7B map to F1 to F12, so 0x71
  // becomes "F2".
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) name = std::string(1, static_cast<char>(key));
  else if (key >= 0x70 && key <= 0x7B) name = std::string(1, 'F').append(std::to_string(key - 0x6F));
  else return {};
  std::string out;
  // Modifiers are always written in the order Shift, Ctrl, Alt: 0x4071 gives "Ctrl+F2".
  if (sc & scShift) out += "Shift+";
  if (sc & scCtrl) out += "Ctrl+";
  if (sc & scAlt) out += "Alt+";
  return out + name;
}

inline TShortCut TextToShortCut(std::string_view text) {
  TShortCut mods = 0;
  for (;;) {
    // Prefixes are accepted in any order and may repeat. Lower-case prefixes and letters are not
    // recognised.
    if (text.substr(0, 6) == "Shift+") mods |= scShift, text.remove_prefix(6);
    else if (text.substr(0, 5) == "Ctrl+") mods |= scCtrl, text.remove_prefix(5);
    else if (text.substr(0, 4) == "Alt+") mods |= scAlt, text.remove_prefix(4);
    else break;
  }
  if (text.size() == 1 && ((text[0] >= '0' && text[0] <= '9') || (text[0] >= 'A' && text[0] <= 'Z')))
    return static_cast<TShortCut>(mods | static_cast<uint8_t>(text[0]));
  if (text.size() >= 2 && text[0] == 'F') {
    int n = 0;
    // A non-digit, or a value reaching 100, pins n at 100 so that it fails the 1 to 12 check
    // without overflowing. "Alt+F5" gives 0x8000 | 0x74.
    for (char c : text.substr(1)) n = (c >= '0' && c <= '9' && n < 100) ? n * 10 + (c - '0') : 100;
    if (n >= 1 && n <= 12) return static_cast<TShortCut>(mods | (0x6F + n));
  }
  return 0;
}
