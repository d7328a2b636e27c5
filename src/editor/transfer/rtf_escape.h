#pragma once
// RTF's escaping of the program's text, shared by the editor's RTF export and other RTF
// writers: tab, form feed and CR become control words, the quote, backslash and braces are
// escaped, and NUL is dropped. In UTF-8 a character beyond ASCII is written as \uN? (N its
// code as a signed 16-bit number; beyond U+FFFF its two surrogates); any other byte outside
// 32..127 as \'hh.
#include <string>
#include <string_view>

void AppendRtfEscaped(std::string& out, std::string_view text);
