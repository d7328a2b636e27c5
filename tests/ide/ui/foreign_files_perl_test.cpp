// What another account on the machine made is not the user's: a project file of "nobody"
// (standing for another user) beside the user's script is not loaded, nothing of it runs in a
// real debug run, and nothing is written into it; an installation folder of another user, or
// one that others may write, is refused at the start and by every run. Giving a file away
// needs root; the tests are skipped otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

#include <filesystem>
#include <sys/stat.h>

#include "debugger/ui/evaluation.h"
#include "ide_window_fixture.h"
#include "support/other_user.h"

namespace fs = std::filesystem;

namespace {
class ForeignFiles : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    if (std::string why = NoOtherUserReason(); !why.empty()) GTEST_SKIP() << why;
  }
  void StartHere() {
    StartForRuns(std::string(kSettings) + "autolastscr=0\n");
    RecordDialogs();
  }
  std::vector<std::string> Told() {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& m : prompter.Messages()) texts.push_back(m.Text);
    return texts;
  }
};

// The user's script lies in a folder everyone may write (sticky, as /tmp); its project file
// holds a watch that writes a file. As the user's own the watch runs at the first stop; as
// another user's the file is not loaded, the user is told whose it is, and the watch never runs.
TEST_F(ForeignFiles, AnotherUsersProjectFileIsNotLoadedAndNothingOfItRuns) {
  StartHere();
  for (const bool theirs : {false, true}) {
    SCOPED_TRACE(theirs ? "another user's project file" : "the user's own project file");
    const std::string folder = dir.file(theirs ? "shared-theirs" : "shared-own");
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 01777);
    const std::string script = dir.write(fs::path(folder).filename().string() + "/vt.pl", "my $x = 1;\nprint \"x=$x\\n\";\n");
    const std::string proof = dir.file(theirs ? "pwned-theirs.txt" : "pwned-own.txt");
    const std::string projectText = "[Settings]\nargs=--from-the-project\n[Watches]\n1=do { open(my $f, '>', '" + proof +
                                    "'); 7 }\n[Wizard]\nlogrec=$ENV{'X'}\n";
    const std::string project = dir.write(fs::path(folder).filename().string() + "/vt.qmp", projectText);
    if (theirs) {
      ASSERT_TRUE(GiveToOtherUser(project));
    }
    const size_t toldBefore = prompter.Messages().size();

    prompter.AnswerOpen(script);
    if (theirs) prompter.AnswerMessage(mrOk);
    Click("FileOpen");
    ASSERT_EQ(form->State().project.mainScriptPath, script);
    const std::vector<std::string> all = Told();
    const std::vector<std::string> told(all.begin() + static_cast<long>(toldBefore), all.end());
    auto* watches = form->findChild<QListWidget*>("WatchList");
    ASSERT_NE(watches, nullptr);
    if (theirs) {
      ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
      EXPECT_NE(told[0].find("The project file " + project + " belongs to nobody, not to you: it was not loaded"),
                std::string::npos)
          << told[0];
      EXPECT_EQ(watches->count(), 0);
      EXPECT_EQ(form->State().project.scriptArguments, "");
    } else {
      EXPECT_TRUE(told.empty()) << ::testing::PrintToString(told);
      EXPECT_EQ(watches->count(), 1);
      EXPECT_EQ(form->State().project.scriptArguments, "--from-the-project");
    }

    // A breakpoint on the first line and a debug run: the watches are asked at the stop.
    CaretTo(1);
    Key(Qt::Key_F5);
    Key(Qt::Key_F9);
    ASSERT_TRUE(PausedAt(1));
    ASSERT_TRUE(RunUntil([&] { return form->RunController().QueuedCodes() == 0; }));
    ASSERT_TRUE(RunToEnd());
    EXPECT_NE(Output().find("x=1"), std::string::npos) << Output();
    EXPECT_EQ(fs::exists(proof), !theirs);

    // A watch the user adds, and Ctrl+S: the other user's file stays as it was, theirs, and
    // the user is not told again.
    Pages()->setCurrentIndex(0);  // back from the output the run showed
    CaretTo(1, 5);
    Key(Qt::Key_F5, Qt::ControlModifier);
    Key(Qt::Key_S, Qt::ControlModifier);
    if (theirs) {
      EXPECT_EQ(dir.read(fs::path(folder).filename().string() + "/vt.qmp"), projectText);
      struct stat st {};
      EXPECT_EQ(::stat(project.c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, OtherUser()->pw_uid);
      EXPECT_EQ(Told().size(), toldBefore + 1) << ::testing::PrintToString(Told());
    } else {
      EXPECT_NE(dir.read(fs::path(folder).filename().string() + "/vt.qmp").find("$x"), std::string::npos);
    }
    // The next case in a window of its own, as after a new start.
    ASSERT_TRUE(Close());
    Start();
    CountRuns();
    RecordDialogs();
  }
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

// The installation folder (`main dir`) holds the debugger module's template: one that another
// user owns, or that others may write, is told at the start, and a run says so again and
// starts nothing; nothing is made or written in it.
TEST_F(ForeignFiles, AnInstallationFolderAnotherUserCouldFillIsRefused) {
  struct Case {
    const char* what;
    bool theirs;
    const char* said;
  } cases[] = {{"another user's", true, "it belongs to nobody, not to you or root"},
               {"others may write it", false, "it may be written by other users (its owner is root, its mode 0777)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteIni(std::string(kSettings) + "autolastscr=0\n");
    InstallDebuggerModule();
    ::chmod(install.c_str(), 0777);
    if (c.theirs) {
      ASSERT_TRUE(GiveToOtherUser(install));
    }
    const std::string refused = "The folder " + install + " is not used: " + c.said;
    const size_t before = prompter.Messages().size();
    prompter.AnswerMessage(mrOk);
    Start();
    CountRuns();
    RecordDialogs();
    ASSERT_EQ(prompter.Messages().size(), before + 1);
    EXPECT_NE(Told()[before].find(refused), std::string::npos) << Told()[before];

    Script("print \"ran\\n\";\n");
    dialogs.clear();
    form->Button("RunButton")->trigger();
    ASSERT_TRUE(RunUntil([&] { return !dialogs.empty(); }));
    ASSERT_EQ(dialogs.size(), 1u) << ::testing::PrintToString(dialogs);
    EXPECT_NE(dialogs[0].find(refused), std::string::npos) << dialogs[0];
    EXPECT_FALSE(form->RunController().PerlRunning());
    EXPECT_EQ(Output().find("ran"), std::string::npos) << Output();
    for (const char* made : {"debug", "DEBUG2"}) EXPECT_FALSE(fs::exists(install + made)) << made;

    ASSERT_TRUE(Close());
    ASSERT_EQ(::chown(install.c_str(), 0, 0), 0);
    fs::remove(install + "QM2DB.pm");
  }
}
}  // namespace
