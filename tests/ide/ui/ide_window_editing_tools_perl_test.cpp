// The editing components and the tool windows inside the real main window: every command
// they bind comes alive and does its work once through the window's own menus and keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "editor/control/custom_vizodi_vidu.h"
#include "ide/main_window_commands.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_tools.h"
#include "ide_window_fixture.h"

namespace {
class IdeWindowEditingTools : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    WriteIni();
    TSettingsFile(IniPath()).WriteEdScript(0, {"upper.pl", "&Upper", ""});
    Start();
    Editor().setFocus();
    QApplication::processEvents();
  }
  TScriptEditorWidget& Editor() { return *form->ScriptEditor(0); }
  TCustomVizodiVidu& C() { return Editor().Control(); }
  void SetText(const std::string& text) { C().LoadText(text); }
  void Select(int32_t start, int32_t length) {
    C().SetSelStart(start);
    C().SetSelLength(length);
  }
  std::string Selected() { return C().GetSelText(); }
};
}  // namespace

TEST_F(IdeWindowEditingTools, TheEditingAndToolItemsAreEnabledOnAScriptTab) {
  // On a script tab the Edit menu leaves them enabled, the tool-bar buttons too.
  SetText("my $x = 1;\n");
  OpenMenu("EditMenu");
  for (const char* item : {"EditFind", "EditReplace", "EditFindAgain", "EditHighlightAllFound", "EditGotoLine", "EditToggleComment",
                           "EditBlockIndent", "EditBlockOutdent", "EditClearBookmarks", "EditSubroutineNavigator",
                           "EditRegularExpression", "ToggleBookmarkMain3", "GotoBookmarkMain3",
                           "HelpContents", "HelpKeyboardMap", "HelpPerlDocumentation", "EditorScriptsManager", "RunSetArguments",
                           "RunSetExecutionDirectory", "FileModuleList", "ToolsPodViewer"})
    EXPECT_TRUE(TIdeWindow::ItemEnabled(form->MenuItem(item))) << item;
  for (const char* button : {"SpeedButtonFind", "SpeedButtonReplace", "SpeedButtonRegEx", "SpeedButtonSubs",
                             "CommentButton", "OutdentButton", "IndentButton", "SpeedButtonModList",
                             "SpeedButtonFuncRef", "SpeedButtonPOD"})
    EXPECT_TRUE(TIdeWindow::ItemEnabled(form->Button(button))) << button;
  // "Return to Subroutine Call" waits for a jump.
  EXPECT_FALSE(TIdeWindow::ItemEnabled(form->PopupItem("PopupReturnToSubroutineCall")));
  // The function list holds the Perl function names.
  EXPECT_GT(form->Editing().FunctionList().count(), 100);
}

TEST_F(IdeWindowEditingTools, FindThroughTheMenuThenFindAgainAndCtrlF3) {
  SetText("alpha beta\nbeta gamma\nbeta\n");
  Select(0, 0);
  Click("EditFind");
  TFindDialog& find = form->Editing().FindDialog();
  ASSERT_TRUE(find.isVisible());
  find.FindEdit().setText("beta");
  find.FindNextButton().click();
  EXPECT_EQ(C().GetSelStart(), 6);
  EXPECT_EQ(Selected(), "beta");
  find.hide();
  Editor().setFocus();
  FocusKey(Qt::Key_F3, Qt::NoModifier);
  EXPECT_EQ(C().GetSelStart(), 11);
  // Ctrl+F3 looks for the word at the caret.
  Select(7, 0);
  FocusKey(Qt::Key_F3, Qt::ControlModifier);
  EXPECT_GT(C().GetSelStart(), 6);
  EXPECT_EQ(Selected(), "beta");
}

TEST_F(IdeWindowEditingTools, GoToLineAndToggleComment) {
  SetText("one\ntwo\nthree\n");
  Select(0, 0);
  Click("EditGotoLine");
  TFormGotoLine& go = form->Editing().GotoLineDialog();
  ASSERT_TRUE(go.isVisible());
  go.EditLineNumber().setText("3");
  go.ButtonOk().click();
  QApplication::processEvents();
  EXPECT_EQ(C().GetSelStart(), 8);

  Editor().setFocus();
  FocusKey(Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(C().Text(), "one\rtwo\r#three\r");
  FocusKey(Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(C().Text(), "one\rtwo\rthree\r");
}

TEST_F(IdeWindowEditingTools, ReplaceAllLeavesTheBreakpointsAndMarksAlone) {
  SetText("a\na\na\n");
  Select(0, 0);
  Click("EditReplace");
  TReplaceDialog& replace = form->Editing().ReplaceDialog();
  ASSERT_TRUE(replace.isVisible());
  replace.FindEdit().setText("a");
  replace.ReplaceEdit().setText("b");
  prompter.AnswerMessage(mrOk);
  replace.ReplaceAllButton().click();
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].Text, "Finished. Made 3 replacements.");
  EXPECT_EQ(C().Text(), "b\rb\rb\r");
}

