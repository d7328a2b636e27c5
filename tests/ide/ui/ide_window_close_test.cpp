// Shutdown of the main window: the close query, the settings and files written at close,
// and the cleaned debug folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "editor/settings/auto_replace.h"
#include "editor/settings/code_templates.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "ide/ui/main_window/ide_window_tools.h"
#include "ide/documents/document_commands.h"
#include "ide_window_fixture.h"
#include "support/file_faults.h"

namespace {
class IdeWindowClose : public ::testing::Test, public IdeWindowFixture {};
}  // namespace

TEST_F(IdeWindowClose, WindowPositionRoundTripsAndMaximisedLeavesWinposAlone) {
  WriteIni();
  TIdeWindow& form = Start();
  form.move(40, 50);
  form.resize(700, 500);
  ASSERT_TRUE(Close());
  EXPECT_NE(Ini().find("max=0"), std::string::npos);
  EXPECT_NE(Ini().find("winpos=40 700 50 500"), std::string::npos) << Ini();

  TIdeWindow& again = Start();
  EXPECT_EQ(again.pos(), QPoint(40, 50));
  EXPECT_EQ(again.size(), QSize(700, 500));
  again.setWindowState(Qt::WindowMaximized);
  ASSERT_TRUE(Close());
  EXPECT_NE(Ini().find("max=1"), std::string::npos);
  EXPECT_NE(Ini().find("winpos=40 700 50 500"), std::string::npos);
  TIdeWindow& third = Start();
  EXPECT_TRUE(third.windowState() & Qt::WindowMaximized);
}

TEST_F(IdeWindowClose, TemplatesAutoReplaceAndStylesAreWrittenAndUsedAtTheNextStart) {
  WriteIni("tutor=1\nremote_url=http://example.org/cgi\nstop_at_first=0\n");
  std::filesystem::create_directories(install + "debug/module_run");
  dir.write("inst/debug/module_run/kept.pm", "1;\n");
  TIdeWindow& form = Start();
  form.ScriptEditor(0)->Control().Templates().AddMacro("fe", "for each", "foreach my $x (@list) {\r}\r", false);
  form.ScriptEditor(0)->Control().AutoReplace().AddEntry("teh", "the");
  dir.write("inst/debug/sqmdtest.cgi", "print 1;\n");
  ASSERT_TRUE(Close());

  EXPECT_NE(dir.read("inst/templates.txt").find("[fe | for each]"), std::string::npos);
  EXPECT_FALSE(dir.read("inst/autoreplace.txt").empty());
  const std::string registry = dir.read("config/registry.reg");
  EXPECT_NE(registry.find("Highlighting - "), std::string::npos);
  // Settings of controls not built yet go back as they were read.
  EXPECT_NE(Ini().find("remote_url=http://example.org/cgi"), std::string::npos);
  EXPECT_NE(Ini().find("stop_at_first=0"), std::string::npos);
  // The debug folder keeps no file, only the sub-folders with theirs.
  for (const auto& entry : std::filesystem::directory_iterator(install + "debug"))
    EXPECT_TRUE(entry.is_directory()) << entry.path();
  EXPECT_EQ(dir.read("inst/debug/module_run/kept.pm"), "1;\n");

  TIdeWindow& again = Start();
  const TCodeTemplates& templates = again.ScriptEditor(0)->Control().Templates();
  ASSERT_NE(templates.Entries(), nullptr);
  EXPECT_EQ(templates.Entries()->count("fe"), 1u);
  const TAutoReplace& replace = again.ScriptEditor(0)->Control().AutoReplace();
  ASSERT_NE(replace.Entries(), nullptr);
  EXPECT_EQ(replace.Entries()->count("teh"), 1u);
}

