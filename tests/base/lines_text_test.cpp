/*
 * Checks that LinesText turns each CRLF, lone CR or lone LF into CRLF, and gives a last line that
 * lacks one a CRLF.
 */
#include "base/lines_text.h"

#include <gtest/gtest.h>

TEST(LinesText, EveryLineEndsWithCrLfTheLastOneToo) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"Y", "Y\r\n"},
      {"Y\r", "Y\r\n"},
      {"a\rb", "a\r\nb\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\nb", "a\r\nb\r\n"},
      {"a\r\rb", "a\r\n\r\nb\r\n"},
      {"a\n\rb", "a\r\n\r\nb\r\n"},
      {"\r", "\r\n"},
  };
  // The input text goes into any failure message.
  for (const Case& c : cases) EXPECT_EQ(LinesText(c.text), c.expected) << c.text;
}
