/*
 * Finds the key and Shift or Ctrl that type one character on a US layout, using character ranges
 * first and then the shifted-digit string and the punctuation table.
 */
#include "platform/key_scan.h"

#include <cstring>

namespace {
struct Punct {
  char plain, shifted;
  uint8_t vk;
};
// The punctuation keys of the US layout with their characters unshifted and shifted.
constexpr Punct kPunct[] = {
    {';', ':', 0xBA}, {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD}, {'.', '>', 0xBE}, {'/', '?', 0xBF},
    {'`', '~', 0xC0}, {'[', '{', 0xDB}, {'\\', '|', 0xDC}, {']', '}', 0xDD}, {'\'', '"', 0xDE},
};
// Shift with the digit keys 0 to 9.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";
}  // namespace

int16_t VkKeyScan(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<int16_t>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<int16_t>(ksShift | c);
  if (c >= '0' && c <= '9') return c;
  if (c == ' ' || c == '\t' || c == '\r' || c == '\b' || c == '\x1B') return c;
  // Checked before the 1..26 range, so '\n' becomes Ctrl+Return rather than Ctrl+J.
  if (c == '\n') return static_cast<int16_t>(ksCtrl | '\r');
  if (c >= 1 && c <= 26) return static_cast<int16_t>(ksCtrl | (c - 1 + 'A'));
  // strchr would match the terminating NUL, so '\0' skips this lookup.
  if (c != '\0') {
    // For example, '@' sits at index 2, giving ksShift | '2', which is 0x132.
    if (const char* d = std::strchr(kShiftedDigits, c)) return static_cast<int16_t>(ksShift | ('0' + (d - kShiftedDigits)));
  }
  for (const Punct& p : kPunct) {
    if (c == p.plain) return p.vk;
    if (c == p.shifted) return static_cast<int16_t>(ksShift | p.vk);
  }
  return -1;
}
