#include "editor/document/normalise.h"

#include <array>
#include <cstring>

namespace {
enum : unsigned char { kPlain = 0, kDot = 1, kBreak = 2 };

constexpr std::array<unsigned char, 256> kClass = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 32; ++c) t[c] = kDot;
  t['\t'] = kPlain;
  t['\r'] = kBreak;
  t['\n'] = kBreak;
  return t;
}();
}  // namespace

size_t NormaliseChunk(std::string_view src, bool more, char* dst, size_t& consumed) {
  const char* s = src.data();
  const size_t n = src.size();
  size_t i = 0, out = 0;
  while (i < n) {
    // Copy the run of ordinary characters in one go.
    size_t run = i;
    while (run < n && kClass[static_cast<unsigned char>(s[run])] == kPlain) ++run;
    std::memcpy(dst + out, s + i, run - i);
    out += run - i;
    i = run;
    if (i == n) break;
    char c = s[i];
    if (kClass[static_cast<unsigned char>(c)] == kDot) {
      dst[out++] = '.';
      ++i;
      continue;
    }
    char partner = c == '\r' ? '\n' : '\r';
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
