// The main script's project through the real window: kept before another script takes the main
// script's place, and never written into a file that a tab holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ide/ui/documents/select_script_form.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/tools/run_settings_forms.h"
#include "ide_window_fixture.h"
#include "platform/profile.h"
#include "support/file_faults.h"

namespace {
class IdeWindowProject : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    // No start timer opening the newest recent file while the test works.
    WriteIni(std::string(kSettings) + "autolastscr=0\n");
    Start();
  }
  void Open(const std::string& path) {
    prompter.AnswerOpen(path);
    Click("FileOpen");
  }
  // The input mode a project file holds (`itype`); -1 when the file has none.
  int InputModeIn(const std::string& project) const {
    if (!std::filesystem::exists(project)) return -1;
    return TProfileFile(project).ReadInt("Settings", "itype", -1);
  }
  // Set Arguments from the menu, VALUE typed in its box and Ok pressed.
  void SetArguments(const std::string& value) {
    Click("RunSetArguments");
    TFormArgs* args = nullptr;
    for (TFormArgs* d : form->findChildren<TFormArgs*>())
      if (d->isVisible()) args = d;
    ASSERT_NE(args, nullptr) << "no Arguments dialog";
    args->EditArgs->selectAll();
    QTest::keyClicks(args->EditArgs, QString::fromStdString(value));
    QTest::mouseClick(args->ButtonOk, Qt::LeftButton);
    QApplication::processEvents();
  }
  // The script arguments a project file holds.
  std::string ArgumentsIn(const std::filesystem::path& project) const {
    if (!std::filesystem::exists(project)) return "(no project)";
    return TProfileFile(project.string()).ReadString("Settings", "args", "", 300);
  }
  std::string FileText(const std::string& path) const {
    return std::filesystem::exists(path) ? ReadFile(path) : "(none)";
  }
  static std::string ReadFile(const std::string& path);
  // Ctrl+F5 on the name after "my " of each of the first ROWS lines of EDITOR, the caret
  // walked there by keys.
  static void WatchTheFirstLines(QWidget* editor, int rows) {
    for (int row = 0; row < rows; ++row) {
      SendKey(editor, Qt::Key_Home);
      for (int i = 0; i < 4; ++i) SendKey(editor, Qt::Key_Right);
      SendKey(editor, Qt::Key_F5, Qt::ControlModifier);
      SendKey(editor, Qt::Key_Down);
    }
    QApplication::processEvents();
  }
};

std::string IdeWindowProject::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// The first tab is empty and unchanged while another tab is the main script: Open puts the file
// into the first tab and makes it the main script, the old main script's project saved first.
TEST_F(IdeWindowProject, OpenIntoTheEmptyFirstTabKeepsTheOldMainScriptsProject) {
  const std::string a = dir.write("work/a.pl", "print 'a';\n");
  const std::string b = dir.write("work/b.pl", "print 'b';\n");
  // Something typed in the first tab sends b into a tab of its own; undone, the first tab is
  // empty and unchanged again.
  form->ScriptEditor(0)->setFocus();
  form->ScriptEditor(0)->Control().SetSelText("x");
  ASSERT_TRUE(form->ScriptEditor(0)->Modified());
  Open(b);
  ASSERT_EQ(form->State().documents.DocumentCount(), 2);
  Pages()->setCurrentIndex(0);
  Click("EditUndo");
  ASSERT_EQ(form->ScriptEditor(0)->Text(), "");
  ASSERT_FALSE(form->ScriptEditor(0)->Modified());
  SelectActive("b.pl");
  ASSERT_EQ(form->State().project.mainScriptPath, b);

  // b's input mode is batch input.
  Pages()->setCurrentWidget(Page("InputValuesPage"));
  Widget<QRadioButton>("RadioInputStd")->click();
  Open(a);
  ASSERT_EQ(form->State().project.mainScriptPath, a);
  EXPECT_EQ(form->State().documents.mainScriptDocument, 0);
  EXPECT_EQ(InputModeIn(dir.file("work/b.qmp")), 1);

  // Back to b: its input mode comes back from its project.
  SelectActive("b.pl");
  EXPECT_TRUE(Widget<QRadioButton>("RadioInputStd")->isChecked());
}

