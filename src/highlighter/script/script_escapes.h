#pragma once
// The value of a highlighter-script string literal from its characters as written.
#include <string>
#include <string_view>

// Resolves the escapes of RAW: \n carriage return (the editor's line end), \r line feed, \t tab,
// \b backspace, \e escape, \s blank (upper-case letters alike); a backslash and octal digits, or
// a backslash, x and hexadecimal digits, the character of their value cut to a byte; a
// backslash and any other character that character.
std::string ResolveScriptEscapes(std::string_view raw);
