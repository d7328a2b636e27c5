/*
 * Drives the help menu's commands and checks what each one asks for: help requests, program
 * launches and message boxes, each checked through the fixture's help, launcher and prompter. The
 * fixture puts an executable qmbrowse in the install folder, where it is found before any other,
 * and an empty bin folder where a test can write a fake xdg-open and put that folder first on
 * PATH. The manual is opened asynchronously, so a test waits for ManualOpenerDone before it checks
 * the messages.
 */
#include "ide/ui/tools/help_commands.h"

#include <QEventLoop>
#include <QTimer>
#include <filesystem>

#include "ide/help/perl_documentation.h"
#include "support/scoped_env.h"
#include "tools_fixture.h"

namespace {

class HelpCommandsTest : public ToolsTest {
 protected:
  // Members are built before this body runs, so commands already exists when it is handed to
  // host.Watch.
  HelpCommandsTest() {
    // A launcher in the install folder, found before any other.
    qmbrowse = dir.write("install/qmbrowse", "#!/bin/sh\n");
    std::filesystem::permissions(qmbrowse, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(dir.path() / "bin");
    host.Watch(commands);
  }
  // Each call rewrites the script, so the next open exits with the new code; the bin folder must
  // come first on PATH for it to be found.
  void FakeXdgOpen(int exitCode) {
    std::string path = dir.write("bin/xdg-open", "#!/bin/sh\nexit " + std::to_string(exitCode) + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  void WaitForManual() {
    QEventLoop loop;
    QObject::connect(&commands, &THelpCommands::ManualOpenerDone, &loop, &QEventLoop::quit);
    // The loop ends on ManualOpenerDone or after 20 seconds, whichever comes first.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a broken opener fails, not hangs
    loop.exec();
  }
  std::string qmbrowse;
  THelpCommands commands{Context()};
};

// With no docs folder the request goes to perldoc. A folder holding perl.html gets the install
// folder's toc and frame pages copied in as quillmatetoc.htm and quillmateframe.htm, and qmbrowse
// opens the frame. A docs setting naming a file is opened with xdg-open, and a missing path shows
// the message and opens the options once.
TEST_F(HelpCommandsTest, LocalPerlDocumentation) {
  commands.PerlDocumentationClick();
  EXPECT_EQ(help.Requests, (std::vector<std::string>{"perldoc perl"}));

  std::filesystem::create_directories(dir.path() / "Docs");
  dir.write("Docs/perl.html", "perl");
  dir.write("install/quillmateloctoc.htm", "toc");
  dir.write("install/quillmatelocframe.htm", "frame");
  state.settings.docsdir = dir.file("Docs");
  commands.PerlDocumentationClick();
  ASSERT_EQ(launcher.Launches.size(), 1u);
  EXPECT_EQ(launcher.Launches[0].Program, qmbrowse);
  EXPECT_EQ(launcher.Launches[0].Args, (std::vector<std::string>{dir.file("Docs/quillmateframe.htm")}));
  EXPECT_EQ(dir.read("Docs/quillmatetoc.htm"), "toc");

  state.settings.docsdir = dir.file("Docs/Perl.Chm");
  commands.PerlDocumentationClick();
  EXPECT_EQ(launcher.Launches.back(), (TRecordingLauncher::TLaunch{"xdg-open", {dir.file("Docs/Perl.Chm")}, ""}));

  state.settings.docsdir = dir.file("nowhere");
  prompter.AnswerMessage(mrOk, SNoPerlDocumentation);
  commands.PerlDocumentationClick();
  EXPECT_EQ(prompter.Messages().back().Caption, "Quillmate");
  EXPECT_EQ(host.optionsShown, 1);
}

TEST_F(HelpCommandsTest, OnlinePagesAndHelpFiles) {
  commands.PerlDocumentationOnlineClick();
  commands.PerlResourcesOnlineClick();
  commands.CheckForUpdatesClick();
  ASSERT_EQ(launcher.Launches.size(), 3u);
  EXPECT_EQ(launcher.Launches[0].Args[0], state.installFolder + "quillmateframe.htm");
  EXPECT_EQ(launcher.Launches[1].Args[0], state.installFolder + "resources.htm");
  EXPECT_EQ(launcher.Launches[2].Args[0], state.installFolder + "ckupdate.htm");
  commands.FaqClick();
  commands.KeyboardMapClick();
  commands.TutorialClick();
  commands.PerlFunctionReferenceClick();
  EXPECT_EQ(help.Requests, (std::vector<std::string>{"faq", "context 1055", "context 1024", "perl reference"}));
}

// A manual opener that exits with 0 shows nothing; one that exits with 3 brings
// SNoManualApplication, and that answer is used up.
TEST_F(HelpCommandsTest, TheManualOpensThroughXdgOpenAndAFailureIsShown) {
  ScopedEnv env;
  env.Set("PATH", dir.file("bin") + ":/usr/bin:/bin");
  FakeXdgOpen(0);
  commands.GettingStartedClick();
  WaitForManual();
  EXPECT_TRUE(prompter.Messages().empty());
  FakeXdgOpen(3);
  prompter.AnswerMessage(mrOk, SNoManualApplication);
  commands.GettingStartedClick();
  WaitForManual();
  EXPECT_EQ(prompter.Pending(), 0u);
}

}  // namespace
