// The shared editing components as quilledit hosts them: the settings it shares with
// quillmate, one document without brace indent, Delete, the POD caption and the bracket hint.
#include <QAction>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include "editor/control/caret_control.h"
#include "editwin/ui/edit_window_fixture.h"
#include "ide/state/settings_file.h"
#include "ide/ui/bracket_hint.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/form_pod.h"
#include "ide/ui/form_subs.h"
#include "support/run_until.h"
#include "support/text_encoding_scope.h"

namespace {
std::string Lines(int n, const std::string& line) {
  std::string text;
  for (int i = 0; i < n; ++i) text += line + "\n";
  return text;
}
}  // namespace

TEST_F(EditWindowTest, SubsortWrittenHereIsReadByAnotherSettingsFileAndNothingElseIsWritten) {
  const std::string before = dir.read("quillmate2.ini");
  const std::string path = dir.write("n.pl", "sub zed {\n}\nsub alpha {\n}\n");
  TEditWindow& w = Open(path);
  w.Item("EditSubroutineNavigator")->trigger();
  TFormSubs& nav = w.Components().Navigator();
  ASSERT_TRUE(nav.isVisible());
  ASSERT_EQ(nav.Subroutines().topLevelItemCount(), 2);
  // Centred on the screen.
  if (QScreen* screen = QApplication::primaryScreen()) {
    EXPECT_LE((nav.frameGeometry().center() - screen->geometry().center()).manhattanLength(), 30);
  }
  nav.ColumnClick(2);
  nav.ButtonCancel().click();
  TSettingsFile other(ini);
  EXPECT_EQ(other.ReadInt(TSetting::subsort), 1);
  window.reset();
  EXPECT_EQ(dir.read("quillmate2.ini"), before + "submax=0\nsubsort=1\n");
}

TEST_F(EditWindowTest, DofpromtZeroTurnsThePromptOff) {
  for (const char* setting : {"dofpromt=1", "dofpromt=0"}) {
    SetUp();
    Setting(setting);
    TEditWindow& w = Open();
    Type("print");
    SendKey(*w.Editor(), Qt::Key_ParenLeft, Qt::ShiftModifier, "(");
    EXPECT_EQ(w.Components().PromptPanel().isVisible(), std::string(setting) == "dofpromt=1") << setting;
    EXPECT_EQ(Text(), "print(");
  }
}

