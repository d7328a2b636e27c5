#pragma once
// Names in ini files and in the registry match without case, as the Windows functions
// compare them: ASCII letters and the accented Latin letters of the Windows code page ("É"
// matches "é"), taken as characters of the text's encoding (platform/text_encoding.h). In
// UTF-8 a letter is folded as a whole sequence and any other byte is left alone, so a name
// never loses a character's bytes; in a single-byte code page each byte is its character.
#include <string>
#include <string_view>

// NAME with every upper-case letter made lower case; two names match when their folded
// forms are equal. Folding keeps every length (a letter and its lower case have the same
// number of bytes), so positions in NAME hold in the folded form.
std::string FoldName(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

// Hash and equality of names without case, for indexes keyed by the names as written.
struct TNameHash {
  size_t operator()(std::string_view name) const;
};
struct TNameEqual {
  bool operator()(std::string_view a, std::string_view b) const { return SameName(a, b); }
};
