#pragma once
// The one place where the program's text (bytes, as the core keeps them) meets QString:
// painting, keys, clipboard, drops, dialogs, perl's output. Every conversion of text goes
// through these functions, in the encoding the locale gives (platform/text_encoding.h):
// UTF-8, or a single-byte code page.
//
// Nothing is lost on the way through a QString and back: a byte that is no character (a
// stray byte in UTF-8, a byte the code page leaves undefined) becomes the lone surrogate
// U+DC00 + byte, which EncodeText turns back into that byte. A character that the code page
// cannot write becomes "?".
#include <QString>
#include <string>
#include <string_view>

// Text of the program's bytes as QString, and back.
QString DecodeText(std::string_view bytes);
std::string EncodeText(QStringView text);
// String ID of the string table (platform/string_table.h) as QString.
QString LoadQStr(int id);
// The text as the editor shows it: one character for each of its characters, where a control
// character is its visible symbol (U+2400 + code, U+2421 for DEL) and a byte that is no
// character the replacement character U+FFFD.
QString DecodeDisplayText(std::string_view bytes);

// A path, or an argument of a program started, as QString and back: the bytes the operating
// system takes, in the file system's encoding (QFile::decodeName / encodeName), so that a
// name reaches QFile, QDir, QProcess and the file dialogs as the bytes it is on disk, whatever
// the text encoding. Text that merely mentions a path (a message) is text.
QString DecodePath(std::string_view path);
std::string EncodePath(QStringView path);
