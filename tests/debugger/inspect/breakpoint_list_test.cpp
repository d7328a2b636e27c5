// The breakpoint list of a tab, placement at the caret, and the watch model.
#include <gtest/gtest.h>

#include "debugger/inspect/break_placement.h"
#include "debugger/inspect/breakpoint_list.h"
#include "debugger/inspect/watch_list.h"

TEST(BreakpointList, OneBreakpointPerRowAndAConditionReplacesItsOwn) {
  TBreakpointList t;
  EXPECT_EQ(t.Set(4, ""), "");
  EXPECT_EQ(t.Set(4, ""), "");
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.GlyphAt(4), dgBreakpoint);
  EXPECT_EQ(t.Set(4, "$x > 3"), "");
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.Condition(0), "$x > 3");
  EXPECT_EQ(t.GlyphAt(4), dgConditional);
  EXPECT_EQ(t.Set(4, "$x > 3"), "");  // the same condition takes no new slot
  EXPECT_EQ(t.ConditionCount(), 1);
  t.Remove(t.Find(4));
  EXPECT_EQ(t.Find(4), -1);
  EXPECT_EQ(t.GlyphAt(4), 0);
  EXPECT_EQ(t.ConditionCount(), 1);  // a removed condition keeps its slot
  EXPECT_EQ(t.Condition(-1), "");
  EXPECT_EQ(t.Condition(5), "");
}

TEST(BreakpointList, ThirtyConditionsThenRefusedUntilClear) {
  TBreakpointList t;
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(t.Set(i + 1, "$i == " + std::to_string(i)), "");
    t.Remove(t.Find(i + 1));
  }
  EXPECT_STREQ(kTooManyConditions,
               "Too many breakpoints. You can have a maximum of 30 conditional breakpoints per file");
  EXPECT_EQ(t.Set(40, "$y"), kTooManyConditions);
  EXPECT_EQ(t.Count(), 0);
  // A plain breakpoint needs no slot.
  EXPECT_EQ(t.Set(40, ""), "");
  t.Clear();
  EXPECT_EQ(t.ConditionCount(), 0);
  EXPECT_EQ(t.Set(40, "$y"), "");
}

TEST(BreakpointList, ThreeHundredBreakpointsThenRefused) {
  TBreakpointList t;
  for (int i = 1; i <= 300; ++i) ASSERT_EQ(t.Set(i, ""), "");
  EXPECT_EQ(t.Set(301, ""), kTooManyBreakpoints);
  EXPECT_EQ(t.Set(5, ""), "");  // a row that has one is still fine
  EXPECT_EQ(t.Count(), 300);
}

TEST(BreakpointList, AConditionIsCutTo255Characters) {
  TBreakpointList t;
  ASSERT_EQ(t.Set(3, std::string(300, 'c')), "");
  EXPECT_EQ(t.Condition(0), std::string(255, 'c'));
  // The same text again is the same condition: no second slot.
  ASSERT_EQ(t.Set(3, std::string(300, 'c')), "");
  EXPECT_EQ(t.ConditionCount(), 1);
}

TEST(BreakpointList, RelocateMovesAndRemovesKeepingTheOrderAndConditions) {
  TBreakpointList t;
  t.Set(10, "");
  t.Set(20, "$a");
  t.Set(30, "");
  t.Set(5, "$b");
  t.Relocate([](int row) -> std::optional<int> {
    if (row == 20) return std::nullopt;
    return row > 10 ? row - 3 : row;
  });
  EXPECT_EQ(t.Lines(), (std::vector<int>{10, 27, 5}));
  EXPECT_EQ(t.Condition(2), "$b");
  EXPECT_EQ(t.ConditionCount(), 2);  // the removed one's slot stays used
}

