/*
 * Finds sub definitions line by line, numbers them from 1, sorts them stably, and formats line
 * numbers for display.
 */
#include "ide/editing/sub_scan.h"

#include <algorithm>
#include <cstdio>

std::optional<std::string> SubNameOfLine(std::string_view line) {
  // The first "sub " wins; "sub\t" is searched only when no "sub " appears.
  size_t at = line.find("sub ");
  if (at == std::string_view::npos) at = line.find("sub\t");
  if (at == std::string_view::npos) return std::nullopt;
  for (size_t i = 0; i < at; ++i)
    if (line[i] != ' ' && line[i] != '\t') return std::nullopt;
  // The name is everything after the four-character keyword, cut at "{" and then at "#": "sub foo
  // { # x" gives "foo " with its trailing blank.
  std::string_view name = line.substr(at + 4);
  name = name.substr(0, name.find('{'));
  name = name.substr(0, name.find('#'));
  return std::string(name);
}

std::vector<TSubItem> ScanSubs(const std::vector<std::string>& lines) {
  std::vector<TSubItem> items;
  for (size_t k = 0; k < lines.size(); ++k)
    if (auto name = SubNameOfLine(lines[k])) items.push_back({static_cast<int>(k + 1), std::move(*name)});
  return items;
}

void SortSubs(std::vector<TSubItem>& items, TSubSort sort) {
  // A stable sort keeps equal names in their previous order.
  if (sort == TSubSort::ByName)
    std::stable_sort(items.begin(), items.end(), [](const TSubItem& a, const TSubItem& b) { return a.Name < b.Name; });
  else
    std::stable_sort(items.begin(), items.end(), [](const TSubItem& a, const TSubItem& b) { return a.Line < b.Line; });
}

std::string SubLineText(int line) {
  char text[16];
  // Lines above 9999 print in full, such as 12345.
  std::snprintf(text, sizeof text, "%04d", line);
  return text;
}
