/*
 * Takes the run of non-delimiters around the first non-delimiter at or after the caret.
 */
#include "ide/editing/word_at_caret.h"

namespace {
bool IsDelimiter(char c) { return kWordDelimiters.find(c) != std::string_view::npos; }
}  // namespace

std::string_view CutAtLineBreak(std::string_view text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

std::string WordAtCaret(std::string_view text, size_t caret) {
  size_t at = caret;
  while (at < text.size() && IsDelimiter(text[at])) ++at;
  if (at >= text.size()) return {};
  size_t begin = at;
  while (begin > 0 && !IsDelimiter(text[begin - 1])) --begin;
  size_t end = at;
  while (end < text.size() && !IsDelimiter(text[end])) ++end;
  return std::string(text.substr(begin, end - begin));
}
