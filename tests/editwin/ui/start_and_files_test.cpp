// Start-up, Save, Save As, closing with changes, unreadable files and failing saves.
#include <QAction>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include "editor/control/messages.h"
#include "editor/transfer/binary_check.h"
#include "editwin/ui/quilledit_app.h"
#include "platform/file_stamp.h"
#include "platform/kept_copies.h"
#include "platform/kept_copy_offer.h"
#include "platform/paths.h"
#include "editwin/ui/edit_window_fixture.h"
#include "support/file_faults.h"
#include "support/pdf_pages.h"
#include "support/text_encoding_scope.h"

TEST_F(EditWindowTest, NoArgumentsGiveAnEmptyEditorAndTheBareCaption) {
  TEditWindow& w = Open();
  EXPECT_EQ(Caption(), "Quillmate Edit Window");
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(w.FilePath(), "");
  EXPECT_EQ(w.AppTitle(), "QM");
  EXPECT_EQ(w.InstallFolder(), install);
}

TEST_F(EditWindowTest, MissingFileGivesItsCaptionAndSaveCreatesIt) {
  const std::string path = dir.file("new one.pl");
  TEditWindow& w = Open(path);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Caption(), "new one.pl - Quillmate Edit Window");
  EXPECT_EQ(w.AppTitle(), "new one.pl - QM");
  Insert("print 1;");
  EXPECT_TRUE(w.FileSaveClick());
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(dir.read("new one.pl").substr(0, 8), "print 1;");
  EXPECT_TRUE(prompter.Asked().empty());
}

TEST_F(EditWindowTest, SaveWritesLfByDefaultAndCrLfWithUnixsaveOffKeepingPermissions) {
  const std::string path = dir.write("a.pl", "#!/usr/bin/perl\nprint 1;\n");
  ::chmod(path.c_str(), 0751);
  TEditWindow& w = Open(path);
  EXPECT_EQ(Text(), "#!/usr/bin/perl\rprint 1;\r");
  Control().SetSelStart(0);
  Insert("#x\r");
  EXPECT_EQ(w.StatusPanel(1), "MODIFIED");
  ASSERT_TRUE(w.FileSaveClick());
  EXPECT_EQ(dir.read("a.pl"), "#x\n#!/usr/bin/perl\nprint 1;\n");
  EXPECT_FALSE(Control().GetModified());
  EXPECT_EQ(w.StatusPanel(1), "");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u);

  Setting("unixsave=0");
  ASSERT_TRUE(w.FileSaveClick());
  EXPECT_EQ(dir.read("a.pl"), "#x\r\n#!/usr/bin/perl\r\nprint 1;\r\n");
}

// The program's own entry, as main runs it: the arguments of a path with a blank.
TEST_F(EditWindowTest, PathWithBlanksGivenAsTwoArgumentsLoadsThatFile) {
  const std::string path = dir.write("my script.pl", "print 2;\n");
  const std::string folder = dir.path().string();
  setenv("QUILLMATE_INI", ini.c_str(), 1);
  std::string first = folder + "/my", second = "script.pl";
  char program[] = "quilledit";
  char* argv[] = {program, first.data(), second.data(), nullptr};
  std::string caption, text;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TEditWindow*>(top); form && form->isVisible()) {
        caption = EncodeText(form->windowTitle());
        text = form->Editor()->Control().Text();
        form->close();
      }
  });
  EXPECT_EQ(QuilleditMain(3, argv), 0);
  unsetenv("QUILLMATE_INI");
  EXPECT_EQ(caption, "my script.pl - Quillmate Edit Window");
  EXPECT_EQ(text, "print 2;\r");
}

