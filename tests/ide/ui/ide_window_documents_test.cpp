// The script tabs' commands through the real main window: its menu items and buttons, the
// recent files, the start timer and the close of the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <filesystem>

#include "ide/ui/main_window/ide_window.h"
#include "ide_window_fixture.h"
#include "support/file_faults.h"

namespace {
class IdeWindowDocuments : public ::testing::Test, public IdeWindowFixture {
 protected:
  void OpenFromMenu(const std::string& path) {
    prompter.AnswerOpen(path);
    Click("FileOpen");
  }
  void Type(int tab, const std::string& text) { form->ScriptEditor(tab)->Control().SetSelText(text); }
  std::string Text(int tab) const { return form->ScriptEditor(tab)->Text(); }
  std::vector<std::string> Questions() const {
    std::vector<std::string> out;
    for (const TMessageBoxRequest& m : prompter.Messages()) out.push_back(m.Text);
    return out;
  }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

TEST_F(IdeWindowDocuments, OpenEditSaveAndCloseWithTheQuestionFromTheMenu) {
  WriteIni();
  const std::string script = dir.write("work/report.pl", "print 1;\n");
  Start();
  OpenFromMenu(script);
  EXPECT_TRUE(Contains(Text(0), "print 1;"));
  EXPECT_EQ(form->windowTitle().toStdString(), "report.pl - Quillmate");
  EXPECT_EQ(form->State().project.mainScriptPath, script);
  EXPECT_FALSE(form->ScriptEditor(0)->Modified());

  Type(0, "# edited\n");
  EXPECT_TRUE(form->ScriptEditor(0)->Modified());
  form->Button("SaveButton")->trigger();
  EXPECT_EQ(dir.read("work/report.pl"), "# edited\nprint 1;\n");
  EXPECT_FALSE(form->ScriptEditor(0)->Modified());

  // Close asks about unsaved changes: Cancel keeps the tab, No drops the edit.
  Type(0, "lost;\n");
  prompter.AnswerMessage(mrCancel).AnswerMessage(mrNo);
  Click("FileClose");
  EXPECT_EQ(form->State().project.mainScriptPath, script);
  EXPECT_TRUE(Contains(Text(0), "lost;"));
  Click("FileClose");
  ASSERT_EQ(Questions().size(), 2u);
  EXPECT_TRUE(Contains(Questions()[0], "Save changes to")) << Questions()[0];
  EXPECT_EQ(Text(0), "");
  EXPECT_EQ(dir.read("work/report.pl"), "# edited\nprint 1;\n");
  EXPECT_EQ(prompter.Pending(), 0u);
}

// Ctrl+S on a full disk: the message says which file and why; the file keeps its old text
// and the tab its new one, still modified. The same with either line-end setting.
TEST_F(IdeWindowDocuments, AFullDiskSaysWhichFileAndWhyAndKeepsBothTexts) {
  TSmallDisk disk(64 << 10);
  for (const char* unixsave : {"1", "0"}) {
    WriteIni(std::string(kSettings) + "unixsave=" + unixsave + "\n");
    const std::string script = disk.write("full.pl", "print 1;\n");
    Start();
    OpenFromMenu(script);
    Type(0, std::string(256 << 10, '#') + "\n");
    const std::string typed = Text(0);
    const size_t before = prompter.Messages().size();
    prompter.AnswerMessage(mrOk);
    disk.Fill([&] { Key(Qt::Key_S, Qt::ControlModifier); });
    ASSERT_EQ(prompter.Messages().size(), before + 1) << unixsave;
    EXPECT_EQ(prompter.Messages().back().Text, "Cannot write file \"" + script + "\". " + disk.Reason()) << unixsave;
    EXPECT_EQ(disk.read("full.pl"), "print 1;\n") << unixsave;
    EXPECT_FALSE(std::filesystem::exists(disk.file(".full.pl.tmp"))) << unixsave;
    EXPECT_TRUE(Text(0) == typed) << unixsave;
    EXPECT_TRUE(form->ScriptEditor(0)->Modified()) << unixsave;
    form->ScriptEditor(0)->SetModified(false);
    ASSERT_TRUE(Close());
  }
}

TEST_F(IdeWindowDocuments, SecondOpenGoesIntoANewTabAndSaveAllWritesBoth) {
  WriteIni();
  const std::string a = dir.write("a.pl", "1;\n");
  const std::string b = dir.write("b.pm", "2;\n");
  Start();
  OpenFromMenu(a);
  OpenFromMenu(b);
  EXPECT_EQ(form->State().documents.DocumentCount(), 2);
  EXPECT_EQ(Pages()->currentWidget(), form->ScriptSheet(1));
  EXPECT_TRUE(Contains(Text(1), "2;"));
  Type(0, "# a\n");
  Type(1, "# b\n");
  Click("FileSaveAll");
  EXPECT_EQ(dir.read("a.pl"), "# a\n1;\n");
  EXPECT_EQ(dir.read("b.pm"), "# b\n2;\n");
  // Close All with nothing unsaved asks nothing and leaves the empty main script.
  Click("FileCloseAll");
  EXPECT_EQ(form->State().documents.DocumentCount(), 1);
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(IdeWindowDocuments, RecentFilesMenuShowsNewestFirstAndSurvivesARestart) {
  // The last script is not opened at the start: the item opens into the empty first tab.
  WriteIni(std::string(kSettings) + "autolastscr=0\n");
  const std::string a = dir.write("R&D/first.pl", "1;\n");
  const std::string b = dir.write("second.pl", "2;\n");
  Start();
  EXPECT_FALSE(form->MenuItem("Recent1")->isVisible());
  OpenFromMenu(a);
  OpenFromMenu(b);
  EXPECT_EQ(form->MenuItem("Recent1")->text().toStdString(), "&0 " + b);
  EXPECT_EQ(form->MenuItem("Recent2")->text().toStdString(), "&1 " + dir.file("R&&D/first.pl"));
  EXPECT_FALSE(form->MenuItem("Recent3")->isVisible());
  ASSERT_TRUE(Close());

  // The next start lists them again; an item opens its file without a dialog.
  Start();
  const size_t asked = prompter.Asked().size();
  ASSERT_TRUE(form->MenuItem("Recent2")->isVisible());
  Click("Recent2");
  EXPECT_TRUE(Contains(Text(0), "1;"));
  EXPECT_EQ(form->State().project.mainScriptPath, a);
  EXPECT_EQ(form->MenuItem("Recent1")->text().toStdString(), "&0 " + dir.file("R&&D/first.pl"));
  EXPECT_EQ(prompter.Asked().size(), asked);
}

TEST_F(IdeWindowDocuments, StartTimerOpensTheCommandLinesFile) {
  WriteIni();
  const std::string script = dir.write("My Scripts/Report.PL", "print 2;\n");
  Start("\"" + script + "\"");
  EXPECT_EQ(Widget<QTimer>("StartTimer")->interval(), 250);
  // The timer fires once.
  EXPECT_TRUE(RunUntil([&] { return !Widget<QTimer>("StartTimer")->isActive(); }));
  EXPECT_TRUE(Contains(Text(0), "print 2;"));  // quotes gone, capitals and blanks kept
  EXPECT_EQ(form->State().project.mainScriptPath, script);
  EXPECT_EQ(form->windowTitle().toStdString(), "Report.PL - Quillmate");
  EXPECT_TRUE(form->State().commandLine.empty());
  EXPECT_TRUE(prompter.Asked().empty());
}

TEST_F(IdeWindowDocuments, WindowCloseAsksFromTheLastTabAndACancelKeepsEverything) {
  WriteIni();
  const std::string a = dir.write("a.pl", "1;\n");
  const std::string b = dir.write("b.pl", "2;\n");
  const std::string c = dir.write("c.pl", "3;\n");
  Start();
  for (const std::string& p : {a, b, c}) OpenFromMenu(p);
  Type(0, "# a\n");
  Type(2, "# c\n");
  prompter.AnswerMessage(mrCancel);
  EXPECT_FALSE(Close());
  EXPECT_EQ(form->State().documents.DocumentCount(), 3);
  EXPECT_TRUE(form->isVisible());

  // Yes saves the last tab, the unchanged middle one closes silently, No drops the first's edit.
  prompter.AnswerMessage(mrYes).AnswerMessage(mrNo);
  EXPECT_TRUE(Close());
  EXPECT_EQ(prompter.Messages().size(), 3u);
  EXPECT_EQ(dir.read("c.pl"), "# c\n3;\n");
  EXPECT_EQ(dir.read("a.pl"), "1;\n");
  EXPECT_EQ(dir.read("b.pl"), "2;\n");
}

// A script is never saved under the name of a file open in another tab: the second tab would
// write over it at its next save. Save As says so and saves nothing; at the window's close the
// close stops there, with every tab as it was.
TEST_F(IdeWindowDocuments, SaveAsUnderTheNameOfAnotherOpenTabSavesNothing) {
  WriteIni();
  const std::string a = dir.write("work/a.pl", "1;\n");
  Start();
  OpenFromMenu(a);
  Type(0, "# kept in a\n");
  Click("FileNew");
  ASSERT_EQ(form->State().documents.activeDocument, 1);
  Type(1, "# new\n");

  prompter.AnswerSave(a).AnswerMessage(mrOk);
  Click("FileSaveAs");
  ASSERT_EQ(Questions().size(), 1u);
  EXPECT_EQ(Questions()[0], a + " is open in another tab. Save this script under another name, or close that tab first.");
  EXPECT_EQ(dir.read("work/a.pl"), "1;\n");
  EXPECT_EQ(form->State().documents.Record(1)->path, "");
  EXPECT_TRUE(form->ScriptEditor(1)->Modified());

  prompter.AnswerMessage(mrYes).AnswerSave(a).AnswerMessage(mrOk);
  EXPECT_FALSE(Close());
  EXPECT_EQ(dir.read("work/a.pl"), "1;\n");
  EXPECT_EQ(form->State().documents.DocumentCount(), 2);
  EXPECT_EQ(Text(0), "# kept in a\r\n1;\r\n");
  EXPECT_EQ(Text(1), "# new\r\n");
  EXPECT_EQ(prompter.Pending(), 0u);
}

// A file name of several-byte characters shows as its characters wherever the window names it:
// the tab, the recent-files menu and the window's caption; and it opens again from there.
TEST_F(IdeWindowDocuments, Utf8FileNamesShowAsCharacters) {
  WriteIni();
  const std::string names[] = {
      "Zo\xC3\xAB Ren\xC3\xA9" "e \xE2\x80\x94 caf\xC3\xA9.pl",  // Zoë Renée — café.pl
      "\xE6\x97\xA5\xE6\x9C\xAC.pm",                              // two East-Asian characters
      "smile \xF0\x9F\x99\x82.cgi",                               // a 4-byte character
  };
  Start();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = dir.write("caf\xC3\xA9/" + name, "1;\n");
    OpenFromMenu(path);
    const QString shown = QString::fromUtf8(name);
    EXPECT_EQ(Pages()->tabText(Pages()->currentIndex()), shown);
    EXPECT_EQ(form->MenuItem("Recent1")->text(), "&0 " + QString::fromUtf8(path));
  }
  Click("FileCloseAll");
  const std::string first = dir.file("caf\xC3\xA9/" + names[0]);
  ASSERT_EQ(form->MenuItem("Recent3")->text(), "&2 " + QString::fromUtf8(first));
  Click("Recent3");
  EXPECT_EQ(form->State().project.mainScriptPath, first);
  EXPECT_EQ(Pages()->tabText(Pages()->currentIndex()), QString::fromUtf8(names[0]));
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8(names[0]) + " - Quillmate");
  EXPECT_TRUE(Contains(Text(0), "1;"));
}

// A tab shows its file's name as it is: an "&" in it is a character, no access key, and the
// caption the commands read back (the close question, the Select Active Script list) is the name.
TEST_F(IdeWindowDocuments, TabsShowAFileNameWithAnAmpersandAsItIs) {
  WriteIni();
  const std::string a = dir.write("a&b.pl", "1;\n");
  const std::string b = dir.write("R&&D.pm", "2;\n");
  Start();
  OpenFromMenu(a);
  OpenFromMenu(b);
  QTabBar* bar = Pages()->tabBar();
  // The tab bar draws "&&" as one "&" and underlines nothing.
  EXPECT_EQ(bar->tabText(0).toStdString(), "a&&b.pl");
  EXPECT_EQ(bar->tabText(1).toStdString(), "R&&&&D.pm");
  EXPECT_EQ(form->ScriptSheet(1)->Caption(), "R&&D.pm");

  Type(1, "# b\n");
  prompter.AnswerMessage(mrNo);
  Click("FileClose");
  ASSERT_EQ(Questions().size(), 1u);
  EXPECT_EQ(Questions()[0], "Save changes to R&&D.pm?");
  EXPECT_EQ(bar->tabText(0).toStdString(), "a&&b.pl");
  EXPECT_EQ(form->ScriptSheet(0)->Caption(), "a&b.pl");
}

// A tab opened while the window is not the active one gets no focus event until the window is
// activated; the keys that reach it meanwhile (through the window's focus widget) act on it,
// the movement and deletion keys as much as the typed characters, never on the hidden tab.
TEST_F(IdeWindowDocuments, KeysActOnATabOpenedWhileTheWindowWasInactive) {
  WriteIni();
  const std::string a = dir.write("a.pl", "1234\n");
  const std::string b = dir.write("b.pl", "abcd\n");
  Start();
  OpenFromMenu(a);
  QWidget elsewhere;
  elsewhere.show();
  QApplication::setActiveWindow(&elsewhere);
  QApplication::processEvents();
  OpenFromMenu(b);
  ASSERT_EQ(Pages()->currentWidget(), form->ScriptSheet(1));
  ASSERT_EQ(form->focusWidget(), form->ScriptEditor(1));
  for (int key : {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Delete})
    SendKey(form->focusWidget(), key);
  SendKey(form->focusWidget(), Qt::Key_X, Qt::NoModifier, "x");
  QApplication::processEvents();
  EXPECT_EQ(Text(1), "abx\r\n");
  EXPECT_EQ(Text(0), "1234\r\n");
}

// The status panels speak of the tab shown: a new empty tab shows its own caret and no
// MODIFIED, not what the tab before it showed; going back shows that tab's again.
TEST_F(IdeWindowDocuments, StatusPanelsFollowTheTabShownEmptyOrNot) {
  WriteIni();
  const std::string a = dir.write("a.pl", "one\ntwo\nthree\n");
  Start();
  OpenFromMenu(a);
  QWidget* editor = form->ScriptEditor(0);
  editor->setFocus();
  for (int i = 0; i < 2; ++i) SendKey(editor, Qt::Key_Down);
  SendKey(editor, Qt::Key_X, Qt::NoModifier, "x");
  EXPECT_EQ(form->StatusPanel(0), "Line: 3; Col: 2");
  EXPECT_EQ(form->StatusPanel(1), "MODIFIED");

  SendKey(editor, Qt::Key_N, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(Pages()->currentWidget(), form->ScriptSheet(1));
  EXPECT_EQ(form->StatusPanel(0), "Line: 1; Col: 1");
  EXPECT_EQ(form->StatusPanel(1), "");

  Pages()->setCurrentIndex(0);
  EXPECT_EQ(form->StatusPanel(0), "Line: 3; Col: 2");
  EXPECT_EQ(form->StatusPanel(1), "MODIFIED");
}

// Closing a tab shows the panels of the tab that comes to the front at once, without a click
// in it: its caret, and MODIFIED only when it has changes. The last tab emptied shows those
// of an empty editor.
TEST_F(IdeWindowDocuments, StatusPanelsFollowTheTabLeftAfterAClose) {
  WriteIni();
  const std::string a = dir.write("a.pl", "one\ntwo\nthree\n");
  Start();
  OpenFromMenu(a);
  QWidget* first = form->ScriptEditor(0);
  first->setFocus();
  SendKey(first, Qt::Key_Down);
  SendKey(first, Qt::Key_End);
  Click("FileNew");
  QWidget* second = form->ScriptEditor(1);
  ASSERT_EQ(Pages()->currentWidget(), form->ScriptSheet(1));
  for (const char* text : {"a", "b", "c"}) SendKey(second, Qt::Key_A, Qt::NoModifier, text);
  SendKey(second, Qt::Key_Return, Qt::NoModifier, "\r");
  SendKey(second, Qt::Key_Z, Qt::NoModifier, "z");
  QApplication::processEvents();
  ASSERT_EQ(form->StatusPanel(0), "Line: 2; Col: 2");
  ASSERT_EQ(form->StatusPanel(1), "MODIFIED");

  prompter.AnswerMessage(mrNo);
  Click(Widget("ButtonClosePane"));
  ASSERT_EQ(Pages()->currentWidget(), form->ScriptSheet(0));
  EXPECT_EQ(form->StatusPanel(0), "Line: 2; Col: 4");
  EXPECT_EQ(form->StatusPanel(1), "");

  SendKey(first, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::processEvents();
  ASSERT_EQ(form->StatusPanel(1), "MODIFIED");
  prompter.AnswerMessage(mrNo);
  Click(Widget("ButtonClosePane"));
  EXPECT_EQ(Text(0), "");
  EXPECT_EQ(form->StatusPanel(0), "Line: 1; Col: 1");
  EXPECT_EQ(form->StatusPanel(1), "");
}
