/*
 * Normalizes every line break to CR LF; LinesText also ends a non-empty text with CR LF when its
 * last character is not already a break.
 */
#include "base/lines_text.h"

std::string WithCrLfLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      // A CR directly followed by LF is one break, so the LF is skipped.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string LinesText(std::string_view text) {
  std::string out = WithCrLfLineBreaks(text);
  if (!text.empty() && text.back() != '\r' && text.back() != '\n') out += "\r\n";
  return out;
}
