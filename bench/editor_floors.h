#pragma once
// The least a load and a highlight can do with a file's bytes, timed on the machine at hand so
// that the editor's times can be compared with them in the same run:
//  - the load floor: the bytes copied into a fresh buffer (its pages taken on first touch, as
//    a document's are) and the start of every line found with memchr into a fresh array;
//  - the lexer floor: one pass over the bytes, each byte looked up in a table with the state
//    carried from byte to byte (a lexer of four states: code, two kinds of quotes and comments
//    to the line end).
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "editor_bench_line.h"

namespace editor_floors {
// Keeps a result alive, so that the work that made it is not left out.
inline volatile uint64_t sink = 0;

inline double LoadMs(std::string_view bytes) {
  const double t0 = ThreadMs();
  std::unique_ptr<char[]> copy(new char[bytes.size() + 1]);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  std::vector<uint32_t> starts{0};
  const char* const begin = copy.get();
  const char* const end = begin + bytes.size();
  for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))));)
    starts.push_back(static_cast<uint32_t>(++p - begin));
  const double ms = ThreadMs() - t0;
  sink = sink + starts.size() + static_cast<unsigned char>(copy[bytes.size() / 2]);
  return ms;
}

inline double LexMs(std::string_view bytes) {
  enum : uint8_t { kCode, kDouble, kSingle, kComment, kStates };
  std::array<std::array<uint8_t, 256>, kStates> next{};
  for (int s = 0; s < kStates; ++s) next[s].fill(static_cast<uint8_t>(s));
  next[kCode]['"'] = kDouble;
  next[kCode]['\''] = kSingle;
  next[kCode]['#'] = kComment;
  next[kDouble]['"'] = kCode;
  next[kSingle]['\''] = kCode;
  next[kComment]['\n'] = kCode;
  const double t0 = ThreadMs();
  uint8_t state = kCode;
  for (const char ch : bytes) state = next[state][static_cast<uint8_t>(ch)];
  const double ms = ThreadMs() - t0;
  sink = sink + state;
  return ms;
}
}  // namespace editor_floors
