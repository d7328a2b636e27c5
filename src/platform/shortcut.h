#pragma once
// Shortcut values (TShortCut) and their texts in the class library's form, "Shift+Ctrl+F5":
// modifiers in the order Shift+, Ctrl+, Alt+, then the key's name. Key maps, menus and the
// settings file store these values and texts.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/key_codes.h"

// The virtual-key code in the low byte plus the modifier bits below; 0 is no key.
using TShortCut = uint16_t;
inline constexpr TShortCut scNone = 0;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// The shortcut of KEY with the Shift, Ctrl and Alt of SHIFT; 0 when KEY does not fit in a
// byte.
TShortCut ShortCut(uint16_t key, TShiftState shift);
// Splits a shortcut into its key (the value without the modifier bits) and shift state.
void ShortCutToKey(TShortCut shortCut, uint16_t& key, TShiftState& shift);

// True for a key that types a character when pressed without Ctrl or Alt: a letter, a digit,
// the space bar, a punctuation key or a key of the number pad's digits and operators, alone
// or with Shift. Such a key is text, never a shortcut.
bool IsTypingKey(TShortCut shortCut);

// The name of a virtual-key code as shortcut texts show it ("BkSp", "PgUp", "F5", "A", ";");
// empty for a code that has no name.
std::string KeyCodeName(uint8_t key);
// "Ctrl+J" for 0x404A; empty when the key has no name.
std::string ShortCutToText(TShortCut shortCut);
// The value of a shortcut text; 0 for an empty or unknown text. Modifiers ("Shift+", "Ctrl+"
// or "^", "Alt+") may come in any order; names are matched without case. Besides the names
// ShortCutToText writes, the long key names "Backspace", "Delete", "Insert", "Escape",
// "Return", "Page Up" and "Page Down" are understood.
TShortCut TextToShortCut(std::string_view text);
