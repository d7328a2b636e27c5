#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "ide/documents/document_fixture.h"
#include "platform/profile.h"
#include "support/child_process.h"

namespace {

class ActivationTest : public DocumentFixture {
 protected:
  ActivationTest() {
    Ed(0).Type("busy");  // every file goes into a tab of its own
  }
  // Changes PATH behind the program's back, with a write time that surely differs.
  void ChangeOutside(const std::string& name, const std::string& text) {
    std::string p = dir.write(name, text);
    std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(5));
  }
};

TEST_F(ActivationTest, AutosaveKeepsABackupBesideEachFile) {
  state->settings.autosave = 1;
  OpenPath(Script("one/a.pl", "a old\n"));
  OpenPath(Script("two/b.cgi", "b old\n"));
  OpenPath(Script("x.y/tool", "tool old\n"));
  commands->NewTab();
  Ed(1).Type("a new\r\n");
  Ed(2).Type("b new\r\n");
  Ed(3).Type("tool new\r\n");
  Ed(4).Type("untitled");
  commands->Autosave();
  EXPECT_EQ(dir.read("one/a.bak"), "a old\n");
  EXPECT_EQ(dir.read("two/b.bak"), "b old\n");
  EXPECT_EQ(dir.read("one/a.pl"), "a old\na new\n");
  EXPECT_EQ(dir.read("two/b.cgi"), "b old\nb new\n");
  EXPECT_EQ(dir.read("x.y/tool"), "tool old\ntool new\n");
  // No copy of a name without a dot in it, inside or outside its folder.
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.bak")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.y/tool.bak")));
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(Ed(i).Modified());
  EXPECT_TRUE(Ed(4).Modified());
  EXPECT_TRUE(Ed(0).Modified());  // untitled: nothing written
  EXPECT_EQ(docs().Record(1)->lastWrite, std::filesystem::last_write_time(dir.file("one/a.pl")));
  EXPECT_TRUE(prompter.Asked().empty());
}

