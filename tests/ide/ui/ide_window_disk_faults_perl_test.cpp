// What the machine takes away under a running main window: the temporary folder (TMPDIR
// naming a folder that is missing, or that goes away while the window runs, with no runtime
// folder, as under su, ssh or cron) and the room on the disk of the debug folder. The window
// starts, runs the real perl and saves as before, and a run whose output did not fit says so.
#include <gtest/gtest.h>

#include <QApplication>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "ide/ui/main_window/ide_window.h"
#include "ide_window_fixture.h"
#include "support/file_faults.h"

namespace {
class IdeWindowDiskFaults : public ::testing::Test, public IdeWindowFixture {
 protected:
  // The window on the script PATH, ready to run it.
  void StartOn(const std::string& path) {
    WriteIni();
    InstallDebuggerModule();
    Start(path);
    CountRuns();
    RecordDialogs();
    ASSERT_EQ(form->State().documents.Record(0)->path, path);
  }
  void OpenFromMenu(const std::string& path) {
    prompter.AnswerOpen(path);
    Click("FileOpen");
  }
  // A line typed at the start of tab TAB, where the user's keys go.
  void TypeLine(int tab, const QString& text) {
    ShowTab(tab);
    Type(text);
    Keys(Qt::Key_Return);
  }
  // Tab TAB shown, its editor with the keys, as after a click on the tab.
  void ShowTab(int tab) {
    Pages()->setCurrentWidget(form->ScriptSheet(tab));
    form->ScriptEditor(tab)->setFocus();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const TMessageBoxRequest& m : prompter.Messages()) out.push_back(m.Text);
    out.insert(out.end(), dialogs.begin(), dialogs.end());
    return out;
  }
};
}  // namespace

// TMPDIR names a folder that does not exist and no runtime folder is set: the window starts,
// runs the script, and Ctrl+S writes it and the settings that name it, without a word.
TEST_F(IdeWindowDiskFaults, TheWindowStartsRunsAndSavesWithTheTemporaryFolderMissing) {
  env.Set("TMPDIR", dir.file("no-such-folder")).Set("XDG_RUNTIME_DIR", std::nullopt);
  const std::string script = dir.write("work/run.pl", "print \"ran\\n\";\n");
  StartOn(script);
  TypeLine(0, "# edited");
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished()) << ::testing::PrintToString(Messages());
  EXPECT_EQ(Output(), "ran\r");
  ShowTab(0);
  Keys(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dir.read("work/run.pl"), "# edited\nprint \"ran\\n\";\n");
  EXPECT_NE(Ini().find("source=" + script), std::string::npos) << Ini();
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
  EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
}

// The temporary folder goes away while the window runs, with two tabs edited: a run, Ctrl+S
// in one tab and Save All cost no edit, and every file holds its tab's text.
TEST_F(IdeWindowDiskFaults, TheTemporaryFolderGoneWhileTheWindowRunsCostsNoEdit) {
  std::filesystem::create_directories(dir.path() / "tmp");
  env.Set("TMPDIR", dir.file("tmp")).Set("XDG_RUNTIME_DIR", std::nullopt);
  const std::string main = dir.write("work/main.pl", "print \"main\\n\";\n");
  const std::string lib = dir.write("work/lib.pl", "sub lib { 'lib' }\n1;\n");
  StartOn(main);
  OpenFromMenu(lib);
  ASSERT_EQ(form->State().documents.DocumentCount(), 2);
  std::filesystem::remove_all(dir.path() / "tmp");

  TypeLine(0, "# one");
  TypeLine(1, "# two");
  ShowTab(0);
  Keys(Qt::Key_F9);
  ASSERT_TRUE(Finished()) << ::testing::PrintToString(Messages());
  EXPECT_EQ(Output(), "main\r");

  ShowTab(0);
  Keys(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dir.read("work/main.pl"), "# one\nprint \"main\\n\";\n");
  EXPECT_EQ(dir.read("work/lib.pl"), "sub lib { 'lib' }\n1;\n");
  EXPECT_TRUE(form->ScriptEditor(1)->Modified());
  Click("FileSaveAll");
  EXPECT_EQ(dir.read("work/lib.pl"), "# two\nsub lib { 'lib' }\n1;\n");
  EXPECT_FALSE(form->ScriptEditor(1)->Modified());
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

// The debug folder on a disk with 600 KB free and a script printing 5 MB, then a line and a
// warning: the run ends and says which file could not take the output, and why.
TEST_F(IdeWindowDiskFaults, ARunWhoseOutputDidNotFitSaysWhichFileAndWhy) {
  TSmallDisk disk(600 << 10);
  install = disk.file("inst") + "/";
  std::filesystem::create_directories(install);
  const std::string script =
      dir.write("work/flood.pl", "print 'x' x 1000, \"\\n\" for 1 .. 5000;\nprint \"MARKER\\n\";\nwarn \"done\\n\";\n");
  StartOn(script);
  disk.Fill([&] {
    Key(Qt::Key_F9);
    ASSERT_TRUE(Finished());
  });
  // A full disk refuses the warning too; a limit on the size of a file only the output.
  std::string refused = "Cannot write file \"" + install + "debug/qm_out.qmt\". " + disk.Reason() + "\n";
  if (disk.Reason() == std::strerror(ENOSPC))
    refused += "Cannot write file \"" + install + "debug/qm_err.qmt\". " + disk.Reason() + "\n";
  ASSERT_EQ(dialogs.size(), 1u) << ::testing::PrintToString(dialogs);
  EXPECT_EQ(dialogs[0], "Quillmate: " + refused +
                            "\nThe output of the run could not be kept whole: some of what the script wrote is "
                            "missing.");
  EXPECT_EQ(Output().find("MARKER"), std::string::npos);
  EXPECT_EQ(form->StatusPanel(2), "Debugger Status: RESET/READY");

  // The next run, with room again, says nothing.
  dialogs.clear();
  ShowTab(0);
  Click("EditSelectAll");
  Type("print \"fits\\n\";");
  Keys(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Output(), "fits\r");
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}
