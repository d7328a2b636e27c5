// The marks of lines that a command changes in place stay on those lines, in the main window,
// with word wrap on and off: a plain and a conditional breakpoint, two bookmarks and a timer
// mark inside a block, and a breakpoint below it, through Toggle Comment (comment and
// uncomment), Block Indent and Outdent, Tab and Shift+Tab over the lines, and the Undo and
// Redo of each. The marks are set and the commands given as a user does: clicks into the text,
// keys and menu items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <set>
#include <string>
#include <utility>

#include "debugger/inspect/debug_glyphs.h"
#include "editor/control/lines_adapter.h"
#include "editor/control/script_lines.h"
#include "ide_window_fixture.h"
#include "word_wrap_by_options.h"

namespace {

const char* const kScript =
    "my $x = 0;\n"                                                                    // 1
    "for my $i (1..3) {\n"                                                            // 2
    "  $x += $i;\n"                                                                   // 3 breakpoint
    "  print \"x is $x and i is $i, and the line goes on and on\\n\";\n"              // 4 conditional
    "  $x *= 2;\n"                                                                    // 5 bookmark 1, timer
    "}\n"                                                                             // 6 bookmark 2
    "print \"done\\n\";\n";                                                           // 7 breakpoint
constexpr int kBlockFirst = 2, kBlockLast = 6, kLines = 7;

// The marks as the user finds them; they never move in this test.
const std::string kMarks =
    "breakpoint 3; breakpoint 4 if $i == 2; breakpoint 7; bookmark 1 on 5; bookmark 2 on 6; timer on 5; "
    "glyph 11 on 3; glyph 12 on 4; glyph 11 on 7; glyph 10 on 5; ";

class MarksThroughLineEdits : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    WriteIni();
    Start();
    form->resize(900, 600);
    RecordDialogs();
    QApplication::processEvents();
  }

  TVizodiViduWidget& Shown() { return *form->ScriptEditor(0); }
  QWidget* Viewport() { return Shown().viewport(); }
  // A point in the text just after character INDEX's left edge, in the middle of its row.
  QPoint TextPoint(int32_t index) {
    const TPoint at = Editor().PosFromIndex(index);
    return {at.X + 1, at.Y + Editor().GetLineHeight() / 2};
  }
  int32_t LineStart(int line) { return Editor().RowStart(FirstRowOfScriptLine(Editor(), line) - 1); }
  // A click at the start of LINE.
  void ClickLine(int line) {
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, TextPoint(LineStart(line)));
    QApplication::processEvents();
  }
  // The block's lines selected: a click at the start of its first line, a Shift click at the
  // start of the line after it.
  void SelectBlock() {
    ClickLine(kBlockFirst);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, TextPoint(LineStart(kBlockLast + 1)));
    QApplication::processEvents();
  }
  void Menu(const char* item) {
    Click(item);
    QApplication::processEvents();
  }

  // The marks kept (breakpoints, bookmarks, timer marks) and shown (the gutter glyphs of each
  // line, which must be on every row of the line), by script line.
  std::string Marks() {
    TVizodiVidu& c = Editor();
    const TBreakpointList& list = form->State().documents.Record(0)->breakpoints;
    std::string out;
    for (int i = 0; i < list.Count(); ++i) {
      out += "breakpoint " + std::to_string(list.Line(i));
      if (!list.Condition(i).empty()) out += " if " + list.Condition(i);
      out += "; ";
    }
    for (int b = 0; b < 10; ++b) {
      int32_t row = 0, column = 0;
      if (c.IsBookmarkSet(b, row, column))
        out += "bookmark " + std::to_string(b) + " on " + std::to_string(ScriptLineOfRow(c, row)) + "; ";
    }
    const TTimerMarks& timers = form->State().timerMarks;
    for (int i = 0; i < timers.count; ++i)
      out += "timer on " + std::to_string(timers.mark[static_cast<size_t>(i)].line) + "; ";
    std::vector<std::pair<unsigned short, int>> glyphs;
    for (int line = 1; line <= kLines; ++line)
      for (unsigned short g : {dgBreakpoint, dgConditional, dgTimerMark}) {
        int rows = 0, marked = 0;
        for (int row = FirstRowOfScriptLine(c, line); row <= LastRowOfScriptLine(c, line); ++row, ++rows)
          marked += c.LineHasGlyph(g, row) ? 1 : 0;
        if (marked) glyphs.emplace_back(g, line);
        if (marked && marked != rows) out += "glyph " + std::to_string(g) + " on a part of " + std::to_string(line) + "; ";
      }
    std::sort(glyphs.begin(), glyphs.end(), [](auto a, auto b) { return a.second < b.second; });
    // In the order of kMarks: breakpoint glyphs by line, then the timer's.
    std::stable_sort(glyphs.begin(), glyphs.end(), [](auto a, auto b) { return (a.first == dgTimerMark) < (b.first == dgTimerMark); });
    for (auto [g, line] : glyphs) out += "glyph " + std::to_string(g) + " on " + std::to_string(line) + "; ";
    return out;
  }
};

