#pragma once
// Reading a decimal integer at the start of a text, as the profile functions and a C "%d"
// read one: blanks skipped, an optional sign, then the digits up to the first other
// character ("12abc" is 12). Values beyond int saturate.
#include <optional>
#include <string_view>

// The number TEXT starts with; nothing when no digit follows the blanks and the sign.
std::optional<int> LeadingDecimal(std::string_view text);
