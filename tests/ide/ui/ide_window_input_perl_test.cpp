// The input of a run through the real main window: the Input Values page's modes, batch
// input, the interactive I/O window, runs without debugging, and a first start with a fresh
// home folder. Real perl on script files in a temporary folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QThread>

#include "debugger/ui/debug_host.h"
#include "debugger/ui/form_io.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/ui/main_window/ide_window.h"
#include "cgi/ui/simulation_panel.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "ide/documents/document_commands.h"
#include "layout_faults.h"
#include "ide_window_fixture.h"

namespace {

class IdeWindowInput : public ::testing::Test, public IdeWindowFixture {
 protected:
  // FRESH: no installation folder named in the settings, as on a first start.
  void StartWindow(bool fresh = false) {
    if (fresh) {
      dir.write("config/quillmate2.ini", "[Settings]\ntutor=1\n");
      Start();
      CountRuns();
    } else {
      StartForRuns();
    }
    RecordDialogs();
  }
  void Run() {
    form->ScriptEditor(0)->setFocus();
    SendKey(form->ScriptEditor(0), Qt::Key_F9);
  }
  // The panes' texts with LF line ends (an editor keeps CR).
  static std::string Lf(std::string text) {
    for (char& c : text)
      if (c == '\r') c = '\n';
    return text;
  }
  std::string Output() { return Lf(OutputPane()->Control().Text()); }
  std::string IOOutput() { return Lf(Widget<TFormIO>("FormIO")->RichEditOut->Control().Text()); }
};

}  // namespace

TEST_F(IdeWindowInput, TheInputModesShowTheirControlsAndAreKeptInTheProject) {
  StartWindow();
  TIdeWindow& f = *form;
  EXPECT_EQ(Widget<QRadioButton>("RadioInputForm")->text(), "HTML Form Simulation (best for CGI)");
  EXPECT_EQ(Widget<QRadioButton>("RadioInputStd")->text(), "Batch Input (STDIN)");
  EXPECT_EQ(Widget<QRadioButton>("RadioInteractive")->text(), "Interactive IO (STDIN/STDOUT)");
  EXPECT_EQ(Widget<QPushButton>("ButtonSelectInputFile")->text(), "Select Input file >>");
  EXPECT_EQ(Widget<QPushButton>("ButtonClear")->text(), "&Clear");
  EXPECT_TRUE(Widget<QRadioButton>("RadioInputForm")->isChecked());
  EXPECT_FALSE(Widget<TFormIO>("FormIO")->isVisible());
  Pages()->setCurrentWidget(Page("InputValuesPage"));
  EXPECT_FALSE(Widget("PanelStdInput")->isVisible());
  std::vector<int> changes;
  QObject listener;  // ends the connection with the test's own variables
  QObject::connect(&f, &TIdeWindow::InputModeChanged, &listener, [&changes](int mode) { changes.push_back(mode); });

  struct Case {
    QRadioButton* button;
    int mode;
    bool panel, io;
  } cases[] = {
      {Widget<QRadioButton>("RadioInputStd"), imBatch, true, false},
      {Widget<QRadioButton>("RadioInteractive"), imInteractive, false, true},
      {Widget<QRadioButton>("RadioInputForm"), imFormSimulation, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    c.button->click();
    EXPECT_EQ(f.Project().itype, c.mode);
    EXPECT_EQ(f.Project().itype, c.mode);
    EXPECT_EQ(Widget("PanelStdInput")->isVisible(), c.panel);
    EXPECT_EQ(Widget<TFormIO>("FormIO")->isVisible(), c.io);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), c.mode);
  }

  // The project file keeps the mode; loading it shows the page as it was.
  const std::string project = dir.file("work/keep.qmp");
  f.State().project.filePath = project;
  Widget<QRadioButton>("RadioInteractive")->click();
  f.Documents().SaveProject();
  EXPECT_NE(dir.read("work/keep.qmp").find("itype=2"), std::string::npos) << dir.read("work/keep.qmp");
  dir.write("work/keep.qmp", "[Settings]\nitype=1\n");
  f.Documents().LoadProject();
  EXPECT_TRUE(Widget<QRadioButton>("RadioInputStd")->isChecked());
  EXPECT_TRUE(Widget("PanelStdInput")->isVisible());
  EXPECT_FALSE(Widget<TFormIO>("FormIO")->isVisible());
}

