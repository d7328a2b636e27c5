#pragma once
// The charset in which a browser submits a form: the first one the form tag accepts
// (accept-charset), else the page's own (a meta tag), else UTF-8. The generated script
// answers in the same charset, so the values it echoes show as they were typed.
#include <string>
#include <string_view>

inline constexpr std::string_view kDefaultFormCharset = "UTF-8";

// The charset of the form page HTML; a label made of anything but letters, digits and
// "-_.:" counts as none.
std::string FormCharset(std::string_view html);
// The charset of the form page at PATH; UTF-8 when it cannot be read.
std::string FormCharsetOfFile(const std::string& path);
// True for "UTF-8" and its other spelling "utf8", in any case.
bool IsUtf8Charset(std::string_view charset);
