#pragma once
// Text of a named charset as UTF-8, for pages that the IDE hands to a browser: converted once
// here, so that what the IDE reads of a page is what the browser shows.
#include <string>
#include <string_view>

// BYTES in CHARSET (an iconv name such as "ISO-2022-JP" or "WINDOWS-1252") as UTF-8; a byte
// sequence the charset does not define becomes U+FFFD and the conversion goes on after it.
// False when the system cannot convert from CHARSET.
bool ConvertToUtf8(std::string_view bytes, const std::string& charset, std::string& out);