// A script whose own name ends in ".qmp" is never its own project: Save writes the script as it
// is and the project beside it as NAME.qmp.qmp; the exit leaves the script alone too.
TEST_F(IdeWindowProject, AScriptNamedLikeAProjectKeepsItsProjectApart) {
  const std::string notes = dir.write("work/notes.qmp", "my @list = (1, 2);\n");
  Open(notes);
  ASSERT_EQ(form->State().project.mainScriptPath, notes);
  EXPECT_EQ(form->State().project.filePath, dir.file("work/notes.qmp.qmp"));
  form->ScriptEditor(0)->Control().SetSelText("# mine\n");
  Click("FileSave");
  EXPECT_EQ(FileText(notes), "# mine\nmy @list = (1, 2);\n");
  EXPECT_EQ(InputModeIn(dir.file("work/notes.qmp.qmp")), 0);
  ASSERT_TRUE(Close());
  EXPECT_EQ(FileText(notes), "# mine\nmy @list = (1, 2);\n");
}

// The file the main script's project would be (a.qmp beside a.pl) open in a tab of its own:
// neither Save of the main script, a change of the main script nor the exit writes into it.
TEST_F(IdeWindowProject, AProjectIsNeverWrittenIntoAFileOpenInATab) {
  const std::string a = dir.write("work/a.pl", "print 'a';\n");
  const std::string b = dir.write("work/b.pl", "print 'b';\n");
  const std::string text = "shopping: eggs, milk\n";
  const std::string aqmp = dir.write("work/a.qmp", text);
  Open(a);
  Open(aqmp);
  Open(b);
  Pages()->setCurrentIndex(0);
  form->ScriptEditor(0)->Control().SetSelText("# a\n");
  Click("FileSave");
  EXPECT_EQ(FileText(aqmp), text);
  EXPECT_EQ(form->State().project.filePath, dir.file("work/a.qmp.qmp"));
  EXPECT_EQ(InputModeIn(dir.file("work/a.qmp.qmp")), 0);
  SelectActive("b.pl");
  EXPECT_EQ(FileText(aqmp), text);
  SelectActive("a.pl");
  ASSERT_TRUE(Close());
  EXPECT_EQ(FileText(aqmp), text);
}

// An untitled main script has no project: closing it gives the main script back to d.cgi with
// the arguments d.cgi had. Saved as it closes, it takes its project (no arguments) to the name it
// is saved under; it is not saved over d.cgi, which is open in the other tab.
TEST_F(IdeWindowProject, ClosingAnUntitledMainScriptGivesTheOldOneBackItsProject) {
  struct TCase {
    const char* name;
    const char* saveAs;     // the name the untitled script is saved under as it closes; "" for No
    const char* dArgsThen;  // d.cgi's arguments when it is the main script again; null: not closed
  };
  for (const TCase& c : {TCase{"not saved", "", "arg568"}, TCase{"saved as e.pl", "e.pl", "arg568"},
                         TCase{"saved over the open d.cgi", "d.cgi", nullptr}}) {
    SCOPED_TRACE(c.name);
    const std::string d = dir.write("work/d.cgi", "print 'd';\n");
    Open(d);
    ASSERT_EQ(form->State().project.mainScriptPath, d);
    SetArguments("arg568");
    Click("FileNew");
    const TDocumentTable& docs = form->State().documents;
    ASSERT_EQ(docs.DocumentCount(), 2);
    SelectActive(docs.Record(1)->tab->Caption());
    ASSERT_EQ(docs.mainScriptDocument, 1);
    EXPECT_EQ(form->State().project.scriptArguments, "");
    EXPECT_EQ(ArgumentsIn(dir.file("work/d.qmp")), "arg568");

    form->ScriptEditor(1)->Control().SetSelText("print 1;\n");
    const std::string saveAs = *c.saveAs ? dir.file(std::string("work/") + c.saveAs) : "";
    if (saveAs.empty())
      prompter.AnswerMessage(mrNo, "Save changes to Untitled?");
    else
      prompter.AnswerMessage(mrYes, "Save changes to Untitled?").AnswerSave(saveAs);
    if (!c.dArgsThen) {
      // A file open in another tab is not written over: the close stops, nothing changed.
      prompter.AnswerMessage(mrOk, saveAs + " is open in another tab. Save this script under another name, or close that tab first.");
      Click("FileClose");
      EXPECT_EQ(docs.DocumentCount(), 2);
      EXPECT_EQ(docs.mainScriptDocument, 1);
      EXPECT_EQ(FileText(d), "print 'd';\n");
      EXPECT_EQ(ArgumentsIn(dir.file("work/d.qmp")), "arg568");
      EXPECT_EQ(prompter.Pending(), 0u);
      return;
    }
    Click("FileClose");
    ASSERT_EQ(docs.DocumentCount(), 1);
    EXPECT_EQ(form->State().project.mainScriptPath, d);
    EXPECT_EQ(form->State().project.scriptArguments, c.dArgsThen);
    EXPECT_EQ(ArgumentsIn(dir.file("work/d.qmp")), c.dArgsThen);
    if (!saveAs.empty()) {
      EXPECT_EQ(FileText(saveAs), "print 1;\n");
      EXPECT_EQ(ArgumentsIn(std::filesystem::path(saveAs).replace_extension(".qmp")), "");
    }
    // The next case starts from an empty window again.
    Click("FileClose");
  }
}

