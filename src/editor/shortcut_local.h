/*
 * Shift-state bits, a set of virtual-key codes, and ShortCut, which packs a key code and modifier
 * bits into one 16-bit shortcut.
 */
#pragma once
// Stand-in for the platform's key codes and shortcut values until they land in
// platform/key_codes.h and platform/shortcut.h (same names and values).
#include <cstdint>

using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 0x01;
inline constexpr TShiftState ssAlt = 0x02;
inline constexpr TShiftState ssCtrl = 0x04;

inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_PRIOR = 0x21;
inline constexpr uint16_t VK_NEXT = 0x22;
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_F1 = 0x70;

using TShortCut = uint16_t;
// The modifiers sit above the key byte, so sc & 0xFF recovers the key, as the key map does.
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

inline TShortCut ShortCut(uint16_t key, TShiftState shift) {
  // A key that does not fit the low byte gives 0, the empty shortcut.
  if (key > 0xFF) return 0;
  TShortCut s = key;
  // Ctrl+A packs as 0x41 | 0x4000 = 0x4041.
  if (shift & ssShift) s |= scShift;
  if (shift & ssCtrl) s |= scCtrl;
  if (shift & ssAlt) s |= scAlt;
  return s;
}
