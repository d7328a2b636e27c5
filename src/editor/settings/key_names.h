#pragma once
// Names of the keys that the activation-key notation of auto-replace lists may spell out
// ("\{pageup}"), with their virtual-key codes.
#include <cstdint>
#include <string_view>

// The code of NAME (lower-case, as "backspace", "f5" or "pageup"); 0 when it names no key.
uint16_t KeyNameToCode(std::string_view name);
