// Keys that act where the caret is, as a keyboard user meets them in the main window: the
// function list (Ctrl+L) keeps the selection it will replace drawn, the context-menu key opens
// the pop-up menu at the caret, and Replace All leaves the keys in Replace. The screen is
// compared with a fresh paint of the editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>

#include "ide/ui/edit_components.h"
#include "ide/ui/find_dialogs.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide_window_fixture.h"
#include "support/screen_check.h"
#include "support/widget_input.h"

namespace {
class CaretKeys : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    WriteIni();
    Start();
    Shown()->setFocus();
    QApplication::processEvents();
  }
  TVizodiViduWidget* Shown() { return form->ScriptEditor(0); }
};


// Blanks selected by Shift+Right, or a brace selected by Ctrl+]: Ctrl+L opens the list with
// the selection still drawn, and the chosen name replaces it.
TEST_F(CaretKeys, TheFunctionListKeepsTheSelectionDrawnAndTheChosenNameReplacesIt) {
  struct TCase {
    const char* name;
    std::string script;
    int caret;
    std::function<void()> select;
    std::string selected;
    int downs;  // from the list's first name: abs, accept, alarm
    std::string result;
  } cases[] = {
      {"blanks", "sub f {\n    return 1;\n}\n", 8, [&] { for (int i = 0; i < 4; ++i) Keys(Qt::Key_Right, Qt::ShiftModifier); },
       "    ", 2, "sub f {\ralarmreturn 1;\r}\r"},
      {"brace", "if ($a) { print 1; }\n", 8, [&] { Keys(Qt::Key_BracketRight, Qt::ControlModifier); }, "}", 0,
       "if ($a) { print 1; abs\r"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Script(c.script);
    Editor().SetSelStart(c.caret);
    c.select();
    ASSERT_EQ(Editor().GetSelText(), c.selected);
    Keys(Qt::Key_L, Qt::ControlModifier);
    QListWidget& list = form->Editing().FunctionList();
    ASSERT_TRUE(list.isVisible());
    ASSERT_TRUE(list.hasFocus());
    // The editor draws the selection while the list has the keys, as a fresh paint does.
    EXPECT_FALSE(Editor().GetHideSelection());
    EXPECT_EQ(ScreenDiffers(*Shown(), std::string("function-list-") + c.name), "");
    Keys(Qt::Key_Home);
    for (int i = 0; i < c.downs; ++i) Keys(Qt::Key_Down);
    Keys(Qt::Key_Return);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(Editor().Text(), c.result);
    EXPECT_TRUE(Shown()->hasFocus());
    EXPECT_EQ(ScreenDiffers(*Shown(), std::string("function-list-chosen-") + c.name), "");
  }
  // Escape closes the list and leaves the selection as it was, drawn by the focused editor.
  Script("my $x = 1;\n");
  Editor().SetSelStart(0);
  Keys(Qt::Key_Right, Qt::ShiftModifier);
  Keys(Qt::Key_L, Qt::ControlModifier);
  Keys(Qt::Key_Escape);
  EXPECT_FALSE(form->Editing().FunctionList().isVisible());
  EXPECT_EQ(Editor().GetSelText(), "m");
  EXPECT_TRUE(Shown()->hasFocus());
  EXPECT_EQ(ScreenDiffers(*Shown(), "function-list-escape"), "");
}

// The pop-up menu opens just under the caret's line, wherever the caret is.
TEST_F(CaretKeys, TheContextMenuKeyOpensThePopUpMenuAtTheCaret) {
  Script("first line\n    second line\nthird\n");
  for (int caret : {0, 15, 23}) {
    SCOPED_TRACE(caret);
    Editor().SetSelStart(caret);
    QApplication::processEvents();
    const QRect place = Shown()->CaretPlace();
    const QPoint expected = Shown()->viewport()->mapToGlobal(QPoint(place.left(), place.bottom() + 1));
    // The user's click into the editor: the menu closed by the test may leave no window
    // active on the offscreen platform, which has no window system to give it back.
    ASSERT_TRUE(RunUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
    if (!Shown()->hasFocus()) {
      QApplication::setActiveWindow(form.get());
      Shown()->setFocus();
      QApplication::processEvents();
    }
    const std::optional<QPoint> at = MenuKeyTo(*form);
    ASSERT_TRUE(at.has_value()) << "no menu opened";
    EXPECT_EQ(*at, expected);
  }
  // Near the bottom of the screen the menu opens above the caret's line, not over it: the
  // window moved so that the line ends just above the screen's bottom.
  {
    SCOPED_TRACE("near the bottom");
    const QRect room = Shown()->screen()->availableGeometry();
    const QRect place = Shown()->CaretPlace();
    const int lineBottom = Shown()->viewport()->mapToGlobal(place.bottomLeft()).y();
    (form.get())->move((form.get())->x(), (form.get())->y() + room.bottom() - 8 - lineBottom);
    QApplication::processEvents();
    const QRect line(Shown()->viewport()->mapToGlobal(Shown()->CaretPlace().topLeft()), place.size());
    ASSERT_LE(line.bottom(), room.bottom());
    ASSERT_TRUE(RunUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
    QApplication::setActiveWindow(form.get());
    Shown()->setFocus();
    QApplication::processEvents();
    const std::optional<QRect> menu = MenuKeyRect(*form);
    ASSERT_TRUE(menu.has_value()) << "no menu opened";
    EXPECT_EQ(menu->left(), line.left());
    EXPECT_EQ(menu->bottom() + 1, line.top()) << "menu " << menu->top() << ".." << menu->bottom() << ", line " << line.top();
  }
  // With the keys in the menu bar the key opens no menu of the window's bars.
  // The user's click on the menu bar, in a window that the closed menu may have left inactive.
  ASSERT_TRUE(RunUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
  QApplication::setActiveWindow(form.get());
  form->menuBar()->setFocus();
  ASSERT_TRUE(RunUntil([&] { return form->menuBar()->hasFocus(); }));
  EXPECT_EQ(MenuKeyTo(*form), std::nullopt);
}

// Replace All ends with the keys in Replace, so Escape closes it and the editor has them again.
TEST_F(CaretKeys, ReplaceAllLeavesTheKeysInReplace) {
  Script("a x a x\n");
  Editor().SetSelStart(0);
  TReplaceDialog& replace = form->Editing().ReplaceDialog();
  Keys(Qt::Key_H, Qt::ControlModifier);
  Type("x");
  Keys(Qt::Key_Tab);
  Type("yy");
  prompter.AnswerMessage(mrOk, "Finished. Made 2 replacements.");
  // "Replace &All", its access key: through Qt's shortcut map, as a typed key goes.
  // It presses the button as a click shown on the screen: a moment later.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
  ASSERT_TRUE(RunUntil([&] { return prompter.Pending() == 0; }));
  QApplication::processEvents();
  EXPECT_EQ(Editor().Text(), "a yy a yy\r");
  EXPECT_TRUE(replace.isVisible());
  EXPECT_TRUE(replace.isActiveWindow());
  Keys(Qt::Key_Escape);
  EXPECT_FALSE(replace.isVisible());
  EXPECT_TRUE(form->isActiveWindow());
  EXPECT_TRUE(Shown()->hasFocus());
}
}  // namespace
