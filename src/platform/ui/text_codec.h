#pragma once
// The one place where the program's text (bytes, as the core keeps them) meets QString:
// painting, keys, clipboard, drops, dialogs, perl's output. Every conversion of text goes
// through DecodeText and EncodeText. The encoding is Windows-1252: every byte maps to one
// character and back, the five bytes that Windows-1252 leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) to the
// control characters of the same number; a character outside Windows-1252 becomes "?".
#include <QString>
#include <string>
#include <string_view>

// Text of the program's bytes as QString, and back.
QString DecodeText(std::string_view bytes);
std::string EncodeText(QStringView text);
// The character of one byte.
char32_t Cp1252ToUnicode(unsigned char byte);
// The byte of one character, or -1 when Windows-1252 has none.
int UnicodeToCp1252(char32_t ch);

// A path, or an argument of a program started, as QString and back: the bytes the operating
// system takes, in the file system's encoding (QFile::decodeName / encodeName), so that a
// name reaches QFile, QDir, QProcess and the file dialogs as the bytes it is on disk, whatever
// the text encoding. Text that merely mentions a path (a message) is text.
QString DecodePath(std::string_view path);
std::string EncodePath(QStringView path);
