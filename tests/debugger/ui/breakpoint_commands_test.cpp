// The breakpoint and timer-mark commands on real editors (breakpoint_runs_perl_test.cpp:
// runs that stop where their glyphs are).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "editor/control/caret_control.h"
#include "editor/control/messages.h"

#include "debugger/inspect/break_placement.h"
#include "debugger/ui/debug_test_host.h"
#include "debugger/ui/form_break.h"

namespace {

std::vector<int> Rows(TDebugFixture& f, int tab) {
  editor_rec& r = *f.host.State().documents.Record(tab);
  return r.breakpoints.Lines();
}

const char* kScript =
    "# a comment\n"          // 1
    "my $x = 1;\n"           // 2
    "foo(1,\n"               // 3
    "    2);\n"              // 4
    "$x = 5;\n"              // 5
    "sub foo {\n"            // 6
    "  return $_[0] <=> $_[1];\n"  // 7
    "}\n";                   // 8

}  // namespace

TEST(BreakpointCommands, Placement) {
  TDebugFixture f;
  f.host.AddEditorTab("Main Script", kScript);
  TVizodiVidu& c = f.host.Ctl(0);

  f.host.CaretTo(0, 1, 4);  // the comment: the statement below takes it
  f.breaks.ToggleBreakButtonClick();
  EXPECT_EQ(Rows(f, 0), std::vector<int>{2});
  EXPECT_TRUE(c.LineHasGlyph(dgBreakpoint, 2));
  EXPECT_EQ(c.Caret().GetVisibleRow(), 2);
  f.host.CaretTo(0, 1);  // toggling at the comment again keeps the one breakpoint
  f.breaks.ToggleBreakButtonClick();
  EXPECT_EQ(Rows(f, 0), std::vector<int>{2});
  f.host.CaretTo(0, 2);
  f.breaks.ToggleBreakButtonClick();
  EXPECT_TRUE(Rows(f, 0).empty());
  EXPECT_FALSE(c.LineHasGlyph(dgBreakpoint, 2));

  f.host.CaretTo(0, 4);  // inside a statement over two lines: the next one
  f.breaks.ToggleBreakButtonClick();
  EXPECT_EQ(Rows(f, 0), std::vector<int>{5});
  f.host.CaretTo(0, 7);  // "<=>" is no fat comma
  f.breaks.ToggleBreakButtonClick();
  EXPECT_EQ(Rows(f, 0), (std::vector<int>{5, 7}));

  f.prompter.AnswerMessage(mrOk, kCannotBreak);
  f.host.CaretTo(0, 8);  // the closing brace at the end
  f.breaks.ToggleBreakButtonClick();
  EXPECT_EQ(f.prompter.Messages().size(), 1u);
  EXPECT_EQ(f.prompter.Messages()[0].Caption, "Quillmate");
  EXPECT_FALSE(c.GetModified());  // marks are no change of the text
}

TEST(BreakpointCommands, GutterClickSelectsWithMarginStyleOne) {
  TDebugFixture f;
  f.host.AddEditorTab("Main Script", kScript);
  f.host.Activate(0);
  f.host.state.settings.marginstyle = 1;
  f.breaks.ScriptEditorGutterClick(2);
  EXPECT_EQ(f.host.Ctl(0).GetSelText(), "my $x = 1;\r\n");
  EXPECT_EQ(f.host.State().documents.Record(0)->breakpoints.Count(), 0);
  f.host.state.settings.marginstyle = 0;
  f.breaks.ScriptEditorGutterClick(5);
  EXPECT_EQ(Rows(f, 0), std::vector<int>{5});
}

TEST(BreakpointCommands, ConditionsAndLimits) {
  TDebugFixture f;
  std::string text;
  for (int i = 0; i < 320; ++i) text += "$i = " + std::to_string(i) + ";\n";
  f.host.AddEditorTab("Main Script", text);
  TVizodiVidu& c = f.host.Ctl(0);

  // Thirty conditions set and removed; the 31st refused until Clear all Breakpoints.
  for (int i = 1; i <= 30; ++i) {
    f.host.CaretTo(0, i);
    f.host.onModal = SetCondition("$i == " + std::to_string(i));
    f.breaks.ConditionalBreakpointClick();
    ASSERT_TRUE(c.LineHasGlyph(dgConditional, i)) << i;
    f.host.onModal = [](QDialog& d) {
      static_cast<TFormBreak&>(d).ButtonClear->click();
      return d.result();
    };
    f.breaks.ConditionalBreakpointClick();
    ASSERT_FALSE(c.LineHasGlyph(dgConditional, i)) << i;
  }
  f.host.CaretTo(0, 31);
  f.host.onModal = SetCondition("$x");
  f.prompter.AnswerMessage(mrOk, kTooManyConditions);
  f.breaks.ConditionalBreakpointClick();
  EXPECT_FALSE(c.LineHasGlyph(dgConditional, 31));
  f.breaks.ClearBreakpointsClick();
  f.breaks.ConditionalBreakpointClick();
  EXPECT_TRUE(c.LineHasGlyph(dgConditional, 31));

  // The dialog shows the condition it changes; Help opens 1054.
  f.host.onModal = [&](QDialog& d) {
    auto& b = static_cast<TFormBreak&>(d);
    EXPECT_EQ(b.EditCondition->text(), "$x");
    EXPECT_EQ(b.windowTitle(), "Set Conditional Breakpoint");
    b.ButtonHelp->click();
    b.ButtonCancel->click();
    return d.result();
  };
  f.breaks.ConditionalBreakpointClick();
  EXPECT_EQ(f.help.Requests, std::vector<std::string>{"context 1054"});
  EXPECT_TRUE(c.LineHasGlyph(dgConditional, 31));

  // 300 breakpoints in a tab; the 301st is refused with a message.
  f.breaks.ClearBreakpointsClick();
  for (int i = 1; i <= 300; ++i) {
    f.host.CaretTo(0, i);
    f.breaks.ToggleBreakButtonClick();
  }
  f.prompter.AnswerMessage(mrOk, kTooManyBreakpoints);
  f.host.CaretTo(0, 301);
  f.breaks.ToggleBreakButtonClick();
  EXPECT_EQ(f.host.State().documents.Record(0)->breakpoints.Count(), 300);
  EXPECT_FALSE(c.LineHasGlyph(dgBreakpoint, 301));
  EXPECT_EQ(f.prompter.Pending(), 0u);
}

