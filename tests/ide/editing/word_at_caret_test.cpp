#include "ide/editing/word_at_caret.h"

#include <gtest/gtest.h>

TEST(WordAtCaret, TakesTheRunAroundThePointAfterDelimiters) {
  struct Case {
    const char* text;
    size_t caret;
    const char* word;
  } cases[] = {
      {"foo.bar(baz)", 5, "bar"},   // inside bar
      {"foo.bar(baz)", 4, "bar"},   // at its start
      {"foo.bar(baz)", 3, "bar"},   // on the dot: skips forward
      {"foo.bar(baz)", 7, "baz"},   // on "(": skips to baz
      {"foo.bar(baz)", 12, ""},     // at the end
      {"foo.bar(baz)", 11, ""},     // only ")" follows
      {"$x{key}", 0, "$x"},
      {"word", 2, "word"},
  };
  for (const Case& c : cases) EXPECT_EQ(WordAtCaret(c.text, c.caret), c.word) << c.text << " @" << c.caret;
}

TEST(WordAtCaret, CutAtLineBreak) {
  EXPECT_EQ(CutAtLineBreak("ab\r\ncd"), "ab");
  EXPECT_EQ(CutAtLineBreak("ab\ncd"), "ab");
  EXPECT_EQ(CutAtLineBreak("abc"), "abc");
}
