#include "editor/document/normalise.h"

#include <algorithm>
#include <cstring>

namespace {
// The index of the first C in S from FROM on; N (the size) when there is none.
size_t Find(const char* s, size_t n, size_t from, char c) {
  const void* at = std::memchr(s + from, c, n - from);
  return at ? static_cast<size_t>(static_cast<const char*>(at) - s) : n;
}
}  // namespace

size_t NormaliseChunk(std::string_view src, bool more, char* dst, size_t& consumed) {
  const char* s = src.data();
  const size_t n = src.size();
  size_t i = 0, out = 0;
  // The next CR and the next LF, each searched for again only once the copy has passed it:
  // a text with one kind of line end searches for the other once.
  size_t cr = Find(s, n, 0, '\r'), lf = Find(s, n, 0, '\n');
  while (i < n) {
    if (cr < i) cr = Find(s, n, i, '\r');
    if (lf < i) lf = Find(s, n, i, '\n');
    // Copy the run up to the next line-break character in one go.
    const size_t run = std::min(cr, lf);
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
