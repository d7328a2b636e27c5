// Breakpoints and timer marks following the lines of an edited tab.
#include <gtest/gtest.h>

#include <vector>

#include "ide/editing/text_change_upkeep.h"

namespace {
// One edit of a tab and the breakpoint lines it should leave behind.
struct TCase {
  const char* what;
  std::vector<int> breakpoints;  // lines before
  // These are the tab's line counts before and after the edit. Their difference is the number of
  // lines added or removed, for example 40 to 37 means three lines gone.
  int lastCount, newCount;
  // This is the line where the change begins. With true the change starts before that line's text,
  // so the line itself moves or is removed (a mark at 3 goes to 5). With false the change lies
  // after its text, so the line keeps its mark.
  TChangeStart at;
  std::vector<int> expected;     // lines after
};

}  // namespace

TEST(TextChangeUpkeep, BreakpointsFollowTheTextOfTheirLines) {
  const TCase cases[] = {
      {"three whole lines deleted from line 10", {10, 20, 30}, 40, 37, {10, true}, {17, 27}},
      {"a mark inside the deleted block goes with it", {10, 11, 12, 13, 20}, 40, 37, {10, true}, {10, 17}},
      {"three lines joined into line 10 keep its mark", {10, 11, 13, 14, 20}, 40, 37, {10, false}, {10, 11, 17}},
      {"two lines inserted in line 3 move what follows it", {3, 5}, 10, 12, {3, false}, {3, 7}},
      {"two lines inserted before line 3's text move it too", {2, 3, 5}, 10, 12, {3, true}, {2, 5, 7}},
      {"the count unchanged moves nothing", {10, 20}, 40, 40, {5, true}, {10, 20}},
      {"lines removed below keep the marks above", {2, 4}, 10, 8, {6, false}, {2, 4}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    editor_rec rec;
    for (int line : c.breakpoints) rec.breakpoints.Set(line, line == 20 ? "$x" : "");
    TTimerMarks marks;
    int last = c.lastCount;
    // The second argument is the tab index; this rec's marks belong to tab 0. The variable last is
    // updated in place to the new count.
    FollowLineCount(rec, 0, marks, last, c.newCount, c.at);
    EXPECT_EQ(rec.breakpoints.Lines(), c.expected);
    EXPECT_EQ(last, c.newCount);
    // A condition goes with its breakpoint.
    for (int i = 0; i < rec.breakpoints.Count(); ++i) {
      if (!rec.breakpoints.Condition(i).empty()) {
        EXPECT_EQ(rec.breakpoints.Line(i), c.newCount < c.lastCount ? 17 : 20);
      }
    }
  }
}

TEST(TextChangeUpkeep, AnEmptiedTextAsksForEveryBreakpointToGo) {
  editor_rec rec;
  TTimerMarks marks;
  int last = 12;
  // The first call drops last to 0, so the second call is an edit from 0 lines to 3.
  EXPECT_TRUE(FollowLineCount(rec, 0, marks, last, 0, {1, true}).clearAll);
  EXPECT_FALSE(FollowLineCount(rec, 0, marks, last, 3, {1, true}).clearAll);
}

TEST(TextChangeUpkeep, TimerMarksOfTheTabMoveAndGoEachOnItsOwn) {
  editor_rec rec;
  TTimerMarks marks;
  // Each mark is a pair of tab and line; count says how many array slots are in use.
  marks.mark[0] = {1, 10};
  marks.mark[1] = {1, 30};
  marks.count = 2;
  int last = 40;
  // Mark 0 is deleted; mark 1, which moves into its place, still moves up.
  FollowLineCount(rec, 1, marks, last, 37, {10, true});
  ASSERT_EQ(marks.count, 1);
  // Removing mark 0 shifts the later marks down and resets the freed slot to the default place.
  EXPECT_EQ(marks.mark[0], (TTimerMarkPlace{1, 27}));
  EXPECT_EQ(marks.mark[1], TTimerMarkPlace{});
  // Another tab's edit leaves the mark alone.
  int other = 50;
  // This edit is to tab 2, with its own line count, so marks of tab 1 stay where they were.
  FollowLineCount(rec, 2, marks, other, 60, {1, true});
  EXPECT_EQ(marks.mark[0], (TTimerMarkPlace{1, 27}));
}
