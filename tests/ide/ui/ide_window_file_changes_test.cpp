// Another program changes a file the window has open: the reload question can be declined
// (N, Escape or a click on No) and then keeps the edits until the file changes again;
// Save asks before it writes over the other program's change; and a save keeps every byte of
// the file outside the user's edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "ide_window_fixture.h"
#include "ide/ui/documents/activation_binder.h"
#include "platform/file_stamp.h"
#include "support/file_faults.h"
#include "support/hidden_change.h"
#include "platform/ui/qt_prompter.h"

namespace {
using namespace std::string_literals;

class IdeWindowFileChanges : public ::testing::Test, public IdeWindowFixture {
 protected:
  // The window on PATH with the real message boxes.
  void StartOn(const std::string& path) {
    WriteIni();
    form = std::make_unique<TIdeWindow>([&] {
      TIdeWindowServices s = Services(path);
      s.prompter = &boxes;
      return s;
    }());
    form->show();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    ASSERT_TRUE(RunUntil([&] { return form->State().documents.Record(0)->path == path; }));
  }
  // Another program appends LINE to the file, with a write time that surely differs.
  void AppendOutside(const std::string& path, const std::string& line) {
    dir.write("work/r.pl", dir.read("work/r.pl") + line);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(++later));
  }
  // Ctrl+S where the user types: the main tab's editor.
  void CtrlS() {
    QTest::keyClick(form->ScriptEditor(0), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
  }
  // The user leaves for another program and comes back.
  static void LeaveAndComeBack() {
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QApplication::processEvents();
  }

  TQtPrompter boxes;
  int later = 0;
};

// Answers each message box that shows as ANSWER does, and keeps their texts.
class TBoxAnswerer {
 public:
  explicit TBoxAnswerer(std::function<void(QMessageBox&)> answer) : answer_(std::move(answer)) {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || box == answered_) return;
      answered_ = box;
      texts.push_back(box->text().toStdString());
      answer_(*box);
    });
    poll_.start();
  }
  std::vector<std::string> texts;

 private:
  std::function<void(QMessageBox&)> answer_;
  QTimer poll_;
  QPointer<QMessageBox> answered_;
};

const std::string kQuestion =
    "r.pl has been modified by another application. Do you want reload this file from disk? YOU WILL LOSE ANY "
    "CHANGES YOU HAVE MADE IN QUILLMATE.";