// Each line of the block as the command leaves it.
std::string EachBlockLine(const std::string& script, const std::function<std::string(const std::string&)>& change) {
  std::string out;
  int line = 1;
  for (size_t from = 0; from < script.size(); ++line) {
    const size_t cr = script.find('\r', from);
    const std::string text = script.substr(from, cr - from);
    out += (line >= kBlockFirst && line <= kBlockLast ? change(text) : text) + "\r";
    from = cr + 1;
  }
  return out;
}

}  // namespace

TEST_F(MarksThroughLineEdits, CommentIndentAndTheirUndoKeepTheLinesMarks) {
  std::string original = kScript;
  for (char& ch : original)
    if (ch == '\n') ch = '\r';
  const std::string commented = EachBlockLine(original, [](const std::string& l) { return "#" + l; });
  const std::string indented = EachBlockLine(original, [](const std::string& l) { return "\t" + l; });
  const std::string kTabbed = "(Tab)";  // as Tab indents: not the original, checked on its way back

  enum class TAct { CtrlKey, Undo, Redo, Tab, ShiftTab };
  struct TStep {
    const char* name;
    TAct act;
    int key;  // with Ctrl (and Shift for Block Indent and Outdent)
    Qt::KeyboardModifiers modifiers;
    std::string text;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  const TStep steps[] = {
      {"Ctrl+3 comments the block", TAct::CtrlKey, Qt::Key_3, ctrl, commented},
      {"Ctrl+3 again uncomments it", TAct::CtrlKey, Qt::Key_3, ctrl, original},
      {"Undo of the uncomment", TAct::Undo, 0, {}, commented},
      {"Undo of the comment", TAct::Undo, 0, {}, original},
      {"Redo of the comment", TAct::Redo, 0, {}, commented},
      {"Redo of the uncomment", TAct::Redo, 0, {}, original},
      {"Block Indent", TAct::CtrlKey, Qt::Key_I, ctrlShift, indented},
      {"Undo of the indent", TAct::Undo, 0, {}, original},
      {"Redo of the indent", TAct::Redo, 0, {}, indented},
      {"Block Outdent", TAct::CtrlKey, Qt::Key_U, ctrlShift, original},
      {"Undo of the outdent", TAct::Undo, 0, {}, indented},
      {"Redo of the outdent", TAct::Redo, 0, {}, original},
      {"Tab over the lines", TAct::Tab, 0, {}, kTabbed},
      {"Shift+Tab over the lines", TAct::ShiftTab, 0, {}, original},
      {"Undo of Shift+Tab", TAct::Undo, 0, {}, kTabbed},
      {"Undo of Tab", TAct::Undo, 0, {}, original},
  };

  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "word wrap on" : "word wrap off");
    SetWordWrapByOptions(*form, wrap);
    ASSERT_EQ(Editor().GetWordWrap(), wrap);
    Script(kScript);
    Shown().setFocus();
    if (wrap) {
      ASSERT_GT(LastRowOfScriptLine(Editor(), 4), FirstRowOfScriptLine(Editor(), 4)) << "line 4 wraps";
    }

    // The marks, set as the user sets them.
    ClickLine(3);
    Keys(Qt::Key_F5);
    AnswerCondition("$i == 2");
    ClickLine(4);
    Menu("RunConditionalBreakpoint");
    answer = nullptr;
    ClickLine(5);
    Menu("ToggleBookmarkMain1");
    Menu("ToolsToggleTimer");
    ClickLine(6);
    Menu("ToggleBookmarkMain2");
    ClickLine(7);
    Keys(Qt::Key_F5);
    ASSERT_EQ(Marks(), kMarks);

    std::string tabbed;
    for (const TStep& s : steps) {
      SCOPED_TRACE(s.name);
      const std::string before = Editor().Text();
      switch (s.act) {
        case TAct::CtrlKey:
          SelectBlock();
          Keys(s.key, s.modifiers);
          break;
        case TAct::Undo: Keys(Qt::Key_Z, ctrl); break;
        case TAct::Redo: Keys(Qt::Key_Z, ctrlShift); break;
        case TAct::Tab:
          SelectBlock();
          Keys(Qt::Key_Tab, {}, "\t");
          break;
        case TAct::ShiftTab:
          SelectBlock();
          Keys(Qt::Key_Backtab, Qt::ShiftModifier);
          break;
      }
      if (s.text == kTabbed) {
        EXPECT_NE(Editor().Text(), before);
        if (tabbed.empty()) tabbed = Editor().Text();
        EXPECT_EQ(Editor().Text(), tabbed);
      } else {
        EXPECT_EQ(Editor().Text(), s.text);
      }
      EXPECT_EQ(Marks(), kMarks);
    }
    Editor().SetModified(false);
    Menu("RunClearBreakpoints");
    Menu("ToolsClearTimers");
    Menu("EditClearBookmarks");
  }
}
