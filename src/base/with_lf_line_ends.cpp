/*
 * Turns each CR, and each CR LF pair, into one LF; lone LFs and other bytes pass unchanged.
 */
#include "base/with_lf_line_ends.h"

std::string WithLfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
