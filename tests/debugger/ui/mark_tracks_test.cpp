// Breakpoints and timer marks following the text of their lines through real edits of an
// editor: the tracks say where each line went, the breakpoint list and the timer marks move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/control/script_lines.h"
#include "editor/editor_fixture.h"
#include "debugger/ui/mark_tracks.h"

namespace {
class MarkTracksTest : public EditorTest {
 protected:
  // Lines "s1;" to "sN;".
  void Lines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "s" + std::to_string(i) + ";" + (i < n ? "\r" : "");
    SetText(text);
  }
  int32_t At(int line, int column = 0) { return c.RowStart(line - 1) + column; }
  int32_t EndOf(int line) { return At(line) + c.Perform(EM_LINELENGTH, At(line), 0); }
  void SetBreakpoints(const std::vector<int>& lines) {
    for (int line : lines) {
      list.Set(line, line == 20 ? "$x" : "");
      tracks.Add(c, TMarkKind::Breakpoint, line);
    }
  }
  // An edit of tab TAB, followed as the IDE does after each change.
  void Edit(int32_t from, int32_t to, std::string_view text, int tab = 0) {
    Select(from, to);
    Replace(text);
    tracks.Follow(c, list, tab, marks);
  }

  TBreakpointList list;
  TTimerMarks marks;
  TMarkTracks tracks;
};

struct TCase {
  const char* what;
  std::vector<int> breakpoints;  // lines before
  int from, fromColumn, to, toColumn;  // the replaced range: line and column of both ends
  const char* text;                    // what replaces it
  std::vector<int> expected;           // lines after
  int conditionLine;                   // where line 20's conditional breakpoint ends, 0: none
};
}  // namespace

TEST_F(MarkTracksTest, BreakpointsFollowTheTextOfTheirLines) {
  const TCase cases[] = {
      {"three whole lines deleted from line 10", {10, 20, 30}, 10, 0, 13, 0, "", {17, 27}, 17},
      {"a mark inside the deleted block goes with it", {10, 11, 12, 13, 20}, 10, 0, 13, 0, "", {10, 17}, 17},
      {"three lines joined into line 10 keep its mark", {10, 11, 13, 14, 20}, 10, 4, 13, 4, "", {10, 11, 17}, 17},
      {"two lines inserted in line 3 move what follows it", {3, 5}, 3, 1, 3, 1, "a\rb\r", {3, 7}, 0},
      {"two lines inserted before line 3's text move it too", {2, 3, 5}, 3, 0, 3, 0, "x;\ry;\r", {2, 5, 7}, 0},
      {"typing in a line moves nothing", {10, 20}, 5, 1, 5, 1, "x", {10, 20}, 20},
      {"lines removed below keep the marks above", {2, 4}, 6, 0, 8, 0, "", {2, 4}, 0},
      {"a line break in a line keeps its mark on the first half", {4}, 4, 2, 4, 2, "\r", {4}, 0},
      {"three lines above replaced by five", {5, 9}, 1, 0, 4, 0, "a\rb\rc\rd\re\r", {7, 11}, 0},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.what);
    Lines(40);
    list.Clear();
    tracks = TMarkTracks{};
    SetBreakpoints(k.breakpoints);
    Edit(At(k.from, k.fromColumn), At(k.to, k.toColumn), k.text);
    EXPECT_EQ(list.Lines(), k.expected);
    // A condition goes with its breakpoint.
    for (int i = 0; i < list.Count(); ++i) {
      if (!list.Condition(i).empty()) {
        EXPECT_EQ(list.Line(i), k.conditionLine);
      }
    }
    ExpectSound();
  }
}

TEST_F(MarkTracksTest, LinesBrokenInTheirIndentationCarryTheirMarkDown) {
  SetText("a;\r    b;\rc;");
  list.Set(2, "");
  tracks.Add(c, TMarkKind::Breakpoint, 2);
  Edit(At(2, 2), At(2, 2), "\r");  // Enter inside the indentation
  EXPECT_EQ(list.Lines(), std::vector<int>{3});
  // Deleting from the indentation into the next line takes the line and its mark; the mark
  // below comes up with its text.
  list.Set(4, "$c");
  tracks.Add(c, TMarkKind::Breakpoint, 4);
  Edit(At(3, 1), At(4, 0), "");
  EXPECT_EQ(list.Lines(), std::vector<int>{3});
  EXPECT_EQ(list.Condition(0), "$c");
}

TEST_F(MarkTracksTest, MarksFollowLinesNotRowsWithWordWrap) {
  c.SetWordWrap(true);
  c.SetWrapColumn(20);
  std::string text;
  for (int i = 1; i <= 6; ++i) text += std::string(50, static_cast<char>('a' + i)) + "\r";
  SetText(text);
  ASSERT_GT(c.RowCount(), 12);
  list.Set(4, "");
  tracks.Add(c, TMarkKind::Breakpoint, 4);
  // Two long lines inserted above: two lines, many rows.
  Edit(51, 51, std::string(45, 'x') + "\r" + std::string(45, 'y') + "\r");
  EXPECT_EQ(list.Lines(), std::vector<int>{6});
  EXPECT_EQ(ScriptLineOfRow(c, FirstRowOfScriptLine(c, 6)), 6);
}

TEST_F(MarkTracksTest, TimerMarksOfTheTabMoveAndGoEachOnItsOwn) {
  Lines(40);
  marks.mark[0] = {1, 10};
  marks.mark[1] = {1, 30};
  marks.count = 2;
  tracks.Add(c, TMarkKind::Timer, 10);
  tracks.Add(c, TMarkKind::Timer, 30);
  // Mark 0 is deleted; mark 1, which moves into its place, still moves up.
  Edit(At(10), At(13), "", 1);
  ASSERT_EQ(marks.count, 1);
  EXPECT_EQ(marks.mark[0], (TTimerMarkPlace{1, 27}));
  EXPECT_EQ(marks.mark[1], TTimerMarkPlace{});
  // The tags of one editor move only its own tab's marks.
  marks.mark[1] = {2, 27};
  marks.count = 2;
  Edit(At(1), At(1), "a\rb\r", 1);
  EXPECT_EQ(marks.mark[0], (TTimerMarkPlace{1, 29}));
  EXPECT_EQ(marks.mark[1], (TTimerMarkPlace{2, 27}));
}

TEST_F(MarkTracksTest, ATextReplacedWholeTakesTheMarksAndRemovedTagsStayRemoved) {
  Lines(10);
  SetBreakpoints({3, 6});
  tracks.Remove(c, TMarkKind::Breakpoint, 6);
  list.Remove(list.Find(6));
  Edit(At(1), At(1), "x\r");
  EXPECT_EQ(list.Lines(), std::vector<int>{4});
  Edit(0, c.GetTextLen(), "new text");
  EXPECT_TRUE(list.Lines().empty());
  EXPECT_TRUE(tracks.Empty());
}
