/*
 * Checks that WithLfLineEnds turns each CRLF, lone CR and lone LF into one LF, adding none at the
 * text's end.
 */
#include "base/with_lf_line_ends.h"

#include <gtest/gtest.h>

TEST(WithLfLineEnds, EveryLineEndBecomesOneLf) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\rb\r", "a\nb\n"},
      {"a\nb", "a\nb"},
      {"a\r\n\r\nb", "a\n\nb"},
      {"a\r\rb", "a\n\nb"},
      {"a\n\rb", "a\n\nb"},
      {"\r", "\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithLfLineEnds(c.text), c.expected) << c.text;
}
