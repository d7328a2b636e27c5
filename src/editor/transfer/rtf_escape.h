#pragma once
// RTF's escaping of Windows-1252 text, shared by the editor's RTF export and other RTF
// writers: tab, form feed and CR become control words, the quote, backslash and braces are
// escaped, characters outside 32..127 are written as \'hh, and NUL is dropped.
#include <string>
#include <string_view>

void AppendRtfEscaped(std::string& out, std::string_view text);