// Watches set with Ctrl+F5 go into the main script's project when another script becomes the
// main script, and come back from it when it is the main script again, switch after switch.
TEST_F(IdeWindowProject, WatchesTravelWithTheMainScriptsProject) {
  const std::string a = dir.write("work/a.pl", "my $count = 1;\nmy $total = 2;\n");
  const std::string b = dir.write("work/b.pl", "my $other = 3;\n");
  Open(a);
  Open(b);
  Pages()->setCurrentIndex(0);
  QWidget* editor = form->ScriptEditor(0);
  editor->setFocus();
  WatchTheFirstLines(editor, 2);
  auto* watches = form->findChild<QListWidget*>("WatchList");
  ASSERT_NE(watches, nullptr);
  ASSERT_EQ(watches->count(), 2);

  const std::string projectA = dir.file("work/a.qmp");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    SelectActive("b.pl");
    ASSERT_EQ(form->State().project.mainScriptPath, b);
    EXPECT_EQ(TProfileFile(projectA).ReadString("Watches", "1", "", 300), "$count");
    EXPECT_EQ(TProfileFile(projectA).ReadString("Watches", "2", "", 300), "$total");
    EXPECT_EQ(watches->count(), 0);
    SelectActive("a.pl");
    ASSERT_EQ(form->State().project.mainScriptPath, a);
    ASSERT_EQ(watches->count(), 2);
    EXPECT_TRUE(watches->item(0)->text().startsWith("$count"));
    EXPECT_TRUE(watches->item(1)->text().startsWith("$total"));
  }
}

// The watches belong to the project whatever saves it: Ctrl+S and File > Exit keep them, and
// the next start with the script shows them in the Watch List.
TEST_F(IdeWindowProject, WatchesStayThroughSaveAndExitAndShowAtTheNextStart) {
  const std::string a = dir.write("work/a.pl", "my $count = 1;\nmy $total = 2;\n");
  const std::string projectA = dir.file("work/a.qmp");
  Open(a);
  QWidget* editor = form->ScriptEditor(0);
  editor->setFocus();
  WatchTheFirstLines(editor, 2);
  ASSERT_EQ(form->findChild<QListWidget*>("WatchList")->count(), 2);
  auto watchesIn = [&projectA] {
    TProfileFile file(projectA);
    return std::vector<std::string>{file.ReadString("Watches", "1", "", 300), file.ReadString("Watches", "2", "", 300)};
  };
  const std::vector<std::string> expected{"$count", "$total"};

  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(watchesIn(), expected) << "Save";
  ASSERT_TRUE(Close());
  EXPECT_EQ(watchesIn(), expected) << "Exit";

  Start(a);
  auto* watches = form->findChild<QListWidget*>("WatchList");
  ASSERT_EQ(watches->count(), 2);
  EXPECT_EQ(watches->item(0)->text(), "$count=\"\"");
  EXPECT_EQ(watches->item(1)->text(), "$total=\"\"");
  EXPECT_TRUE(watches->window()->isVisible());
  // Exit again without touching them: still there.
  ASSERT_TRUE(Close());
  EXPECT_EQ(watchesIn(), expected) << "second Exit";
}

