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
#include "ide/ui/main_window/ide_window.h"
#include "ide_window_fixture.h"
#include "platform/ui/text_codec.h"
#include "platform/ui/qt_keys.h"

namespace {
class IdeWindowCommands : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    WriteIni();
    Start();
  }
  QString CurrentTab() const { return Pages()->tabText(Pages()->currentIndex()); }
};
}  // namespace

TEST_F(IdeWindowCommands, EveryRowOfTheTableIsInTheWindowAsListed) {
  int checked = 0;
  for (const TCommandRow& row : MainWindowCommands()) {
    SCOPED_TRACE(row.name);
    QAction* a = row.place == TCommandPlace::MainMenu    ? form->MenuItem(row.name)
                 : row.place == TCommandPlace::PopupMenu ? form->PopupItem(row.name)
                                                         : form->Button(row.name);
    if (row.place == TCommandPlace::PopupMenu && row.parent.empty()) {
      EXPECT_NE(form->Menu("EditorPopupMenu"), nullptr);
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
    if (row.name != "HelpCheckForUpdates") {
      EXPECT_EQ(a->isVisible(), row.visible);
    }
    // Every item and button runs a handler; only a menu may do nothing when it opens.
    if (row.kind != TCommandKind::Menu) {
      EXPECT_NE(row.handler, TCommandId::None);
    }
    // Everything starts enabled but the clipboard buttons, which follow the selection and the
    // clipboard, and Return to Subroutine Call, which waits for a jump to come back from.
    if (row.kind != TCommandKind::Menu && row.name != "CutButton" && row.name != "CopyButton" &&
        row.name != "PasteButton" && row.name != "PopupReturnToSubroutineCall") {
      EXPECT_TRUE(TIdeWindow::ItemEnabled(a));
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
  EXPECT_EQ(form->MenuItem("FileClose")->text(), "&Close ");
  EXPECT_FALSE(form->MenuItem("ToolsNextTab")->isVisible());
  // Help Topics and Search for Help On go to the help service.
  form->MenuItem("HelpContents")->trigger();
  form->MenuItem("HelpSearch")->trigger();
  form->Button("HelpButton")->trigger();
  EXPECT_EQ(help.Requests, (std::vector<std::string>{"contents", "index", "contents"}));
  EXPECT_EQ(form->SpeedBar()->height(), 31);
}

TEST_F(IdeWindowCommands, FindRunsFromItsButtonAndItsKeyButNotOnAnOutputPage) {
  TFindDialog& find = form->Editing().FindDialog();
  form->Button("SpeedButtonFind")->trigger();
  EXPECT_TRUE(find.isVisible());
  find.hide();
  form->ScriptEditor(0)->setFocus();
  FocusKey(Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(find.isVisible());
  find.hide();
  // On an output page the Edit menu disables Find, and its key does nothing.
  ShowPage("OutputPage");
  OutputPane()->setFocus();
  FocusKey(Qt::Key_F, Qt::ControlModifier);
  EXPECT_FALSE(find.isVisible());
  EXPECT_FALSE(form->MenuItem("EditFind")->isEnabled());
}

TEST_F(IdeWindowCommands, CtrlTabAndCtrlShiftTabCycleTheVisiblePagesFromAnEditor) {
  form->ScriptEditor(0)->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), form->ScriptEditor(0));
  FocusKey(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(CurrentTab(), "Input Values");
  FocusKey(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(CurrentTab(), "Output: HTML/Text");
  FocusKey(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(CurrentTab(), "Main Script");
  EXPECT_EQ(QApplication::focusWidget(), form->ScriptEditor(0));
  FocusKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(CurrentTab(), "Output: HTML/Text");
  FocusKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(CurrentTab(), "Input Values");
  // The editor's text never got a tab.
  EXPECT_EQ(form->ScriptEditor(0)->Control().GetTextLen(), 0);
}

TEST_F(IdeWindowCommands, CtrlXCutsASelectionWithoutTheEditMenuEverOpened) {
  TVizodiVidu& c = form->ScriptEditor(0)->Control();
  c.LoadText("alpha\rbeta\r");
  form->ScriptEditor(0)->setFocus();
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
TEST_F(IdeWindowCommands, PopupItemsOfTheFocusedEditorComeBeforeTheMainMenu) {
  TFormSubs& navigator = form->Editing().Navigator();
  form->ScriptEditor(0)->setFocus();
  FocusKey(Qt::Key_U, Qt::ControlModifier);
  EXPECT_TRUE(navigator.isVisible());
  navigator.reject();
  ShowPage("InputValuesPage");
  Widget<QTextEdit>("RichEditInputData")->setFocus();
  FocusKey(Qt::Key_U, Qt::ControlModifier);
  EXPECT_FALSE(navigator.isVisible());
  EXPECT_FALSE(form->MenuItem("EditSubroutineNavigator")->isEnabled());
  Pages()->setCurrentWidget(form->ScriptSheet(0));
  form->Button("SpeedButtonSubs")->trigger();
  EXPECT_TRUE(navigator.isVisible());
  navigator.reject();
}
