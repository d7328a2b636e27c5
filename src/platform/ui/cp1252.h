#pragma once
// Windows-1252, the core's text encoding, to and from QString, where Qt meets the text
// (painting, keys, clipboard, drops, dialogs). Every byte maps to one character and back,
// the five bytes that Windows-1252 leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) to the
// control characters of the same number; a character outside Windows-1252 becomes "?".
#include <QString>
#include <string>
#include <string_view>

QString FromCp1252(std::string_view bytes);
std::string ToCp1252(QStringView text);
// The character of one byte.
char32_t Cp1252ToUnicode(unsigned char byte);
// The byte of one character, or -1 when Windows-1252 has none.
int UnicodeToCp1252(char32_t ch);