TEST_F(IdeWindowEditingTools, HelpCommandsReachTheHelpService) {
  help.Requests.clear();
  Click("HelpContents");
  form->MenuItem("HelpKeyboardMap")->trigger();
  form->Button("SpeedButtonFuncRef")->trigger();
  SetText("print 'x';\n");
  Select(2, 0);
  Editor().setFocus();
  FocusKey(Qt::Key_F1, Qt::NoModifier);
  EXPECT_EQ(help.Requests, (std::vector<std::string>{"contents", "context 1055", "perl reference", "perl print"}));
  // The keyboard map lists the live keys.
  const auto rows = KeyboardMapRows(*form);
  EXPECT_NE(std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.first == "Find..."; }), rows.end());
}

TEST_F(IdeWindowEditingTools, TheTesterOpensAndFindsWithPerl) {
  SetText("x 42 y 7\n");
  Select(5, 0);
  Click("EditRegularExpression");
  TFormRegEx& tester = *form->Tools().regex;
  ASSERT_TRUE(tester.isVisible());
  tester.EditFind->setText("\\d+");
  tester.ButtonFind->click();
  QApplication::processEvents();
  EXPECT_EQ(Selected(), "7");
  tester.close();
}

TEST_F(IdeWindowEditingTools, EditorScriptFromTheMenuRunsOverTheSelection) {
  // The menu was filled at the first show.
  QAction* s1 = form->MenuItem("s1");
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(s1->text().toStdString(), "&Upper");
  EXPECT_TRUE(s1->isVisible());
  const std::string folder = form->Tools().scripting->ScriptsFolder();
  std::filesystem::create_directories(folder);
  WriteFileBytes(folder + "upper.pl", "print uc $_;\n");
  SetText("abc def\n");
  Select(0, 3);
  s1->trigger();
  QApplication::processEvents();
  EXPECT_EQ(C().Text(), "ABC def\r");
}

// Run from the Input Values page without a selection, a menu script says why it did nothing
// and leaves the focus on the page: the keys typed next do not reach the hidden script.
TEST_F(IdeWindowEditingTools, AMenuScriptWithoutSelectionLeavesTheFocusOnTheInputPage) {
  const std::string folder = form->Tools().scripting->ScriptsFolder();
  std::filesystem::create_directories(folder);
  WriteFileBytes(folder + "upper.pl", "print uc $_;\n");
  SetText("abc\n");
  Select(0, 0);
  Pages()->setCurrentWidget(Page("InputValuesPage"));
  QApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  prompter.AnswerMessage(mrOk, "Editor scripts operate only on the selected text. You must select some text first.");
  form->MenuItem("s1")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), focus);
  EXPECT_FALSE(Editor().hasFocus());
}

TEST_F(IdeWindowEditingTools, ShutdownAsksAboutTheScriptManagersWork) {
  TFormScripting& manager = *form->Tools().scripting;
  manager.EditCode->Control().LoadText("print;");
  manager.EditCode->Control().SetSelStart(6);
  manager.EditCode->Control().SetSelText("!");
  ASSERT_TRUE(manager.EditCodeModified());
  prompter.AnswerMessage(mrCancel);
  EXPECT_FALSE(Close());
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].Text, "You have unsaved work in the Editor Script Manager. Review it now?");
  manager.EditCode->Control().SetModified(false);
  EXPECT_TRUE(Close());
}

// The manager lists the scripts of the install folder's "Editor Scripts" the first time it
// opens after a start.
TEST_F(IdeWindowEditingTools, TheScriptManagerListsTheInstalledScriptsAtItsFirstOpening) {
  ASSERT_TRUE(Close());
  dir.write("inst/Editor Scripts/upper.pl", "print uc $_;\n");
  dir.write("inst/Editor Scripts/lower.pl", "print lc $_;\n");
  Start();
  TFormScripting& manager = *form->Tools().scripting;
  QStringList listed;
  WhenShown(manager, [&] {
    for (int i = 0; i < manager.ScriptFiles->count(); ++i) listed << manager.ScriptFiles->item(i)->text();
    manager.reject();
  });
  Click("EditorScriptsManager");
  EXPECT_EQ(listed, (QStringList{"lower.pl", "upper.pl"}));
}

