#include "platform/charset_conversion.h"

#include <iconv.h>

#include <cerrno>

bool ConvertToUtf8(std::string_view bytes, const std::string& charset, std::string& out) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  out.clear();
  out.reserve(bytes.size() + bytes.size() / 4);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char buffer[4096];
  while (true) {
    char* o = buffer;
    size_t oLeft = sizeof buffer;
    // With nothing left, a last call flushes the shift state of a stateful charset.
    const size_t r = inLeft > 0 ? iconv(cd, &in, &inLeft, &o, &oLeft) : iconv(cd, nullptr, nullptr, &o, &oLeft);
    out.append(buffer, static_cast<size_t>(o - buffer));
    if (r != static_cast<size_t>(-1)) {
      if (inLeft == 0 && o == buffer) break;
      continue;
    }
    if (errno == E2BIG) continue;
    // EILSEQ, or EINVAL for a sequence cut off by the end: one byte is replaced, and the
    // conversion starts again after it in the charset's initial state.
    out += kReplacement;
    ++in;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return true;
}
