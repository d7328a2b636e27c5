#pragma once
// The character-to-key translation of the keyboard (US layout, as the Qt key table):
// which key, and which of Shift, Ctrl and Alt, type a character.
#include <cstdint>

// Key-scan values: the virtual-key code in the low byte, 0x100 for Shift, 0x200 for Ctrl,
// 0x400 for Alt.
inline constexpr uint16_t ksShift = 0x100;
inline constexpr uint16_t ksCtrl = 0x200;
inline constexpr uint16_t ksAlt = 0x400;

// The key-scan value that types C; -1 when no key types it.
int16_t VkKeyScan(char c);
