// Starting the edit window and the external editor, and the perl-not-found window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <filesystem>

#include "ide/ui/main_window/part_owners.h"
#include "ide/ui/main_window/ide_window.h"
#include "platform/ui/text_codec.h"
#include "ide_window_fixture.h"

namespace {
class Launching : public ::testing::Test, public IdeWindowFixture {
 protected:
  // A program started from FORM shows a window that takes the keys, and closes it: none of
  // this program's windows has them, and the pointer is outside the main window.
  void AnotherProgramTakesTheKeysAndCloses(TIdeWindow& form) {
    QWindow shown;
    shown.show();
    shown.requestActivate();
    ASSERT_TRUE(RunUntil([&] { return QGuiApplication::focusWindow() == &shown; }));
    shown.hide();
    QCursor::setPos(form.geometry().bottomRight() + QPoint(200, 200));
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == nullptr; }));
  }
};
}  // namespace

TEST_F(Launching, TheEditWindowGetsThePathAsOneArgument) {
  WriteIni();
  const std::string quilledit = dir.write("inst/quilledit", "#!/bin/sh\n");
  std::filesystem::permissions(quilledit, std::filesystem::perms::owner_all);
  TIdeWindow& form = Start();
  form.State().project.mainScriptPath = dir.file("work/main.pl");
  const std::string chosen = dir.file("My Scripts/it's here.pl");
  prompter.AnswerOpen(chosen);
  form.MenuItem("FileOpenInEditWindow")->trigger();
  ASSERT_EQ(prompter.Asked().size(), 1u);
  const TFileDialogRequest& request = prompter.Asked()[0].Dialog;
  EXPECT_EQ(request.Title, "Open in New Edit Window");
  EXPECT_EQ(request.InitialDir, dir.file("work") + "/");
  EXPECT_EQ(request.Filter, "Perl Files (*.cgi; *.pl*; *.pm;*.plx)|*.cgi;*.pl;*.pm;*.plx|Alll Files (*.*)|*.*");
  ASSERT_EQ(launcher.Launches.size(), 1u);
  EXPECT_EQ(launcher.Launches[0].Program, quilledit);
  EXPECT_EQ(launcher.Launches[0].Args, (std::vector<std::string>{chosen}));
  // A cancelled dialog starts nothing.
  prompter.AnswerOpen(std::nullopt);
  form.MenuItem("FileOpenInEditWindow")->trigger();
  EXPECT_EQ(launcher.Launches.size(), 1u);
}

// Without a window manager (the offscreen platform here) the edit window's end leaves no
// window with the keys: the main window takes them back itself, wherever the pointer is, and
// the next keys reach its editor.
TEST_F(Launching, TheMainWindowTakesTheKeysBackWhenTheEditWindowEnds) {
  WriteIni();
  const std::string quilledit = dir.write("inst/quilledit", "#!/bin/sh\n");
  std::filesystem::permissions(quilledit, std::filesystem::perms::owner_all);
  TIdeWindow& form = Start();
  TVizodiViduWidget* editor = form.ScriptEditor(0);
  editor->setFocus();
  ASSERT_TRUE(RunUntil([&] { return editor->hasFocus(); }));
  prompter.AnswerOpen(dir.file("other.pl"));
  form.MenuItem("FileOpenInEditWindow")->trigger();
  ASSERT_EQ(launcher.Running.size(), 1u);
  AnotherProgramTakesTheKeysAndCloses(form);
  launcher.EndRunning();
  ASSERT_TRUE(RunUntil([&] { return form.isActiveWindow() && editor->hasFocus(); }));
  Keys(Qt::Key_X, {}, "x");
  EXPECT_EQ(Editor().Text(), "x");
  // A window of this program that has the keys keeps them when another edit window ends.
  prompter.AnswerOpen(dir.file("third.pl"));
  form.MenuItem("FileOpenInEditWindow")->trigger();
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(RunUntil([&] { return other.isActiveWindow(); }));
  launcher.EndRunning();
  QApplication::processEvents();
  EXPECT_TRUE(other.isActiveWindow());
}

// View in Browser's browser (started through qmbrowse, which stays until it ends) takes the
// keys while it shows; without a window manager its end leaves no window with them: the main
// window takes them back, and Alt+F opens File.
TEST_F(Launching, TheMainWindowTakesTheKeysBackWhenViewInBrowsersBrowserEnds) {
  WriteIni();
  const std::string qmbrowse = dir.write("inst/qmbrowse", "#!/bin/sh\n");
  std::filesystem::permissions(qmbrowse, std::filesystem::perms::owner_all);
  TIdeWindow& form = Start();
  ShowPage("OutputPage");
  auto* view = Widget<QPushButton>("ButtonViewBrowse");
  ClickOn(view);
  ASSERT_EQ(launcher.Launches.size(), 1u);
  EXPECT_EQ(launcher.Launches[0].Program, qmbrowse);
  ASSERT_EQ(launcher.Running.size(), 1u);
  AnotherProgramTakesTheKeysAndCloses(form);
  launcher.EndRunning();
  ASSERT_TRUE(RunUntil([&] { return form.isActiveWindow() && view->hasFocus(); }));
  Keys(Qt::Key_F, Qt::AltModifier);
  EXPECT_TRUE(RunUntil([&] { return QApplication::activePopupWidget() == form.Menu("FileMenu"); }));
  Keys(Qt::Key_Escape);
}

