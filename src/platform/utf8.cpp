#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <utility>

int Utf8SequenceLength(const char* p, size_t n) {
  if (n == 0) return 0;
  const auto b0 = static_cast<unsigned char>(p[0]);
  if (b0 < 0x80) return 1;
  // The second byte's range depends on the lead: it rules out overlong forms, surrogates and
  // code points above U+10FFFF.
  int len;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (n < static_cast<size_t>(len)) return 0;
  const auto b1 = static_cast<unsigned char>(p[1]);
  if (b1 < lo || b1 > hi) return 0;
  for (int i = 2; i < len; ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    if (b < 0x80 || b > 0xBF) return 0;
  }
  return len;
}

char32_t DecodeUtf8(const char* p, int len) {
  const auto b0 = static_cast<unsigned char>(p[0]);
  if (len <= 1) return b0;
  char32_t ch = b0 & (0xFF >> (len + 1));
  for (int i = 1; i < len; ++i) ch = (ch << 6) | (static_cast<unsigned char>(p[i]) & 0x3F);
  return ch;
}

int EncodeUtf8(char32_t ch, char out[4]) {
  if (ch < 0x80) {
    out[0] = static_cast<char>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = static_cast<char>(0xC0 | (ch >> 6));
    out[1] = static_cast<char>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (ch >> 12));
    out[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (ch & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (ch >> 18));
  out[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (ch & 0x3F));
  return 4;
}

bool IsWideChar(char32_t ch) {
  if (ch < 0x1100) return false;
  // The wide and fullwidth blocks of the East Asian Width property, in order.
  static constexpr std::array<std::pair<char32_t, char32_t>, 17> kWide = {{
      {0x1100, 0x115F},    // Hangul Jamo initials
      {0x231A, 0x231B},    // watch, hourglass
      {0x2329, 0x232A},    // angle brackets
      {0x23E9, 0x23EC},    // media symbols
      {0x25FD, 0x25FE},    // small squares
      {0x2614, 0x2615},    // umbrella, hot beverage
      {0x2E80, 0x303E},    // CJK radicals, Kangxi, CJK symbols and punctuation
      {0x3041, 0x33FF},    // kana, Bopomofo, Hangul compatibility, CJK compatibility
      {0x3400, 0x4DBF},    // CJK extension A
      {0x4E00, 0xA4CF},    // CJK unified ideographs, Yi
      {0xA960, 0xA97F},    // Hangul Jamo extended A
      {0xAC00, 0xD7A3},    // Hangul syllables
      {0xF900, 0xFAFF},    // CJK compatibility ideographs
      {0xFE30, 0xFE4F},    // CJK compatibility forms
      {0xFF00, 0xFF60},    // fullwidth forms
      {0xFFE0, 0xFFE6},    // fullwidth signs
      {0x1F300, 0x1F64F},  // pictographs and emoticons
  }};
  if (ch >= 0x1F900 && ch <= 0x1F9FF) return true;  // supplemental pictographs
  if (ch >= 0x20000 && ch <= 0x3FFFD) return true;  // CJK extensions B and later
  auto it = std::upper_bound(kWide.begin(), kWide.end(), ch,
                             [](char32_t c, const std::pair<char32_t, char32_t>& r) { return c < r.first; });
  return it != kWide.begin() && ch <= std::prev(it)->second;
}
