#pragma once
// The number boxes of the Options page: the gutter and right-margin boxes take 0 to 199,
// their spin buttons step within that range.
#include <cstdint>
#include <string>

inline constexpr int32_t kMaxMarginValue = 199;

// The value of a gutter or right-margin box; anything but a whole number from 0 to 199 raises
// Exception "0-199 only".
int32_t MarginValue(const std::string& text);
// The box text after a spin button's click: an empty box or one that holds no number becomes
// "1"; otherwise the number steps by one, down while above 0, up while below 199.
std::string SpinMarginText(const std::string& text, bool up);
// A whole decimal number (digits only, at least one), as the class library's StrToInt reads
// the boxes; anything else raises EConvertError "'%s' is not a valid integer value".
int32_t BoxNumber(const std::string& text);
