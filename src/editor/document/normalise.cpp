#include "editor/document/normalise.h"

#include <cstring>

size_t NormaliseChunk(std::string_view src, bool more, char* dst, size_t& consumed) {
  const char* s = src.data();
  const size_t n = src.size();
  size_t i = 0, out = 0;
  while (i < n) {
    // Copy the run up to the next line-break character in one go.
    size_t run = i;
    while (run < n && s[run] != '\r' && s[run] != '\n') ++run;
    std::memcpy(dst + out, s + i, run - i);
    out += run - i;
    i = run;
    if (i == n) break;
    char partner = s[i] == '\r' ? '\n' : '\r';
    if (i + 1 < n) {
      i += s[i + 1] == partner ? 2 : 1;
    } else if (more) {
      break;  // the next text may start with the partner
    } else {
      ++i;
    }
    dst[out++] = '\r';
  }
  consumed = i;
  return out;
}

std::string NormaliseText(std::string_view text) {
  std::string out(text.size(), '\0');
  size_t consumed;
  out.resize(NormaliseChunk(text, false, out.data(), consumed));
  return out;
}
