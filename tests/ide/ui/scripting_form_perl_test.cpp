/*
 * Runs perl scripts from the Script Manager against the fixture's editor and real perl, and checks
 * the saved scripts and their menu. Run loads code into the manager and clicks Run, so the script
 * works on the editor's current selection. Save goes through New, the name and menu fields and the
 * save handler. The host records the menu items and reports, and the prompter answers every
 * message the manager raises. Editor text uses \r for line breaks, and the tests expect the \n a
 * script prints to come back as \r.
 */
#include "ide/ui/tools/scripting_form.h"

#include <signal.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "highlighter/ui/sm_hot_key.h"
#include "support/run_until.h"
#include "support/widget_input.h"
#include "tools_fixture.h"

namespace {

class ScriptingFormTest : public ToolsTest {
 protected:
  // Runs SCRIPT from the manager over the editor's selection.
  void Run(const std::string& script) {
    form.show();
    // The form is shown before the code is loaded and Run is clicked, as a user would do it from
    // the open manager.
    form.EditCode->Control().LoadText(script);
    form.ButtonRun->click();
  }
  // Saves the manager's script as NAME, on the menu with MENU when not empty.
  void Save(const std::string& name, const std::string& menu, const std::string& code = "print uc $_;") {
    // New first, so every Save starts a fresh script instead of overwriting the one shown.
    form.ButtonNew->click();
    form.EditCode->Control().LoadText(code);
    form.EditName->setText(QString::fromStdString(name));
    form.CheckBoxAddMenu->setChecked(!menu.empty());
    form.EditMenu->setText(QString::fromStdString(menu));
    // A refused save would leave the menu tests checking the wrong scripts, so this stops the test
    // at once.
    ASSERT_TRUE(form.ButtonSaveClick());
  }
  std::vector<std::string> MenuCaptions() {
    std::vector<std::string> out;
    for (const TEdScriptMenuItem& item : host.menu) out.push_back(item.caption);
    return out;
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (int i = 0; i < form.ListBoxErrors->count(); ++i) out.push_back(form.ListBoxErrors->item(i)->text().toStdString());
    return out;
  }
  TFormScripting form{Context()};
};

TEST_F(ScriptingFormTest, UpperCasingLoopReplacesAndSelectsTheOutput) {
  // Offsets 5 to 13 cover "one\rtwo\r": "keep\r" takes 0 to 4, "one\r" 5 to 8 and "two\r" 9 to 12.
  SetText("keep\rone\rtwo\rkeep");
  Select(editor.Control(), 5, 13);
  Run("$_ = uc $_;\nprint $_ ;\n");
  EXPECT_EQ(Text(), "keep\rONE\rTWO\rkeep");
  EXPECT_EQ(Selected(), "ONE\rTWO\r");
  EXPECT_FALSE(form.isVisible());  // closed with OK
}

TEST_F(ScriptingFormTest, Markers) {
  SetText("b\ra\rc");
  Select(editor.Control(), 0, 5);
  // Code before the loop once, the loop per line, the code after it once.
  Run("my @l;\n#LOOPSTART\nchomp; push @l, $_;\n#LOOPEND\nprint join('-', sort @l), \"\\n\";\n");
  EXPECT_EQ(Text(), "a-b-c\r");

  // #DOINSERT with no selection: the output at the caret, the input one blank.
  SetText("xy");
  // An empty selection at offset 1, between x and y, where #DOINSERT places its output.
  Select(editor.Control(), 1, 1);
  Run("#DOINSERT\nprint \"[$_]\";\n");
  // The script printed "[$_]\n"; the bracketed blank and break show the input was one space and a
  // line break.
  EXPECT_EQ(Text(), "x[ \r]y");

  // #DOREPORT leaves the editor alone.
  SetText("one\rtwo");
  Select(editor.Control(), 0, 7);
  Run("#DOREPORT\nprint length($_), \"\\n\";\n");
  EXPECT_EQ(Text(), "one\rtwo");
  // "one\n" is 4 long and the last line "two" has no break, so it is 3; the report joins lines
  // with \r\n.
  EXPECT_EQ(host.reports, (std::vector<std::string>{"4\r\n3\r\n"}));
}

TEST_F(ScriptingFormTest, NoSelectionWithoutInsertSaysSo) {
  SetText("abc");
  form.show();
  // Queued before Run because the refusal is shown during the click; the form still closes
  // afterwards.
  prompter.AnswerMessage(mrOk, "Editor scripts operate only on the selected text. You must select some text first.");
  form.EditCode->Control().LoadText("print;");
  form.ButtonRun->click();
  EXPECT_EQ(Text(), "abc");
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ScriptingFormTest, ErrorsReadScriptAndDoubleClickFindsTheLine) {
  SetText("abc");
  Select(editor.Control(), 0, 3);
  Run("# 1\n# 2\n# 3\nmy $x = ;\nprint;\n");
  std::vector<std::string> errors = Errors();
  ASSERT_FALSE(errors.empty());
  EXPECT_TRUE(form.PanelErrors->isVisibleTo(&form));
  EXPECT_NE(errors[0].find("at script line 7"), std::string::npos) << errors[0];
  // No message may name the temporary file the script runs from.
  for (const std::string& e : errors) EXPECT_EQ(e.find("qmtemp"), std::string::npos);
  EXPECT_EQ(Text(), "abc");
  form.ListBoxErrorsDblClick(0);
  TChRange sel = SelectionOf(form.EditCode->Control());
  EXPECT_EQ(form.EditCode->Control().TextRange(sel.Start, sel.End), "my $x = ;");  // index 3

  // An error before #LOOPSTART selects its own line.
  Run("# head\nmy $y = ;\n#LOOPSTART\nprint;\n");
  ASSERT_FALSE(Errors().empty());
  form.ListBoxErrorsDblClick(0);
  sel = SelectionOf(form.EditCode->Control());
  EXPECT_EQ(form.EditCode->Control().TextRange(sel.Start, sel.End), "my $y = ;");

  // A line with no number draws this message instead of moving the selection.
  prompter.AnswerMessage(mrOk, "You must double click a line which contains a line number.");
  form.ListBoxErrors->addItem("nothing here");
  form.ListBoxErrorsDblClick(form.ListBoxErrors->count() - 1);
}

TEST_F(ScriptingFormTest, HostilePathsReachPerlExactly) {
  // Quotes, $ and @ in the install folder would be interpolated if perl received the path as code.
  state.SetInstallFolder(dir.path().string() + "/in\"st $HOME @ARGV/");
  ForceDirectories(state.installFolder);
  // An apostrophe, double quotes and a semicolon in the document path check that $QMSCRIPTPATH is
  // passed as data.
  const std::string doc = dir.path().string() + "/it's \";print 1;\" x.pl";
  state.documents.Record(0)->path = doc;
  SetText("");
  Run("#DOINSERT\n#LOOPSTART\n#LOOPEND\nprint $QMSCRIPTPATH;\n");
  EXPECT_EQ(Text(), doc);
}

TEST_F(ScriptingFormTest, CancelEndsTheScriptAndItsChild) {
  SetText("abc");
  Select(editor.Control(), 0, 3);
  std::string pidFile = dir.file("child.pid");
  // Cancelled once the script has started its child and said which it is.
  CancelNextWaitWhen([&] {
    std::error_code ec;
    const auto size = std::filesystem::file_size(pidFile, ec);
    return !ec && size > 0;
  });
  // The child runs sleep 30 and the parent blocks in waitpid, so without Cancel the script would
  // run for thirty seconds.
  Run("my $pid = fork;\nif (!$pid) { exec 'sleep', '30'; }\nopen(my $f, '>', '" + pidFile +
      "'); print $f $pid; close $f;\nwaitpid($pid, 0);\nprint 'late';\n");
  // Cancel keeps the script's 'late' output out of the editor.
  EXPECT_EQ(Text(), "abc");
  std::ifstream in(pidFile);
  int pid = 0;
  ASSERT_TRUE(in >> pid);
  // The child was killed with the group; it is gone once init has reaped it.
  auto alive = [pid] {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string a, b, state;
    // The third field of /proc/PID/stat is the process state, and a zombie (Z) counts as gone.
    return stat >> a >> b >> state && state != "Z";
  };
  EXPECT_TRUE(RunUntil([&] { return !alive(); }, std::chrono::seconds(5)));
}

TEST_F(ScriptingFormTest, AScriptReadingStandardInputEnds) {
  SetText("abc");
  Select(editor.Control(), 0, 3);
  // Reading STDIN gives undef at once, so the script ends and prints 'eof' instead of blocking.
  Run("#LOOPSTART\nmy $in = <STDIN>;\nprint defined $in ? 'data' : 'eof';\n#LOOPEND\n");
  EXPECT_EQ(Text(), "eof");
}

TEST_F(ScriptingFormTest, MenuOfFifteenAndKeysReused) {
  Save("a", "&A", "$_ = uc;\r\nprint;\r\n");
  Save("b", "&B");
  Save("c", "&C");
  form.BuildScriptMenu();
  EXPECT_EQ(MenuCaptions(), (std::vector<std::string>{"&A", "&B", "&C"}));
  // Code typed with \r\n line breaks is stored on disk with \n only.
  EXPECT_EQ(ReadFileBytes(form.ScriptsFolder() + "a.pl"), "$_ = uc;\nprint;\n");

  // Deleting key 1 of three keeps key 2 on the menu; the next script takes key 1.
  form.show();
  // Row 1 is b.pl; the click loads it, and the name field confirms that before the delete.
  ClickAt(form.ScriptFiles->viewport(), form.ScriptFiles->visualItemRect(form.ScriptFiles->item(1)).center());
  RunUntil([&] { return form.EditName->text() == "b.pl"; });
  ASSERT_EQ(form.ScriptFiles->currentItem()->text(), "b.pl");
  prompter.AnswerMessage(mrYes, "Are you sure you want to delete b.pl?");
  form.ButtonDeleteClick();
  EXPECT_FALSE(FileExists(form.ScriptsFolder() + "b.pl"));
  form.BuildScriptMenu();
  EXPECT_EQ(MenuCaptions(), (std::vector<std::string>{"&A", "&C"}));
  Save("d", "&D");
  // d.pl takes slot 1, the slot b.pl left free.
  EXPECT_EQ(settings.ReadEdScripts()[1].entry.fileName, "d.pl");

  // a, c and d plus twelve more make fifteen scripts on the menu.
  for (int i = 0; i < 12; ++i) Save("s" + std::to_string(i), "&S" + std::to_string(i));
  form.BuildScriptMenu();
  EXPECT_EQ(MenuCaptions().size(), 15u);
  // The sixteenth is saved without menu text.
  prompter.AnswerMessage(mrOk, "You can have only 15 scripts on the menu.");
  Save("sixteen", "&Sixteen");
  // The sixteenth is still saved, but with empty menu text and hot key.
  EXPECT_EQ(settings.ReadEdScripts().back().entry, (TEdScriptEntry{"sixteen.pl", "", ""}));
  form.BuildScriptMenu();
  EXPECT_EQ(MenuCaptions().size(), 15u);
}

TEST_F(ScriptingFormTest, MenuScriptRunsAndShortcutsInUseAreLeftOff) {
  Save("upper", "&Upper", "print uc $_;");
  settings.WriteEdScript(0, {"upper.pl", "&Upper", "Ctrl+F"});
  settings.WriteEdScript(1, {"gone.pl", "&Gone", "Ctrl+G"});
  form.BuildScriptMenu();
  ASSERT_EQ(host.menu.size(), 2u);
  // Ctrl+F is in the host's command shortcuts, so the menu item keeps its caption but not the key.
  EXPECT_EQ(host.menu[0].shortCut, "");  // Ctrl+F is the window's Find
  EXPECT_EQ(host.menu[1].shortCut, "Ctrl+G");
  // The hidden manager holds an unsaved edit: the caret at offset 6 is the end of "# mine", where
  // "!" is typed.
  form.hide();
  form.EditCode->Control().LoadText("# mine");
  Select(form.EditCode->Control(), 6, 6);
  form.EditCode->Control().SetSelText("!");

  SetText("abc");
  Select(editor.Control(), 0, 3);
  form.RunMenuScript(host.menu[0].caption);  // the window runs the item's script
  EXPECT_EQ(Text(), "ABC");
  // Running a menu script leaves the manager's own code and its modified state alone.
  EXPECT_EQ(form.EditCode->Control().Text(), "# mine!");
  EXPECT_TRUE(form.EditCodeModified());

  // A missing script file is named; nothing changes.
  prompter.AnswerMessage(mrOk);
  form.RunMenuScript(host.menu[1].caption);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_NE(prompter.Messages()[0].Text.find("gone.pl"), std::string::npos);
  EXPECT_EQ(Text(), "ABC");
}

TEST_F(ScriptingFormTest, UnwritableTemporaryFileIsNamed) {
  // A folder with the temporary file's name makes the write fail, and the message names that file.
  std::filesystem::create_directories(TempTextPath(state.installFolder));  // a folder where the file goes
  SetText("abc");
  Select(editor.Control(), 0, 3);
  prompter.AnswerMessage(mrOk);
  Run("print uc;");
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_NE(prompter.Messages()[0].Text.find("qmtemp.txt"), std::string::npos);
  EXPECT_EQ(Text(), "abc");
}

TEST_F(ScriptingFormTest, SaveRefusalsAndOpen) {
  form.show();
  prompter.AnswerMessage(mrOk, "You must enter a name for your editor script");
  EXPECT_FALSE(form.ButtonSaveClick());
  form.EditName->setText("x");
  form.CheckBoxAddMenu->setChecked(true);
  form.EditMenu->clear();
  prompter.AnswerMessage(mrOk, "You must enter menu item text for your script.");
  EXPECT_FALSE(form.ButtonSaveClick());

  settings.WriteEdScript(0, {"k.pl", "&Kay", "Ctrl+K"});
  std::filesystem::create_directories(form.ScriptsFolder());
  WriteFileBytes(form.ScriptsFolder() + "k.pl", "print 'k';\n");
  // Marked unmodified so New clears the manager without asking about saving.
  form.EditCode->Control().SetModified(false);
  form.ButtonNewClick();
  // The list is rebuilt to just k.pl so that row 0 is that script.
  form.ScriptFiles->clear();
  form.ScriptFiles->addItem("k.pl");
  form.ScriptFiles->setCurrentRow(0);
  form.ScriptFilesClick();
  EXPECT_EQ(form.EditName->text(), "k.pl");
  EXPECT_EQ(form.EditMenu->text(), "&Kay");
  EXPECT_TRUE(form.CheckBoxAddMenu->isChecked());
  EXPECT_EQ(ShortCutToText(form.ScriptHotKey->ShortCut()), "Ctrl+K");
  // The file's \n comes back as the editor's \r.
  EXPECT_EQ(form.EditCode->Control().Text(), "print 'k';\r");
}

// A script named with accents is saved under that name as the file system spells it, and
// opens again from the list.
TEST_F(ScriptingFormTest, AnAccentedNameIsTheScriptFilesName) {
  const QString name = QStringLiteral("\u00E9t\u00E9.pl");
  // The file system stores the name in UTF-8, so the file is read back under these bytes.
  const std::string onDisk = "\xC3\xA9t\xC3\xA9.pl";  // UTF-8, as the file system keeps names
  form.show();
  ClickOn(form.ButtonNew);
  form.EditCode->Control().LoadText("print 'ete';\r");
  TypeInto(form.EditName, name);
  ClickOn(form.ButtonSave);
  EXPECT_EQ(ReadFileBytes(form.ScriptsFolder() + onDisk), "print 'ete';\n");

  // New clears the shown script, so the click below loads it afresh from disk.
  ClickOn(form.ButtonNew);
  const QList<QListWidgetItem*> items = form.ScriptFiles->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1);
  // Scrolled first so that the row's rectangle lies inside the viewport when it is clicked.
  form.ScriptFiles->scrollToItem(items[0]);
  ClickAt(form.ScriptFiles->viewport(), form.ScriptFiles->visualItemRect(items[0]).center());
  RunUntil([&] { return form.EditName->text() == name; });
  EXPECT_EQ(form.EditName->text(), name);
  EXPECT_EQ(form.EditCode->Control().Text(), "print 'ete';\r");
}

}  // namespace
