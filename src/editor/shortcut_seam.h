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
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) name = std::string(1, static_cast<char>(key));
  else if (key >= 0x70 && key <= 0x7B) name = "F" + std::to_string(key - 0x6F);
  else return {};
  std::string out;
  if (sc & scShift) out += "Shift+";
  if (sc & scCtrl) out += "Ctrl+";
  if (sc & scAlt) out += "Alt+";
  return out + name;
}

inline TShortCut TextToShortCut(std::string_view text) {
  for (unsigned v = 1; v <= 0xFFFF; ++v)
    if (ShortCutToText(static_cast<TShortCut>(v)) == text) return static_cast<TShortCut>(v);
  return 0;
}
