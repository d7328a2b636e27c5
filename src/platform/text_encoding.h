#pragma once
// The encoding of the program's text: the locale's. Text is bytes everywhere and files are
// loaded and saved byte for byte; the encoding only says what the bytes mean as characters,
// where a user meets them (the editor's display, caret and input, and the codec where Qt meets
// the text).
//
// UTF-8 unless the locale names a single-byte code page; then every byte is one character of
// that code page. The "C" and POSIX locales (plain ASCII) and a locale that is not installed
// count as UTF-8, as do multi-byte code pages other than UTF-8.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TTextEncoding {
  bool Utf8 = true;
  std::string Codeset;  // as the locale names it ("UTF-8", "ISO-8859-15", ...)
  // Single-byte code pages: the character of each byte, kNoChar where the code page has none.
  static constexpr char32_t kNoChar = 0xFFFFFFFF;
  std::array<char32_t, 256> Chars{};
  // The byte of each character of the code page, ordered by character.
  std::vector<std::pair<char32_t, uint8_t>> Bytes;

  // The byte of CH in a single-byte code page, or -1.
  int ByteOf(char32_t ch) const;
};

namespace text_encoding_detail {
extern bool utf8;
}

// The encoding in use: decided from the locale of the environment when the program starts.
const TTextEncoding& TextEncoding();
inline bool TextIsUtf8() { return text_encoding_detail::utf8; }
// Decides the encoding for CODESET (the programs use the locale's; tests choose one). A code
// page the system cannot convert is read as Windows-1252.
void UseTextEncoding(std::string_view codeset);
// The codeset that the environment's locale (LC_ALL, LC_CTYPE, LANG) names, without changing
// the program's locale; empty when it names no installed locale.
std::string LocaleCodeset();
