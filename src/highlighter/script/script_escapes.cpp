/*
 * Turns a script string literal as written into its value in one left-to-right pass. Plain
 * characters are copied, and each backslash consumes the escape that follows, which may run over
 * several digits.
 */
#include "highlighter/script/script_escapes.h"

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }
}  // namespace

std::string ResolveScriptEscapes(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  size_t i = 0;
  while (i < raw.size()) {
    char c = raw[i++];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i == raw.size()) {  // a backslash that ends the text stands for itself
      out += c;
      break;
    }
    char e = raw[i++];
    if (IsOctal(e)) {
      unsigned value = static_cast<unsigned>(e - '0');
      while (i < raw.size() && IsOctal(raw[i])) value = ((value << 3) | static_cast<unsigned>(raw[i++] - '0')) & 0xFF;
      out += static_cast<char>(value);
      continue;
    }
    // \x with no hexadecimal digit after it falls to the switch's default and gives a plain 'x'.
    if ((e == 'x' || e == 'X') && i < raw.size() && HexDigit(raw[i]) >= 0) {
      unsigned value = 0;
      while (i < raw.size() && HexDigit(raw[i]) >= 0) value = ((value << 4) | static_cast<unsigned>(HexDigit(raw[i++]))) & 0xFF;
      out += static_cast<char>(value);
      continue;
    }
    switch (e) {
      case 'n': case 'N': out += '\r'; break;
      case 'r': case 'R': out += '\n'; break;
      case 't': case 'T': out += '\t'; break;
      case 'b': case 'B': out += '\b'; break;
      case 'e': case 'E': out += '\x1B'; break;
      case 's': case 'S': out += ' '; break;
      default: out += e; break;
    }
  }
  return out;
}
