// A save cut off by the end of a program, met by the window: the next start, and the next
// open of the file, offer its old text back; a save that could not keep the old text safe is
// refused and the tab keeps its changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "ide_window_fixture.h"
#include "platform/file_stamp.h"
#include "platform/kept_copies.h"
#include "platform/kept_copy_offer.h"
#include "support/file_faults.h"

namespace fs = std::filesystem;

namespace {
class IdeWindowKeptCopy : public ::testing::Test, public IdeWindowFixture {
 protected:
  // A script with a second hard link (so that it is written in place) whose save was killed
  // half-way; answers whether the file was left cut.
  bool CutSave() {
    path = dir.write("work/linked.pl", before);
    fs::create_hard_link(path, dir.file("work/other.pl"));
    return KillInTheMiddleOfASave(path, after) && ReadFileNow(path).Bytes != before;
  }
  static std::string Lines(const char* word) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += std::string("print \"") + word + " " + std::to_string(i) + "\\n\";\n";
    return text;
  }
  // TEXT as the editor holds it.
  static std::string Shown(std::string text) {
    for (char& c : text)
      if (c == '\n') c = '\r';
    return text;
  }
  size_t LeftCount() { return LeftCopies().size(); }

  const std::string before = Lines("old"), after = Lines("new");
  std::string path;
};
}  // namespace

// Started on the file after the kill: the question names the file, Yes puts the old text back
// before the file is opened, and the copy is gone.
TEST_F(IdeWindowKeptCopy, TheNextStartOffersTheOldTextAndPutsItBack) {
  ASSERT_TRUE(CutSave());
  WriteIni();
  prompter.AnswerMessage(mrYes, KeptCopyQuestion(KeptCopyKey(path)));
  Start(path);
  ASSERT_TRUE(RunUntil([&] { return form->State().documents.Record(0)->path == path; }));
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(ReadFileNow(path).Bytes, before);
  EXPECT_EQ(dir.read("work/other.pl"), before);
  EXPECT_EQ(Editor().Text(), Shown(before));
  EXPECT_FALSE(Editor().GetModified());
  EXPECT_EQ(LeftCount(), 0u);
  EXPECT_EQ(prompter.Messages().size(), 1u);
}

// A copy left while the window runs (another program was killed) is offered when the file is
// opened; No keeps the file as it is, and the copy goes.
TEST_F(IdeWindowKeptCopy, OpeningTheFileOffersTheOldTextAndNoLetsItGo) {
  WriteIni(std::string(kSettings) + "autolastscr=0\n");
  Start();
  ASSERT_TRUE(CutSave());
  const std::string cut = ReadFileNow(path).Bytes;
  prompter.AnswerOpen(path);
  prompter.AnswerMessage(mrNo, KeptCopyQuestion(KeptCopyKey(path)));
  Click("FileOpen");
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(Editor().Text(), Shown(cut));
  EXPECT_EQ(ReadFileNow(path).Bytes, cut);
  EXPECT_EQ(LeftCount(), 0u);
}

// With no safe place for the old text, Ctrl+S writes nothing in place: the message names the
// file and why, the tab stays modified, the file and its other name keep the old text.
TEST_F(IdeWindowKeptCopy, ASaveThatCannotKeepTheOldTextSafeIsRefused) {
  WriteIni(std::string(kSettings) + "autolastscr=0\n");
  Start();
  path = dir.write("work/linked.pl", "old\n");
  fs::create_hard_link(path, dir.file("work/other.pl"));
  fs::remove_all(dir.file("state/quillmate"));
  dir.write("state/quillmate", "a file where the folder of the copies would be");
  prompter.AnswerOpen(path);
  Click("FileOpen");
  Key(Qt::Key_X, Qt::NoModifier, "x");
  ASSERT_TRUE(Editor().GetModified());
  prompter.AnswerMessage(mrOk);
  Key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].Text, "Cannot write file \"" + path +
                                             "\". Its old text could not be kept safe first (" +
                                             dir.file("state/quillmate/saves") + ": Not a directory)");
  EXPECT_TRUE(Editor().GetModified());
  EXPECT_EQ(dir.read("work/linked.pl"), "old\n");
  EXPECT_EQ(dir.read("work/other.pl"), "old\n");
}