// The program itself, given something that is no readable file: a folder says what a FIFO
// says, and the window keeps no name that a Save could write to.
TEST_F(EditWindowTest, AFolderOrAFifoGivenToTheProgramIsNamedAsUnreadable) {
  const std::string folder = dir.file("scripts");
  std::filesystem::create_directory(folder);
  const std::string fifo = dir.file("pipe.pl");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  setenv("QUILLMATE_INI", ini.c_str(), 1);
  for (const std::string& path : {folder, fifo}) {
    SCOPED_TRACE(path);
    std::string message, caption;
    auto* look = new QTimer;
    look->setInterval(20);
    QObject::connect(look, &QTimer::timeout, [&, look] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box) {
        message = EncodeText(box->text());
        box->accept();
        return;
      }
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<TEditWindow*>(top); form && form->isVisible()) {
          caption = EncodeText(form->windowTitle());
          look->stop();
          look->deleteLater();
          form->close();
        }
    });
    look->start();
    std::string argument = path;
    char program[] = "quilledit";
    char* argv[] = {program, argument.data(), nullptr};
    EXPECT_EQ(QuilleditMain(2, argv), 0);
    EXPECT_EQ(message.rfind("File '" + path + "' cannot be opened for reading", 0), 0u) << message;
    EXPECT_EQ(caption, "Quillmate Edit Window");
  }
  unsetenv("QUILLMATE_INI");
}

TEST_F(EditWindowTest, SaveAsAppendsPlOnlyWithoutADot) {
  const struct {
    const char* chosen;
    const char* written;
  } cases[] = {{"foo", "foo.pl"}, {"x.cgi", "x.cgi"}};
  for (const auto& c : cases) {
    TEditWindow& w = Open();
    Insert("1;");
    prompter.AnswerSave(dir.file(c.chosen));
    ASSERT_TRUE(w.FileSaveAsClick()) << c.chosen;
    EXPECT_EQ(w.FilePath(), dir.file(c.written));
    EXPECT_EQ(dir.read(c.written), "1;");
    EXPECT_EQ(Caption(), std::string(c.written) + " - Quillmate Edit Window");
    EXPECT_EQ(prompter.Asked().back().Dialog.Filter, "Perl Files|*.pl;*.pm;*.cgi;*.plx");
  }
}

TEST_F(EditWindowTest, SaveAsAsksAboutTheNameThatIsWritten) {
  dir.write("foo.pl", "old");
  TEditWindow& w = Open();
  Insert("new");
  prompter.AnswerSave(dir.file("foo")).AnswerMessage(mrNo, dir.file("foo.pl") + " already exists.\nDo you want to replace it?");
  EXPECT_FALSE(w.FileSaveAsClick());
  EXPECT_EQ(dir.read("foo.pl"), "old");
  EXPECT_EQ(w.FilePath(), "");
  EXPECT_TRUE(Control().GetModified());
  // The dialog itself is not asked to confirm: the question above is the one.
  EXPECT_EQ(prompter.Asked()[0].Dialog.Options & ofOverwritePrompt, 0u);

  prompter.AnswerSave(dir.file("foo")).AnswerMessage(mrYes);
  EXPECT_TRUE(w.FileSaveAsClick());
  EXPECT_EQ(dir.read("foo.pl"), "new");
}

TEST_F(EditWindowTest, CloseWhileModifiedAsksAndCancelOrAFailedSaveKeepsItOpen) {
  const std::string path = dir.write("c.pl", "1;\n");
  TEditWindow& w = Open(path);
  Insert("x");
  const std::string question = "Save changes to " + path + "?";
  prompter.AnswerMessage(mrCancel, question);
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(Control().GetModified());
  EXPECT_EQ(prompter.Messages()[0].Caption, "Quillmate Editor Window");
  EXPECT_EQ(prompter.Messages()[0].Type, mtConfirmation);
  EXPECT_EQ(prompter.Messages()[0].Buttons, mbYesNoCancel);

  // Yes, and the save fails: a folder stands where the file was (another program's change,
  // which the user chooses to write over).
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  prompter.AnswerMessage(mrYes, question).AnswerMessage(mrYes, ChangedOutsideQuestion("c.pl")).AnswerMessage(mrOk);
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(Control().GetModified());
  EXPECT_EQ(Text(), "x1;\r");

  prompter.AnswerMessage(mrNo, question);
  EXPECT_TRUE(w.close());
  EXPECT_EQ(prompter.Pending(), 0u);
}

