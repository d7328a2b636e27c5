// Menus, pop-up menu, tool bar and the keys of the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTextEdit>
#include <QToolButton>

#include "ide/ui/edit_components.h"
#include "ide/ui/main_window/main_form.h"
#include "main_form_fixture.h"
#include "platform/ui/text_codec.h"
#include "platform/ui/qt_keys.h"

namespace {
class MainFormCommands : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    WriteIni();
    Start();
  }
  QString CurrentTab() const { return Pages()->tabText(Pages()->currentIndex()); }
};
}  // namespace

TEST_F(MainFormCommands, EveryRowOfTheTableIsInTheWindowAsListed) {
  int checked = 0;
  for (const TCommandRow& row : MainWindowCommands()) {
    SCOPED_TRACE(row.name);
    QAction* a = row.place == TCommandPlace::MainMenu    ? form->MenuItem(row.name)
                 : row.place == TCommandPlace::PopupMenu ? form->PopupItem(row.name)
                                                         : form->Button(row.name);
    if (row.place == TCommandPlace::PopupMenu && row.parent.empty()) {
      EXPECT_NE(form->Menu("PopupMenu1"), nullptr);
      continue;
    }
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->objectName().toStdString(), row.name);
    if (row.kind == TCommandKind::Button) {
      EXPECT_EQ(a->toolTip().toStdString(), HintTooltip(row.caption));
    } else if (!row.caption.empty()) {
      EXPECT_EQ(EncodeText(a->text()), row.caption);
    }
    EXPECT_EQ(a->shortcut(), KeySequenceFromShortCut(row.ShortCutValue()));
    if (row.name != "CheckforUpdatesOnline1") {
      EXPECT_EQ(a->isVisible(), row.visible);
    }
    // Every item and button runs a handler; only a menu may do nothing when it opens.
    if (row.kind != TCommandKind::Menu) {
      EXPECT_NE(row.handler, TCommandId::None);
    }
    // Everything starts enabled but the clipboard buttons, which follow the selection and the
    // clipboard, and Return to Subroutine Call, which waits for a jump to come back from.
    if (row.kind != TCommandKind::Menu && row.name != "CutButton" && row.name != "CopyButton" &&
        row.name != "PasteButton" && row.name != "ReturntoSubroutineCall1") {
      EXPECT_TRUE(TMainForm::ItemEnabled(a));
    }
    ++checked;
  }
  EXPECT_GT(checked, 190);
  // The menu bar in order, and the buttons that wait for a selection.
  QStringList menus;
  for (QAction* a : form->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Run/Debug", "&Tools", "E&ditor-scripts", "&Help"}));
  EXPECT_FALSE(form->Button("CutButton")->isEnabled());
  EXPECT_FALSE(form->Button("CopyButton")->isEnabled());
  EXPECT_EQ(form->Button("CutButton")->toolTip(), "Cut");
  EXPECT_EQ(form->MenuItem("CloseScript1")->text(), "&Close ");
  EXPECT_FALSE(form->MenuItem("NextTab1")->isVisible());
  // Help Topics and Search for Help On go to the help service.
  form->MenuItem("HelpContents")->trigger();
  form->MenuItem("HelpSearch")->trigger();
  form->Button("SpeedButton6")->trigger();
  EXPECT_EQ(help.Requests, (std::vector<std::string>{"contents", "index", "contents"}));
  EXPECT_EQ(form->SpeedBar()->height(), 31);
}

TEST_F(MainFormCommands, FindRunsFromItsButtonAndItsKeyButNotOnAnOutputPage) {
  TFindDialog& find = form->Editing().FindDialog();
  form->Button("SpeedButtonFind")->trigger();
  EXPECT_TRUE(find.isVisible());
  find.hide();
  form->RichEdit(0)->setFocus();
  FocusKey(Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(find.isVisible());
  find.hide();
  // On an output page the Edit menu disables Find, and its key does nothing.
  ShowPage("TabSheet3");
  OutputPane()->setFocus();
  FocusKey(Qt::Key_F, Qt::ControlModifier);
  EXPECT_FALSE(find.isVisible());
  EXPECT_FALSE(form->MenuItem("Find1")->isEnabled());
}

TEST_F(MainFormCommands, CtrlTabAndCtrlShiftTabCycleTheVisiblePagesFromAnEditor) {
  form->RichEdit(0)->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), form->RichEdit(0));
  FocusKey(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(CurrentTab(), "Input Values");
  FocusKey(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(CurrentTab(), "Output: HTML/Text");
  FocusKey(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(CurrentTab(), "Main Script");
  EXPECT_EQ(QApplication::focusWidget(), form->RichEdit(0));
  FocusKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(CurrentTab(), "Output: HTML/Text");
  FocusKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(CurrentTab(), "Input Values");
  // The editor's text never got a tab.
  EXPECT_EQ(form->RichEdit(0)->Control().GetTextLen(), 0);
}

TEST_F(MainFormCommands, CtrlXCutsASelectionWithoutTheEditMenuEverOpened) {
  TVizodiVidu& c = form->RichEdit(0)->Control();
  c.LoadText("alpha\rbeta\r");
  form->RichEdit(0)->setFocus();
  QApplication::clipboard()->clear();
  c.SetSelStart(0);
  c.SetSelLength(5);
  FocusKey(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(c.Text(), "\rbeta\r");
  EXPECT_EQ(QApplication::clipboard()->text(), "alpha");
  // Without a selection Cut is disabled and the key changes nothing.
  c.SetSelStart(2);
  c.SetSelLength(0);
  FocusKey(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(c.Text(), "\rbeta\r");
  EXPECT_EQ(QApplication::clipboard()->text(), "alpha");
}

// Ctrl+U is both the pop-up menu's Subroutine Navigator and the Edit menu's. In an editor
// the pop-up item takes it; elsewhere the Edit menu's item, which an output page disables.
TEST_F(MainFormCommands, PopupItemsOfTheFocusedEditorComeBeforeTheMainMenu) {
  TFormSubs& navigator = form->Editing().Navigator();
  form->RichEdit(0)->setFocus();
  FocusKey(Qt::Key_U, Qt::ControlModifier);
  EXPECT_TRUE(navigator.isVisible());
  navigator.reject();
  ShowPage("TabSheet2");
  Widget<QTextEdit>("RichEditInputData")->setFocus();
  FocusKey(Qt::Key_U, Qt::ControlModifier);
  EXPECT_FALSE(navigator.isVisible());
  EXPECT_FALSE(form->MenuItem("BookmarkallSubroutines1")->isEnabled());
  Pages()->setCurrentWidget(form->ScriptSheet(0));
  form->Button("SpeedButtonSubs")->trigger();
  EXPECT_TRUE(navigator.isVisible());
  navigator.reject();
}
