/*
 * Decodes numeric character references and a short list of named ones into UTF-8, as a browser
 * reads them. DecodeCharacterReferences scans for "&" and lets DecodeOne try the reference there.
 * When DecodeOne recognises none, it returns 0 and the "&" is copied unchanged. AppendUtf8 encodes
 * each code point and replaces invalid ones.
 */
#include "cgi/browser/character_references.h"

#include <cctype>
#include <cstdint>

namespace {
void AppendUtf8(std::string& out, uint32_t c) {
  // A browser turns what no character may be into the replacement character.
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For example, U+00A0 from "&nbsp;" gives 0xC0|2 = C2 and then 0x80|0x20 = A0.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The reference at the start of REF ("&" ... ";"): its text and length, or length 0.
size_t DecodeOne(std::string_view ref, std::string& out) {
  const size_t end = ref.find(';');
  // Here END is the index of ";" within REF. It rejects "&;" and caps the name or number at nine
  // characters, so "&#x10FFFF;", with END at 9, still fits.
  if (end == std::string_view::npos || end < 2 || end > 10) return 0;
  const std::string_view body = ref.substr(1, end - 1);
  if (body[0] == '#') {
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    uint32_t value = 0;
    for (char d : digits) {
      const int v = std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                    : hex && std::isxdigit(static_cast<unsigned char>(d))
                        ? std::tolower(static_cast<unsigned char>(d)) - 'a' + 10
                        : -1;
      if (v < 0) return 0;
      value = value * (hex ? 16 : 10) + static_cast<uint32_t>(v);
      // Pinning the value just past the valid range keeps it bounded, and AppendUtf8 then writes
      // U+FFFD.
      if (value > 0x10FFFF) value = 0x110000;  // stays out of range
    }
    AppendUtf8(out, value);
    return end + 1;
  }
  static constexpr struct {
    std::string_view name;
    uint32_t code;
  } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
  for (const auto& n : kNamed) {
    if (body == n.name) {
      AppendUtf8(out, n.code);
      return end + 1;
    }
  }
  return 0;
}
}  // namespace

std::string DecodeCharacterReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      const size_t used = DecodeOne(text.substr(i), out);
      if (used > 0) {
        i += used - 1;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}
