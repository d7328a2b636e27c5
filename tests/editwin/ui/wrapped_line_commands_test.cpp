// The caret's line in quilledit, with word wrap on at a narrow column and off: each command
// that works on the caret's line (Delete Line, Toggle Comment, Block Indent and Outdent, a
// click into the margin strip or three clicks and Delete, Return's auto-indent) leaves the
// script it leaves on an unwrapped line when the caret stands on a later row of a wrapped
// line. The status bar shows the caret's line and its column in the line, after moves in a
// wrapped line and after edits of the whole text, the same as after the caret moves away and
// back.
#include <QClipboard>
#include <QTest>

#include <algorithm>
#include <functional>

#include "editor/control/caret_control.h"
#include "editor/control/script_lines.h"
#include "editwin/ui/edit_window_fixture.h"
#include "support/widget_input.h"

namespace {

class EditWindowWrappedLines : public EditWindowTest {
 protected:
  TEditWindow& OpenScript(const std::string& text, bool wrap) {
    TEditWindow& w = Open(dir.write("wrapped.pl", text));
    Control().SetWrapColumn(24);
    Control().SetWordWrap(wrap);
    Focus(*w.Editor());
    return w;
  }
  // Keys where the user's keys go: the focus widget of the active window.
  void Keys(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no window has the keys";
    KeyTo(focus, key, modifiers, text);
    QApplication::processEvents();
  }
  // A point of the row of character INDEX: before the character, or at X when given.
  QPoint RowPoint(int32_t index, int x = -1) {
    const TPoint at = Control().PosFromIndex(index);
    return {x >= 0 ? x : at.X + 1, at.Y + Control().GetLineHeight() / 2};
  }
  // A click (with COUNT 3, three quick clicks) at POINT, well after the last click sequence.
  void ClickText(QPoint point, int count = 1) {
    time_ += 10000;
    for (int i = 0; i < count; ++i) SendClick(*window->Editor(), point, time_ + i, {}, i == 1);
    QApplication::processEvents();
  }
  // "Line: L; Col: C" for the caret, counted in the text itself.
  std::string CaretPlace() {
    const std::string text = Text();
    const size_t caret = static_cast<size_t>(Control().Selection().End);
    const size_t lineStart = caret == 0 ? 0 : text.rfind('\r', caret - 1) + 1;
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(caret), '\r');
    return "Line: " + std::to_string(line) + "; Col: " + std::to_string(caret - lineStart + 1);
  }
  // The status bar shows where the caret is, and the same once the caret has moved away and
  // come back.
  void ExpectStatusFollows(const std::string& after) {
    SCOPED_TRACE(after);
    const std::string shown = window->StatusPanel(0).toStdString();
    EXPECT_EQ(shown, CaretPlace());
    const int32_t caret = Control().Selection().End;
    const bool atStart = caret == 0;
    Keys(atStart ? Qt::Key_Right : Qt::Key_Left);
    Keys(atStart ? Qt::Key_Left : Qt::Key_Right);
    ASSERT_EQ(Control().Selection().End, caret);
    EXPECT_EQ(window->StatusPanel(0).toStdString(), shown);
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
const std::string kLine2 = "    my $item = make(name => $name, price => $price, qty => $qty);";
const std::string kRest = "\r    return $item;\r}\r";

enum class TCommand { DeleteLine, ToggleComment, BlockIndent, BlockOutdent, MarginStrip, TripleClick, Enter };
struct TLineCase {
  const char* name;
  TCommand command;
  std::string script;  // the script after the command, line ends as the editor keeps them
};
const TLineCase kLineCases[] = {
    {"Delete Line (Ctrl+Y)", TCommand::DeleteLine, "sub total {\r    return $item;\r}\r"},
    {"Toggle Comment (Ctrl+3)", TCommand::ToggleComment, "sub total {\r#" + kLine2 + kRest},
    {"Block Indent (Ctrl+Shift+I)", TCommand::BlockIndent, "sub total {\r\t" + kLine2 + kRest},
    {"Block Outdent (Ctrl+Shift+U)", TCommand::BlockOutdent, "sub total {\r" + kLine2.substr(4) + kRest},
    {"the margin strip, then Delete", TCommand::MarginStrip, "sub total {\r    return $item;\r}\r"},
    {"three clicks, then Delete", TCommand::TripleClick, "sub total {\r    return $item;\r}\r"},
    {"Return", TCommand::Enter,
     "sub total {\r    my $item = make(name => $name, \r\tprice => $price, qty => $qty);" + kRest},
};

}  // namespace

TEST_F(EditWindowWrappedLines, ACommandOnTheCaretsLineTakesTheWholeLine) {
  for (const bool wrap : {true, false}) {
    for (const TLineCase& k : kLineCases) {
      SCOPED_TRACE(std::string(k.name) + (wrap ? ", word wrap on" : ", word wrap off"));
      TEditWindow& w = OpenScript(kScript, wrap);
      ClickText(RowPoint(kCaret));
      ASSERT_EQ(Control().Selection(), (TChRange{kCaret, kCaret}));
      const int row = Control().Caret().GetVisibleRow();
      if (wrap) {
        ASSERT_GT(row, FirstRowOfScriptLine(Control(), 2)) << "the caret stands on a later row of line 2";
      } else {
        ASSERT_EQ(row, 2);
      }
      switch (k.command) {
        case TCommand::DeleteLine: Keys(Qt::Key_Y, Qt::ControlModifier); break;
        case TCommand::ToggleComment: Keys(Qt::Key_3, Qt::ControlModifier); break;
        case TCommand::BlockIndent: Keys(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier); break;
        case TCommand::BlockOutdent: Keys(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier); break;
        case TCommand::MarginStrip:
          ClickText(RowPoint(kCaret, Control().LeftRefPoint() - 1));
          Keys(Qt::Key_Delete);
          break;
        case TCommand::TripleClick:
          ClickText(RowPoint(kCaret), 3);
          Keys(Qt::Key_Delete);
          break;
        case TCommand::Enter: Keys(Qt::Key_Return, {}, "\r"); break;
      }
      EXPECT_EQ(Text(), k.script);
      EXPECT_TRUE(w.Editor()->hasFocus());
      Control().SetModified(false);
    }
  }
}

// Down in a wrapped line, End, Home and a click into a later row: the status bar says where in
// the line the caret is. The whole text replaced by Return, a letter, Delete, a paste or a cut,
// each undone and redone: the status bar follows the caret at once.
TEST_F(EditWindowWrappedLines, TheStatusBarShowsTheCaretsLineAndColumn) {
  TEditWindow& w = OpenScript("a\nmy @list = (one, two, three, four, five, six, seven, eight, nine, ten);\nprint @list;\n",
                              true);
  ClickText(RowPoint(2));
  ExpectStatusFollows("a click into line 2");
  for (int i = 0; i < 2; ++i) {
    const int row = Control().Caret().GetVisibleRow();
    Keys(Qt::Key_Down);
    ASSERT_EQ(Control().Caret().GetVisibleRow(), row + 1);
    ASSERT_EQ(CaretScriptLine(Control()), 2);
    ExpectStatusFollows("Down " + std::to_string(i + 1));
  }
  Keys(Qt::Key_End);
  ExpectStatusFollows("End");
  Keys(Qt::Key_Home);
  ExpectStatusFollows("Home");
  ClickText(RowPoint(Control().Selection().End + 3));
  ExpectStatusFollows("a click into a later row");

  Keys(Qt::Key_A, Qt::ControlModifier);
  Keys(Qt::Key_Delete);
  Type("first");
  Keys(Qt::Key_Return, {}, "\r");
  Type("second");
  ASSERT_EQ(Text(), "first\rsecond");
  struct TWholeEdit {
    const char* name;
    std::function<void()> edit;
  } edits[] = {
      {"Return", [&] { Keys(Qt::Key_Return, {}, "\r"); }},
      {"a letter", [&] { Type("x"); }},
      {"Delete", [&] { Keys(Qt::Key_Delete); }},
      {"Ctrl+V", [&] { Keys(Qt::Key_V, Qt::ControlModifier); }},
      {"Paste from the menu", [&] { w.Item("EditPaste")->trigger(); }},
      {"Ctrl+X", [&] { Keys(Qt::Key_X, Qt::ControlModifier); }},
  };
  for (const TWholeEdit& e : edits) {
    QApplication::clipboard()->setText("one\ntwo\nthree four");
    const std::string before = Text();
    Keys(Qt::Key_A, Qt::ControlModifier);
    ExpectStatusFollows(std::string("Select All before ") + e.name);
    Keys(Qt::Key_A, Qt::ControlModifier);
    e.edit();
    ExpectStatusFollows(std::string("Select All, ") + e.name);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), before);
    ExpectStatusFollows(std::string("Select All, ") + e.name + ", Undo");
    Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ExpectStatusFollows(std::string("Select All, ") + e.name + ", Undo, Redo");
    Keys(Qt::Key_Z, Qt::ControlModifier);
  }
  Control().SetModified(false);
}
