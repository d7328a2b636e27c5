// Line numbers with word wrap on and off, through the real main window and the real perl: a
// breakpoint, a conditional breakpoint and a Run to Cursor target, set by the gutter and by the
// menu, stop perl on those script lines with the marks drawn on every row of the line; an
// error's line, Go to Line and the status bar count the same lines. Long lines come before the
// lines used, so with word wrap on at a narrow column each line lies rows below its number.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "debugger/inspect/breakpoint_list.h"
#include "debugger/protocol/protocol_files.h"
#include "debugger/run/run_copy.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "editor/control/lines_adapter.h"
#include "editor/control/script_lines.h"
#include "highlighter/ui/options_dialog.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/goto_line_dialog.h"
#include "ide_window_fixture.h"
#include "word_wrap_by_options.h"
#include "platform/profile.h"

namespace {

const char* const kScript =
    "my $a = 'one two three four five six seven eight nine ten eleven twelve';\n"  // 1
    "my $b = 'alpha beta gamma delta epsilon zeta eta theta iota kappa';\n"         // 2
    "my $x = 0;\n"                                                                  // 3
    "for my $i (1..3) {\n"                                                          // 4
    "  $x += $i;\n"                                                                 // 5
    "  my $c = 'mu nu xi omicron pi rho sigma tau upsilon phi chi psi';\n"          // 6
    "  $x *= 2;\n"                                                                  // 7
    "}\n"                                                                           // 8
    "my $d = 'more words here to wrap this line once more at a narrow column';\n"  // 9
    "print \"x=$x\\n\";\n"                                                         // 10
    "die \"broken here\";\n";                                                      // 11
constexpr int kBreakLine = 5, kConditionLine = 7, kCursorLine = 10, kErrorLine = 11, kGotoLine = 9;
constexpr int kLines = 12;  // the empty line after the last line end counts too

class WrappedLines : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    StartForRuns();
    form->resize(900, 600);
    RecordDialogs();
  }

  // Word wrap on at column 24, or off, as the user sets it in the editor options.
  void SetWordWrap(bool on) {
    SetWordWrapByOptions(*form, on);
  }

  int Row(int line) { return FirstRowOfScriptLine(Editor(), line); }
  QWidget* Viewport() { return form->ScriptEditor(0)->viewport(); }
  // The y of ROW's middle in the viewport (the row is scrolled into view first).
  int RowY(int row) {
    Editor().Caret().SetVisibleRow(row);
    QApplication::processEvents();
    int32_t start = 0, reached = 0;
    Editor().LineFromLineIndex(row - 1, start, reached);
    return Editor().PosFromIndex(start).Y + 4;
  }
  // A click into the gutter beside ROW, and a click into the text of ROW.
  void ClickGutter(int row) { QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(4, RowY(row))); }
  void ClickText(int row) {
    const int y = RowY(row);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(Editor().LeftRefPoint() + 12, y));
  }
  // Puts the caret on LINE: a click into the text of its last row, or Go to Line.
  void CaretToLine(int line, bool byClick) {
    if (byClick) return ClickText(LastRowOfScriptLine(Editor(), line));
    GoToLine(line);
  }
  void GoToLine(int line) {
    form->MenuItem("EditGotoLine")->trigger();
    TFormGotoLine& go = form->Editing().GotoLineDialog();
    ASSERT_TRUE(RunUntil([&] { return go.isVisible(); }));
    QTest::keyClicks(&go.EditLineNumber(), QString::number(line));
    QTest::keyClick(&go.EditLineNumber(), Qt::Key_Return);
    ASSERT_TRUE(RunUntil([&] { return !go.isVisible(); }));
    QApplication::processEvents();
  }
  void Menu(const char* item) {
    QAction* action = form->MenuItem(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
    QApplication::processEvents();
  }

  // Every row of LINE, and no other row, has GLYPH (LINE 0: no row has it).
  ::testing::AssertionResult GlyphOnLine(unsigned short glyph, int line) {
    TVizodiVidu& c = Editor();
    const int first = line ? Row(line) : 0, last = line ? LastRowOfScriptLine(c, line) : -1;
    for (int row = 1; row <= c.Lines().GetCount(); ++row)
      if (c.LineHasGlyph(glyph, row) != (row >= first && row <= last))
        return ::testing::AssertionFailure() << "glyph " << glyph << " on row " << row << " (line " << line
                                             << " has rows " << first << " to " << last << ")";
    return ::testing::AssertionSuccess();
  }
  bool PausedOn(int line) {
    return RunUntil([&] {
      return form->RunController().Session().Phase() == TRunPhase::Paused &&
             form->RunController().QueuedCodes() == 0 && form->RunController().Session().PausedLine() == line &&
             ScriptLineHasGlyph(Editor(), dgPausedLine, line);
    });
  }
  // The paused line's rows are painted in its colour (yellow), the row above it is not.
  bool PaintedPaused(int line) {
    form->ScriptEditor(0)->PaintBackBuffer();
    const QImage& image = form->ScriptEditor(0)->BackBuffer();
    const int x = Editor().LeftRefPoint() + image.width() / 2;
    int32_t start = 0, reached = 0;
    Editor().LineFromLineIndex(Row(line) - 1, start, reached);
    const int y = Editor().PosFromIndex(start).Y;
    const QColor yellow(255, 255, 0);
    return y >= 0 && image.pixelColor(x, y + 1) == yellow && image.pixelColor(x, y - 2) != yellow;
  }
  std::string LineShown() { return form->StatusPanel(0).substr(0, form->StatusPanel(0).find(';')); }
  std::string Shown(int line) { return "Line: " + std::to_string(line); }
};

