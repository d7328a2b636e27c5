// Another program writes the file the edit window has open: Save asks before it writes over
// that change, and leaves the file alone unless the user says so.
#include <QApplication>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "editwin/ui/edit_window_fixture.h"
#include "platform/file_stamp.h"
#include "support/file_faults.h"
#include "support/hidden_change.h"

namespace {
// PATH rewritten by another program with TEXT, with a write time that surely differs.
void WriteOutside(const std::string& path, const std::string& text) {
  std::filesystem::path p(path);
  WriteFileBytes(p, text);
  std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(7));
}
}  // namespace

TEST_F(EditWindowTest, SaveAsksBeforeItWritesOverAnotherProgramsChange) {
  const std::string path = dir.write("r.pl", "print 1;\n");
  TEditWindow& w = Open(path);
  Type("x");
  WriteOutside(path, "print 1;\nprint 2;\n");
  auto ctrlS = [&] {
    QTest::keyClick(w.Editor(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
  };
  prompter.AnswerMessage(mrNo, ChangedOutsideQuestion("r.pl"));
  ctrlS();
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(dir.read("r.pl"), "print 1;\nprint 2;\n");
  EXPECT_TRUE(Control().GetModified());
  // Closing: Yes to "Save changes", then No to writing over: the window stays open.
  prompter.AnswerMessage(mrYes).AnswerMessage(mrNo, ChangedOutsideQuestion("r.pl"));
  EXPECT_FALSE(w.close());
  EXPECT_EQ(dir.read("r.pl"), "print 1;\nprint 2;\n");
  prompter.AnswerMessage(mrYes, ChangedOutsideQuestion("r.pl"));
  ctrlS();
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(dir.read("r.pl"), "xprint 1;\n");
  EXPECT_FALSE(Control().GetModified());
  // Written by this window since: no question.
  Type("y");
  ctrlS();
  EXPECT_EQ(dir.read("r.pl"), "xyprint 1;\n");
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(prompter.Messages().size(), 4u);
}

// Started on a file that did not exist, which another program then creates: asked as well.
TEST_F(EditWindowTest, AFileCreatedByAnotherProgramAfterTheStartIsNotWrittenOverUnasked) {
  const std::string path = dir.file("new.pl");
  TEditWindow& w = Open(path);
  Type("mine");
  WriteOutside(path, "theirs\n");
  prompter.AnswerMessage(mrNo, ChangedOutsideQuestion("new.pl"));
  EXPECT_FALSE(w.FileSaveClick());
  EXPECT_EQ(dir.read("new.pl"), "theirs\n");
  EXPECT_EQ(prompter.Pending(), 0u);
}

// Another program rewrites the file and leaves its write time as it was (the same size with
// both times put back, more bytes, a new inode): Ctrl+S still asks, and No keeps its text.
TEST_F(EditWindowTest, SaveAsksAboutAChangeThatKeepsTheWriteTime) {
  for (const THiddenChange& change : HiddenChanges()) {
    SCOPED_TRACE(change.what);
    const std::string path = dir.write("r.pl", "print 1;\n");
    TEditWindow& w = Open(path);
    Type("x");
    const std::string theirs = MakeHiddenChange(path, change);
    const size_t asked = prompter.Messages().size();
    prompter.AnswerMessage(mrNo, ChangedOutsideQuestion("r.pl"));
    QTest::keyClick(w.Editor(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(prompter.Pending(), 0u);
    EXPECT_EQ(prompter.Messages().size() - asked, 1u);
    EXPECT_EQ(dir.read("r.pl"), theirs);
    EXPECT_TRUE(Control().GetModified());
    Control().SetModified(false);
    ASSERT_TRUE(w.close());
    window.reset();
  }
}

// A save that fails on a full disk, of a file with a second link (written in place, its old
// text put back): the next Ctrl+S tries again without asking about another program's change,
// since there was none.
TEST_F(EditWindowTest, AFailedSaveOfTheWindowsOwnIsNotTakenForAnotherProgramsChange) {
  TSmallDisk disk(64 << 10);
  const std::string path = disk.write("linked.pl", "print 1;\n");
  ASSERT_EQ(::link(path.c_str(), disk.file("second-name.pl").c_str()), 0);
  TEditWindow& w = Open(path);
  Insert(std::string(256 << 10, '#') + "\r");
  disk.Fill([&] {
    for (int save = 0; save < 2; ++save) {
      prompter.AnswerMessage(mrOk);
      QTest::keyClick(w.Editor(), Qt::Key_S, Qt::ControlModifier);
      QApplication::processEvents();
    }
  });
  EXPECT_EQ(prompter.Pending(), 0u);
  ASSERT_EQ(prompter.Messages().size(), 2u);
  for (const TMessageBoxRequest& m : prompter.Messages())
    EXPECT_EQ(m.Text, "Cannot write file \"" + path + "\". " + disk.Reason());
  EXPECT_EQ(disk.read("linked.pl"), "print 1;\n");
  EXPECT_TRUE(Control().GetModified());
  Control().SetModified(false);
}
