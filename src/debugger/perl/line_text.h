#pragma once
// Small text helpers of the debugger.
#include <cstddef>
#include <string>
#include <string_view>

// Moves POS back to the start of its line (the character after the last CR or LF at or
// before it, or 0) and returns the line's length up to the next CR or LF; when the text
// ends first, that count plus one.
size_t LineBoundsAt(std::string_view text, size_t& pos);

// Cuts trailing spaces in place.
void TrimTrailingSpaces(std::string& text);