// The page as the user sees it in each mode, in a small window and a large one: only the
// mode's controls show, none overlaps or is cut off, every caption fits, and the mode's main
// pane fills what the window gives it.
TEST_F(IdeWindowInput, EachModeShowsItsControlsWholeInASmallAndALargeWindow) {
  StartWindow();
  TIdeWindow& f = *form;
  TIdeWindowCgi& cgi = f.Cgi();
  Pages()->setCurrentWidget(Page("InputValuesPage"));
  struct Mode {
    const char* name;
    QRadioButton* radio;
    bool browser;
    QWidget* pane;  // fills the page's room; none in interactive mode (its window is apart)
  } modes[] = {
      {"form", Widget<QRadioButton>("RadioInputForm"), false, cgi.SimulationPanel},
      {"browser test", Widget<QRadioButton>("RadioInputForm"), true, cgi.PanelBrowserTest},
      {"batch", Widget<QRadioButton>("RadioInputStd"), false, Widget<QTextEdit>("RichEditInputData")},
      {"interactive", Widget<QRadioButton>("RadioInteractive"), false, nullptr},
  };
  const QSize sizes[] = {{420, 320}, {640, 480}, {1200, 850}};
  for (const Mode& m : modes) {
    m.radio->click();
    if (cgi.CheckBoxTestInBrowser->isChecked() != m.browser) cgi.CheckBoxTestInBrowser->click();
    for (const QSize& size : sizes) {
      SCOPED_TRACE(std::string(m.name) + " at " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
      f.resize(size);
      QApplication::processEvents();
      QApplication::processEvents();
      const bool form = m.radio == Widget<QRadioButton>("RadioInputForm");
      EXPECT_TRUE(Widget<QRadioButton>("RadioInputForm")->isVisible() && Widget<QRadioButton>("RadioInputStd")->isVisible() && Widget<QRadioButton>("RadioInteractive")->isVisible());
      EXPECT_EQ(cgi.InputArea()->isVisible(), form);
      EXPECT_EQ(cgi.CheckBoxTestInBrowser->isVisible(), form);
      EXPECT_EQ(cgi.GroupBoxForm->isVisible(), form && !m.browser);
      EXPECT_EQ(cgi.SimulationPanel->isVisible(), form && !m.browser);
      EXPECT_EQ(cgi.GroupBoxBrowserTest->isVisible(), form && m.browser);
      EXPECT_EQ(cgi.PanelBrowserTest->isVisible(), form && m.browser);
      EXPECT_EQ(cgi.LabelConnect->isVisible(), form && m.browser);
      EXPECT_EQ(Widget("PanelStdInput")->isVisible(), m.radio == Widget<QRadioButton>("RadioInputStd"));
      EXPECT_EQ(Widget<TFormIO>("FormIO")->isVisible(), m.radio == Widget<QRadioButton>("RadioInteractive"));
      const std::vector<std::string> faults = layout_faults::Find(Page("InputValuesPage"));
      EXPECT_TRUE(faults.empty()) << layout_faults::Join(faults);
      if (m.pane && size.width() > 1000) {
        const QRect pane(m.pane->mapTo(Page("InputValuesPage"), QPoint(0, 0)), m.pane->size());
        EXPECT_GE(pane.right(), Page("InputValuesPage")->width() - 20);
        EXPECT_GE(pane.bottom(), Page("InputValuesPage")->height() - 20);
        EXPECT_GE(pane.width(), Page("InputValuesPage")->width() / 2);
      }
    }
  }
}

TEST_F(IdeWindowInput, AnInputFileFillsThePaneAndClearEmptiesIt) {
  StartWindow();
  Widget<QRadioButton>("RadioInputStd")->click();
  const std::string file = dir.write("work/in.txt", "first\nsecond\n");
  prompter.AnswerOpen(file);
  Widget<QPushButton>("ButtonSelectInputFile")->click();
  ASSERT_FALSE(prompter.Asked().empty());
  EXPECT_EQ(prompter.Asked().back().Dialog.Filter,
            "Text Files (*.txt)|*.txt|HTML Files (*htm; *.html)|*.htm;*.html|All Files|*.*");
  EXPECT_EQ(Widget<QLineEdit>("EditInputFile")->text().toStdString(), file);
  EXPECT_EQ(Widget<QTextEdit>("RichEditInputData")->toPlainText().toStdString(), "first\nsecond\n");
  Widget<QPushButton>("ButtonClear")->click();
  EXPECT_TRUE(Widget<QLineEdit>("EditInputFile")->text().isEmpty());
  EXPECT_TRUE(Widget<QTextEdit>("RichEditInputData")->toPlainText().isEmpty());

  prompter.AnswerOpen(dir.file("work/missing.txt"));
  Widget<QPushButton>("ButtonSelectInputFile")->click();
  EXPECT_EQ(dialogs, std::vector<std::string>{"Quillmate: Cannot open file."});
  EXPECT_TRUE(Widget<QLineEdit>("EditInputFile")->text().isEmpty());
}

TEST_F(IdeWindowInput, FormSimulationSendsANineThousandByteQueryAndEndsTheInput) {
  StartWindow();
  // Without simulation fields the query is the path info.
  form->State().project.pathInfo = "q=" + std::string(8998, 'a');
  Script("my $in = '';\nwhile (<STDIN>) { $in .= $_ }\nprint length($in), ' ', $ENV{CONTENT_LENGTH};\n");
  Run();
  ASSERT_TRUE(Finished()) << ::testing::PrintToString(dialogs);
  EXPECT_EQ(Output(), "9000 9000");
}

TEST_F(IdeWindowInput, BatchInputIsThePaneWithLfLineEndsThenItsEnd) {
  StartWindow();
  Widget<QRadioButton>("RadioInputStd")->click();
  Widget<QTextEdit>("RichEditInputData")->setPlainText("one\ntwo\n\x1a" "three");
  Script("my $n = 0;\nwhile (<STDIN>) { $n++; s/\\x1a/<1A>/; print \"[$_]\" }\nprint \"$n lines\";\n");
  Run();
  ASSERT_TRUE(Finished()) << ::testing::PrintToString(dialogs);
  // 0x1A is data here: the input ends where the pane does.
  EXPECT_EQ(Output(), "[one\n][two\n][<1A>three]3 lines");
}

TEST_F(IdeWindowInput, ATypedLineArrivesWithLfAfterItsPromptShows) {
  StartWindow();
  Widget<QRadioButton>("RadioInteractive")->click();
  ASSERT_TRUE(Widget<TFormIO>("FormIO")->isVisible());
  TFormIO& io = *Widget<TFormIO>("FormIO");
  EXPECT_EQ(io.windowTitle(), "Interactive I/O");
  EXPECT_FALSE(io.windowFlags() & Qt::WindowStaysOnTopHint);  // a dialog comes in front of it
  EXPECT_EQ(io.ButtonEnter->text(), "Enter");
  Script("print 'Name? ';\nmy $l = <STDIN>;\nprint \"[$l]\";\nmy $m = <STDIN>;\nprint \"[$m]\";\n");
  Run();
  // The prompt shows while the script waits for its line, in both panes.
  ASSERT_TRUE(RunUntil([&] { return IOOutput() == "Name? "; })) << IOOutput();
  EXPECT_EQ(Output(), "Name? ");
  io.EditInput->setText("Ann");
  SendKey(io.EditInput, Qt::Key_Return);
  EXPECT_TRUE(io.EditInput->text().isEmpty());
  ASSERT_TRUE(RunUntil([&] { return IOOutput() == "Name? [Ann\n]"; })) << IOOutput();
  io.EditInput->setText("Bob");
  io.ButtonEnter->click();
  ASSERT_TRUE(Finished());
  EXPECT_EQ(IOOutput(), "Name? [Ann\n][Bob\n]");
  EXPECT_EQ(Output(), IOOutput());
  // The window stays open, so the page in front stays as it was.
  EXPECT_NE(Pages()->currentWidget(), Page("OutputPage"));
  // With no run, a line goes nowhere.
  io.EditInput->setText("late");
  io.ButtonEnter->click();
  EXPECT_TRUE(io.EditInput->text().isEmpty());
}

TEST_F(IdeWindowInput, ShowInteractiveIOWindowAndClearOutputWindows) {
  StartWindow();
  ASSERT_FALSE(Widget<TFormIO>("FormIO")->isVisible());
  ASSERT_TRUE(TIdeWindow::ItemEnabled(form->MenuItem("RunShowIOWindow")));
  form->MenuItem("RunShowIOWindow")->trigger();
  EXPECT_TRUE(Widget<TFormIO>("FormIO")->isVisible());
  Script("print \"shown\\n\";\n");
  Run();
  ASSERT_TRUE(Finished());
  EXPECT_EQ(IOOutput(), "shown\n");
  form->MenuItem("ToolsClearOutput")->trigger();
  EXPECT_EQ(IOOutput(), "");
  EXPECT_EQ(Output(), "");
}

TEST_F(IdeWindowInput, WithoutIntegratedDebuggingTheScriptRunsThroughItsBreakpoints) {
  StartWindow();
  form->State().runChoices.integratedDebugging = false;  // the Options dialog's box
  Script("my $x = 1;\n$x++;\nprint \"x=$x\\n\";\n");
  Editor().Caret().SetVisibleRow(2);
  SendKey(form->ScriptEditor(0), Qt::Key_F5);
  ASSERT_EQ(form->State().documents.Record(0)->breakpoints.Count(), 1);
  Run();
  ASSERT_TRUE(Finished()) << ::testing::PrintToString(dialogs);
  EXPECT_EQ(Output(), "x=2\n");
  EXPECT_FALSE(Editor().LineHasGlyph(dgPausedLine, 2));
  EXPECT_EQ(Widget<QListWidget>("ListBoxErrors")->count(), 0);
}

TEST_F(IdeWindowInput, AFirstStartWithAFreshHomeDebugs) {
  env.Set("HOME", dir.file("home"));
  StartWindow(true);
  const std::string folder = form->State().installFolder;
  EXPECT_EQ(folder, dir.file("data") + "/quillmate/");
  EXPECT_TRUE(std::filesystem::exists(folder + "QM2DB.pm"));
  // The start timer's turn (the last script, when there is one) comes first.
  ASSERT_TRUE(RunUntil([&] { return !Widget<QTimer>("StartTimer")->isActive(); }));
  Script("my $x = 1;\nprint \"x=$x\\n\";\n");
  form->MenuItem("RunStepInto")->trigger();
  ASSERT_TRUE(RunUntil([&] {
    return form->RunController().Session().Phase() == TRunPhase::Paused && Editor().LineHasGlyph(dgPausedLine, 1);
  })) << ::testing::PrintToString(dialogs);
  // A fresh settings file has keyboard style 1 (Run/Continue on F5): the menu item.
  form->MenuItem("RunContinue")->trigger();
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Output(), "x=1\n");
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

TEST_F(IdeWindowInput, AHundredThousandWarningsLeaveTheWindowAnswering) {
  StartWindow();
  Script("warn \"w$_\\n\" for 1 .. 100_000;\nprint \"end\\n\";\n");
  Run();
  int turns = 0;
  ASSERT_TRUE(RunUntilWhile(
      [&] {
        ++turns;
        return finished > finishedSeen;
      },
      [&] { return RunUnderway(); }));
  finishedSeen = finished;
  EXPECT_GT(turns, 3);
  ASSERT_EQ(Widget<QListWidget>("ListBoxErrors")->count(), 100'000);
  EXPECT_EQ(Widget<QListWidget>("ListBoxErrors")->item(99'999)->text().toStdString(), "w100000");
}

// The run controller's tests take a 10 MB line; here a shorter one goes through both real
// panes, which a sanitizer build makes slow.
TEST_F(IdeWindowInput, NulBytesAndALongLineLeaveTheWindowAnswering) {
  StartWindow();
  Script("print \"a\\0b\\n\";\nprint 'x' x 3_000_000, \"\\n\";\nprint \"end\\n\";\n");
  Run();
  int turns = 0;
  ASSERT_TRUE(RunUntilWhile(
      [&] {
        ++turns;
        return finished > finishedSeen;
      },
      [&] { return RunUnderway(); }));
  finishedSeen = finished;
  EXPECT_GT(turns, 3);
  // Control characters are kept (the pane shows them as symbols); every byte arrives once.
  const std::string out = Output();
  EXPECT_EQ(out.size(), 4u + 3'000'001u + 4u);
  EXPECT_EQ(out.substr(0, 4), std::string("a\0b\n", 4));
  EXPECT_EQ(out.substr(out.size() - 4), "end\n");
}

// UTF-8 text crosses every pane of a run as its characters: what perl prints reaches the output
// pane and the I/O window as its bytes, a warning the error list as characters, and what the
// user types into the batch pane or the I/O window reaches the script as UTF-8.
TEST_F(IdeWindowInput, Utf8TextCrossesThePanesOfARun) {
  const std::string zoe = "Zo\xC3\xAB Ren\xC3\xA9" "e \xE2\x80\x94 caf\xC3\xA9 \xF0\x9F\x99\x82";
  const QString shown = QString::fromUtf8(zoe);
  StartWindow();
  struct Case {
    const char* name;
    const char* mode;  // the Input Values page's radio button
    std::string script;
    std::function<void()> act;  // what the user does while the script runs
    std::function<void()> check;
  };
  auto* io = Widget<TFormIO>("FormIO");
  Case cases[] = {
      {"printed", "RadioInputForm", "$| = 1;\nprint '" + zoe + "', \"|\", length('" + zoe + "');\n", nullptr,
       [&] { EXPECT_EQ(Output(), zoe + "|" + std::to_string(zoe.size())); }},
      {"warned", "RadioInputForm", "warn \"" + zoe + "\\n\";\n", nullptr,
       [&] {
         auto* errors = Widget<QListWidget>("ListBoxErrors");
         ASSERT_TRUE(RunUntil([&] { return errors->count() > 0; }));
         EXPECT_EQ(errors->item(0)->text(), shown);
       }},
      {"batch input", "RadioInputStd", "my $l = <STDIN>;\nprint \"[$l]\", length($l);\n", nullptr,
       [&] { EXPECT_EQ(Output(), "[" + zoe + "]" + std::to_string(zoe.size())); }},
      {"typed in the I/O window", "RadioInteractive", "print '> ';\nmy $l = <STDIN>;\nprint \"[$l]\", length($l);\n",
       [&] {
         ASSERT_TRUE(RunUntil([&] { return IOOutput() == "> "; })) << IOOutput();
         io->EditInput->setFocus();
         TypeInto(io->EditInput, shown);
         SendKey(io->EditInput, Qt::Key_Return);
       },
       [&] { EXPECT_EQ(IOOutput(), "> [" + zoe + "\n]" + std::to_string(zoe.size() + 1)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Widget<QRadioButton>(c.mode)->click();
    Widget<QTextEdit>("RichEditInputData")->clear();
    if (std::string(c.mode) == "RadioInputStd") {
      Widget<QTextEdit>("RichEditInputData")->setFocus();
      TypeInto(Widget<QTextEdit>("RichEditInputData"), shown);
    }
    Script(c.script);
    Run();
    if (c.act) c.act();
    ASSERT_TRUE(Finished()) << ::testing::PrintToString(dialogs);
    c.check();
  }
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}