// Another program's save of the script is killed half-way (its copy kept); the window that has
// the script open then saves it with Ctrl+S, which works. The next start asks nothing: the
// file keeps what the window saved, and the stale copy is kept for the user, never offered.
TEST_F(IdeWindowKeptCopy, ALaterSaveRetiresTheCopyOfAnEarlierCutSave) {
  WriteIni(std::string(kSettings) + "autolastscr=0\n");
  path = dir.write("work/linked.pl", before);
  fs::create_hard_link(path, dir.file("work/other.pl"));
  Start();
  prompter.AnswerOpen(path);
  Click("FileOpen");
  ASSERT_EQ(Editor().Text(), Shown(before));
  // The window in front sees the cut write and asks to reload; the user keeps the text.
  prompter.AnswerMessage(mrNo, "linked.pl has been modified by another application. Do you want reload this file from disk?");
  ASSERT_TRUE(KillInTheMiddleOfASave(path, after));
  ASSERT_EQ(LeftCount(), 1u);
  ASSERT_TRUE(RunUntil([&] { return prompter.Pending() == 0u; }));
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_NumberSign, Qt::NoModifier, "#");
  // The cut write changed the file since it was opened: the save asks, and Yes writes.
  prompter.AnswerMessage(mrYes, ChangedOutsideQuestion("linked.pl"));
  Key(Qt::Key_S, Qt::ControlModifier);
  const std::string saved = "#" + before;
  ASSERT_EQ(ReadFileNow(path).Bytes, saved);
  ASSERT_EQ(prompter.Pending(), 0u);
  ASSERT_TRUE(Close());

  const size_t asked = prompter.Messages().size();
  prompter.AnswerMessage(mrOk);
  Start(path);
  ASSERT_TRUE(RunUntil([&] { return form->State().documents.Record(0)->path == path; }));
  ASSERT_EQ(prompter.Messages().size(), asked + 1) << prompter.Messages().back().Text;
  // Nothing is asked; the user is told where the old text is kept.
  EXPECT_EQ(prompter.Messages().back().Buttons, mbOKOnly);
  ASSERT_EQ(RetiredCopies().size(), 1u);
  EXPECT_NE(prompter.Messages().back().Text.find(RetiredCopies()[0]), std::string::npos);
  EXPECT_EQ(ReadFileNow(path).Bytes, saved);
  EXPECT_EQ(dir.read("work/other.pl"), saved);
  EXPECT_EQ(Editor().Text(), Shown(saved));
  EXPECT_EQ(LeftCount(), 0u);
  ASSERT_EQ(RetiredCopies().size(), 1u);
  EXPECT_EQ(ReadFileNow(RetiredCopies()[0]).Bytes, before);
}

// A save killed after all of its new text reached the disk, before its copy was removed: the
// next start knows the write finished, asks nothing and shows the new text.
TEST_F(IdeWindowKeptCopy, ASaveKilledAfterItsLastByteIsNotOfferedBack) {
  path = dir.write("work/linked.pl", before);
  fs::create_hard_link(path, dir.file("work/other.pl"));
  ASSERT_TRUE(KillDuringASave(path, after, true));
  ASSERT_EQ(LeftCount(), 1u) << "the copy was left";
  WriteIni();
  Start(path);
  ASSERT_TRUE(RunUntil([&] { return form->State().documents.Record(0)->path == path; }));
  EXPECT_TRUE(prompter.Messages().empty()) << prompter.Messages()[0].Text;
  EXPECT_EQ(ReadFileNow(path).Bytes, after);
  EXPECT_EQ(Editor().Text(), Shown(after));
  EXPECT_EQ(LeftCount(), 0u);
  EXPECT_TRUE(RetiredCopies().empty());
}

// Asked about a cut save, Enter takes the default, which keeps the file as it is.
TEST_F(IdeWindowKeptCopy, TheDefaultAnswerKeepsTheFile) {
  ASSERT_TRUE(CutSave());
  const std::string cut = ReadFileNow(path).Bytes;
  WriteIni();
  prompter.AnswerMessage(mrNo, KeptCopyQuestion(KeptCopyKey(path)));
  Start(path);
  ASSERT_TRUE(RunUntil([&] { return form->State().documents.Record(0)->path == path; }));
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].DefaultResult, mrNo);
  EXPECT_EQ(ReadFileNow(path).Bytes, cut);
  EXPECT_EQ(RetiredCopies().size(), 1u);
}
