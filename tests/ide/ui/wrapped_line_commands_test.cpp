// The caret's line in the main window, with word wrap on at a narrow column and off: each
// command that works on the caret's line (Delete Line, Toggle Comment, Block Indent and
// Outdent, a click into the margin strip or three clicks and Delete, Return's auto-indent, a
// code template's indent) leaves the script it leaves on an unwrapped line when the caret
// stands on a later row of a wrapped line. The status bar shows the caret's line and its
// column in the line, after moves in a wrapped line and after edits of the whole text, the
// same as after the caret moves away and back. With the gutter set to select lines, a click
// beside any row of a line, a drag and a Shift click select whole lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "editor/control/caret_control.h"
#include "editor/control/script_lines.h"
#include "editor/ui/input_events.h"
#include "highlighter/ui/options_dialog.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/edit_host.h"
#include "ide/ui/goto_line_dialog.h"
#include "ide_window_fixture.h"
#include "word_wrap_by_options.h"

namespace {

class WrappedLineCommands : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    WriteIni();
    dir.write("inst/templates.txt", "[while | while loop]\r\nwhile (|) {\r\n}\r\n");
    Start();
    form->resize(900, 600);
    QApplication::processEvents();
  }

  // Word wrap on at column 24, or off, as the user sets it in the editor options.
  void SetWordWrap(bool on) {
    SetWordWrapByOptions(*form, on);
    ASSERT_EQ(Editor().GetWordWrap(), on);
  }

  TVizodiViduWidget& Shown() { return *form->ScriptEditor(0); }
  // The editor of the tab shown.
  TVizodiVidu& Active() { return form->IdePages().ActiveEditor()->Control(); }
  // A point of the caret's row: in the text before character INDEX, or X when given.
  QPoint RowPoint(int32_t index, int x = -1) {
    const TPoint at = Editor().PosFromIndex(index);
    return {x >= 0 ? x : at.X + 1, at.Y + Editor().GetLineHeight() / 2};
  }
  // A click (or, with COUNT 3, three quick clicks) at POINT; each click sequence starts well
  // after the last one, so none counts on from it.
  void ClickText(QPoint point, int count = 1) {
    time_ += 10000;
    for (int i = 0; i < count; ++i) SendClick(Shown(), point, time_ + i, {}, i == 1);
    QApplication::processEvents();
  }
  // The status bar's "Line: L; Col: C" for the caret, counted in the text itself.
  std::string CaretPlace() {
    const std::string text = Active().Text();
    const size_t caret = static_cast<size_t>(Active().Selection().End);
    const size_t lineStart = caret == 0 ? 0 : text.rfind('\r', caret - 1) + 1;
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(caret), '\r');
    return "Line: " + std::to_string(line) + "; Col: " + std::to_string(caret - lineStart + 1);
  }
  // What the status bar shows now is where the caret is, and what it shows once the caret has
  // moved away and come back (Left and Right, or Right and Left at the start of the text).
  void ExpectStatusFollows(const std::string& after) {
    SCOPED_TRACE(after);
    const std::string shown = form->StatusPanel(0);
    EXPECT_EQ(shown, CaretPlace());
    const int32_t caret = Active().Selection().End;
    const bool atStart = caret == 0;
    Keys(atStart ? Qt::Key_Right : Qt::Key_Left);
    Keys(atStart ? Qt::Key_Left : Qt::Key_Right);
    ASSERT_EQ(Active().Selection().End, caret);
    EXPECT_EQ(form->StatusPanel(0), shown);
  }

  quint64 time_ = 0;
};

// Line 2 takes several rows at column 24; the caret stands before "price", on a later row.
const char* const kScript =
    "sub total {\n"
    "    my $item = make(name => $name, price => $price, qty => $qty);\n"
    "    return $item;\n"
    "}\n";
constexpr int32_t kCaret = 47;
const char* const kLine2 = "    my $item = make(name => $name, price => $price, qty => $qty);";

