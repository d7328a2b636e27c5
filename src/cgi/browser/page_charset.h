#pragma once
// The charset a browser reads a page in, and the page as UTF-8. The browser test writes its
// pages as UTF-8 behind a byte order mark, which a browser obeys before any declaration in the
// page: so the IDE reads the page (its forms, its meta tags) exactly as the browser shows it,
// whatever escape sequences or declarations the original held.
#include <string>
#include <string_view>

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The charset a browser reads HTML in, named as iconv names it: a byte order mark's; else the
// first charset a <meta> tag declares (charset= in it, as its own attribute or in a content
// type), its label as browsers map it ("iso-8859-1" and "ascii" are windows-1252, "shift_jis"
// is CP932, a declared UTF-16 is UTF-8); else UTF-8 when the bytes are UTF-8, windows-1252
// when not. A label no browser knows counts as none.
std::string PageCharset(std::string_view html);

struct TUtf8Page {
  std::string text;     // as UTF-8, without a byte order mark
  std::string charset;  // what it was read as (PageCharset)
  std::string label;    // the charset a form of the original page sends in, as it names it
};
// HTML as a browser reads it, in UTF-8: bytes the charset does not define are U+FFFD.
TUtf8Page PageAsUtf8(std::string_view html);
