// Form simulation, chaining and the field palette through the real main window: the real
// perl, real files, the commands as the user gives them.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>

#include "cgi/ui/field_palette_window.h"
#include "cgi/ui/simulation_panel.h"
#include "debugger/ui/run_controller.h"
#include "highlighter/ui/options_dialog.h"
#include "ide/ui/layout_faults.h"
#include "ide/ui/ide_window_fixture.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "ide/documents/document_commands.h"
#include "platform/profile.h"

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A CGI script that shows what it was given.
constexpr const char* kEcho =
    "read(STDIN, my $in, $ENV{'CONTENT_LENGTH'});\n"
    "print \"Content-type: text/html\\n\\nQS=[$ENV{'QUERY_STRING'}] IN=[$in]\\n\";\n";
// The simulation's own example: an edit and a check box.
constexpr const char* kExampleForm =
    "<form action=\"echo.cgi\" method=POST><input type=text name=name><input type=checkbox name=subscribe></form>";
constexpr const char* kForm =
    "<html><form action=\"echo.cgi\" method=POST>"
    "<input type=text name=name><input type=checkbox name=subscribe>"
    "<input type=submit name=go value=Send></form></html>";

class IdeWindowCgiTest : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    StartForRuns();
    RecordDialogs();
  }
  TIdeWindowCgi& Cgi() { return form->Cgi(); }
  TSimulationPanel& Panel() { return *Cgi().SimulationPanel; }
  void Open(const std::string& path) {
    prompter.AnswerOpen(path);
    Click("FileOpen");
  }
  void SelectForm(const std::string& path) {
    prompter.AnswerOpen(path);
    Cgi().ButtonReadForm->click();
  }
  // A script that prints OUTPUT (bytes as they are) to its standard output.
  static std::string Printing(std::string_view output) {
    std::string hex;
    for (unsigned char c : output) {
      static constexpr char kHex[] = "0123456789abcdef";
      hex += kHex[c >> 4];
      hex += kHex[c & 15];
    }
    return "binmode STDOUT; print pack('H*', '" + hex + "');\n";
  }
  // Writes PATH as a script that prints OUTPUT, opens it and runs it to its end (the main
  // script: the first one open).
  bool RunPrinting(const std::string& path, std::string_view output) { return RunScript(path, Printing(output)); }
  bool RunScript(const std::string& path, const std::string& code) {
    Open(dir.write(path, code));
    return RunToEnd();
  }
  std::vector<std::string> ErrorList() {
    std::vector<std::string> items;
    auto* list = Widget<QListWidget>("ListBoxErrors");
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
  }
};
}  // namespace