enum class TCommand { DeleteLine, ToggleComment, BlockIndent, BlockOutdent, MarginStrip, TripleClick, Enter, Template };
struct TLineCase {
  const char* name;
  TCommand command;
  std::string script;  // the script after the command, line ends as the editor keeps them
};
const std::string kRest = "\r    return $item;\r}\r";
const TLineCase kLineCases[] = {
    {"Delete Line (Ctrl+Y)", TCommand::DeleteLine, "sub total {\r    return $item;\r}\r"},
    {"Toggle Comment (Ctrl+3)", TCommand::ToggleComment, "sub total {\r#" + std::string(kLine2) + kRest},
    {"Block Indent (Ctrl+Shift+I)", TCommand::BlockIndent, "sub total {\r\t" + std::string(kLine2) + kRest},
    {"Block Outdent (Ctrl+Shift+U)", TCommand::BlockOutdent, "sub total {\r" + std::string(kLine2 + 4) + kRest},
    {"the margin strip, then Delete", TCommand::MarginStrip, "sub total {\r    return $item;\r}\r"},
    {"three clicks, then Delete", TCommand::TripleClick, "sub total {\r    return $item;\r}\r"},
    {"Return", TCommand::Enter,
     "sub total {\r    my $item = make(name => $name, \r\tprice => $price, qty => $qty);" + kRest},
    {"a template (while, Ctrl+J)", TCommand::Template,
     "sub total {\r    my $item = make(name => $name, while () {\r" + std::string(35, ' ') +
         "}price => $price, qty => $qty);" + kRest},
};

}  // namespace

TEST_F(WrappedLineCommands, ACommandOnTheCaretsLineTakesTheWholeLine) {
  for (const bool wrap : {true, false}) {
    SetWordWrap(wrap);
    for (const TLineCase& k : kLineCases) {
      SCOPED_TRACE(std::string(k.name) + (wrap ? ", word wrap on" : ", word wrap off"));
      Script(kScript);
      Shown().setFocus();
      QApplication::processEvents();
      ClickText(RowPoint(kCaret));
      ASSERT_EQ(Editor().Selection(), (TChRange{kCaret, kCaret}));
      const int row = Editor().Caret().GetVisibleRow();
      if (wrap) {
        ASSERT_GT(row, FirstRowOfScriptLine(Editor(), 2)) << "the caret stands on a later row of line 2";
      } else {
        ASSERT_EQ(row, 2);
      }
      switch (k.command) {
        case TCommand::DeleteLine: Keys(Qt::Key_Y, Qt::ControlModifier); break;
        case TCommand::ToggleComment: Keys(Qt::Key_3, Qt::ControlModifier); break;
        case TCommand::BlockIndent: Keys(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier); break;
        case TCommand::BlockOutdent: Keys(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier); break;
        case TCommand::MarginStrip:
          ClickText(RowPoint(kCaret, Editor().LeftRefPoint() - 1));
          Keys(Qt::Key_Delete);
          break;
        case TCommand::TripleClick:
          ClickText(RowPoint(kCaret), 3);
          Keys(Qt::Key_Delete);
          break;
        case TCommand::Enter: Keys(Qt::Key_Return, {}, "\r"); break;
        case TCommand::Template:
          Type("while");
          Keys(Qt::Key_J, Qt::ControlModifier, "\n");
          break;
      }
      EXPECT_EQ(Editor().Text(), k.script);
      EXPECT_TRUE(Shown().hasFocus());
      Editor().SetModified(false);
    }
  }
}

