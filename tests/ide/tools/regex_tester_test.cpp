/*
 * Checks the regex tester's side that needs no window: the Perl script written for Find, Replace
 * and Replace All, the part of the editor text that is tested, and the conversions of the script's
 * output.
 */
#include "ide/tools/regex_tester.h"

#include <gtest/gtest.h>

TEST(RegexTester, ScriptsOpenTheTextFileThroughAQuotedLiteral) {
  // The last argument set to false adds the i flag, as the patterns below show.
  std::string find = RegexTesterScript(TRegexMode::Find, "\\d+", "", "/i'n\"$x@y/qmtemp.txt", false);
  EXPECT_EQ(find.substr(0, find.find('\n')), "open (FILE, '<', '/i\\'n\"$x@y/qmtemp.txt') ;");
  EXPECT_NE(find.find("if (/\\d+/i)"), std::string::npos);
  EXPECT_NE(RegexTesterScript(TRegexMode::Replace, "o", "0", "/t", true).find(" if(s/o/0/g){"), std::string::npos);
  EXPECT_NE(RegexTesterScript(TRegexMode::ReplaceAll, "o$", "0", "/t", false).find("s/o$/0/gi ;"),
            std::string::npos);
  // The script is written with LF line ends only.
  EXPECT_EQ(find.find('\r'), std::string::npos);
}

TEST(RegexTester, TextToTest) {
  struct Case {
    TRegexMode mode;
    int selStart, selLength, caret, findCount;
    TRegexTestRange want;
  } cases[] = {
      {TRegexMode::Find, 5, 0, 5, 0, {5, 100}},     // from the caret
      {TRegexMode::Find, 5, 3, 8, 1, {8, 100}},     // after the current selection once found
      {TRegexMode::Find, 5, 41, 46, 0, {5, 46}},    // a long selection is the text
      {TRegexMode::Replace, 5, 3, 8, 0, {5, 8}},    // replace works on the selection
      {TRegexMode::ReplaceAll, 0, 10, 10, 2, {0, 10}},
  };
  for (const Case& c : cases) {
    // 100 is the length of the whole text, the end of a search that runs from the caret.
    TRegexTestRange r = RegexTestRange(c.mode, c.selStart, c.selLength, c.caret, c.findCount, 100);
    EXPECT_EQ(r.start, c.want.start);
    EXPECT_EQ(r.end, c.want.end);
  }
}

TEST(RegexTester, OutputArithmetic) {
  EXPECT_EQ(OutputWithCrLf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
  // A CRLF counts as one character in the editor, so two lines of one letter make 4.
  EXPECT_EQ(EditorLength("a\r\nb\r\n"), 4);
  EXPECT_TRUE(IsPerlScriptError("Unmatched ( in regex at /x/qmtemp.pl line 4."));
  EXPECT_FALSE(IsPerlScriptError("42"));
}
