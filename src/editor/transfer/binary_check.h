#pragma once
// Whether a file's bytes look like no text: the editor still shows such a file (every control
// character as its symbol, every other byte that is no character as a placeholder) and
// saves every byte the user did not edit, but the windows that open it say so once.
#include <string>
#include <string_view>

// True when BYTES hold a NUL byte, or when more than 30 % of their first 64 KB are no text:
// control characters other than tab, line feed, CR, form feed and escape, and in UTF-8 the
// bytes that form no character.
bool LooksBinary(std::string_view bytes);
// LooksBinary of the file at PATH; false when it cannot be read.
bool FileLooksBinary(const std::string& path);

// The message the windows show for such a file.
extern const char* const SMayBeBinary;