TEST_F(IdeWindowCgiTest, TheExampleReachesTheScriptAndTypedValuesReturnAfterReopening) {
  const std::string script = dir.write("work/echo.cgi", kEcho);
  const std::string html = dir.write("work/form.htm", kExampleForm);
  Open(script);
  SelectForm(html);
  ASSERT_EQ(Panel().Count(), 2);
  EXPECT_EQ(Panel().Label(0)->text(), "name");
  qobject_cast<QLineEdit*>(Panel().Input(0))->setText("John Smith & Co");
  qobject_cast<QCheckBox*>(Panel().Input(1))->setChecked(true);
  ASSERT_TRUE(RunToEnd()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(Contains(Output(), "QS=[name=John+Smith+%26+Co&subscribe=on&]")) << Output();
  EXPECT_TRUE(Contains(Output(), "IN=[name=John+Smith+%26+Co&subscribe=on&]")) << Output();

  // Closed and opened again: the values of the last run are offered.
  Click("FileClose");
  EXPECT_EQ(Panel().Count(), 0);
  Open(script);
  ASSERT_EQ(Panel().Count(), 2);
  EXPECT_EQ(qobject_cast<QLineEdit*>(Panel().Input(0))->text(), "John Smith & Co");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(Panel().Input(1))->isChecked());
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

TEST_F(IdeWindowCgiTest, OtherInputModesAndTheBrowserTestEmptyThePanelAndKeepTheTable) {
  Open(dir.write("work/echo.cgi", kEcho));
  SelectForm(dir.write("work/form.htm", kForm));
  ASSERT_EQ(Panel().Count(), 3);
  EXPECT_EQ(Panel().Label(2)->text(), "go (SUBMIT BUTTON)");
  const int fields = form->Fields().Count();
  Pages()->setCurrentWidget(Page("InputValuesPage"));

  Cgi().CheckBoxTestInBrowser->click();
  EXPECT_TRUE(Cgi().PanelBrowserTest->isVisible());
  EXPECT_FALSE(Cgi().GroupBoxForm->isVisible());
  EXPECT_TRUE(Cgi().GroupBoxBrowserTest->isVisible());
  Cgi().BuildFormSimulationPanel();
  EXPECT_EQ(Panel().Count(), 0);
  EXPECT_EQ(form->Fields().Count(), fields);
  Cgi().CheckBoxTestInBrowser->click();
  EXPECT_EQ(Panel().Count(), 3);  // back to the simulation: the fields again

  Widget<QRadioButton>("RadioInputStd")->click();
  Pages()->setCurrentWidget(Page("OutputPage"));
  Pages()->setCurrentWidget(Page("InputValuesPage"));
  EXPECT_EQ(Panel().Count(), 0);
  EXPECT_EQ(form->Fields().Count(), fields);
  Widget<QRadioButton>("RadioInputForm")->click();
  Pages()->setCurrentWidget(Page("OutputPage"));
  Pages()->setCurrentWidget(Page("InputValuesPage"));
  EXPECT_EQ(Panel().Count(), 3);
}

TEST_F(IdeWindowCgiTest, ChainingPutsTheOutputBesideTheTargetAndShowsItsFields) {
  struct Case {
    const char* folder;
    bool qmpfiles;
  } cases[] = {{"work", false}, {"work/a.b", false}, {"work/a.b", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + (c.qmpfiles ? " qmpfiles" : ""));
    form->State().settings.qmpfiles = c.qmpfiles;
    const std::string target = dir.write(std::string(c.folder) + "/next.cgi", "print 1;\n");
    const std::string project = ProjectFilePathFor(target, c.qmpfiles, install);
    {
      TProfileFile p(project);
      p.WriteString("Wizard", "form", "old.htm");
      p.WriteInt("Settings", "brwstest", 1);
    }
    ASSERT_TRUE(RunPrinting("work/first.cgi", "Content-type: text/html\n\n<form action=next.cgi><input name=city value=Oslo></form>"));
    prompter.AnswerOpen(target);
    Cgi().ButtonChain->click();
    EXPECT_TRUE(Cgi().ButtonChainGo->isEnabled());
    Cgi().ButtonChainGo->click();
    EXPECT_TRUE(Contains(dir.read(std::string(c.folder) + "/chaininput.htm"), "name=city")) << c.folder;
    TProfileFile p(project);
    EXPECT_EQ(p.ReadString("Wizard", "form", "x", 300), "old.htm");  // the target keeps its own form
    EXPECT_EQ(p.ReadInt("Settings", "brwstest", 7), 0);
    EXPECT_EQ(form->State().project.mainScriptPath, target);
    EXPECT_EQ(Pages()->currentWidget(), Page("InputValuesPage"));
    ASSERT_EQ(Panel().Count(), 1);
    EXPECT_EQ(qobject_cast<QLineEdit*>(Panel().Input(0))->text(), "Oslo");
    Click("FileCloseAll");
  }
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

// A script in the browser test chained to itself leaves the test: its record, the box and the
// pages show the simulation, filled with the chained form's fields.
TEST_F(IdeWindowCgiTest, ChainingAScriptInTheBrowserTestToItselfShowsTheSimulation) {
  const std::string script = dir.file("work/self.cgi");
  ASSERT_TRUE(RunPrinting("work/self.cgi", "Content-type: text/html\n\n<form action=self.cgi><input name=city value=Oslo></form>"));
  Pages()->setCurrentWidget(Page("InputValuesPage"));
  Cgi().CheckBoxTestInBrowser->click();
  ASSERT_TRUE(Cgi().PanelBrowserTest->isVisible());
  prompter.AnswerOpen(script);
  Cgi().ButtonChain->click();
  Cgi().ButtonChainGo->click();
  EXPECT_EQ(form->State().project.brwstest, 0);
  EXPECT_FALSE(Cgi().CheckBoxTestInBrowser->isChecked());
  EXPECT_TRUE(Cgi().GroupBoxForm->isVisible());
  EXPECT_FALSE(Cgi().GroupBoxBrowserTest->isVisible());
  EXPECT_FALSE(Cgi().PanelBrowserTest->isVisible());
  ASSERT_EQ(Panel().Count(), 1);
  EXPECT_EQ(qobject_cast<QLineEdit*>(Panel().Input(0))->text(), "Oslo");
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

// The target is known by its path: a script of the same name from another folder, open
// beside it, does not become the main script in its place.
TEST_F(IdeWindowCgiTest, ChainingMakesTheTargetTheMainScriptBesideAnotherOfItsName) {
  const std::string other =
      dir.write("work/next.cgi", Printing("Content-type: text/html\n\n<form action=next.cgi><input name=city value=Oslo></form>"));
  const std::string target = dir.write("work/a.b/next.cgi", "print 2;\n");
  Open(other);
  Open(dir.write("work/first.cgi", "print 1;\n"));
  ASSERT_EQ(form->State().project.mainScriptPath, other);
  ASSERT_TRUE(RunToEnd());
  prompter.AnswerOpen(target);
  Cgi().ButtonChain->click();
  Cgi().ButtonChainGo->click();
  EXPECT_EQ(form->State().project.mainScriptPath, target);
  EXPECT_EQ(form->State().documents.Record(form->State().documents.mainScriptDocument)->path, target);
  ASSERT_EQ(Panel().Count(), 1);
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

TEST_F(IdeWindowCgiTest, FieldPaletteWritesEveryRecordAndStartsQmfields) {
  const std::string qmfields = dir.write("inst/qmfields", "#!/bin/sh\n");
  std::filesystem::permissions(qmfields, std::filesystem::perms::owner_all);
  Open(dir.write("work/echo.cgi", kEcho));
  SelectForm(dir.write("work/form.htm", kForm));
  TFormFieldTable& t = form->Fields();
  ASSERT_EQ(t.Count(), 3);
  Click("ToolsFieldPalette");
  ASSERT_EQ(launcher.Launches.size(), 1u);
  EXPECT_EQ(launcher.Launches[0].Program, qmfields);
  TFieldPaletteWindow palette;
  palette.LoadFrom(IniPath());
  ASSERT_EQ(palette.List()->count(), 3);
  EXPECT_EQ(palette.List()->item(0)->text(), "[$name] ;");
  EXPECT_EQ(palette.List()->item(1)->text(), "[$subscribe] ;");
  // The form is read again without its check box and button: the palette offers the fields of
  // that form alone.
  SelectForm(dir.write("work/form2.htm", "<form action=echo.cgi><input name=name></form>"));
  ASSERT_EQ(t.Count(), 1);
  Click("ToolsFieldPalette");
  palette.LoadFrom(IniPath());
  ASSERT_EQ(palette.List()->count(), 1);
  EXPECT_EQ(palette.List()->item(0)->text(), "[$name] ;");

  // An empty table: the section is emptied, the program started all the same.
  Click("FileNew");
  t.Clear();
  Click("ToolsFieldPalette");
  EXPECT_EQ(launcher.Launches.size(), 3u);
  palette.LoadFrom(IniPath());
  EXPECT_EQ(palette.List()->count(), 0);
}

TEST_F(IdeWindowCgiTest, DisplayWithoutAFormOrWithAnUnreadableOneIsAMessageAndNothingStarts) {
  Cgi().CheckBoxTestInBrowser->click();
  prompter.AnswerMessage(mrOk, "You must select an HTML form.");
  Cgi().ButtonDisplay->click();
  EXPECT_EQ(form->focusWidget(), Cgi().EditBrowserTestPath);
  Cgi().EditBrowserTestPath->setText(QString::fromStdString(dir.file("work/none.htm")));
  prompter.AnswerMessage(mrOk);
  Cgi().ButtonDisplay->click();
  ASSERT_EQ(prompter.Messages().size(), 2u);
  EXPECT_TRUE(Contains(prompter.Messages()[1].Text, dir.file("work/none.htm")));
  EXPECT_EQ(Cgi().Browser(), nullptr);
  EXPECT_FALSE(Cgi().TimerBrowser.isActive());
  EXPECT_TRUE(Contains(dir.read("inst/DEBUG2/res.htm"), "<html>"));  // made at start-up
}

TEST_F(IdeWindowCgiTest, ViewInBrowserShowsTheOutputAfterItsHeader) {
  const std::string qmbrowse = dir.write("inst/qmbrowse", "#!/bin/sh\n");
  std::filesystem::permissions(qmbrowse, std::filesystem::perms::owner_all);
  ASSERT_TRUE(RunPrinting("work/hi.cgi", "Status: 200\nContent-type: text/html\n\n<p>hi</p>"));
  Cgi().ButtonViewBrowse->click();
  EXPECT_EQ(dir.read("inst/htmlout.htm"), "<p>hi</p>");
  ASSERT_EQ(launcher.Launches.size(), 1u);
  EXPECT_EQ(launcher.Launches[0].Program, qmbrowse);
  EXPECT_EQ(launcher.Launches[0].Args, (std::vector<std::string>{install + "htmlout.htm"}));
}

// Output that is not HTML is shown with its lines: escaped in a <pre> block (a plain-text
// header left out); HTML with or without its header as it came.
TEST_F(IdeWindowCgiTest, ViewInBrowserShowsPlainTextWithItsLines) {
  const std::string qmbrowse = dir.write("inst/qmbrowse", "#!/bin/sh\n");
  std::filesystem::permissions(qmbrowse, std::filesystem::perms::owner_all);
  const std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Output</title></head>\n<body><pre>";
  const std::string end = "</pre></body></html>\n";
  struct Case {
    const char* output;  // what the script prints
    std::string shown;   // htmlout.htm
  } cases[] = {
      {"total: 3 < 4 & done\nsecond line\n", page + "total: 3 &lt; 4 &amp; done\nsecond line\n" + end},
      {"Content-type: text/plain\n\nline one\nline two", page + "line one\nline two" + end},
      {"<html><body><p>x</p></body></html>", "<html><body><p>x</p></body></html>"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    ASSERT_TRUE(RunPrinting("work/out" + std::to_string(n++) + ".cgi", c.output));
    Cgi().ButtonViewBrowse->click();
    EXPECT_EQ(dir.read("inst/htmlout.htm"), c.shown);
    Click("FileClose");
  }
  EXPECT_EQ(launcher.Launches.size(), std::size(cases));
}

// What the script writes to its standard error goes to the error list and the output pane, as
// a web server writes it to its log; View in Browser and the chain make their pages of the
// standard output alone, read as a server reads it, a non-parsed-header script's status line
// too.
TEST_F(IdeWindowCgiTest, PagesAreMadeOfTheStandardOutputWhateverStandardErrorCarries) {
  const std::string qmbrowse = dir.write("inst/qmbrowse", "#!/bin/sh\n");
  std::filesystem::permissions(qmbrowse, std::filesystem::perms::owner_all);
  const std::string target = dir.write("work/chained/next.cgi", "print 1;\n");
  struct Case {
    const char* what;
    const char* code;     // the script; STDOUT unbuffered, so the two streams interleave
    const char* message;  // in the error list ("" for none)
  } cases[] = {
      {"warning before the header", "warn 'careful'; print \"Content-type: text/html\\n\\n<p>answer</p>\";", "careful"},
      {"warning inside the header",
       "print \"Status: 200 OK\\n\"; warn 'careful'; print \"Content-type: text/html\\n\\n<p>answer</p>\";", "careful"},
      {"warning after the page", "print \"Content-type: text/html\\n\\n<p>answer</p>\"; warn 'careful';", "careful"},
      {"die after the page", "print \"Content-type: text/html\\n\\n<p>answer</p>\"; die 'broken';", "broken"},
      {"warnings before and after", "warn 'one'; print \"Content-type: text/html\\r\\n\\r\\n<p>answer</p>\"; warn 'two';", "two"},
      {"NPH", "print \"HTTP/1.0 200 OK\\r\\nContent-Type: text/html\\r\\n\\r\\n<p>answer</p>\";", ""},
      {"NPH HTTP/1.1 with a warning inside",
       "print \"HTTP/1.1 200 OK\\r\\nServer: t\\r\\n\"; warn 'careful'; print \"Content-Type: text/html\\r\\n\\r\\n<p>answer</p>\";",
       "careful"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(RunScript("work/s" + std::to_string(n++) + ".cgi", std::string("$| = 1; ") + c.code + "\n"));
    if (*c.message) {
      const std::vector<std::string> errors = ErrorList();
      EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return Contains(e, c.message); }))
          << ::testing::PrintToString(errors);
      // The output page shows the messages as before.
      EXPECT_TRUE(Contains(Output(), c.message)) << Output();
    }
    Cgi().ButtonViewBrowse->click();
    EXPECT_EQ(dir.read("inst/htmlout.htm"), "<p>answer</p>");
    Cgi().EditChain->setText(QString::fromStdString(target));
    Cgi().ButtonChainGo->click();
    EXPECT_EQ(dir.read("work/chained/chaininput.htm"), "<p>answer</p>");
    Click("FileCloseAll");
  }
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

// The output page's bar in a small and a large window: every control whole, the hint
// wrapped beside the buttons, the chain field showing the start of its text.
TEST_F(IdeWindowCgiTest, TheOutputBarShowsWholeAndOptionsOpensTheOutputPanesSettings) {
  Pages()->setCurrentWidget(Page("OutputPage"));
  EXPECT_EQ(Cgi().ButtonOutputOptions->text(), "Options...");
  EXPECT_EQ(Cgi().LabelShowIOHint->text(),
            "To view your output without having to switch to this tab, choose Show Interactive I/O Window from the "
            "Run/Debug Menu.");
  for (const QSize size : {QSize(420, 320), QSize(1200, 850)}) {
    SCOPED_TRACE(size.width());
    form->resize(size);
    QApplication::processEvents();
    QApplication::processEvents();
    const std::vector<std::string> faults = layout_faults::Find(Page("OutputPage"));
    EXPECT_TRUE(faults.empty()) << layout_faults::Join(faults);
    EXPECT_TRUE(Cgi().LabelShowIOHint->isVisible());
    EXPECT_EQ(Cgi().EditChain->cursorPosition(), 0);
  }
  Cgi().EditChain->setText(QString::fromStdString(dir.file("work/a/long/way/down/to/the/target.cgi")));
  EXPECT_EQ(Cgi().EditChain->cursorPosition(), 0);

  bool seen = false;
  QTimer::singleShot(0, [this, &seen] {
    auto* dialog = qobject_cast<TOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    EXPECT_EQ(dialog->LangNameBox->text().toStdString(), "HTML / JS / VBS");
    dialog->reject();
  });
  Cgi().ButtonOutputOptions->click();
  EXPECT_TRUE(seen);
}