// Go to Line 7, then Down and Down: the caret goes down the rows of line 7 and the status bar
// says where in the line it is; in a new script, the whole text replaced by Return, by a paste,
// by a letter, and each undone: the status bar follows the caret at once.
TEST_F(WrappedLineCommands, TheStatusBarShowsTheCaretsLineAndColumn) {
  SetWordWrap(true);
  Script("a\nb\nc\nd\ne\nf\n"
         "my @list = (one, two, three, four, five, six, seven, eight, nine, ten, eleven);\n"
         "print @list;\n");
  Shown().setFocus();
  form->MenuItem("EditGotoLine")->trigger();
  TFormGotoLine& go = form->Editing().GotoLineDialog();
  ASSERT_TRUE(RunUntil([&] { return go.isVisible(); }));
  QTest::keyClicks(&go.EditLineNumber(), "7");
  QTest::keyClick(&go.EditLineNumber(), Qt::Key_Return);
  ASSERT_TRUE(RunUntil([&] { return !go.isVisible() && Shown().hasFocus(); }));
  EXPECT_EQ(form->StatusPanel(0), "Line: 7; Col: 1");
  std::vector<std::string> shown;
  for (int i = 0; i < 2; ++i) {
    const int row = Editor().Caret().GetVisibleRow();
    Keys(Qt::Key_Down);
    ASSERT_EQ(Editor().Caret().GetVisibleRow(), row + 1);
    ASSERT_EQ(CaretScriptLine(Editor()), 7);
    shown.push_back(form->StatusPanel(0));
    ExpectStatusFollows("Down " + std::to_string(i + 1));
  }
  EXPECT_NE(shown[0], "Line: 7; Col: 1");
  EXPECT_NE(shown[0], shown[1]);
  Keys(Qt::Key_End);
  ExpectStatusFollows("End");
  Keys(Qt::Key_Home);
  ExpectStatusFollows("Home");
  ClickText(RowPoint(Editor().Selection().End + 3));
  ExpectStatusFollows("a click into a later row");

  // Whole-text edits in a new script, and their undo and redo.
  Keys(Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(RunUntil([&] { return Active().GetNumChars() == 0 && QApplication::focusWidget() &&
                                    QApplication::focusWidget() == form->IdePages().ActiveEditor(); }));
  Type("first");
  Keys(Qt::Key_Return, {}, "\r");
  Type("second");
  ASSERT_EQ(Active().Text(), "first\rsecond");
  struct TWholeEdit {
    const char* name;
    std::function<void()> edit;
  } edits[] = {
      {"Return", [&] { Keys(Qt::Key_Return, {}, "\r"); }},
      {"a letter", [&] { Type("x"); }},
      {"Delete", [&] { Keys(Qt::Key_Delete); }},
      {"Ctrl+V", [&] { Keys(Qt::Key_V, Qt::ControlModifier); }},
      {"Paste from the menu", [&] { Click("EditPaste"); }},
      {"Ctrl+X", [&] { Keys(Qt::Key_X, Qt::ControlModifier); }},
  };
  QApplication::clipboard()->setText("one\ntwo\nthree four");
  for (const TWholeEdit& e : edits) {
    const std::string before = Active().Text();
    Keys(Qt::Key_A, Qt::ControlModifier);
    ExpectStatusFollows(std::string("Select All before ") + e.name);
    Keys(Qt::Key_A, Qt::ControlModifier);
    e.edit();
    ExpectStatusFollows(std::string("Select All, ") + e.name);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Active().Text(), before);
    ExpectStatusFollows(std::string("Select All, ") + e.name + ", Undo");
    Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ExpectStatusFollows(std::string("Select All, ") + e.name + ", Undo, Redo");
    Keys(Qt::Key_Z, Qt::ControlModifier);
    QApplication::clipboard()->setText("one\ntwo\nthree four");
  }
  Active().SetModified(false);
}

namespace {

// The gutter set to select lines ("Single click selects line" in the Options).
class WrappedGutterLines : public WrappedLineCommands {
 protected:
  void SetUp() override {
    WriteIni(std::string(kSettings) + "marginstyle=1\n");
    Start();
    form->resize(900, 600);
    QApplication::processEvents();
  }
  QWidget* Viewport() { return Shown().viewport(); }
  // The middle of ROW's gutter cell (ROW 1-based; every row is in view).
  QPoint GutterPoint(int row) {
    int32_t start = 0, reached = 0;
    Editor().LineFromLineIndex(row - 1, start, reached);
    return {4, Editor().PosFromIndex(start).Y + Editor().GetLineHeight() / 2};
  }
  // The rows of LINE, first to last.
  std::vector<int> Rows(int line) {
    std::vector<int> rows;
    for (int row = FirstRowOfScriptLine(Editor(), line); row <= LastRowOfScriptLine(Editor(), line); ++row)
      rows.push_back(row);
    return rows;
  }
  // A press in the gutter beside row FROM, the pointer moved to row TO, the release there.
  void DragGutter(int from, int to) {
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, GutterPoint(from));
    QTest::mouseMove(Viewport(), GutterPoint(to));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, GutterPoint(to));
    QApplication::processEvents();
  }
};

