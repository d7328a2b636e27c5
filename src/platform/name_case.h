#pragma once
// Names in ini files and in the registry match without case, as the Windows functions
// compare them: ASCII letters and the letters of Windows-1252 ("É" matches "é").
#include <string>
#include <string_view>

// NAME with every upper-case letter made lower case; two names match when their folded
// forms are equal.
std::string FoldName(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

// Hash and equality of names without case, for indexes keyed by the names as written.
struct TNameHash {
  size_t operator()(std::string_view name) const;
};
struct TNameEqual {
  bool operator()(std::string_view a, std::string_view b) const { return SameName(a, b); }
};
