/*
 * Parses the decimal number at the start of a text, skipping spaces and tabs first, and saturates
 * values that do not fit in an int.
 */
#include "platform/leading_decimal.h"

#include <algorithm>
#include <climits>

std::optional<int> LeadingDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  // The cap is INT_MAX + 1 so that "-2147483648" still gives INT_MIN; a positive value capped
  // there becomes INT_MAX when returned.
  constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
  long long n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = std::min(n * 10 + (text[i] - '0'), kLimit);
  if (negative) n = -n;
  return static_cast<int>(std::min<long long>(n, INT_MAX));
}
