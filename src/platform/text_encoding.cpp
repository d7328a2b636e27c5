#include "platform/text_encoding.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace text_encoding_detail {
bool utf8 = true;
}

namespace {
// Windows-1252, for a code page the system cannot convert; its undefined bytes have no character.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, TTextEncoding::kNoChar, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, TTextEncoding::kNoChar, 0x017D, TTextEncoding::kNoChar,
    TTextEncoding::kNoChar, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, TTextEncoding::kNoChar, 0x017E, 0x0178,
};

void FillCp1252(TTextEncoding& e) {
  for (int b = 0; b < 256; ++b) e.Chars[b] = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char32_t(b);
}

// Fills E's table through iconv; false when CODESET is not a single-byte code page the
// system knows (a byte that only starts a longer character says it is not).
bool FillFromIconv(TTextEncoding& e, const std::string& codeset) {
  iconv_t cd = iconv_open("UTF-32LE", codeset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  bool single = true;
  for (int b = 0; b < 256 && single; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[8];
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    if (r == static_cast<size_t>(-1) && errno == EINVAL) single = false;
    if (r == static_cast<size_t>(-1) || sizeof out - outLeft != 4) {
      e.Chars[b] = TTextEncoding::kNoChar;
      continue;
    }
    e.Chars[b] = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 | char32_t(out[3]) << 24;
  }
  iconv_close(cd);
  return single;
}

// CODESET upper-cased without "-" and "_": "utf-8" and "UTF8" both give "UTF8".
std::string Plain(std::string_view codeset) {
  std::string out;
  for (char c : codeset)
    if (c != '-' && c != '_') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

TTextEncoding& Current() {
  static TTextEncoding encoding;
  return encoding;
}

// The programs take the locale's encoding before anything reads text.
const bool kDecided = [] {
  UseTextEncoding(LocaleCodeset());
  return true;
}();
}  // namespace

int TTextEncoding::ByteOf(char32_t ch) const {
  auto it = std::lower_bound(Bytes.begin(), Bytes.end(), std::make_pair(ch, uint8_t{0}));
  return it != Bytes.end() && it->first == ch ? it->second : -1;
}

const TTextEncoding& TextEncoding() {
  (void)kDecided;
  return Current();
}

void UseTextEncoding(std::string_view codeset) {
  TTextEncoding e;
  e.Codeset = std::string(codeset);
  const std::string plain = Plain(codeset);
  const bool ascii = plain.empty() || plain == "ANSIX3.41968" || plain == "ASCII" || plain == "USASCII" ||
                     plain == "POSIX" || plain == "C";
  e.Utf8 = ascii || plain == "UTF8";
  if (!e.Utf8 && !FillFromIconv(e, e.Codeset)) {
    // iconv knows the name but it is a multi-byte code page: UTF-8 serves. A name iconv does
    // not know at all gets the Windows-1252 table.
    iconv_t cd = iconv_open("UTF-32LE", e.Codeset.c_str());
    if (cd != reinterpret_cast<iconv_t>(-1)) {
      iconv_close(cd);
      e.Utf8 = true;
    } else {
      FillCp1252(e);
    }
  }
  if (!e.Utf8) {
    for (int b = 0; b < 256; ++b)
      if (e.Chars[b] != TTextEncoding::kNoChar) e.Bytes.emplace_back(e.Chars[b], static_cast<uint8_t>(b));
    std::sort(e.Bytes.begin(), e.Bytes.end());
    // A character that two bytes give is written as the first of them.
    e.Bytes.erase(std::unique(e.Bytes.begin(), e.Bytes.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  e.Bytes.end());
  }
  Current() = std::move(e);
  text_encoding_detail::utf8 = Current().Utf8;
}

std::string LocaleCodeset() {
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (!loc) return {};
  std::string codeset = nl_langinfo_l(CODESET, loc);
  freelocale(loc);
  return codeset;
}