TEST_F(EditWindowTest, YesSavesAndCloses) {
  const std::string path = dir.write("y.pl", "1;\n");
  TEditWindow& w = Open(path);
  Insert("x");
  prompter.AnswerMessage(mrYes);
  EXPECT_TRUE(w.close());
  EXPECT_EQ(dir.read("y.pl"), "x1;\n");
}

// A file that cannot be read is named, and the window forgets its path: a Save then asks
// for a name instead of writing the empty editor over the file.
TEST_F(EditWindowTest, UnreadableFileIsNamedAndNeverWrittenOver) {
  const std::string path = dir.file("pipe.pl");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  prompter.AnswerMessage(mrOk);
  TEditWindow& w = Open(path);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_NE(prompter.Messages()[0].Text.find(path), std::string::npos) << prompter.Messages()[0].Text;
  EXPECT_EQ(w.FilePath(), "");
  EXPECT_EQ(Caption(), "Quillmate Edit Window");
  prompter.AnswerSave(std::nullopt);
  EXPECT_FALSE(w.FileSaveClick());
  EXPECT_EQ(prompter.Asked().back().Kind, TScriptedPrompter::TKind::Save);
}

TEST_F(EditWindowTest, FailingSaveShowsTheControlsMessageAndKeepsTextAndModified) {
  const std::string folder = dir.file("gone") + "/";
  std::filesystem::create_directory(folder);
  TEditWindow& w = Open(folder + "s.pl");
  Insert("abc");
  std::filesystem::remove(folder);
  prompter.AnswerMessage(mrOk);
  EXPECT_FALSE(w.FileSaveClick());
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_NE(prompter.Messages()[0].Text.find("s.pl"), std::string::npos) << prompter.Messages()[0].Text;
  EXPECT_EQ(Text(), "abc");
  EXPECT_TRUE(Control().GetModified());
  EXPECT_EQ(w.StatusPanel(1), "MODIFIED");
}

TEST_F(EditWindowTest, UnusableSettingsFileGivesOneMessageAndTheDefaults) {
  dir.write("quillmate2.ini", std::string("\0\1\2binary", 9));
  const std::string data = dir.file("data");
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  prompter.AnswerMessage(mrOk);
  TEditWindow& w = Open();
  unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_NE(prompter.Messages()[0].Text.find("settings file"), std::string::npos);
  EXPECT_EQ(w.WindowSettings().movbracks, 1);
  EXPECT_EQ(w.WindowSettings().dofpromt, 1);
  EXPECT_EQ(w.WindowSettings().tabblki, 1);
  EXPECT_EQ(w.InstallFolder(), data + "/quillmate/");
}

TEST_F(EditWindowTest, PrintAndPrintSelectionWriteThePrinterFile) {
  const std::string path = dir.write("p.pl", "print 1;\nprint 2;\n");
  TEditWindow& w = Open(path);
  w.FilePrintClick();
  EXPECT_TRUE(FileExists(pdf));
  std::filesystem::remove(pdf);
  printOk = false;  // the dialog cancelled
  w.PrintSelectionClick();
  EXPECT_FALSE(FileExists(pdf));
  EXPECT_TRUE(prompter.Asked().empty());
}

