/*
 * Tests how Perl sub definitions are found and listed. SubNameOfLine takes a line only when blanks
 * or tabs alone stand before "sub" and a blank or tab follows it. The name runs up to "{" or "#"
 * and keeps any blank before that mark. ScanSubs gives each match with its line number, and
 * SortSubs orders the list by name or by line.
 */
#include "ide/editing/sub_scan.h"

#include <gtest/gtest.h>

TEST(SubScan, DefinitionsOnlyWithBlanksBeforeThem) {
  struct Case {
    const char* line;
    std::optional<std::string> name;
  } cases[] = {
      {"  sub foo {", "foo "},
      {"sub bar($$) # x", "bar($$) "},
      {"\tsub\tbaz{", "baz"},
      {"my $s = sub {", std::nullopt},
      {"# calls sub foo", std::nullopt},
      {"subroutine", std::nullopt},
      {"sub ", ""},
  };
  // A lone "sub " is still a definition, with an empty name. That differs from the nullopt
  // returned for lines that are not definitions at all.
  for (const Case& c : cases) EXPECT_EQ(SubNameOfLine(c.line), c.name) << c.line;
}

TEST(SubScan, ListsWithLineNumbersAndSorts) {
  std::vector<std::string> lines = {"use strict;", "  sub foo {", "}", "my $s = sub {", "sub bar($$) # x"};
  auto items = ScanSubs(lines);
  ASSERT_EQ(items, (std::vector<TSubItem>{{2, "foo "}, {5, "bar($$) "}}));
  SortSubs(items, TSubSort::ByName);
  EXPECT_EQ(items.front().Name, "bar($$) ");
  SortSubs(items, TSubSort::ByLine);
  EXPECT_EQ(items.front().Line, 2);
}

// Line numbers sort as numbers: 10000 after 1001 (their "%04d" texts would not).
TEST(SubScan, SortsLinesAsNumbers) {
  std::vector<TSubItem> items = {{10000, "b"}, {1001, "a"}, {999, "c"}};
  SortSubs(items, TSubSort::ByLine);
  EXPECT_EQ(items[0].Line, 999);
  EXPECT_EQ(items[1].Line, 1001);
  EXPECT_EQ(items[2].Line, 10000);
  // SubLineText pads to four digits but never cuts a longer number.
  EXPECT_EQ(SubLineText(7), "0007");
  EXPECT_EQ(SubLineText(10000), "10000");
}