TEST_F(EditWindowTest, TabblkiOneMakesTabIndentTwoSelectedLines) {
  const struct {
    const char* setting;
    const char* after;
  } cases[] = {{"tabblki=1", "\ta\r\tb\rc\r"}, {"tabblki=0", "\t\rc\r"}};  // "Use tab character" is on
  for (const auto& c : cases) {
    SetUp();
    Setting(c.setting);
    const std::string path = dir.write("t.pl", "a\nb\nc\n");
    TEditWindow& w = Open(path);
    Control().SetSelStart(0);
    Control().SetSelLength(3);  // "a", its line end and "b"
    Focus(*w.Editor());
    SendKey(*w.Editor(), Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(Text(), c.after) << c.setting;
  }
}

// quillmate's `autoindent` does not reach here: no extra step after "{" Enter.
TEST_F(EditWindowTest, NoBraceIndent) {
  Setting("autoindent=2");
  TEditWindow& w = Open();
  Focus(*w.Editor());
  SendKey(*w.Editor(), Qt::Key_BraceLeft, Qt::ShiftModifier, "{");
  SendKey(*w.Editor(), Qt::Key_Return, Qt::NoModifier, "\r");
  SendText(*w.Editor(), "x");
  EXPECT_EQ(Text(), "{\rx");
}

// "&Delete" deletes the selection or the character after the caret as one undo step; it
// never empties the editor.
TEST_F(EditWindowTest, DeleteTakesTheCharacterAfterTheCaretAndUndoBringsItBack) {
  const std::string path = dir.write("d.pl", "abc\ndef\n");
  TEditWindow& w = Open(path);
  Control().SetSelStart(1);
  w.Item("EditDelete")->trigger();
  EXPECT_EQ(Text(), "ac\rdef\r");
  Control().SetSelStart(3);
  Control().SetSelLength(2);
  w.Item("EditDelete")->trigger();
  EXPECT_EQ(Text(), "ac\rf\r");
  w.EditUndoClick();
  EXPECT_EQ(Text(), "ac\rdef\r");
  w.EditUndoClick();
  EXPECT_EQ(Text(), "abc\rdef\r");
}

// In UTF-8 the character after the caret goes whole, however many bytes it has.
TEST_F(EditWindowTest, DeleteTakesACharacterOfSeveralBytesWhole) {
  TTextEncodingScope utf8("UTF-8");
  const std::string path = dir.write("u.pl", "caf\xC3\xA9 \xF0\x9F\x98\x80;\n");
  TEditWindow& w = Open(path);
  Control().SetSelStart(3);
  w.Item("EditDelete")->trigger();
  Control().SetSelStart(4);
  w.Item("EditDelete")->trigger();
  EXPECT_EQ(Text(), "caf ;\r");
}

TEST_F(EditWindowTest, PodCaptionIsCutBeforeTheFirstDashAndTheViewerIsNotOnTop) {
  const std::string path = dir.write("my-tool.pl", "=head1 NAME\n\nx\n\n=cut\n");
  TEditWindow& w = Open(path);
  w.Button("SpeedButtonPod")->trigger();
  TFormPOD& pod = w.Components().PodViewer();
  ASSERT_TRUE(pod.isVisible());
  EXPECT_EQ(pod.windowTitle().toStdString(), "pod: my");
  EXPECT_FALSE(pod.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(EditWindowTest, FindAndReplaceOpenFromMenusAndButtons) {
  TEditWindow& w = Open();
  w.Item("EditFind")->trigger();
  EXPECT_TRUE(w.Components().FindDialog().isVisible());
  w.Components().FindDialog().hide();
  w.Button("ReplaceButton")->trigger();
  EXPECT_TRUE(w.Components().ReplaceDialog().isVisible());
}

// The mouse rests on a "{": a second small move (or the rest timer) looks at it.
TEST_F(EditWindowTest, BracketHintNamesAnOffScreenPartnerAndCtrlBracketJumpsThere) {
  const std::string text = "sub f {\n" + Lines(78, "  1;") + "}\n";
  const std::string path = dir.write("b.pl", text);
  TEditWindow& w = Open(path);
  TVizodiVidu& c = Control();
  const int32_t brace = 6;
  const TPoint at = c.PosFromIndex(brace);
  const QPoint point(at.X + 2, at.Y + 3);
  TBracketHint& hint = w.BracketHint();
  hint.MouseMove(*w.Editor(), point);
  EXPECT_FALSE(hint.HintPanel().isVisible());
  hint.MouseMove(*w.Editor(), point + QPoint(1, 0));
  ASSERT_TRUE(hint.HintPanel().isVisible());
  EXPECT_EQ(hint.HintPanel().text().toStdString(), "Press Ctrl + [ to jump to \nmatching bracket at line 80.");
  EXPECT_EQ(w.Components().BracketJumpTarget(), brace + 1);
  EXPECT_GT(hint.HintPanel().x(), point.x());

  Focus(*w.Editor());
  SendKey(*w.Editor(), Qt::Key_BracketLeft, Qt::ControlModifier, "[");
  const int32_t close = static_cast<int32_t>(text.size()) - 2;
  EXPECT_EQ(c.GetSelStart(), close);
  EXPECT_EQ(c.GetSelLength(), 1);
  EXPECT_EQ(c.Caret().GetVisibleRow(), 80);
  EXPECT_FALSE(hint.HintPanel().isVisible());
  EXPECT_EQ(w.Components().BracketJumpTarget(), 0);
}

TEST_F(EditWindowTest, BracketHintWithThePartnerOnScreenShowsOnlyTheMarks) {
  const std::string path = dir.write("b.pl", "sub f {\n  1;\n}\n");
  TEditWindow& w = Open(path);
  TVizodiVidu& c = Control();
  const TPoint at = c.PosFromIndex(6);
  const QPoint point(at.X + 2, at.Y + 3);
  TBracketHint& hint = w.BracketHint();
  hint.MouseMove(*w.Editor(), point);
  hint.MouseMove(*w.Editor(), point);
  EXPECT_FALSE(hint.HintPanel().isVisible());
  ASSERT_NE(hint.HoverMark(), 0);
  const int32_t partner = w.Components().BracketMark();
  ASSERT_NE(partner, 0);
  EXPECT_EQ(c.GetMarkStartPos(hint.HoverMark()), 6);
  EXPECT_EQ(c.GetMarkStartPos(partner), 13);
  EXPECT_EQ(w.Components().BracketJumpTarget(), 0);

  // Off the brace: the marks go.
  const TPoint word = c.PosFromIndex(1);
  hint.MouseMove(*w.Editor(), QPoint(word.X + 2, word.Y + 3));
  hint.MouseMove(*w.Editor(), QPoint(word.X + 2, word.Y + 3));
  EXPECT_EQ(hint.HoverMark(), 0);
  EXPECT_FALSE(c.IsMarkIDValid(partner));
}

TEST_F(EditWindowTest, BracketHintIsOffWithMovbracksZero) {
  Setting("movbracks=0");
  const std::string path = dir.write("b.pl", "sub f {\n" + Lines(78, "  1;") + "}\n");
  TEditWindow& w = Open(path);
  const TPoint at = Control().PosFromIndex(6);
  w.BracketHint().MouseMove(*w.Editor(), QPoint(at.X + 2, at.Y + 3));
  w.BracketHint().MouseMove(*w.Editor(), QPoint(at.X + 2, at.Y + 3));
  EXPECT_FALSE(w.BracketHint().HintPanel().isVisible());
  EXPECT_EQ(w.BracketHint().HoverMark(), 0);
}

// The mouse as the window system moves it: the hint watches the editor's viewport, and any
// pixel of the brace's cell counts, its right half too (where the nearest boundary between
// characters is the one after the brace).
TEST_F(EditWindowTest, BracketHintFollowsTheMouseOverTheViewport) {
  struct Case {
    const char* first;  // the line with the "{"
    int32_t brace;      // its index
  };
  for (const Case& k : {Case{"sub f {", 6}, Case{"if (1) { f();", 7}}) {
    for (const double across : {0.0, 0.5, 0.95}) {
      SCOPED_TRACE(std::string(k.first) + " at " + std::to_string(across));
      const std::string path = dir.write("b.pl", std::string(k.first) + "\n" + Lines(78, "  1;") + "}\n");
      TEditWindow& w = Open(path);
      const TPoint at = Control().PosFromIndex(k.brace);
      const int width = Control().PosFromIndex(k.brace + 1).X - at.X;
      ASSERT_GT(width, 2);
      const QPoint point(at.X + static_cast<int>(across * width), at.Y + 3);
      SendMouse(*w.Editor(), QEvent::MouseMove, point, 1000, Qt::NoButton);
      SendMouse(*w.Editor(), QEvent::MouseMove, point, 1100, Qt::NoButton);
      EXPECT_TRUE(w.BracketHint().HintPanel().isVisible());
      EXPECT_EQ(w.Components().BracketJumpTarget(), k.brace + 1);
      EXPECT_EQ(Control().GetMarkStartPos(w.BracketHint().HoverMark()), k.brace);
    }
  }
}

// One move that comes to rest on the brace: the rest timer looks.
TEST_F(EditWindowTest, BracketHintShowsWhenTheMouseRests) {
  const std::string path = dir.write("b.pl", "sub f {\n" + Lines(78, "  1;") + "}\n");
  TEditWindow& w = Open(path);
  const TPoint at = Control().PosFromIndex(6);
  SendMouse(*w.Editor(), QEvent::MouseMove, QPoint(at.X + 5, at.Y + 3), 1000, Qt::NoButton);
  EXPECT_FALSE(w.BracketHint().HintPanel().isVisible());
  EXPECT_TRUE(RunUntil([&] { return w.BracketHint().HintPanel().isVisible(); }));
}

// Ctrl+F and Ctrl+H typed in the editor open Find and Replace; Escape closes each and gives the
// editor the focus back, on a fresh window.
TEST_F(EditWindowTest, EscapeClosesFindAndReplaceOpenedByTheirKeys) {
  TEditWindow& w = Open(dir.write("e.pl", "print 1;\n"));
  ASSERT_TRUE(Focus(*w.Editor()));
  for (const auto& [key, dialog] : {std::pair<int, QDialog*>{Qt::Key_F, &w.Components().FindDialog()},
                                    std::pair<int, QDialog*>{Qt::Key_H, &w.Components().ReplaceDialog()}}) {
    SendKey(*w.Editor(), key, Qt::ControlModifier);
    ASSERT_TRUE(RunUntil([dialog] { return dialog->isActiveWindow(); })) << key;
    SendKey(*dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible()) << key;
    EXPECT_TRUE(RunUntil([&w] { return w.Editor()->hasFocus(); })) << key;
  }
}

// Closing the window closes its tool windows too, so nothing keeps the program running.
TEST_F(EditWindowTest, ClosingTheWindowClosesFindReplaceAndThePodViewer) {
  TEditWindow& w = Open(dir.write("e.pl", "=head1 NAME\n\ne\n\n=cut\nprint 1;\n"));
  ASSERT_TRUE(Focus(*w.Editor()));
  SendKey(*w.Editor(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(Focus(*w.Editor()));
  SendKey(*w.Editor(), Qt::Key_H, Qt::ControlModifier);
  w.Button("SpeedButtonPod")->trigger();
  std::vector<QWidget*> tools = {&w.Components().FindDialog(), &w.Components().ReplaceDialog(),
                                 &w.Components().PodViewer()};
  for (QWidget* tool : tools) ASSERT_TRUE(tool->isVisible()) << tool->windowTitle().toStdString();
  EXPECT_TRUE(w.close());
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->isVisible()) << top->windowTitle().toStdString();
}