TEST(BreakpointCommands, TimerMarks) {
  TDebugFixture f;
  f.host.AddEditorTab("Main Script", kScript);
  f.host.AddEditorTab("two.pl", kScript);
  f.host.CaretTo(0, 2);
  f.breaks.ToggleTimerClick();
  f.host.CaretTo(1, 5);
  f.breaks.ToggleTimerClick();
  EXPECT_TRUE(f.host.Ctl(1).LineHasGlyph(dgTimerMark, 5));
  f.prompter.AnswerMessage(mrOk, kTwoTimersSet);
  f.host.CaretTo(0, 5);
  f.breaks.ToggleTimerClick();
  EXPECT_FALSE(f.host.Ctl(0).LineHasGlyph(dgTimerMark, 5));
  // The marks live in the IDE state, where the editor change handler moves them.
  const TTimerMarks& marks = f.host.State().timerMarks;
  ASSERT_EQ(marks.count, 2);
  EXPECT_EQ(marks.mark[1], (TTimerMarkPlace{1, 5}));
  // Toggling the first mark off moves the second up.
  f.host.CaretTo(0, 2);
  f.breaks.ToggleTimerClick();
  EXPECT_FALSE(f.host.Ctl(0).LineHasGlyph(dgTimerMark, 2));
  ASSERT_EQ(marks.count, 1);
  EXPECT_EQ(marks.mark[0], (TTimerMarkPlace{1, 5}));
  f.host.CaretTo(0, 2);
  f.breaks.ToggleTimerClick();

  // The second tab closes; Clear Timers still resets both marks.
  f.host.State().documents.RemoveRecord(1);
  f.breaks.ClearTimersClick();
  EXPECT_EQ(marks.count, 0);
  EXPECT_FALSE(f.host.Ctl(0).LineHasGlyph(dgTimerMark, 2));
  f.host.CaretTo(0, 5);
  f.breaks.ToggleTimerClick();
  EXPECT_TRUE(f.host.Ctl(0).LineHasGlyph(dgTimerMark, 5));
}

// The tab's list is what the gutter and the paused marks show; edits move it through the
// editor's line tracks; an emptied text takes every tab's breakpoints.
TEST(BreakpointCommands, TheListIsTheMarksThroughEdits) {
  TDebugFixture f;
  f.host.AddEditorTab("Main Script", kScript);
  f.host.AddEditorTab("two.pl", kScript);
  TVizodiVidu& c = f.host.Ctl(0);
  c.OnTextChange = [&](TObject*, int32_t start, int32_t extent) { f.breaks.TextChanged(c, 0, start, extent); };
  auto replace = [&](int32_t from, int32_t to, std::string_view text) {
    TChRange range{from, to};
    c.Select(range);
    c.SetSelText(text);
  };
  f.host.CaretTo(0, 2);
  f.breaks.ToggleBreakButtonClick();
  f.host.CaretTo(1, 5);
  f.breaks.ToggleBreakButtonClick();

  // Two lines typed before line 2's text: the breakpoint and its glyph go down with it.
  const int32_t line2 = c.RowStart(1);
  replace(line2, line2, "my $a;\rmy $b;\r");
  EXPECT_EQ(Rows(f, 0), std::vector<int>{4});
  EXPECT_TRUE(c.LineHasGlyph(dgBreakpoint, 4));
  EXPECT_FALSE(c.LineHasGlyph(dgBreakpoint, 2));

  // The paused marks ask the list, not the gutter: a stray glyph makes no breakpoint.
  c.AddLineGlyph(dgBreakpoint, 1);
  f.host.ShowPausedLine(0, 1);
  EXPECT_TRUE(c.LineHasGlyph(dgPausedLine, 1));
  EXPECT_FALSE(c.LineHasGlyph(dgBreakOnPaused, 1));
  f.host.ClearPausedLine(0, 1);
  f.host.ShowPausedLine(0, 4);
  EXPECT_TRUE(c.LineHasGlyph(dgBreakOnPaused, 4));
  f.host.ClearPausedLine(0, 4);

  // The whole text deleted: no breakpoint is left in any tab.
  replace(0, c.GetTextLen(), "");
  EXPECT_TRUE(Rows(f, 0).empty());
  EXPECT_TRUE(Rows(f, 1).empty());
  EXPECT_FALSE(f.host.Ctl(1).LineHasGlyph(dgBreakpoint, 5));
  c.OnTextChange = nullptr;
}
