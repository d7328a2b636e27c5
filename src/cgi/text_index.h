#pragma once
// Substring searches inside ranges of one text that cost the same however often the ranges
// overlap: the positions of each pattern are collected once, on its first use, and every
// later search is a binary search. The form parser needs this because a tag runs to the
// next ">", so a run of "<" without a ">" makes every tag span the rest of the file.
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
  size_t Next(const std::vector<size_t>& positions, size_t from, size_t to, size_t length) const;

  std::string_view text_;
  std::map<std::string, std::vector<size_t>, std::less<>> patterns_;
  std::map<std::string, std::vector<size_t>, std::less<>> charSets_;
};