TEST(FindBreakStatement, Placement) {
  struct {
    const char* name;
    std::string text;
    int caretLine;     // 0-based
    int expectedLine;  // 0-based, -1 none
  } cases[] = {
      {"comment above a statement", "# note\n$x = 1;\n", 0, 1},
      {"closing brace at the end", "if ($x) {\n  foo();\n}\n", 2, -1},
      {"inside a statement over lines", "foo(1,\n  2,\n  3);\nbar();\n", 1, 3},
      {"sort with <=>", "my @s = sort { $a <=> $b } @x;\nprint 1;\n", 0, 0},
      {"return with <=>", "sub c {\n  return $a <=> $b;\n}\n", 1, 1},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    size_t caret = 0;
    for (int l = 0; l < c.caretLine; ++l) caret = text.find('\n', caret) + 1;
    size_t at = 0;
    bool found = FindBreakStatement(text, caret, at);
    EXPECT_EQ(found, c.expectedLine >= 0) << c.name;
    if (found) {
      EXPECT_EQ(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'), c.expectedLine) << c.name;
    }
  }
}

TEST(WatchList, ItemsKeepTheirExpressions) {
  TWatchList w("hgqm_sw", false);
  w.AddWatch("$a.$b", "");
  w.AddWatch("$ab", "1");
  w.AddWatch("$a", "2");
  w.AddWatch("$b", "3");
  EXPECT_EQ(w.Count(), 4);
  w.AddWatch("$x == 1", "");
  for (int i = 0; i < 10; ++i)
    w.Refresh(">hgqm_sw4=" + std::to_string(i % 2) + "\r\n>hgqm_sw0=ab\r\n");
  EXPECT_EQ(w.Item(4).Text(), "$x == 1=\"1\"");
  EXPECT_EQ(w.Item(0).Text(), "$a.$b=\"ab\"");
  EXPECT_EQ(w.AddWatch("$a", "9"), 2);
  std::string expr, name;
  EXPECT_TRUE(w.GetWatch(4, expr, name));
  EXPECT_EQ(name, "$hgqm_sw4");
  EXPECT_FALSE(w.GetWatch(5, expr, name));
}

// A long list is refreshed from one pass over the answer: each item takes its own record
// (item 1 not item 10's, the first of two records of one name), whatever the records' order;
// an item without a record keeps its value. A project's list given twice keeps one of each.
TEST(WatchList, ALongListTakesEachItemsOwnRecord) {
  TWatchList w("hgqm_sw", false);
  std::vector<std::string> exprs;
  for (int i = 0; i < 2000; ++i) exprs.push_back("$v" + std::to_string(i));
  exprs.push_back("$v1");
  w.SetExpressions(exprs);
  ASSERT_EQ(w.Count(), 2000);
  w.SetWatchValue(7, "kept");
  std::string answer = ">hgqm_sw10=ten\r\n>hgqm_sw1=one\r\n>hgqm_sw1=later\r\n";
  for (int i = 1999; i >= 11; --i) answer += ">hgqm_sw" + std::to_string(i) + "=" + std::to_string(i * 2) + "\r\n";
  EXPECT_TRUE(w.Refresh(answer));
  EXPECT_EQ(w.Item(1).Text(), "$v1=\"one\"");
  EXPECT_EQ(w.Item(10).Text(), "$v10=\"ten\"");
  EXPECT_EQ(w.Item(1999).Text(), "$v1999=\"3998\"");
  EXPECT_EQ(w.Item(7).value, "kept");
  EXPECT_FALSE(w.Refresh(">hgqm_w1=x\r\n>hgqm_sw=y\r\n"));
}

TEST(WatchList, StandardVariablesStayOnOneLine) {
  TWatchList s("hgqm_w", true);
  s.SetExpressions(StandardVariables());
  ASSERT_EQ(s.Count(), 13);
  EXPECT_EQ(s.Item(2).expr, "$`");
  s.Refresh(">hgqm_w0=one\r\ntwo\n\r\n>hgqm_w1=x\r\n");
  EXPECT_EQ(s.Item(0).Text(), "$_=\"one\\r\\ntwo\\n\"");
}
