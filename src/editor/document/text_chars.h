#pragma once
// The characters of a row's bytes. The document holds bytes; in UTF-8 a valid sequence is one
// character, and every other byte (a stray byte, a Latin-1 letter in a UTF-8 text) is one
// character of its own that is kept as it is. In a single-byte code page every byte is one
// character. Rows never cut a valid sequence (the mutation core and word wrap cut rows at
// character boundaries), so a row's characters are read from the row alone.
#include <cstdint>

#include "platform/text_encoding.h"
#include "platform/utf8.h"

// The number of bytes of the character at P, of which AVAIL bytes belong to the row.
inline int32_t CharLenAt(const char* p, int32_t avail) {
  if (static_cast<unsigned char>(*p) < 0x80 || !TextIsUtf8()) return 1;
  const int n = Utf8SequenceLength(p, static_cast<size_t>(avail));
  return n ? n : 1;
}

// The offset where the character that ends at END (END > 0) of DATA begins.
inline int32_t CharStartBefore(const char* data, int32_t end) {
  if (static_cast<unsigned char>(data[end - 1]) < 0x80 || !TextIsUtf8()) return end - 1;
  for (int32_t k = 2; k <= 4 && end - k >= 0; ++k) {
    const auto b = static_cast<unsigned char>(data[end - k]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    return Utf8SequenceLength(data + end - k, static_cast<size_t>(k)) == k ? end - k : end - 1;
  }
  return end - 1;
}

// The largest character boundary of the LEN bytes of DATA at or below LIMIT (0 < LIMIT <= LEN),
// but at least the end of the first character: where a row of DATA may be cut.
inline int32_t CharBoundaryAtOrBefore(const char* data, int32_t len, int32_t limit) {
  if (limit >= len || !TextIsUtf8() || (static_cast<unsigned char>(data[limit]) & 0xC0) != 0x80) return limit;
  for (int32_t at = limit - 1; at >= 0 && at >= limit - 3; --at) {
    if ((static_cast<unsigned char>(data[at]) & 0xC0) == 0x80) continue;
    const int32_t n = CharLenAt(data + at, len - at);
    if (at + n <= limit) return limit;  // the byte at LIMIT belongs to no sequence before it
    return at > 0 ? at : n;
  }
  return limit;
}

// The display cells the character of LEN bytes at P takes (tabs aside): two for a wide
// character, else one.
inline int32_t CharCells(const char* p, int32_t len) {
  return len >= 3 && IsWideChar(DecodeUtf8(p, len)) ? 2 : 1;
}