TEST_F(IdeWindowFileChanges, TheReloadQuestionDeclinedKeepsTheEditsUntilTheFileChangesAgain) {
  struct Way {
    const char* name;
    std::function<void(QMessageBox&)> answer;
  };
  const Way ways[] = {
      {"N", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_N); }},
      {"Escape", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
      {"a click on No", [](QMessageBox& b) { QTest::mouseClick(b.button(QMessageBox::No), Qt::LeftButton); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const std::string path = dir.write("work/r.pl", "print 1;\n");
    StartOn(path);
    Key(Qt::Key_X, Qt::NoModifier, "x");
    ASSERT_EQ(Editor().Text(), "xprint 1;\r");
    TBoxAnswerer answerer(way.answer);
    AppendOutside(path, "print 2;\n");
    LeaveAndComeBack();
    ASSERT_EQ(answerer.texts, std::vector<std::string>{kQuestion});
    EXPECT_EQ(Editor().Text(), "xprint 1;\r");
    EXPECT_TRUE(Editor().GetModified());
    // The window comes back after the box, and again later: no question until the file changes.
    LeaveAndComeBack();
    LeaveAndComeBack();
    EXPECT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(Editor().Text(), "xprint 1;\r");
    AppendOutside(path, "print 3;\n");
    LeaveAndComeBack();
    EXPECT_EQ(answerer.texts.size(), 2u);
    EXPECT_EQ(Editor().Text(), "xprint 1;\r");
    EXPECT_EQ(dir.read("work/r.pl"), "print 1;\nprint 2;\nprint 3;\n");
    form->ScriptEditor(0)->Control().SetModified(false);
    Close();
  }
}

// A line another program appended while the window kept the focus: the window in front asks
// to reload at once; kept, Ctrl+S asks as well; No leaves the file as the other program wrote
// it and the tab modified; Yes writes the tab's text.
TEST_F(IdeWindowFileChanges, SaveAsksBeforeItWritesOverAnotherProgramsChange) {
  const std::string path = dir.write("work/r.pl", "print 1;\n");
  WriteIni();
  Start(path);
  ASSERT_TRUE(RunUntil([&] { return form->State().documents.Record(0)->path == path; }));
  Key(Qt::Key_X, Qt::NoModifier, "x");
  prompter.AnswerMessage(mrNo, kQuestion);
  AppendOutside(path, "print 2;\n");
  ASSERT_TRUE(RunUntil([&] { return prompter.Pending() == 0u; }));
  prompter.AnswerMessage(mrNo, ChangedOutsideQuestion("r.pl"));
  CtrlS();
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(prompter.Messages().back().DefaultResult, mrNo);
  EXPECT_EQ(dir.read("work/r.pl"), "print 1;\nprint 2;\n");
  EXPECT_TRUE(Editor().GetModified());
  prompter.AnswerMessage(mrYes, ChangedOutsideQuestion("r.pl"));
  CtrlS();
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(dir.read("work/r.pl"), "xprint 1;\n");
  EXPECT_FALSE(Editor().GetModified());
  // Written by this window since: the next save asks nothing.
  Key(Qt::Key_Y, Qt::NoModifier, "y");
  CtrlS();
  EXPECT_EQ(dir.read("work/r.pl"), "xyprint 1;\n");
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(prompter.Messages().size(), 3u);
}

// A save that fails on a full disk, of a file with a second link (so written in place, and its
// old text put back), by Ctrl+S or by autosave: the message says which file and why; neither
// coming back to the window nor the next save takes that write for another program's.
TEST_F(IdeWindowFileChanges, AFailedSaveOfTheWindowsOwnIsNeverTakenForAnotherProgramsChange) {
  const struct {
    const char* way;
    const char* settings;
    bool autosave;
  } ways[] = {{"Ctrl+S", "", false}, {"autosave", "autosave=1\n", true}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    TSmallDisk disk(64 << 10);
    const std::string path = disk.write("linked.pl", "print 1;\n");
    ASSERT_EQ(::link(path.c_str(), disk.file("second-name.pl").c_str()), 0);
    WriteIni(std::string(kSettings) + way.settings);
    Start(path);
    ASSERT_TRUE(RunUntil([&] { return form->State().documents.Record(0)->path == path; }));
    Editor().SetSelText(std::string(256 << 10, '#') + "\r");
    const std::string failed = "Cannot write file \"" + path + "\". " + disk.Reason();
    const size_t before = prompter.Messages().size();
    disk.Fill([&] {
      // Twice: the second save starts from what the first one left.
      for (int round = 0; round < 2; ++round) {
        prompter.AnswerMessage(mrOk, failed);
        if (!way.autosave) CtrlS();
        LeaveAndComeBack();  // autosave, when on, as the user leaves
        EXPECT_EQ(prompter.Pending(), 0u);
      }
      prompter.AnswerMessage(mrOk, failed);
      CtrlS();
    });
    EXPECT_EQ(prompter.Pending(), 0u);
    const std::vector<TMessageBoxRequest> messages = prompter.Messages();
    for (size_t i = before; i < messages.size(); ++i) EXPECT_EQ(messages[i].Text, failed) << i;
    EXPECT_EQ(disk.read("linked.pl"), "print 1;\n");
    EXPECT_EQ(disk.read("second-name.pl"), "print 1;\n");
    EXPECT_TRUE(Editor().GetModified());
    Editor().SetModified(false);
    ASSERT_TRUE(Close());
  }
}

// A file changed outside while the window was in front is not autosaved over when the user
// leaves: the question comes when the user is back.
TEST_F(IdeWindowFileChanges, AutosaveLeavesAFileChangedOutsideToTheUser) {
  const std::string path = dir.write("work/r.pl", "print 1;\n");
  WriteIni(std::string(kSettings) + "autosave=1\n");
  Start(path);
  ASSERT_TRUE(RunUntil([&] { return form->State().documents.Record(0)->path == path; }));
  Key(Qt::Key_X, Qt::NoModifier, "x");
  AppendOutside(path, "print 2;\n");
  prompter.AnswerMessage(mrNo, kQuestion);
  LeaveAndComeBack();
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(dir.read("work/r.pl"), "print 1;\nprint 2;\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("work/r.bak")));
  EXPECT_TRUE(Editor().GetModified());
}

// Another program rewrites the open file and leaves its write time as it was (the same size
// with both times put back, more bytes, a new inode): coming back asks to reload, and Ctrl+S
// asks before it writes over the other program's text, which stays on No.
TEST_F(IdeWindowFileChanges, AChangeThatKeepsTheWriteTimeIsAskedAboutOnReturnAndBySave) {
  for (const THiddenChange& change : HiddenChanges()) {
    SCOPED_TRACE(change.what);
    const std::string path = dir.write("work/r.pl", "print 1;\n");
    WriteIni();
    Start(path);
    ASSERT_TRUE(RunUntil([&] { return form->State().documents.Record(0)->path == path; }));
    Key(Qt::Key_X, Qt::NoModifier, "x");
    const size_t asked = prompter.Messages().size();
    const std::string theirs = MakeHiddenChange(path, change);
    // Seen by the window in front, or at the latest when the user comes back: asked once.
    prompter.AnswerMessage(mrNo, kQuestion);
    LeaveAndComeBack();
    ASSERT_TRUE(RunUntil([&] { return prompter.Pending() == 0; }));
    LeaveAndComeBack();
    prompter.AnswerMessage(mrNo, ChangedOutsideQuestion("r.pl"));
    CtrlS();
    EXPECT_EQ(prompter.Pending(), 0u);
    EXPECT_EQ(prompter.Messages().size() - asked, 2u);
    EXPECT_EQ(dir.read("work/r.pl"), theirs);
    EXPECT_EQ(Editor().Text(), "xprint 1;\r");
    EXPECT_TRUE(Editor().GetModified());
    form->ScriptEditor(0)->Control().SetModified(false);
    ASSERT_TRUE(Close());
  }
}

// A reload that fails (the file made unreadable, or a folder put in its place) says which file
// and why in one message box, keeps the tab's text, and is not offered again until the file
// changes once more.
TEST_F(IdeWindowFileChanges, AFailedReloadIsSaidOnceWithTheFileAndTheReason) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"unreadable",
       [this](const std::string& path) {
         AppendOutside(path, "print 2;\n");
         std::filesystem::permissions(path, std::filesystem::perms::none);
       },
       "Permission denied"},
      {"a folder in its place",
       [this](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
         std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(++later));
       },
       "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.reason) == "Permission denied" && ::geteuid() == 0) continue;  // root reads it all the same
    const std::string path = dir.write("work/r.pl", "print 1;\n");
    StartOn(path);
    Key(Qt::Key_X, Qt::NoModifier, "x");
    TBoxAnswerer answerer([](QMessageBox& b) {
      if (b.button(QMessageBox::Yes)) QTest::mouseClick(b.button(QMessageBox::Yes), Qt::LeftButton);
      else QTest::keyClick(&b, Qt::Key_Return);
    });
    c.spoil(path);
    LeaveAndComeBack();
    ASSERT_TRUE(RunUntil([&] { return answerer.texts.size() >= 2 && !QApplication::activeModalWidget(); }));
    // The window comes back after each box, and later again: nothing more is asked.
    LeaveAndComeBack();
    LeaveAndComeBack();
    ASSERT_EQ(answerer.texts.size(), 2u) << answerer.texts.back();
    EXPECT_EQ(answerer.texts[0], kQuestion);
    const std::string& told = answerer.texts[1];
    EXPECT_NE(told.find(path), std::string::npos) << told;
    EXPECT_NE(told.find(c.reason), std::string::npos) << told;
    EXPECT_EQ(Editor().Text(), "xprint 1;\r");
    EXPECT_TRUE(Editor().GetModified());
    // Changed once more: asked again.
    std::filesystem::remove_all(path);
    dir.write("work/r.pl", "print 3;\n");
    LeaveAndComeBack();
    ASSERT_TRUE(RunUntil([&] { return answerer.texts.size() == 3 && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(answerer.texts[2], kQuestion);
    EXPECT_EQ(Editor().Text(), "print 3;\r");
    EXPECT_FALSE(Editor().GetModified());
    Close();
  }
}

// Another program removes the file of a tab with unsaved text: the user is told once, with
// the file and the reason, in the words of a failed reload; the tab keeps its text; Ctrl+S
// writes the file again without a question. A tab without unsaved text is not told.
TEST_F(IdeWindowFileChanges, AFileRemovedUnderUnsavedTextIsToldOnce) {
  const std::string path = dir.write("work/r.pl", "print 1;\n");
  WriteIni();
  Start(path);
  ASSERT_TRUE(RunUntil([&] { return form->State().documents.Record(0)->path == path; }));
  const std::string gone = "Cannot open file \"" + path +
                           "\". No such file or directory\n\nThe file is gone: its tab keeps the text it had, not "
                           "saved.";
  // Unchanged: nothing said.
  std::filesystem::remove(path);
  LeaveAndComeBack();
  EXPECT_TRUE(prompter.Messages().empty());
  dir.write("work/r.pl", "print 1;\n");
  prompter.AnswerMessage(mrYes);  // the reload question of the file that came back
  LeaveAndComeBack();
  ASSERT_TRUE(RunUntil([&] { return prompter.Pending() == 0u; }));

  Key(Qt::Key_X, Qt::NoModifier, "x");
  prompter.AnswerMessage(mrOk, gone);
  std::filesystem::remove(path);
  LeaveAndComeBack();
  ASSERT_TRUE(RunUntil([&] { return prompter.Pending() == 0u; }));
  const size_t told = prompter.Messages().size();
  LeaveAndComeBack();
  LeaveAndComeBack();
  EXPECT_EQ(prompter.Messages().size(), told);
  EXPECT_EQ(Editor().Text(), "xprint 1;\r");
  EXPECT_TRUE(Editor().GetModified());
  CtrlS();
  EXPECT_EQ(dir.read("work/r.pl"), "xprint 1;\n");
  EXPECT_EQ(prompter.Messages().size(), told);
  // Gone once more under new unsaved text: told again.
  Key(Qt::Key_Y, Qt::NoModifier, "y");
  prompter.AnswerMessage(mrOk, gone);
  std::filesystem::remove(path);
  LeaveAndComeBack();
  ASSERT_TRUE(RunUntil([&] { return prompter.Pending() == 0u; }));
  EXPECT_EQ(prompter.Messages().size(), told + 1);
}

// Two windows on one file, autosave on, the user typing a word in one, then in the other, in
// turn. Switching, the window arrived in is activated before the one left has autosaved (two
// programs are told of the switch in no fixed order): it sees that write all the same, asks
// to reload, and no typed word is lost.
TEST_F(IdeWindowFileChanges, TwoWindowsOnOneFileSeeEachOthersAutosave) {
  const std::string path = dir.write("work/r.pl", "start\n");
  WriteIni(std::string(kSettings) + "autosave=1\n");
  Start(path);
  ASSERT_TRUE(RunUntil([&] { return form->State().documents.Record(0)->path == path; }));
  TScriptedPrompter otherPrompter;
  auto other = std::make_unique<TIdeWindow>([&] {
    TIdeWindowServices s = Services(path);
    s.prompter = &otherPrompter;
    return s;
  }());
  other->show();
  ASSERT_TRUE(RunUntil([&] { return other->State().documents.Record(0)->path == path; }));
  const auto binder = [](TIdeWindow& w) { return w.findChild<TActivationBinder*>("ActivationBinder"); };
  ASSERT_NE(binder(*form), nullptr);
  binder(*other)->StateChanged(Qt::ApplicationInactive);  // the first window is the one in front

  struct Side {
    TIdeWindow* window;
    TScriptedPrompter* prompter;
  };
  const Side sides[2] = {{form.get(), &prompter}, {other.get(), &otherPrompter}};
  const std::string reload = "r.pl has been modified by another application. Do you want reload this file from disk?";
  std::string expected = "start\n";
  const auto shown = [](std::string text) {
    for (char& c : text)
      if (c == '\n') c = '\r';
    return text;
  };
  const char* words[] = {"one", "two", "three", "four", "five", "six"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(words[i]);
    const Side& from = sides[i % 2];
    const Side& to = sides[(i + 1) % 2];
    QApplication::setActiveWindow(from.window);
    TVizodiViduWidget* editor = from.window->ScriptEditor(0);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(editor, words[i]);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(editor->Control().Text(), shown(words[i] + ("\n" + expected)));
    expected = words[i] + ("\n" + expected);

    to.prompter->AnswerMessage(mrYes, reload);
    binder(*to.window)->StateChanged(Qt::ApplicationActive);
    binder(*from.window)->StateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(dir.read("work/r.pl"), expected) << "autosaved";
    ASSERT_TRUE(RunUntil([&] { return to.prompter->Pending() == 0u; })) << "the window arrived in asks";
    EXPECT_EQ(to.window->ScriptEditor(0)->Control().Text(), shown(expected));
    EXPECT_FALSE(to.window->ScriptEditor(0)->Control().GetModified());
  }
  EXPECT_EQ(dir.read("work/r.pl"), "six\nfive\nfour\nthree\ntwo\none\nstart\n");
  EXPECT_EQ(prompter.Messages().size(), 3u);
  EXPECT_EQ(otherPrompter.Messages().size(), 3u);
  other->ScriptEditor(0)->SetModified(false);
  EXPECT_TRUE(other->close());
}

// Ctrl+S in the window, LF line ends (the default): the bytes of lines not edited stay.
TEST_F(IdeWindowFileChanges, ASaveKeepsTheBytesOfLinesNotEdited) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"lone CR", "first\nprint \"50%\\r\";\rprint \"done\";\n"},
      {"NUL", "first\nx\0y\n"s},
      {"latin-1", "first\ncaf\xe9\n"},
      {"no final line end", "first\nlast"},
      {"LF CR", "first\nsecond\n\rthird\n"},
  };
  WriteIni(std::string(kSettings) + "autolastscr=0\n");
  Start();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string path = dir.write("work/"s + std::to_string(&k - cases) + ".pl", k.bytes);
    prompter.AnswerOpen(path);
    if (k.bytes.find('\0') != std::string::npos) prompter.AnswerMessage(mrOk);  // "may be no text"
    Click("FileOpen");
    ASSERT_EQ(form->State().documents.Record(form->State().documents.activeDocument)->path, path);
    TVizodiViduWidget* shown = form->ScriptEditor(form->State().documents.activeDocument);
    shown->setFocus();
    QTest::keyClick(shown, Qt::Key_Z);
    QTest::keyClick(shown, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(prompter.Pending(), 0u);
    EXPECT_EQ(ReadFileNow(path).Bytes, "z" + k.bytes);
  }
}

}  // namespace
