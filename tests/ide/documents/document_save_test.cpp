/*
 * Checks how tabs are written to disk. Line ends follow unixsave, and a save keeps the file's mode
 * and records its new modification time. Save As names the file and its project and appends ".pl"
 * to a name that has no dot. A write that cannot replace the file leaves both the file and the tab
 * unchanged. The list of recent files and Save All from an output page are checked too. Each test
 * queues its dialog and message answers on the scripted prompter before running the command.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ide/documents/document_fixture.h"
#include "platform/profile.h"

namespace {

using SaveTest = DocumentFixture;

TEST_F(SaveTest, LineEndsFollowUnixsave) {
  struct Case {
    int unixsave;
    const char* typed;
    const char* written;
  };
  // Text is typed with CR LF. With unixsave 1 it is written with LF, with 0 it is kept as typed. A
  // last line without an end stays without one in both cases.
  const Case cases[] = {
      {1, "a\r\nb\r\nc\r\n", "a\nb\nc\n"},
      {1, "a\r\nb\r\nc", "a\nb\nc"},
      {0, "a\r\nb\r\nc\r\n", "a\r\nb\r\nc\r\n"},
      {0, "a\r\nb\r\nc", "a\r\nb\r\nc"},
  };
  std::string p = Script("s.pl", "");
  ::chmod(p.c_str(), 0750);
  OpenPath(p);
  for (const Case& c : cases) {
    state->settings.unixsave = c.unixsave;
    // The text is cleared so that each case writes only its own typed lines.
    Ed(0).text.clear();
    Ed(0).Type(c.typed);
    EXPECT_EQ(commands->FileSave(), TSaveResult::Saved);
    EXPECT_EQ(dir.read("s.pl"), c.written) << c.unixsave << " " << c.typed;
    EXPECT_FALSE(Ed(0).Modified());
    EXPECT_EQ(docs().Record(0)->lastWrite, std::filesystem::last_write_time(p));
    struct stat st {};
    ::stat(p.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
  }
  // Saving the main script writes its project and names both in the settings.
  EXPECT_TRUE(std::filesystem::exists(dir.file("s.qmp")));
  EXPECT_EQ(settingsFile->ReadText(TSetting::source), p);
  EXPECT_EQ(settingsFile->ReadText(TSetting::project), dir.file("s.qmp"));
}

TEST_F(SaveTest, SaveAsOfTheMainScript) {
  std::filesystem::create_directories(dir.file("work"));
  std::filesystem::create_directories(dir.file("x.y"));
  struct Case {
    std::string chosen;
    std::string written;
    std::string project;
    std::string caption;
  };
  // "report" has no dot, so ".pl" is appended. "x.y/report" has a dot only in its folder, yet it
  // is left as chosen. Tool.CGI keeps its name, and its project takes ".qmp" in place of the
  // extension.
  const Case cases[] = {
      {dir.file("work/report"), dir.file("work/report.pl"), dir.file("work/report.qmp"), "report"},
      {dir.file("x.y/report"), dir.file("x.y/report"), dir.file("x.y/report.qmp"), "report"},
      {dir.file("work/Tool.CGI"), dir.file("work/Tool.CGI"), dir.file("work/Tool.qmp"), "Tool.CGI"},
  };
  for (const Case& c : cases) {
    Ed(0).Type("print 2;\r\n");
    prompter.AnswerSave(c.chosen);
    EXPECT_EQ(commands->FileSaveAs(), TSaveResult::Saved);
    EXPECT_TRUE(std::filesystem::exists(c.written)) << c.written;
    EXPECT_EQ(state->project.mainScriptPath, c.written);
    EXPECT_EQ(docs().Record(0)->path, c.written);
    EXPECT_EQ(state->project.filePath, c.project);
    EXPECT_TRUE(std::filesystem::exists(c.project));
    EXPECT_EQ(Caption(0), c.caption);
    EXPECT_EQ(hooks.currentFile, c.written);
    EXPECT_EQ(commands->RecentFiles().front(), c.written);
  }
}

TEST_F(SaveTest, SaveAsOfAnotherTabAndACancelledDialog) {
  commands->NewTab();
  Ed(1).Type("x");
  prompter.AnswerSave(std::nullopt);
  EXPECT_EQ(commands->FileSave(), TSaveResult::Cancelled);
  EXPECT_TRUE(Ed(1).Modified());
  EXPECT_EQ(Caption(1), "Untitled");
  prompter.AnswerSave(dir.file("lib"));
  EXPECT_EQ(commands->FileSave(), TSaveResult::Saved);
  EXPECT_EQ(Caption(1), "lib.pl");
  EXPECT_EQ(dir.read("lib.pl"), "x");
  EXPECT_EQ(state->project.mainScriptPath, "");
}

TEST_F(SaveTest, AReadOnlyTargetChangesNothing) {
  std::string p = Script("ro.pl", "old\n");
  // Read-only before it is opened: a mode changed later would be another program's change.
  ::chmod(p.c_str(), 0444);
  OpenPath(p);
  const TFileTime before = docs().Record(0)->lastWrite;
  std::filesystem::create_directories(dir.file(".ro.pl.tmp"));  // refused even to root
  Ed(0).Type("new");
  prompter.AnswerMessage(mrOk);
  // The refused write reports Failed and shows an error that names ro.pl. The text stays modified
  // and the file's time is unchanged.
  EXPECT_EQ(commands->FileSave(), TSaveResult::Failed);
  EXPECT_EQ(prompter.Messages().back().Type, mtError);
  EXPECT_NE(prompter.Messages().back().Text.find("ro.pl"), std::string::npos);
  EXPECT_TRUE(Ed(0).Modified());
  EXPECT_EQ(dir.read("ro.pl"), "old\n");
  EXPECT_EQ(docs().Record(0)->lastWrite, before);
  EXPECT_EQ(std::filesystem::last_write_time(p), before);

  // Save As onto a read-only file: the tab keeps its old name and path.
  const std::string other = Script("ro2.pl", "old\n");
  ::chmod(other.c_str(), 0444);
  std::filesystem::create_directories(dir.file(".ro2.pl.tmp"));
  // The dialog answer comes first, then the OK that dismisses the write error.
  prompter.AnswerSave(other).AnswerMessage(mrOk);
  commands->NewTab();
  Ed(1).Type("other");
  EXPECT_EQ(commands->FileSaveAs(), TSaveResult::Failed);
  // A failed Save As leaves the untitled tab without a path and with its old caption.
  EXPECT_EQ(docs().Record(1)->path, "");
  EXPECT_EQ(Caption(1), "Untitled");
  EXPECT_EQ(dir.read("ro2.pl"), "old\n");
}

TEST_F(SaveTest, RecentFilesKeepFiveAndShowSix) {
  std::vector<std::string> paths;
  Ed(0).Type("busy");
  for (int i = 0; i < 6; ++i) {
    paths.push_back(Script("r" + std::to_string(i) + ".pl"));
    // With tab 0 busy, r0.pl to r5.pl open into tabs 1 to 6, so the list gets six entries, newest
    // first.
    OpenPath(paths.back());
  }
  ASSERT_EQ(commands->RecentFiles().size(), 6u);
  EXPECT_EQ(commands->RecentFiles().front(), paths[5]);
  EXPECT_EQ(commands->RecentFiles().back(), paths[0]);
  EXPECT_EQ(hooks.recent, commands->RecentFiles());
  std::vector<std::string> kept = settingsFile->ReadRecentFiles();
  // The settings file keeps five entries, so the oldest, r0.pl, is dropped and r1.pl comes last.
  ASSERT_EQ(kept.size(), 5u);
  EXPECT_EQ(kept.back(), paths[1]);

  // Reopening a listed file moves it to the top without a copy.
  commands->TabShown(3);  // r2.pl: closed, then opened again from its item
  commands->Close();
  // The list reads r5, r4, r3, r2, ..., so item 3 is r2.pl, which was just closed. It moves to the
  // top and the list stays at six.
  commands->RecentClick(3);
  EXPECT_EQ(commands->RecentFiles().front(), paths[2]);
  EXPECT_EQ(commands->RecentFiles().size(), 6u);
  EXPECT_EQ(docs().ActiveRecord()->path, paths[2]);
}

TEST_F(SaveTest, SaveAllWritesEveryTabFromAnOutputPage) {
  OpenPath(Script("a.pl", "a\n"));
  OpenPath(Script("b.pl", "b\n"));
  commands->NewTab();
  Ed(2).Type("new tab");
  commands->TabShown(1);
  // The output page is shown when Save All runs. Every tab is still written, and tab 1 stays
  // active with its editor.
  hooks.outputPage = true;
  // The single queued Save answer goes to the untitled tab 2.
  prompter.AnswerSave(dir.file("c.pl"));
  commands->SaveAll();
  EXPECT_EQ(dir.read("a.pl"), "a\n");
  EXPECT_EQ(dir.read("b.pl"), "b\n");
  EXPECT_EQ(dir.read("c.pl"), "new tab");
  EXPECT_EQ(docs().activeDocument, 1);
  EXPECT_EQ(docs().ActiveEditor, &Ed(1));
  EXPECT_EQ(prompter.Pending(), 0u);
  // Every tab was written, changed or not; the untitled one through Save As.
  ASSERT_EQ(prompter.Asked().size(), 1u);
  EXPECT_EQ(prompter.Asked()[0].Kind, TScriptedPrompter::TKind::Save);
}

TEST(SaveAsName, PlIsAppendedOnlyToANameWithoutAnyDot) {
  EXPECT_EQ(SaveAsName("/w/report"), "/w/report.pl");
  // A dot anywhere in the path, even in a folder name, stops ".pl" from being appended.
  EXPECT_EQ(SaveAsName("/w/x.y/report"), "/w/x.y/report");
  EXPECT_EQ(SaveAsName("/w/report.txt"), "/w/report.txt");
}

}  // namespace
