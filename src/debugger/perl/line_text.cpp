/*
 * Finds the bounds of the line around a position, with CR and LF as line ends, and trims trailing
 * spaces.
 */
#include "debugger/perl/line_text.h"

size_t LineBoundsAt(std::string_view text, size_t& pos) {
  size_t from = pos < text.size() ? pos : text.size();
  // find_last_of includes FROM itself, so a POS on a line break moves past it.
  size_t before = text.empty() ? std::string_view::npos : text.find_last_of("\r\n", from);
  pos = before == std::string_view::npos ? 0 : before + 1;
  size_t end = text.find_first_of("\r\n", pos);
  return end == std::string_view::npos ? text.size() - pos + 1 : end - pos;
}

void TrimTrailingSpaces(std::string& text) {
  size_t keep = text.find_last_not_of(' ');
  text.resize(keep == std::string::npos ? 0 : keep + 1);
}