struct TWrapCase {
  const char* name;
  bool wrap;
  bool byGutter;  // breakpoints by gutter clicks and the caret by clicks; else the menu and Go to Line
};
const TWrapCase kCases[] = {
    {"word wrap on, the gutter", true, true},
    {"word wrap on, the menu", true, false},
    {"word wrap off, the gutter", false, true},
    {"word wrap off, the menu", false, false},
};

}  // namespace

TEST_F(WrappedLines, EveryLineNumberIsTheScriptLine) {
  for (const TWrapCase& k : kCases) {
    SCOPED_TRACE(k.name);
    SetWordWrap(k.wrap);
    ASSERT_EQ(Editor().GetWordWrap(), k.wrap);
    Script(kScript);
    if (k.wrap) {
      ASSERT_GT(Row(kBreakLine), kBreakLine + 2) << "the long lines wrap";
    } else {
      ASSERT_EQ(Row(kBreakLine), kBreakLine);
    }

    // A plain breakpoint, and a conditional one true on the second pass.
    if (k.byGutter) {
      ClickGutter(Row(kBreakLine));
    } else {
      CaretToLine(kBreakLine, false);
      Menu("RunToggleBreakpoint");
    }
    AnswerCondition("$i == 2");
    if (k.byGutter) ClickGutter(LastRowOfScriptLine(Editor(), kConditionLine));
    else CaretToLine(kConditionLine, false);
    Menu("RunConditionalBreakpoint");
    answer = nullptr;
    EXPECT_TRUE(GlyphOnLine(dgBreakpoint, kBreakLine));
    EXPECT_TRUE(GlyphOnLine(dgConditional, kConditionLine));
    TBreakpointList expected;
    expected.Set(kBreakLine, "");
    expected.Set(kConditionLine, "$i == 2");
    EXPECT_EQ(ReadProtocolFile(install + "debug/" + kBreakpointFileName).value_or(""),
              BreakpointFileText({&expected}));

    // The real perl stops on the breakpoint's line, passes the condition's line while it is
    // false, and stops there when it is true.
    Key(Qt::Key_F9);
    ASSERT_TRUE(PausedOn(kBreakLine)) << form->RunController().Session().PausedLine();
    EXPECT_TRUE(GlyphOnLine(dgPausedLine, kBreakLine));
    EXPECT_TRUE(PaintedPaused(kBreakLine));
    EXPECT_EQ(LineShown(), Shown(kBreakLine));
    Key(Qt::Key_F9);
    ASSERT_TRUE(PausedOn(kBreakLine)) << form->RunController().Session().PausedLine();
    Key(Qt::Key_F9);
    ASSERT_TRUE(PausedOn(kConditionLine)) << form->RunController().Session().PausedLine();
    EXPECT_TRUE(GlyphOnLine(dgPausedLine, kConditionLine));
    EXPECT_TRUE(PaintedPaused(kConditionLine));
    EXPECT_EQ(LineShown(), Shown(kConditionLine));

    // Run to Cursor, the breakpoints cleared: perl stops on the caret's line.
    Menu("RunClearBreakpoints");
    EXPECT_TRUE(GlyphOnLine(dgBreakpoint, 0));
    EXPECT_TRUE(GlyphOnLine(dgConditional, 0));
    CaretToLine(kCursorLine, k.byGutter);
    EXPECT_EQ(LineShown(), Shown(kCursorLine));
    Menu("RunToCursor");
    ASSERT_TRUE(PausedOn(kCursorLine)) << form->RunController().Session().PausedLine();
    EXPECT_TRUE(GlyphOnLine(dgPausedLine, kCursorLine));

    // The script dies on its last line: the error's double click goes to that line.
    Key(Qt::Key_F9);
    ASSERT_TRUE(Finished());
    auto* errors = Widget<QListWidget>("ListBoxErrors");
    ASSERT_TRUE(RunUntil([&] { return errors->count() > 0; }));
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < errors->count() && !item; ++i)
      if (errors->item(i)->text().contains("broken here")) item = errors->item(i);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->text().contains("line " + QString::number(kErrorLine))) << item->text().toStdString();
    EXPECT_TRUE(GlyphOnLine(dgPausedLine, 0));
    Editor().SetSelStart(0);
    emit errors->itemDoubleClicked(item);
    QApplication::processEvents();
    EXPECT_EQ(CaretScriptLine(Editor()), kErrorLine);
    EXPECT_EQ(Editor().Caret().GetVisibleRow(), Row(kErrorLine));
    EXPECT_EQ(LineShown(), Shown(kErrorLine));

    // Go to Line, and the end of the text.
    GoToLine(kGotoLine);
    EXPECT_EQ(CaretScriptLine(Editor()), kGotoLine);
    EXPECT_EQ(Editor().Caret().GetVisibleRow(), Row(kGotoLine));
    EXPECT_EQ(LineShown(), Shown(kGotoLine));
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(LineShown(), Shown(kLines));
    Editor().SetModified(false);
  }
}