// The browser test's settings: the controls show them, the run reads them, and only what the
// user changes there changes the file.
TEST_F(IdeWindowClose, BrowserTestSettingsChangeOnlyWhereTheUserChangesThem) {
  WriteIni("tutor=1\nremote_url=http://example.org/cgi\nuse_remote_url=1\nstop_at_first=0\n");
  auto expectSettings = [this](const char* stop, const char* remote) {
    EXPECT_NE(Ini().find(std::string("stop_at_first=") + stop), std::string::npos) << Ini();
    EXPECT_NE(Ini().find(std::string("use_remote_url=") + remote), std::string::npos) << Ini();
    EXPECT_NE(Ini().find("remote_url=http://example.org/cgi"), std::string::npos) << Ini();
  };
  {
    TIdeWindow& form = Start();
    TIdeWindowCgi& cgi = form.Cgi();
    EXPECT_FALSE(cgi.CheckStopTop->isChecked());
    EXPECT_TRUE(cgi.CheckRemoteConnection->isChecked());
    EXPECT_EQ(cgi.EditRemoteURL->text(), "http://example.org/cgi");
    const TBrowserTestOptions o = cgi.Options();
    EXPECT_FALSE(o.stopAtFirst);
    EXPECT_TRUE(o.useRemoteUrl);
    EXPECT_EQ(o.remoteUrl, "http://example.org/cgi");
    EXPECT_FALSE(o.testInBrowser);
    ASSERT_TRUE(Close());
  }
  expectSettings("0", "1");

  TIdeWindow& form = Start();
  TIdeWindowCgi& cgi = form.Cgi();
  ShowPage("InputValuesPage");
  Click(cgi.CheckBoxTestInBrowser);
  ASSERT_TRUE(cgi.CheckStopTop->isVisible());
  Click(cgi.CheckStopTop);
  Click(cgi.CheckRemoteConnection);
  const TBrowserTestOptions o = cgi.Options();
  EXPECT_TRUE(o.testInBrowser);
  EXPECT_TRUE(o.stopAtFirst);
  EXPECT_FALSE(o.useRemoteUrl);
  EXPECT_EQ(o.remoteUrl, "http://example.org/cgi");
  ASSERT_TRUE(Close());
  expectSettings("1", "0");
}

TEST_F(IdeWindowClose, TabsCloseFromTheLastAndACancelKeepsTheProgramRunning) {
  WriteIni();
  TIdeWindow& form = Start();
  // Three more tabs with unsaved work: Untitled, Untitled1, Untitled2.
  for (int i = 1; i <= 3; ++i) {
    form.Documents().NewTab();
    Editor(i).SetSelText("work " + std::to_string(i));
  }
  prompter.AnswerMessage(mrNo, "Save changes to Untitled2?")
      .AnswerMessage(mrNo, "Save changes to Untitled1?")
      .AnswerMessage(mrCancel, "Save changes to Untitled?");
  EXPECT_FALSE(Close());
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(form.State().documents.DocumentCount(), 2);
  EXPECT_EQ(form.ScriptSheet(1)->Caption(), "Untitled");
  EXPECT_EQ(Ini().find("winpos="), std::string::npos);  // the close handler did not run
  EXPECT_TRUE(form.isVisible());

  // Unsaved work in the script manager: Cancel keeps running, Yes shows it, then closes.
  TFormScripting& manager = *form.Tools().scripting;
  manager.EditCode->Control().SetSelText("# mine");
  ASSERT_TRUE(manager.EditCodeModified());
  prompter.AnswerMessage(mrNo, "Save changes to Untitled?")
      .AnswerMessage(mrCancel, "You have unsaved work in the Editor Script Manager. Review it now?");
  EXPECT_FALSE(Close());
  EXPECT_EQ(form.State().documents.DocumentCount(), 1);
  bool managerShown = false;
  WhenShown(manager, [&] {
    managerShown = true;
    manager.reject();
  });
  // Closed, the manager asks about its edit again; No closes it, and the close goes on.
  prompter.AnswerMessage(mrYes, "You have unsaved work in the Editor Script Manager. Review it now?")
      .AnswerMessage(mrNo, "Save changes to current script?");
  EXPECT_TRUE(Close());
  EXPECT_TRUE(managerShown);
  EXPECT_NE(Ini().find("winpos="), std::string::npos);
}

TEST_F(IdeWindowClose, AnUnwritableInstallFolderIsReportedAndTheCloseCompletes) {
  WriteIni();
  TIdeWindow& form = Start();
  // The folder named at close lies under a file: nothing can be written there.
  const std::string blocked = dir.write("blocker", "") + "/inst/";
  dir.write("config/quillmate2.ini", "[Settings]\nmain dir=" + blocked + "\ntutor=1\n");
  form.ScriptEditor(0)->Control().Templates().AddMacro("fe", "for each", "foreach (@x) {}\r", false);
  prompter.AnswerMessage(mrOk).AnswerMessage(mrOk);
  EXPECT_TRUE(Close());
  ASSERT_EQ(prompter.Messages().size(), 2u);
  EXPECT_NE(prompter.Messages()[0].Text.find("templates"), std::string::npos);
  EXPECT_NE(prompter.Messages()[1].Text.find("auto-replace"), std::string::npos);
  EXPECT_NE(Ini().find("winpos="), std::string::npos);
}

