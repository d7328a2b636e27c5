#pragma once
// The `sub` definitions of a script as the subroutine navigator lists them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TSubItem {
  int Line = 0;      // 1-based
  std::string Name;  // the text after "sub ", cut at "{" and then at "#"
  bool operator==(const TSubItem&) const = default;
};

// The name text when LINE defines a sub: "sub " (else "sub\t") with only blanks and tabs
// before it.
std::optional<std::string> SubNameOfLine(std::string_view line);
// Every definition among LINES (index k is line k + 1), in line order.
std::vector<TSubItem> ScanSubs(const std::vector<std::string>& lines);

enum class TSubSort { ByLine = 0, ByName = 1 };
// Sorts ITEMS by line number (as numbers, so 10000 follows 1001) or by name text.
void SortSubs(std::vector<TSubItem>& items, TSubSort sort);
// "%04d" of LINE: the navigator's "Line" column.
std::string SubLineText(int line);