// Ctrl+K, P in the editor is Print Selection: the print dialog, then the selected rows only.
TEST_F(EditWindowTest, CtrlKPPrintsTheSelectedRows) {
  std::string text;
  for (int i = 1; i <= 300; ++i) text += "print " + std::to_string(i) + ";\n";
  TEditWindow& w = Open(dir.write("k.pl", text));
  Control().SetSelStart(static_cast<int32_t>(Control().Text().find("print 120")));
  Control().SetSelLength(20);
  Focus(*w.Editor());
  QTest::keyClick(w.Editor(), Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(w.Editor(), Qt::Key_P);
  ASSERT_TRUE(FileExists(pdf)) << "nothing printed";
  EXPECT_EQ(PdfPages(dir.read("print.pdf")), 1);
  EXPECT_FALSE(Control().GetModified());
}

// The window takes the focus at its first show; and keys that reach its editor while another
// window is the active one (X11 without a window manager hands them to the window under the
// pointer) still run its items.
TEST_F(EditWindowTest, TheWindowTakesTheKeysAndItsKeysWorkWhileItIsInactive) {
  const std::string path = dir.write("k.pl", "1;\n");
  TEditWindow& w = Open(path);
  EXPECT_EQ(QApplication::activeWindow(), &w);
  EXPECT_EQ(QApplication::focusWidget(), w.Editor());

  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QApplication::processEvents();
  ASSERT_NE(QApplication::activeWindow(), &w);
  ASSERT_EQ(w.focusWidget(), w.Editor());
  Insert("2;");
  QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
  QApplication::sendEvent(w.focusWidget(), &press);
  EXPECT_EQ(dir.read("k.pl"), "2;1;\n");
  EXPECT_FALSE(Control().GetModified());
}

// A file dragged from a file manager onto the editor: the window has no handler for dropped
// files, so the editor takes the file's name as dropped text at the drop point, one undo step;
// the window's own file stays.
TEST_F(EditWindowTest, AFileDroppedOnTheEditorGivesItsNameAtTheDropPoint) {
  const std::string path = dir.write("d.pl", "1;\n");
  const std::string other = dir.write("other file.pl", "2;\n");
  TEditWindow& w = Open(path);
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
  const TPoint at = Control().PosFromIndex(0);
  const QPoint point(at.X + 1, at.Y + 2);
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(point, actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.Editor()->viewport(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(point), actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.Editor()->viewport(), &drop);
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);  // the file stays where it is
  EXPECT_EQ(Text(), other + "\r1;\r");
  EXPECT_EQ(Caption(), "d.pl - Quillmate Edit Window");
  Control().Undo();
  EXPECT_EQ(Text(), "1;\r");
  EXPECT_EQ(dir.read("other file.pl"), "2;\n");
}

// A file with NUL and other control bytes opens with one message, shows every byte and
// writes back every byte that was not edited.
TEST_F(EditWindowTest, AFileThatIsNoTextOpensWithOneMessageAndKeepsItsBytes) {
  const std::string bytes("data\0\x01\x1B\x7F\xFF\xFE\n\x0Cmore\n", 16);
  const std::string path = dir.write("blob.pl", bytes);
  prompter.AnswerMessage(mrOk, std::string(SMayBeBinary));
  TEditWindow& w = Open(path);
  EXPECT_EQ(prompter.Pending(), 0u);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].Type, mtWarning);
  EXPECT_EQ(Text(), std::string("data\0\x01\x1B\x7F\xFF\xFE\r\x0Cmore\r", 16));
  Control().SetSelStart(static_cast<int32_t>(Text().size()));
  Insert("1;");
  ASSERT_TRUE(w.FileSaveClick());
  EXPECT_EQ(dir.read("blob.pl"), bytes + "1;");
}

TEST_F(EditWindowTest, TheStatusBarCountsCharacters) {
  TTextEncodingScope utf8("UTF-8");
  const std::string path = dir.write("u.pl", "my $s = \"caf\xC3\xA9 \xE4\xB8\xAD\";\n");
  TEditWindow& w = Open(path);
  Control().SetSelStart(15);  // after "café ": 14 characters before the caret
  EXPECT_EQ(w.StatusPanel(0), "Line: 1; Col: 15");
  Control().SetSelStart(18);  // after the wide 中: one character more
  EXPECT_EQ(w.StatusPanel(0), "Line: 1; Col: 16");
}

