/*
 * Answers each search from sorted start positions cached per pattern or character set, built by
 * one scan of the whole text on first use. The text is held as a string_view, so it must outlive
 * the index.
 */
#include "cgi/text_index.h"

#include <algorithm>

size_t TTextIndex::Next(const std::vector<size_t>& positions, size_t from, size_t to, size_t length) const {
  // Only the first start at or after FROM needs checking: every later start is larger and has the
  // same length, so it cannot end within TO if this one does not.
  auto it = std::lower_bound(positions.begin(), positions.end(), from);
  if (it == positions.end() || *it + length > to) return std::string_view::npos;
  return *it;
}

size_t TTextIndex::Find(std::string_view pattern, size_t from, size_t to) {
  if (pattern.empty()) return std::string_view::npos;
  // The std::less<> comparator lets a string_view key be looked up without building a string.
  auto it = patterns_.find(pattern);
  if (it == patterns_.end()) {
    std::vector<size_t> positions;
    // Each next search starts one past the last hit, so overlapping occurrences count: "aa" in
    // "aaa" is found at 0 and 1.
    for (size_t p = text_.find(pattern); p != std::string_view::npos; p = text_.find(pattern, p + 1))
      positions.push_back(p);
    it = patterns_.emplace(std::string(pattern), std::move(positions)).first;
  }
  return Next(it->second, from, to, pattern.size());
}

size_t TTextIndex::FindAnyOf(std::string_view chars, size_t from, size_t to) {
  auto it = charSets_.find(chars);
  if (it == charSets_.end()) {
    std::vector<size_t> positions;
    for (size_t p = text_.find_first_of(chars); p != std::string_view::npos;
         p = text_.find_first_of(chars, p + 1))
      positions.push_back(p);
    it = charSets_.emplace(std::string(chars), std::move(positions)).first;
  }
  return Next(it->second, from, to, 1);
}