// The settings file on a disk with no room for its next copy: the open whose recent files it
// could not keep says so, with the file and the reason, once (a second open says nothing new);
// the close, which loses the window's place, says so again, and still closes.
TEST_F(IdeWindowClose, SettingsThatCannotBeWrittenAreSaidWithTheFileAndTheReason) {
  TSmallDisk disk(64 << 10);
  const bool diskFull = disk.Reason() == std::strerror(ENOSPC);
  // A full disk takes no new copy at all; a limit on the size of a file only none that large.
  const std::string ini = disk.write("quillmate2.ini", "[Settings]\nmain dir=" + install + "\n" + kSettings +
                                                          "[Padding]\nx=" + std::string(diskFull ? 10 : 80 << 10, 'p') +
                                                          "\n");
  if (diskFull) {
    const int fd = ::open(disk.file("filler").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
  env.Set("QUILLMATE_INI", ini);
  const std::string a = dir.write("work/a.pl", "1;\n"), b = dir.write("work/b.pl", "2;\n");
  const std::string said = "The settings could not be written to " + ini + ". " + disk.Reason();
  disk.Fill([&] {
    form = std::make_unique<TIdeWindow>([&] {
      TIdeWindowServices s = Services();
      s.settingsPath = ini;
      return s;
    }());
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(RunUntil([&] { return !Widget<QTimer>("StartTimer")->isActive(); }));
    prompter.AnswerOpen(a).AnswerMessage(mrOk, said);
    Click("FileOpen");
    EXPECT_EQ(prompter.Pending(), 0u);
    prompter.AnswerOpen(b);
    Click("FileOpen");
    EXPECT_EQ(prompter.Pending(), 0u);
    prompter.AnswerMessage(mrOk, said);
    EXPECT_TRUE(Close());
  });
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(prompter.Messages().size(), 2u);
  EXPECT_EQ(disk.read("quillmate2.ini").find("winpos="), std::string::npos);
}

// Entries the lists cannot hold apart (names blank once trimmed, or the same name twice) are
// one entry while the program runs; files the user did not change keep them all, and a change
// still writes the files.
TEST_F(IdeWindowClose, FilesTheUserLeftAloneKeepWhatTheListsCouldNotHoldApart) {
  WriteIni();
  const std::string templates = "[ | nothing]\r\none\r\n[   ]\r\ntwo\r\n[|]\r\nthree\r\n[fe | for]\r\nfor\r\n";
  dir.write("inst/templates.txt", templates);
  {
    TAutoReplace twice;
    twice.AddEntry("teh", "the");
    TMemoryStream stream;
    twice.SaveToStream(stream);
    std::string bytes = stream.TakeBytes();
    // The entry written twice: the count says two, the list keeps one.
    const std::string entry = bytes.substr(4, 4 + 1 + 4 + 3);
    ASSERT_EQ(bytes[0], 1);
    bytes[0] = 2;
    bytes.insert(4, entry);
    dir.write("inst/autoreplace.txt", bytes);
  }
  const std::string autoReplace = dir.read("inst/autoreplace.txt");
  TIdeWindow& form = Start();
  ASSERT_NE(form.ScriptEditor(0)->Control().Templates().Entries(), nullptr);
  EXPECT_EQ(form.ScriptEditor(0)->Control().Templates().Entries()->size(), 2u);
  ASSERT_TRUE(Close());
  EXPECT_EQ(dir.read("inst/templates.txt"), templates);
  EXPECT_EQ(dir.read("inst/autoreplace.txt"), autoReplace);

  TIdeWindow& again = Start();
  again.ScriptEditor(0)->Control().Templates().AddMacro("wh", "while", "while () {\r}\r", false);
  ASSERT_TRUE(Close());
  EXPECT_NE(dir.read("inst/templates.txt").find("[wh | while]"), std::string::npos);
}