// Lines 2 and 3 take several rows at column 24.
const char* const kGutterScript =
    "my $a = 1;\n"
    "my $item = make(name => $name, price => $price);\n"
    "my $other = make(size => $size, colour => $colour);\n"
    "print $item;\n";

}  // namespace

// A click beside any row of a line selects the whole line, with word wrap on as off: Delete then
// takes the line. A drag from a row of one wrapped line to a row of another, either way, and a
// Shift click beside a row of another line select every line between, whole.
TEST_F(WrappedGutterLines, TheGutterSelectsWholeLines) {
  for (const bool wrap : {true, false}) {
    SetWordWrap(wrap);
    SCOPED_TRACE(wrap ? "word wrap on" : "word wrap off");
    Script(kScript);
    if (wrap) {
      ASSERT_GE(Rows(2).size(), 3u) << "line 2 takes several rows";
    }
    for (int row : Rows(2)) {
      SCOPED_TRACE("a click beside row " + std::to_string(row));
      Script(kScript);
      Shown().setFocus();
      QTest::mouseClick(Viewport(), Qt::LeftButton, {}, GutterPoint(row));
      QApplication::processEvents();
      EXPECT_EQ(Editor().GetSelText(), std::string(kLine2) + "\r\n");
      EXPECT_EQ(form->StatusPanel(0), "Line: 3; Col: 1");
      Keys(Qt::Key_Delete);
      EXPECT_EQ(Editor().Text(), "sub total {\r    return $item;\r}\r");
      Editor().SetModified(false);
    }

    const std::string twoGone = "my $a = 1;\rprint $item;\r";
    Script(kGutterScript);
    if (wrap) {
      ASSERT_GE(Rows(3).size(), 3u) << "line 3 takes several rows";
    }
    const int middle2 = Rows(2)[Rows(2).size() / 2], last2 = Rows(2).back();
    const int middle3 = Rows(3)[Rows(3).size() / 2], last3 = Rows(3).back();
    struct TWays {
      const char* name;
      std::function<void()> select;
    } ways[] = {
        {"a drag down", [&] { DragGutter(middle2, middle3); }},
        {"a drag up", [&] { DragGutter(last3, last2); }},
        {"a click and a Shift click below",
         [&] {
           QTest::mouseClick(Viewport(), Qt::LeftButton, {}, GutterPoint(last2));
           QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, GutterPoint(middle3));
         }},
        {"a click and a Shift click above",
         [&] {
           QTest::mouseClick(Viewport(), Qt::LeftButton, {}, GutterPoint(middle3));
           QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, GutterPoint(last2));
         }},
        {"a drag up to line 1, then a Shift click back on line 2",
         [&] {
           DragGutter(middle3, 1);
           QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, GutterPoint(last2));
         }},
    };
    for (const TWays& w : ways) {
      SCOPED_TRACE(w.name);
      Script(kGutterScript);
      Shown().setFocus();
      w.select();
      QApplication::processEvents();
      const TChRange selected = Normalise(Editor().Selection());
      EXPECT_EQ(Editor().TextRange(selected.Start, selected.End),
                "my $item = make(name => $name, price => $price);\rmy $other = make(size => $size, colour => $colour);\r");
      Keys(Qt::Key_Delete);
      EXPECT_EQ(Editor().Text(), twoGone);
      Editor().SetModified(false);
    }
  }
}