// A project with thousands of watches opens with them all in the Watch List, in order, the
// list built in one step (one insertion of rows, not one per watch, each of which made the
// window lay out and copy the whole list again).
TEST_F(IdeWindowProject, ThousandsOfWatchesAreShownInOneStep) {
  const int count = 3000;
  std::string project = "[Watches]\n";
  for (int i = 1; i <= count; ++i) project += std::to_string(i) + "=$w" + std::to_string(i) + "\n";
  dir.write("work/many.qmp", project);
  const std::string script = dir.write("work/many.pl", "my $w1 = 1;\n");
  auto* watches = form->findChild<QListWidget*>("WatchList");
  ASSERT_NE(watches, nullptr);
  int insertions = 0;
  QObject::connect(watches->model(), &QAbstractItemModel::rowsInserted, watches, [&insertions] { ++insertions; });
  Open(script);
  ASSERT_EQ(watches->count(), count);
  EXPECT_EQ(watches->item(0)->text(), "$w1=\"\"");
  EXPECT_EQ(watches->item(count - 1)->text(), "$w3000=\"\"");
  EXPECT_LE(insertions, 1);
  EXPECT_EQ(form->State().sections.watches.Count(), count);
  // Saved back whole.
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(TProfileFile(dir.file("work/many.qmp")).ReadString("Watches", "3000", "", 300), "$w3000");
}

// A script in a folder that may not be written: the script is saved (in place), its project
// file cannot be made. The first Ctrl+S says so and why; a Ctrl+S that changes nothing in the
// project says nothing; a change of the project is tried, and told, again.
TEST_F(IdeWindowProject, AProjectFileThatCannotBeWrittenIsToldOnceWithItsReason) {
  const std::string script = dir.write("ro/script.pl", "print 1;\n");
  const std::string project = dir.file("ro/script.qmp");
  TReadOnlyFolder readOnly(dir.file("ro"));
  ASSERT_TRUE(readOnly.Held());
  const std::string failure = "Cannot write the project file \"" + project + "\". " +
                              std::strerror(RunningAsRoot() ? EPERM : EACCES);
  Open(script);
  ASSERT_EQ(form->State().documents.Record(0)->path, script);

  Key(Qt::Key_X, Qt::NoModifier, "x");
  prompter.AnswerMessage(mrOk, failure);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(dir.read("ro/script.pl"), "xprint 1;\n");

  for (const char* key : {"y", "z"}) {
    Key(Qt::Key_Y, Qt::NoModifier, key);
    Key(Qt::Key_S, Qt::ControlModifier);
  }
  EXPECT_EQ(prompter.Messages().size(), 1u) << "the project did not change";
  EXPECT_EQ(dir.read("ro/script.pl"), "xyzprint 1;\n");

  SetArguments("changed");
  prompter.AnswerMessage(mrOk, failure);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_FALSE(std::filesystem::exists(project));
}

namespace {
// Told once about a script whose project file cannot have its name.
std::string ProjectNotKept(const std::string& script, const std::string& projectName) {
  return "The project file of " + script + " cannot be written: its name, " + projectName +
         ", is longer than a file name may be (File name too long).\n\nWhat the project keeps for this script "
         "(working folder, arguments, input mode, modules, watches, form fields, CGI wizard settings, mails and form "
         "simulation values) is not saved: it is lost when Quillmate ends or another script becomes the main "
         "script. Save the script under a shorter name to keep it.";
}
}  // namespace

// A script with a 255-byte name saves; its project file would need 256 bytes and cannot be.
// The user is told once in the session, at the first open, with what is not kept; Ctrl+S,
// a change of the project, and opening the script again say nothing more.
TEST_F(IdeWindowProject, AProjectFileWhoseNameIsTooLongIsToldOncePerScript) {
  const std::string name = std::string(252, 'n') + ".pl";
  const std::string script = dir.write("work/" + name, "print 1;\n");
  prompter.AnswerOpen(script).AnswerMessage(mrOk, ProjectNotKept(script, std::string(252, 'n') + ".qmp"));
  Click("FileOpen");
  ASSERT_EQ(form->State().documents.Record(0)->path, script);
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(prompter.Messages().back().Type, mtWarning);

  Key(Qt::Key_X, Qt::NoModifier, "x");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dir.read("work/" + name), "xprint 1;\n");
  EXPECT_FALSE(form->ScriptEditor(0)->Control().GetModified());
  SetArguments("changed");
  Key(Qt::Key_Y, Qt::NoModifier, "y");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dir.read("work/" + name), "xyprint 1;\n");
  // Closed, another script becomes the main one, then this one again.
  Click("FileClose");
  Open(dir.write("work/short.pl", "print 2;\n"));
  ASSERT_EQ(form->State().documents.Record(0)->path, dir.file("work/short.pl"));
  Click("FileClose");
  Open(script);
  EXPECT_EQ(form->State().documents.Record(0)->path, script);
  EXPECT_EQ(prompter.Messages().size(), 1u) << prompter.Messages().back().Text;
}
