/*
 * Implements TTextIndex: Find and FindAnyOf each collect every position of a pattern or character
 * set into a cached ascending list on its first use, then pass that list to Next. Next returns the
 * first entry at or after FROM that still fits before TO, and stores where it stopped, so searches
 * that move forward stay cheap.
 */
#include "cgi/form/text_index.h"

#include <algorithm>
#include <cstddef>

size_t TTextIndex::Next(Positions& p, size_t from, size_t to, size_t length) {
  // The first position >= FROM: gallop forward from the hint when FROM lies ahead of it,
  // else search the part before it.
  const std::vector<size_t>& at = p.at;
  size_t lo = 0, hi = p.hint;
  // The hint's entry lies behind FROM, so the window grows by doubling steps until an entry at or
  // after FROM, or the end, is met. For example, from hint 3 with entries 4 to 6 below FROM, it
  // probes 4, 5, then 7.
  if (p.hint < at.size() && at[p.hint] < from) {
    size_t step = 1;
    lo = p.hint + 1;
    hi = lo;
    while (hi < at.size() && at[hi] < from) {
      lo = hi + 1;
      hi = std::min(at.size(), hi + step);
      step *= 2;
    }
  } else if (p.hint > 0 && at[p.hint - 1] < from) {
    // Only the hint's own entry can be the first one at or after FROM. The empty range makes
    // lower_bound return it, or size when the hint is at the end.
    lo = hi = p.hint;
  }
  size_t i = static_cast<size_t>(std::lower_bound(at.begin() + static_cast<std::ptrdiff_t>(lo),
                                                  at.begin() + static_cast<std::ptrdiff_t>(hi), from) -
                                 at.begin());
  p.hint = i;
  // A match that starts in range but runs past TO counts as none.
  if (i == at.size() || at[i] + length > to) return std::string_view::npos;
  return at[i];
}

size_t TTextIndex::Find(std::string_view pattern, size_t from, size_t to) {
  // An empty pattern finds nothing and is never cached.
  if (pattern.empty()) return std::string_view::npos;
  auto it = patterns_.find(pattern);
  if (it == patterns_.end()) {
    Positions positions;
    // Scanning resumes one past each hit, so overlapping occurrences are all kept.
    for (size_t p = text_.find(pattern); p != std::string_view::npos; p = text_.find(pattern, p + 1))
      positions.at.push_back(p);
    it = patterns_.emplace(std::string(pattern), std::move(positions)).first;
  }
  return Next(it->second, from, to, pattern.size());
}

size_t TTextIndex::FindAnyOf(std::string_view chars, size_t from, size_t to) {
  auto it = charSets_.find(chars);
  if (it == charSets_.end()) {
    Positions positions;
    for (size_t p = text_.find_first_of(chars); p != std::string_view::npos;
         p = text_.find_first_of(chars, p + 1))
      positions.at.push_back(p);
    it = charSets_.emplace(std::string(chars), std::move(positions)).first;
  }
  return Next(it->second, from, to, 1);
}
