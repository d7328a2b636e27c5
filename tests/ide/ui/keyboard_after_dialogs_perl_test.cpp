// The keyboard after a dialog, as a user meets it with no window manager (the offscreen
// platform): every dialog and tool window, however it closes, leaves the main window active
// with its editor focused, so a selection made by a key shows and typing replaces what is
// shown; the regular-expression tester's Find hands the keys to the editor with its match
// selected; Find and Replace start in "Find what" with its text selected at each opening.
// Nothing here activates a window a user's click would not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ide/ui/edit_components.h"
#include "ide/ui/find_dialogs.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_tools.h"
#include "ide_window_fixture.h"
#include "support/keyboard_faults.h"
#include "support/screen_check.h"
#include "support/widget_input.h"

namespace {
class KeyboardAfterDialogs : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    WriteIni();
    Start();
    Script("if ($a) { print 1; }\n");
    Shown()->setFocus();
    QApplication::processEvents();
  }
  TVizodiViduWidget* Shown() { return form->ScriptEditor(0); }
  // Escape in the window of class CLASSNAME once it shows (a modal one inside OPEN).
  static void EscapeWhenShown(const char* className, const std::function<void()>& open) {
    bool pressed = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* w = keyboard_faults::ShownWindow(className);
      if (!w || !w->isActiveWindow() || pressed) return;
      pressed = true;
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_Escape);
    });
    poll.start();
    open();
    ASSERT_TRUE(RunUntil([&] { return pressed; }, std::chrono::seconds(5))) << className << " never showed";
    QApplication::processEvents();
    EXPECT_EQ(keyboard_faults::ShownWindow(className), nullptr) << className << " is still open";
  }
  // The window that has the keys, and the widget in it.
  std::string Active() {
    QWidget* w = QApplication::activeWindow();
    return w ? w->metaObject()->className() : "no window";
  }
};

// Closed with Escape, each window gives the keys back to the main window and its editor: Ctrl+]
// then selects the partner bracket where the user sees it, and Q typed replaces it.
TEST_F(KeyboardAfterDialogs, AfterEachDialogCtrlBracketShowsItsSelectionAndTypingReplacesIt) {
  struct TRow {
    const char* className;
    std::function<void()> open;
  };
  const TRow rows[] = {
      {"TFormOptions", [&] { Click("ToolsOptions"); }},
      {"TOptionsDialog", [&] { Click("ToolsEditorOptions"); }},
      {"TFormGotoLine", [&] { Keys(Qt::Key_G, Qt::ControlModifier); }},
      {"TFormRegEx", [&] { Keys(Qt::Key_R, Qt::ControlModifier); }},
      {"TAboutForm", [&] { Click("HelpAbout"); }},
      {"TFindDialog", [&] { Keys(Qt::Key_F, Qt::ControlModifier); }},
      {"TReplaceDialog", [&] { Keys(Qt::Key_H, Qt::ControlModifier); }},
      {"TFormSubs", [&] { Keys(Qt::Key_U, Qt::ControlModifier); }},
      {"TFormArgs", [&] { Click("RunSetArguments"); }},
      {"TFormSelectScript", [&] { Click("RunSelectActiveScript"); }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.className);
    // A row that failed leaves no window active: the user clicks into the editor again.
    if (!form->isActiveWindow()) {
      QApplication::setActiveWindow(form.get());
      Shown()->setFocus();
      QApplication::processEvents();
    }
    Script("if ($a) { print 1; }\n");
    Editor().SetSelStart(8);  // before "{"
    EscapeWhenShown(row.className, row.open);
    EXPECT_EQ(Active(), "TIdeWindow");
    EXPECT_TRUE(Shown()->hasFocus());
    // The keys go where they went for the user: to the editor.
    SendKey(Shown(), Qt::Key_BracketRight, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Editor().GetSelText(), "}");
    // The screen shows it as a fresh paint of a focused editor does: selected.
    EXPECT_EQ(ScreenDiffers(*Shown(), std::string("bracket-after-") + row.className), "");
    SendKey(Shown(), Qt::Key_Q, {}, "Q");
    QApplication::processEvents();
    EXPECT_EQ(Editor().Text(), "if ($a) { print 1; Q\r");
  }
}

// Find in the tester selects the match in the editor, which gets the keys in its active
// window; the tester stays open over it.
TEST_F(KeyboardAfterDialogs, TheTestersFindHandsTheKeysToTheEditorWithTheMatchSelected) {
  Script("x 42 y 7\n");
  Editor().SetSelStart(0);
  Keys(Qt::Key_R, Qt::ControlModifier);
  TFormRegEx& tester = *form->Tools().regex;
  ASSERT_TRUE(RunUntil([&] { return tester.isActiveWindow(); }));
  Type("\\d+");
  Keys(Qt::Key_Return);  // Find, the default button
  ASSERT_TRUE(RunUntil([&] { return Editor().GetSelText() == "42"; }));
  QApplication::processEvents();
  EXPECT_TRUE(tester.isVisible());
  EXPECT_EQ(Active(), "TIdeWindow");
  EXPECT_TRUE(Shown()->hasFocus());
  EXPECT_EQ(ScreenDiffers(*Shown(), "tester-find"), "");
  Type("Z");
  EXPECT_EQ(Editor().Text(), "x Z y 7\r");
  tester.hide();
}

// Each opening of Find and Replace starts in "Find what" with the last search selected: the
// user's next keys replace it, wherever the focus was when the window closed.
TEST_F(KeyboardAfterDialogs, FindAndReplaceStartInFindWhatWithItsTextSelected) {
  Editor().SetSelStart(0);
  TReplaceDialog& replace = form->Editing().ReplaceDialog();
  Keys(Qt::Key_H, Qt::ControlModifier);
  Type("foo");
  Keys(Qt::Key_Tab);
  Type("bar");
  Keys(Qt::Key_Escape);
  ASSERT_FALSE(replace.isVisible());
  Keys(Qt::Key_H, Qt::ControlModifier);
  Type("new");
  EXPECT_EQ(replace.FindText(), "new");
  EXPECT_EQ(replace.ReplaceText(), "bar");
  Keys(Qt::Key_Escape);

  // In Find, the focus left on "Match whole word only": a Space after reopening is text.
  TFindDialog& find = form->Editing().FindDialog();
  Keys(Qt::Key_F, Qt::ControlModifier);
  Type("print");
  find.WholeWordBox().setFocus(Qt::TabFocusReason);
  Keys(Qt::Key_Escape);
  ASSERT_FALSE(find.isVisible());
  Keys(Qt::Key_F, Qt::ControlModifier);
  Keys(Qt::Key_Space, {}, " ");
  EXPECT_EQ(find.FindText(), " ");
  EXPECT_FALSE(find.WholeWord());
  Keys(Qt::Key_Escape);
  EXPECT_EQ(Active(), "TIdeWindow");
}
}  // namespace
