// Another program writes the file the edit window has open: Save asks before it writes over
// that change, and leaves the file alone unless the user says so.
#include <QApplication>
#include <QTest>
#include <chrono>
#include <filesystem>

#include "editwin/ui/edit_window_fixture.h"
#include "platform/file_stamp.h"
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