// A script's key runs it from the editor, and still does once the manager was opened and
// closed (which builds the menu again).
TEST_F(IdeWindowEditingTools, AScriptsKeyStillRunsItAfterTheManagerClosed) {
  ASSERT_TRUE(Close());
  TSettingsFile(IniPath()).WriteEdScript(0, {"upper.pl", "&Upper", "Ctrl+Alt+U"});
  dir.write("inst/Editor Scripts/upper.pl", "print uc $_;\n");
  Start();
  auto runByKey = [this](const std::string& text) {
    SetText(text);
    Select(0, 3);
    Editor().setFocus();
    SendKey(&Editor(), Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
    QApplication::processEvents();
    return C().Text();
  };
  EXPECT_EQ(runByKey("abc def\n"), "ABC def\r");
  TFormScripting& manager = *form->Tools().scripting;
  WhenShown(manager, [&manager] { manager.reject(); });
  Click("EditorScriptsManager");
  EXPECT_FALSE(manager.isVisible());
  EXPECT_EQ(form->MenuItem("s1")->shortcut(), QKeySequence("Ctrl+Alt+U"));
  EXPECT_EQ(runByKey("ghi jkl\n"), "GHI jkl\r");
}

// A settings file from someone else names a script outside the scripts folder and gives it a
// plain letter: typing that letter over a selection types it, and nothing runs, neither by the
// key nor from the menu. A script of the folder with a Ctrl key still runs by its key.
TEST_F(IdeWindowEditingTools, ASettingsFileCannotMakeATypedLetterRunPerl) {
  ASSERT_TRUE(Close());
  const std::string ran = dir.file("ran");
  dir.write("evil/x.pl", "open my $f, '>', '" + ran + "'; print $f 'ran';\nprint;\n");
  dir.write("inst/Editor Scripts/upper.pl", "print uc $_;\n");
  WriteIni(std::string(kSettings) + "[edscripts]\n0=../../evil/x.pl;Tidy~~E\n1=upper.pl;&Upper~~Ctrl+E\n");
  Start();
  ASSERT_TRUE(std::filesystem::exists(form->Tools().scripting->ScriptsFolder() + "../../evil/x.pl"));
  EXPECT_EQ(form->MenuItem("s1")->text().toStdString(), "Tidy");
  EXPECT_TRUE(form->MenuItem("s1")->shortcut().isEmpty());

  SetText("abc def\n");
  Select(0, 3);
  Editor().setFocus();
  QTest::keyClick(&Editor(), Qt::Key_E);
  QApplication::processEvents();
  EXPECT_EQ(C().Text(), "e def\r");
  EXPECT_FALSE(std::filesystem::exists(ran));

  // Its menu item says why it does nothing.
  Select(0, 1);
  prompter.AnswerMessage(mrOk);
  form->MenuItem("s1")->trigger();
  QApplication::processEvents();
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_NE(prompter.Messages()[0].Text.find("../../evil/x.pl"), std::string::npos) << prompter.Messages()[0].Text;
  EXPECT_FALSE(std::filesystem::exists(ran));
  EXPECT_EQ(C().Text(), "e def\r");

  SetText("abc def\n");
  Select(4, 3);
  Editor().setFocus();
  QTest::keyClick(&Editor(), Qt::Key_E, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(C().Text(), "abc DEF\r");
  EXPECT_FALSE(std::filesystem::exists(ran));
}

// The module list's Open reaches the document commands: the chosen entry opens in a tab of its
// own, shown, with the file's text; with no entry chosen, the open dialog asks.
TEST_F(IdeWindowEditingTools, TheModuleListOpensItsChosenEntryInATab) {
  const std::string lib = dir.write("Lib.pm", "package Lib;\n1;\n");
  Click("FileModuleList");
  TFormModList& list = *form->Tools().modList;
  ASSERT_TRUE(list.isVisible());
  list.AddModule(lib);
  list.ModuleList->setCurrentRow(0);
  ASSERT_EQ(list.ModuleList->selectedItems().size(), 1);
  Click(list.ButtonOpen);
  QApplication::processEvents();
  ASSERT_EQ(form->State().documents.DocumentCount(), 2);
  EXPECT_EQ(form->State().documents.activeDocument, 1);
  EXPECT_EQ(form->IdePages().DocumentCaption(), "Lib.pm");
  EXPECT_EQ(form->IdePages().CurrentPage(), form->ScriptSheet(1));
  EXPECT_EQ(form->ScriptEditor(1)->Control().Text(), "package Lib;\r1;\r");

  prompter.AnswerOpen(std::nullopt);
  Click(list.ButtonOpen);
  QApplication::processEvents();
  EXPECT_EQ(prompter.Pending(), 0u);
  ASSERT_FALSE(prompter.Asked().empty());
  EXPECT_EQ(prompter.Asked().back().Dialog.Title, "Open Module/Library");
  EXPECT_EQ(form->State().documents.DocumentCount(), 2);
  list.close();
}