TEST_F(Launching, TheExternalEditorGetsItsOwnArgumentsThenTheFile) {
  WriteIni("tutor=1\nexteditor=gvim -f\n");
  TIdeWindow& form = Start();
  form.State().project.mainScriptPath = dir.file("a b/main.pl");
  form.Button("SpeedButtonExtEdit")->trigger();
  editor_rec* second = form.State().documents.PlaceNewRecord();
  second->path = dir.file("lib/Mod.pm");
  form.Button("SpeedButtonExtEdit")->trigger();
  ASSERT_EQ(launcher.Launches.size(), 2u);
  EXPECT_EQ(launcher.Launches[0].Program, "gvim");
  EXPECT_EQ(launcher.Launches[0].Args, (std::vector<std::string>{"-f", dir.file("a b/main.pl")}));
  EXPECT_EQ(launcher.Launches[1].Args, (std::vector<std::string>{"-f", dir.file("lib/Mod.pm")}));

  form.State().settings.exteditor.clear();
  prompter.AnswerMessage(mrOk, "You must select an external editor.");
  form.Button("SpeedButtonExtEdit")->trigger();
  EXPECT_EQ(prompter.Messages()[0].Caption, "Quillmate");
  EXPECT_EQ(launcher.Launches.size(), 2u);
}

TEST_F(Launching, ThePerlNotFoundWindowStoresTheNamedInterpreter) {
  WriteIni("tutor=1\nPerl=/opt/old/perl\n");
  TIdeWindow& form = Start();
  std::vector<std::string> shown;
  TFormDownload download(
      DownloadOwnerOf(form.State(), form.SettingsFile()), prompter, help, [&](const std::string& t) { shown.push_back(t); }, &form);
  download.show();
  EXPECT_EQ(download.windowTitle(), "Quillmate");
  EXPECT_EQ(download.EditPerl->text(), "/opt/old/perl");

  prompter.AnswerOpen("/usr/bin/perl");
  download.ButtonPerl->click();
  EXPECT_EQ(prompter.Asked()[0].Dialog.FileName, "/opt/old/perl");
  download.ButtonClose->click();
  EXPECT_EQ(download.result(), QDialog::Accepted);
  EXPECT_EQ(form.State().settings.perl, "/usr/bin/perl");
  EXPECT_NE(Ini().find("Perl=/usr/bin/perl"), std::string::npos);

  // Closed with an empty entry: the old path stays and is written again.
  download.show();
  download.EditPerl->clear();
  download.ButtonClose->click();
  EXPECT_EQ(form.State().settings.perl, "/usr/bin/perl");
  EXPECT_NE(Ini().find("Perl=/usr/bin/perl"), std::string::npos);

  download.ButtonHelp->click();
  EXPECT_EQ(help.Requests, (std::vector<std::string>{"context 1019"}));
  EXPECT_TRUE(shown.empty());
}

// The perl check before a tool's perl: a setting naming a file is that file; an empty one is
// the perl on PATH; one naming no file shows the perl-not-found window, and what the user
// named there is looked at again.
TEST(PerlCheck, NamesTheSettingsFileOrThePerlOnPathElseShowsTheWindowAndLooksAgain) {
  const std::string onPath = EncodePath(QStandardPaths::findExecutable("perl"));
  ASSERT_FALSE(onPath.empty());
  struct Case {
    std::string setting;    // `Perl` before the check
    std::string named;      // what the user names in the window, if it is shown
    std::string expected;   // the check's answer
    bool shown;             // whether the window was shown
  };
  const std::vector<Case> cases = {
      {onPath, "", onPath, false},
      {"", "", onPath, false},
      {"/no/such/perl", onPath, onPath, true},
      {"/no/such/perl", "/still/no/perl", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting + " -> " + c.named);
    std::string perl = c.setting;
    TDownloadOwner owner;
    owner.perl = [&] { return perl; };
    bool shown = false;
    EXPECT_EQ(CheckedPerlPath(owner, [&] { shown = true; perl = c.named; }), c.expected);
    EXPECT_EQ(shown, c.shown);
  }
}
