/*
 * Tests ToggleCommentLines, which splits text at CRLF and flips each line on its own. Exactly one
 * leading "#" is removed, and a line without one gains one, including the empty line after a final
 * CRLF.
 */
#include "ide/editing/toggle_comment.h"

#include <gtest/gtest.h>

TEST(ToggleComment, EachLineByItself) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a\r\nb\r\nc", "#a\r\n#b\r\n#c"},
      {"#a\r\n#b\r\n#c", "a\r\nb\r\nc"},
      {"#a\r\nb", "a\r\n#b"},
      {"", "#"},
      {"a\r\n", "#a\r\n#"},
      {"##x", "#x"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToggleCommentLines(c.in), c.out) << c.in;
}
