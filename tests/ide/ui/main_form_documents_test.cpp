// The script tabs' commands through the real main window: its menu items and buttons, the
// recent files, the start timer and the close of the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabWidget>

#include "ide/ui/main_window/main_form.h"
#include "main_form_fixture.h"

namespace {
// Each test writes its settings file with WriteIni before Start, so the window starts on settings
// that name the temporary install folder.
class MainFormDocuments : public ::testing::Test, public MainFormFixture {
 protected:
  // The path is queued on the scripted prompter before the click, so it is already waiting when
  // the open command asks for a file.
  void OpenFromMenu(const std::string& path) {
    prompter.AnswerOpen(path);
    Click("OpenScript1");
  }
  // Inserts at the tab's current selection, which right after a load is the start of the text, so
  // "# edited\n" ends up in front of "print 1;".
  void Type(int tab, const std::string& text) { form->RichEdit(tab)->Control().SetSelText(text); }
  std::string Text(int tab) const { return form->RichEdit(tab)->Text(); }
  // The texts of the message boxes the prompter has answered, in the order they were asked.
  std::vector<std::string> Questions() const {
    std::vector<std::string> out;
    for (const TMessageBoxRequest& m : prompter.Messages()) out.push_back(m.Text);
    return out;
  }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

TEST_F(MainFormDocuments, OpenEditSaveAndCloseWithTheQuestionFromTheMenu) {
  WriteIni();
  const std::string script = dir.write("work/report.pl", "print 1;\n");
  Start();
  OpenFromMenu(script);
  EXPECT_TRUE(Contains(Text(0), "print 1;"));
  // The title is the file name alone, without its folder, followed by " - Quillmate".
  EXPECT_EQ(form->windowTitle().toStdString(), "report.pl - Quillmate");
  EXPECT_EQ(form->State().mainScriptPath, script);
  EXPECT_FALSE(form->RichEdit(0)->Modified());

  Type(0, "# edited\n");
  EXPECT_TRUE(form->RichEdit(0)->Modified());
  // Save writes the editor's text back to the file and clears the modified flag.
  form->Button("SaveButton")->trigger();
  EXPECT_EQ(dir.read("work/report.pl"), "# edited\nprint 1;\n");
  EXPECT_FALSE(form->RichEdit(0)->Modified());

  // Close asks about unsaved changes: Cancel keeps the tab, No drops the edit.
  Type(0, "lost;\n");
  // The answers are used in order: the first close gets Cancel and the second close gets No.
  prompter.AnswerMessage(mrCancel).AnswerMessage(mrNo);
  Click("CloseScript1");
  EXPECT_EQ(form->State().mainScriptPath, script);
  EXPECT_TRUE(Contains(Text(0), "lost;"));
  Click("CloseScript1");
  // One question per close, so the Cancel did not leave anything that asks again.
  ASSERT_EQ(Questions().size(), 2u);
  EXPECT_TRUE(Contains(Questions()[0], "Save changes to")) << Questions()[0];
  // After No the main script tab stays open but is emptied, and the file keeps its last saved
  // text.
  EXPECT_EQ(Text(0), "");
  EXPECT_EQ(dir.read("work/report.pl"), "# edited\nprint 1;\n");
  // Both queued answers were used.
  EXPECT_EQ(prompter.Pending(), 0u);
}

TEST_F(MainFormDocuments, SecondOpenGoesIntoANewTabAndSaveAllWritesBoth) {
  WriteIni();
  const std::string a = dir.write("a.pl", "1;\n");
  const std::string b = dir.write("b.pm", "2;\n");
  Start();
  OpenFromMenu(a);
  OpenFromMenu(b);
  // The second file does not replace the first; it gets a tab of its own, and that tab becomes the
  // current one.
  EXPECT_EQ(form->State().documents.DocumentCount(), 2);
  EXPECT_EQ(Pages()->currentWidget(), form->ScriptSheet(1));
  EXPECT_TRUE(Contains(Text(1), "2;"));
  Type(0, "# a\n");
  Type(1, "# b\n");
  Click("Saveall1");
  EXPECT_EQ(dir.read("a.pl"), "# a\n1;\n");
  EXPECT_EQ(dir.read("b.pm"), "# b\n2;\n");
  // Close All with nothing unsaved asks nothing and leaves the empty main script.
  Click("CloseAll1");
  // Close All leaves exactly one document, the empty main script.
  EXPECT_EQ(form->State().documents.DocumentCount(), 1);
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(MainFormDocuments, RecentFilesMenuShowsNewestFirstAndSurvivesARestart) {
  WriteIni();
  // The "&" in the folder name checks the menu text: it must show up doubled as "&&" so that it is
  // not taken as a mnemonic, while the "&0 " in front is the item's own accelerator.
  const std::string a = dir.write("R&D/first.pl", "1;\n");
  const std::string b = dir.write("second.pl", "2;\n");
  Start();
  EXPECT_FALSE(form->MenuItem("Recent1")->isVisible());
  OpenFromMenu(a);
  OpenFromMenu(b);
  // The file opened last comes first.
  EXPECT_EQ(form->MenuItem("Recent1")->text().toStdString(), "&0 " + b);
  EXPECT_EQ(form->MenuItem("Recent2")->text().toStdString(), "&1 " + dir.file("R&&D/first.pl"));
  // Only two files were opened, so the third item stays hidden.
  EXPECT_FALSE(form->MenuItem("Recent3")->isVisible());
  // The first window has to close before the second Start, which has to read the recent list back
  // from the settings.
  ASSERT_TRUE(Close());

  // The next start lists them again; an item opens its file without a dialog.
  Start();
  // The dialogs asked so far are counted, so the check at the end can show that the recent item
  // opened its file without a dialog.
  const size_t asked = prompter.Asked().size();
  ASSERT_TRUE(form->MenuItem("Recent2")->isVisible());
  Click("Recent2");
  EXPECT_TRUE(Contains(Text(0), "1;"));
  EXPECT_EQ(form->State().mainScriptPath, a);
  // Opening a file from the list moves it to the top.
  EXPECT_EQ(form->MenuItem("Recent1")->text().toStdString(), "&0 " + dir.file("R&&D/first.pl"));
  EXPECT_EQ(prompter.Asked().size(), asked);
}

TEST_F(MainFormDocuments, StartTimerOpensTheCommandLinesFile) {
  WriteIni();
  const std::string script = dir.write("My Scripts/Report.PL", "print 2;\n");
  // The quotes around the command line argument are needed here because the path has a blank in
  // it.
  Start("\"" + script + "\"");
  EXPECT_EQ(Widget<QTimer>("Timer1")->interval(), 250);
  // The timer fires once.
  EXPECT_TRUE(RunUntil([&] { return !Widget<QTimer>("Timer1")->isActive(); }));
  EXPECT_TRUE(Contains(Text(0), "print 2;"));  // quotes gone, capitals and blanks kept
  EXPECT_EQ(form->State().mainScriptPath, script);
  EXPECT_EQ(form->windowTitle().toStdString(), "Report.PL - Quillmate");
  // The command line is emptied once it has been used.
  EXPECT_TRUE(form->State().commandLine.empty());
  EXPECT_TRUE(prompter.Asked().empty());
}

TEST_F(MainFormDocuments, WindowCloseAsksFromTheLastTabAndACancelKeepsEverything) {
  WriteIni();
  const std::string a = dir.write("a.pl", "1;\n");
  const std::string b = dir.write("b.pl", "2;\n");
  const std::string c = dir.write("c.pl", "3;\n");
  Start();
  for (const std::string& p : {a, b, c}) OpenFromMenu(p);
  Type(0, "# a\n");
  Type(2, "# c\n");
  prompter.AnswerMessage(mrCancel);
  // Cancel on the first question stops the whole close: all three documents stay open and the
  // window stays shown.
  EXPECT_FALSE(Close());
  EXPECT_EQ(form->State().documents.DocumentCount(), 3);
  EXPECT_TRUE(form->isVisible());

  // Yes saves the last tab, the unchanged middle one closes silently, No drops the first's edit.
  prompter.AnswerMessage(mrYes).AnswerMessage(mrNo);
  EXPECT_TRUE(Close());
  // Three in all: the question that was cancelled plus the two asked by the second close.
  EXPECT_EQ(prompter.Messages().size(), 3u);
  EXPECT_EQ(dir.read("c.pl"), "# c\n3;\n");
  EXPECT_EQ(dir.read("a.pl"), "1;\n");
  EXPECT_EQ(dir.read("b.pl"), "2;\n");
}