// A script of 3,000 lines as it was saved before and as a later save writes it: long enough
// that a save killed half-way leaves the file cut.
static std::pair<std::string, std::string> OldAndNewScript() {
  std::string before, after;
  for (int i = 0; i < 3000; ++i) {
    before += "print \"old " + std::to_string(i) + "\\n\";\n";
    after += "print \"new " + std::to_string(i) + "\\n\";\n";
  }
  return {before, after};
}

// A save of a file in a read-only folder (written in place) killed half-way: the next start
// of the edit window on that file offers the old text, puts it back and shows it.
TEST_F(EditWindowTest, TheNextStartOffersBackTheTextOfASaveCutOff) {
  const auto [before, after] = OldAndNewScript();
  const std::string path = dir.write("ro/a.pl", before);
  TReadOnlyFolder readOnly(dir.file("ro"));
  ASSERT_TRUE(readOnly.Held());
  ASSERT_TRUE(KillInTheMiddleOfASave(path, after));
  ASSERT_NE(dir.read("ro/a.pl"), before);

  prompter.AnswerMessage(mrYes, KeptCopyQuestion(KeptCopyKey(path)));
  Open(path);
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(dir.read("ro/a.pl"), before);
  std::string shown = before;
  for (char& c : shown)
    if (c == '\n') c = '\r';
  EXPECT_EQ(Text(), shown);
  EXPECT_TRUE(LeftCopies().empty());
}

// The day it went wrong: quillmate is killed half-way through a save of a script in a read-only
// folder (its copy kept); the edit window that has the script open saves it with Ctrl+S. The
// next start of the window asks nothing: the file and the editor hold what was saved last,
// and the stale copy is kept for the user, who is told where, never offered as the file's
// text.
TEST_F(EditWindowTest, ASaveAfterACutOneRetiresTheCutOnesCopy) {
  const auto [before, after] = OldAndNewScript();
  const std::string path = dir.write("ro/a.pl", before);
  TReadOnlyFolder readOnly(dir.file("ro"));
  ASSERT_TRUE(readOnly.Held());
  TEditWindow& w = Open(path);
  ASSERT_TRUE(KillInTheMiddleOfASave(path, after));
  ASSERT_EQ(LeftCopies().size(), 1u);
  ASSERT_TRUE(Focus(*w.Editor()));
  SendText(*w.Editor(), "#");
  // The cut write changed the file since it was opened: the save asks, and Yes writes.
  prompter.AnswerMessage(mrYes, ChangedOutsideQuestion("a.pl"));
  SendKey(*w.Editor(), Qt::Key_S, Qt::ControlModifier);
  const std::string saved = "#" + before;
  ASSERT_EQ(dir.read("ro/a.pl"), saved);
  ASSERT_EQ(prompter.Pending(), 0u);
  ASSERT_TRUE(w.close());
  window.reset();

  const size_t asked = prompter.Messages().size();
  prompter.AnswerMessage(mrOk);
  Open(path);
  ASSERT_EQ(prompter.Messages().size(), asked + 1) << prompter.Messages().back().Text;
  // Nothing is asked; the user is told where the old text is kept.
  EXPECT_EQ(prompter.Messages().back().Buttons, mbOKOnly);
  ASSERT_EQ(RetiredCopies().size(), 1u);
  EXPECT_NE(prompter.Messages().back().Text.find(RetiredCopies()[0]), std::string::npos);
  EXPECT_EQ(dir.read("ro/a.pl"), saved);
  std::string shown = saved;
  for (char& c : shown)
    if (c == '\n') c = '\r';
  EXPECT_EQ(Text(), shown);
  EXPECT_TRUE(LeftCopies().empty());
  ASSERT_EQ(RetiredCopies().size(), 1u);
  EXPECT_EQ(ReadFileNow(RetiredCopies()[0]).Bytes, before);
}
