#pragma once
// Substring searches inside ranges of one text that cost the same however often the ranges
// overlap: the positions of each pattern are collected once, on its first use, and every
// later search starts from where the last one ended, so searches that move forward through
// the text cost next to nothing. The form parser needs this because a tag runs to the next
// ">", so a run of "<" without a ">" makes every tag span the rest of the file.
#include <map>
#include <string>
#include <string_view>
#include <vector>

class TTextIndex {
 public:
  explicit TTextIndex(std::string_view text) : text_(text) {}

  // Start of the first occurrence of PATTERN that lies wholly in [FROM, TO), or npos.
  size_t Find(std::string_view pattern, size_t from, size_t to);
  // Position of the first character in [FROM, TO) that is one of CHARS, or npos.
  size_t FindAnyOf(std::string_view chars, size_t from, size_t to);

  std::string_view Text() const { return text_; }

 private:
  struct Positions {
    std::vector<size_t> at;  // ascending
    size_t hint = 0;         // where the last search ended
  };
  static size_t Next(Positions& p, size_t from, size_t to, size_t length);

  std::string_view text_;
  std::map<std::string, Positions, std::less<>> patterns_;
  std::map<std::string, Positions, std::less<>> charSets_;
};
