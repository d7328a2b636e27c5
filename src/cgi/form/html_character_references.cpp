#include "cgi/form/html_character_references.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr size_t kLongestName = 32;

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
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

// The character a numeric reference to C gives: no character, a surrogate or one beyond
// Unicode is U+FFFD, and 0x80 to 0x9F are read as windows-1252, as browsers do.
uint32_t NumericCharacter(uint64_t c) {
  static constexpr uint16_t kC1[32] = {
      0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  if (c >= 0x80 && c <= 0x9F) return kC1[c - 0x80];
  return static_cast<uint32_t>(c);
}

// A numeric reference at AT ("&#..."): its length, and the character in C; 0 when there is none.
size_t NumericAt(std::string_view s, size_t at, uint32_t& c) {
  size_t j = at + 2;
  const bool hex = j < s.size() && (s[j] == 'x' || s[j] == 'X');
  if (hex) ++j;
  const size_t first = j;
  uint64_t value = 0;
  for (; j < s.size(); ++j) {
    const char d = s[j];
    int digit = -1;
    if (d >= '0' && d <= '9') digit = d - '0';
    else if (hex && d >= 'a' && d <= 'f') digit = d - 'a' + 10;
    else if (hex && d >= 'A' && d <= 'F') digit = d - 'A' + 10;
    if (digit < 0) break;
    value = std::min<uint64_t>(value * (hex ? 16 : 10) + static_cast<uint64_t>(digit), 0x110000);
  }
  if (j == first) return 0;
  if (j < s.size() && s[j] == ';') ++j;
  c = NumericCharacter(value);
  return j - at;
}

// A named reference at AT ("&name"): its length and its text; 0 when there is none.
size_t NamedAt(std::string_view s, size_t at, std::string_view& text) {
  const auto table = HtmlNamedReferences();
  const std::string_view rest = s.substr(at + 1, kLongestName);
  for (size_t n = rest.size(); n > 0; --n) {
    const std::string_view name = rest.substr(0, n);
    auto it = std::lower_bound(table.begin(), table.end(), name,
                               [](const THtmlNamedReference& r, std::string_view key) { return r.name < key; });
    if (it == table.end() || it->name != name) continue;
    // In an attribute, a legacy name that runs on into a word or an "=" is plain text.
    if (name.back() != ';' && at + 1 + n < s.size()) {
      const char next = s[at + 1 + n];
      if (IsAsciiAlnum(next) || next == '=') return 0;
    }
    text = it->text;
    return n + 1;
  }
  return 0;
}
}  // namespace

std::string ResolveCharacterReferences(std::string_view text, bool* nonAscii) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t amp = text.find('&', i);
    out.append(text.substr(i, amp - i));
    if (amp == std::string_view::npos) break;
    size_t length = 0;
    std::string resolved;
    if (amp + 1 < text.size() && text[amp + 1] == '#') {
      uint32_t c = 0;
      length = NumericAt(text, amp, c);
      if (length) AppendUtf8(resolved, c);
    } else {
      std::string_view named;
      length = NamedAt(text, amp, named);
      resolved = named;
    }
    if (!length) {
      out += '&';
      i = amp + 1;
      continue;
    }
    if (nonAscii && std::any_of(resolved.begin(), resolved.end(), [](char c) { return (c & 0x80) != 0; }))
      *nonAscii = true;
    out += resolved;
    i = amp + length;
  }
  return out;
}