// The backup is written as a save is: a program killed in the middle of the copy leaves the
// last good backup whole (here the kernel kills it at a write past its file-size limit).
// The backup has no more access than its file.
TEST_F(ActivationTest, AKillDuringTheBackupCopyLeavesTheOldBackupWhole) {
  state->settings.autosave = 1;
  const std::string oldBackup(2 << 20, 'b');
  const std::string script = Script("big.pl", std::string(3 << 20, 's'));
  dir.write("big.bak", oldBackup);
  // Private before it is opened: a mode changed later would be another program's change,
  // which autosave leaves to the user.
  ::chmod(script.c_str(), 0600);
  OpenPath(script);
  Ed(1).Type("more");
  const pid_t pid = StartChild([&] {
    struct rlimit limit {1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    commands->Autosave();
    return 0;
  });
  EXPECT_EQ(WaitChild(pid), 128 + SIGXFSZ);
  EXPECT_TRUE(dir.read("big.bak") == oldBackup) << "the old backup was cut";

  commands->Autosave();
  EXPECT_EQ(dir.read("big.bak"), std::string(3 << 20, 's'));
  struct stat st {};
  ::stat(dir.file("big.bak").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(dir.file(".big.bak.tmp")));
}

TEST_F(ActivationTest, AutosaveOffWritesNothing) {
  OpenPath(Script("a.pl", "old\n"));
  Ed(1).Type("new");
  commands->Autosave();
  EXPECT_EQ(dir.read("a.pl"), "old\n");
  EXPECT_TRUE(Ed(1).Modified());
}

TEST_F(ActivationTest, ReloadAsksByTheTabsState) {
  OpenPath(Script("clean.pl", "v1\n"));
  OpenPath(Script("dirty.pl", "v1\n"));
  Ed(2).Type("mine");
  ChangeOutside("clean.pl", "v2\n");
  ChangeOutside("dirty.pl", "v2\n");

  const std::string dirtyQuestion =
      "dirty.pl has been modified by another application. Do you want reload this file from disk? YOU WILL LOSE "
      "ANY CHANGES YOU HAVE MADE IN QUILLMATE.";
  prompter.AnswerMessage(mrNo, "clean.pl has been modified by another application. Do you want reload this file from disk?")
      .AnswerMessage(mrNo, dirtyQuestion);
  commands->CheckReloads();
  EXPECT_EQ(prompter.Messages()[1].DefaultResult, mrNo);
  EXPECT_EQ(Ed(1).text, "v1\r\n");
  // No: not asked again (the window comes back after each question) until the file changes
  // once more.
  commands->CheckReloads();
  commands->CheckReloads();
  EXPECT_EQ(prompter.Messages().size(), 2u);
  ChangeOutside("clean.pl", "v2\n\n");
  ChangeOutside("dirty.pl", "v2\n");
  prompter.AnswerMessage(mrYes).AnswerMessage(mrNo, dirtyQuestion);
  commands->CheckReloads();
  EXPECT_EQ(Ed(1).text, "v2\r\n\r\n");
  EXPECT_EQ(Ed(2).text, "v1\r\nmine");
  EXPECT_EQ(docs().Record(1)->lastWrite, std::filesystem::last_write_time(dir.file("clean.pl")));
  ChangeOutside("dirty.pl", "v3\n");
  prompter.AnswerMessage(mrYes, dirtyQuestion);
  commands->CheckReloads();
  EXPECT_EQ(Ed(2).text, "v3\r\n");
  EXPECT_FALSE(Ed(2).Modified());
  commands->CheckReloads();  // nothing changed since: no question
  EXPECT_EQ(prompter.Pending(), 0u);
}

TEST_F(ActivationTest, AutoupdateReloadsUnchangedTabsSilently) {
  state->settings.autoupdate = 1;
  OpenPath(Script("a.pl", "v1\n"));
  ChangeOutside("a.pl", "v2\n");
  commands->CheckReloads();
  EXPECT_EQ(Ed(1).text, "v2\r\n");
  EXPECT_TRUE(prompter.Asked().empty());
}

TEST_F(ActivationTest, NoModifyCheckAndDeletedFilesAskNothing) {
  OpenPath(Script("a.pl", "v1\n"));
  OpenPath(Script("gone.pl", "v1\n"));
  ChangeOutside("a.pl", "v2\n");
  std::filesystem::remove(dir.file("gone.pl"));
  settingsFile->WriteInt(TSetting::noModifyCheck, 1);
  commands->CheckReloads();
  EXPECT_EQ(Ed(1).text, "v1\r\n");
  settingsFile->WriteInt(TSetting::noModifyCheck, 0);
  prompter.AnswerMessage(mrYes);
  commands->CheckReloads();
  EXPECT_EQ(Ed(1).text, "v2\r\n");
  EXPECT_EQ(Ed(2).text, "v1\r\n");
  EXPECT_EQ(prompter.Pending(), 0u);
}

TEST_F(ActivationTest, AFailedReloadKeepsTheChanges) {
  OpenPath(Script("a.pl", "v1\n"));
  Ed(1).Type("mine");
  // Replaced by something that has a time but cannot be read.
  std::filesystem::remove(dir.file("a.pl"));
  std::filesystem::create_directories(dir.file("a.pl"));
  std::filesystem::last_write_time(dir.file("a.pl"), docs().Record(1)->lastWrite + std::chrono::seconds(5));
  prompter.AnswerMessage(mrYes).AnswerMessage(
      mrOk, ReloadFailedMessage("Cannot open file \"" + dir.file("a.pl") + "\". it is a folder"));
  commands->CheckReloads();
  EXPECT_EQ(Ed(1).text, "v1\r\nmine");
  EXPECT_TRUE(Ed(1).Modified());
  // Said once: not asked again until the file changes once more.
  commands->CheckReloads();
  EXPECT_EQ(prompter.Messages().size(), 2u);
}

// The question runs a nested event loop in the program: an activation meanwhile does nothing.
class ReenteringPrompter : public TScriptedPrompter {
 public:
  TModalResult MessageBox(const TMessageBoxRequest& request) override {
    if (reenter) {
      auto again = std::move(reenter);
      again();
    }
    return TScriptedPrompter::MessageBox(request);
  }
  std::function<void()> reenter;
};

TEST_F(ActivationTest, TheCheckDoesNotReenterWhileItsQuestionIsOpen) {
  ReenteringPrompter asking;
  TDocumentCommands cmds(TDocumentsOwner(*state, *settingsFile), asking, hooks);
  OpenPath(Script("a.pl", "v1\n"));
  ChangeOutside("a.pl", "v2\n");
  asking.reenter = [&] { cmds.CheckReloads(); };
  asking.AnswerMessage(mrNo);
  cmds.CheckReloads();
  EXPECT_EQ(asking.Messages().size(), 1u);
}

}  // namespace
