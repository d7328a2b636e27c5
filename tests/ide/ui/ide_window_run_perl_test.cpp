// Runs and debug runs through the real main window: the real perl on a script file in a
// temporary folder, the commands as the user gives them (keys, menu items, double clicks).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <signal.h>

#include <algorithm>
#include <filesystem>

#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/debug_host.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/form_eval.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide_window_fixture.h"
#include "platform/paths.h"
#include "support/process_tree.h"
#include "support/user_input.h"

namespace {
class IdeWindowRun : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    StartForRuns();
    RecordDialogs();
  }
  // The error list has a line holding TEXT.
  bool Listed(const std::string& text) {
    auto* errors = Widget<QListWidget>("ListBoxErrors");
    for (int i = 0; i < errors->count(); ++i)
      if (errors->item(i)->text().toStdString().find(text) != std::string::npos) return true;
    return false;
  }
};

// The variants of Run that must not run the script's body: a syntax check, and a run with
// "Strict" of a script that does not declare its variable.
struct TVariantCase {
  const char* item;
  const char* declare;  // what the script's first line says about its variable
  const char* listed;   // the error list shows this
};
const TVariantCase kVariantCases[] = {
    {"RunCheckSyntax", "my ", "syntax OK"},
    {"RunWithStrict", "", "Global symbol \"$marker\" requires explicit package name"},
};
}  // namespace

TEST_F(IdeWindowRun, RunShowsTheScriptsOutputInTheOutputPage) {
  Script("print \"hello from perl\\n\";\n");
  ASSERT_TRUE(TIdeWindow::ItemEnabled(form->MenuItem("RunContinue")));
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
  EXPECT_NE(Output().find("hello from perl"), std::string::npos) << Output();
  EXPECT_EQ(Pages()->currentWidget(), Page("OutputPage"));
  EXPECT_EQ(form->StatusPanel(2).find("READY") != std::string::npos, true) << form->StatusPanel(2);
}

TEST_F(IdeWindowRun, BreakpointByF5StopsStepOverMovesRunFinishesEvaluateWhilePaused) {
  Script("my $x = 41;\n$x++;\nmy $y = $x * 2;\nprint \"y=$y\\n\";\n");
  CaretTo(3);
  Key(Qt::Key_F5);
  ASSERT_EQ(form->State().documents.Record(0)->breakpoints.Count(), 1);
  EXPECT_TRUE(Editor().LineHasGlyph(dgBreakpoint, 3));

  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(3)) << form->StatusPanel(2);
  EXPECT_EQ(Pages()->currentIndex(), 0);
  EXPECT_TRUE(Editor().LineHasGlyph(dgBreakOnPaused, 3));
  EXPECT_EQ(Editor().GetLineColor(3), 0x00FFFF);

  // Evaluate/Modify (Ctrl+F7) of a variable while paused.
  TFormEval& e = form->Evaluation().FormEval();
  std::string value;
  answer = [&](QDialog& d) {
    if (&d != &e) return 0;
    TypeInto(e.EditExpr, "$x");
    Click(e.ButtonEvaluate);
    RunUntil([&] {
      return !form->RunController().Session().Evaluating() && form->RunController().QueuedCodes() == 0 &&
             !e.EditVal->text().isEmpty();
    });
    value = e.EditVal->text().toStdString();
    return 0;
  };
  Key(Qt::Key_F7, Qt::ControlModifier);
  answer = nullptr;
  EXPECT_EQ(value, "42");

  Key(Qt::Key_F8);
  ASSERT_TRUE(PausedAt(4));
  EXPECT_FALSE(Editor().LineHasGlyph(dgPausedLine, 3));

  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  EXPECT_NE(Output().find("y=84"), std::string::npos) << Output();
  EXPECT_FALSE(Editor().LineHasGlyph(dgPausedLine, 4));
  EXPECT_TRUE(Editor().LineHasGlyph(dgBreakpoint, 3));
}

TEST_F(IdeWindowRun, AnErrorIsListedAndItsDoubleClickGoesToTheRow) {
  Script("my $a = 1;\nmy $b = 2;\ndie \"broken here\";\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  ASSERT_TRUE(RunUntil([&] { return Widget<QListWidget>("ListBoxErrors")->count() > 0; }));
  EXPECT_TRUE(Widget<QListWidget>("ListBoxErrors")->isVisible());
  QListWidgetItem* item = Widget<QListWidget>("ListBoxErrors")->item(0);
  EXPECT_NE(item->text().toStdString().find("broken here"), std::string::npos);
  CaretTo(1);
  Pages()->setCurrentWidget(Page("OutputPage"));
  emit Widget<QListWidget>("ListBoxErrors")->itemDoubleClicked(item);
  QApplication::processEvents();
  EXPECT_EQ(Pages()->currentIndex(), 0);
  EXPECT_EQ(Editor().Caret().GetVisibleRow(), 3);
}

TEST_F(IdeWindowRun, ClosingTheWindowEndsARunningScript) {
  Script("$| = 1; print \"started\\n\"; sleep 600;\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(RunUntil([&] { return Output().find("started") != std::string::npos; }));
  ASSERT_TRUE(form->RunController().PerlRunning());
  ASSERT_TRUE(Close());
}

// A second window on the same settings that starts and exits while the first runs a script
// touches nothing of that run: its copy, control and output files stay, and all its output
// arrives.
TEST_F(IdeWindowRun, ASecondWindowLeavesARunningWindowsDebugFolderAlone) {
  const std::string go = dir.file("go");
  Script("$| = 1; print \"first\\n\"; select(undef, undef, undef, 0.05) until -e '" + go +
         "'; print \"second\\n\";\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(RunUntil([&] { return Output().find("first") != std::string::npos; })) << form->StatusPanel(2);
  const std::string debug = install + "debug/";
  const std::string control = dir.read("inst/debug/qmcntr.qmt");
  {
    TIdeWindow second(Services());
    second.show();
    QApplication::processEvents();
    ASSERT_TRUE(second.close());
    QApplication::processEvents();
  }
  for (const char* file : {"qmcntr.qmt", "qm_out.qmt", "qm_err.qmt", "sqmdtest.cgi", "QM2DB.pm"})
    EXPECT_TRUE(std::filesystem::exists(debug + file)) << file;
  EXPECT_EQ(dir.read("inst/debug/qmcntr.qmt"), control);
  dir.write("go", "");
  ASSERT_TRUE(Finished());
  EXPECT_NE(Output().find("second"), std::string::npos) << Output();
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

// A change of a script while it runs ends the run: its copy no longer matches the text.
TEST_F(IdeWindowRun, TypingIntoTheScriptWhileItRunsResetsTheRun) {
  Script("$| = 1; print \"started\\n\"; while (1) { select(undef, undef, undef, 0.05); }\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(RunUntil([&] { return Output().find("started") != std::string::npos; })) << form->StatusPanel(2);
  ASSERT_TRUE(form->RunController().PerlRunning());
  CaretTo(1);
  Key(Qt::Key_Space, Qt::NoModifier, " ");
  ASSERT_EQ(Editor().Text().substr(0, 3), " $|");
  EXPECT_TRUE(RunUntil([&] { return !form->RunController().PerlRunning(); }));
  EXPECT_EQ(form->StatusPanel(2), "Debugger Status: RESET/READY");
  EXPECT_FALSE(form->RunController().Session().RunActive());
  EXPECT_EQ(form->StatusPanel(1), "MODIFIED");
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

// A script that reads its own data section gets exactly the records of its text: the run copy
// adds no line after __DATA__ or __END__, whether the text ends in a line end or not.
TEST_F(IdeWindowRun, TheDataSectionReadsAsInTheScript) {
  const std::string reader = "print join('|', map { s/\\n/N/r } <DATA>), \"#\\n\";\n";
  struct Case {
    std::string tail;
    std::string records;
  } cases[] = {
      {"__DATA__\na\nb\n", "aN|bN#"},
      {"__DATA__\na\nb", "aN|b#"},
      {"__END__\nonly\n", "onlyN#"},
      {"__DATA__\n", "#"},
      {"__DATA__\n\nx\n\n", "N|xN|N#"},
  };
  for (const Case& c : cases) {
    for (const char* command : {"RunContinue", "RunWithStrict"}) {
      SCOPED_TRACE(c.tail + " by " + command);
      Script(reader + c.tail);
      Click(command);
      ASSERT_TRUE(Finished()) << ::testing::PrintToString(dialogs);
      ASSERT_TRUE(RunUntil([&] { return Output().find('#') != std::string::npos; })) << Output();
      EXPECT_EQ(Output().substr(0, Output().find('#') + 1), c.records);
      EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
    }
  }
}

// A run that finds no perl opens the window: it says what is missing, as the program's own
// text; "Download Now" shows the install folder's getperl.htm in the browser, and a browser
// launcher that fails is reported; "Close" keeps the named interpreter and the run tries again.
TEST_F(IdeWindowRun, ARunWithoutPerlOpensTheWindowWhoseDownloadNowShowsThePage) {
  const std::string qmbrowse = dir.write("inst/qmbrowse", "#!/bin/sh\n");
  std::filesystem::permissions(qmbrowse, std::filesystem::perms::owner_all);
  form->State().settings.perl = dir.file("nowhere/perl");
  Script("print 1;\n");
  prompter.AnswerMessage(mrOk);
  launcher.WatchedFailure = TLaunchFailure{TLaunchFailure::ExitStatus, 3, "no display"};
  std::vector<std::string> labels;
  answer = [&](QDialog& d) {
    if (qobject_cast<QMessageBox*>(&d)) return int(QMessageBox::Ok);
    for (QLabel* l : d.findChildren<QLabel*>()) labels.push_back(l->text().toStdString());
    auto* download = d.findChild<QPushButton*>("ButtonDownload");
    EXPECT_NE(download, nullptr);
    if (download) {
      EXPECT_EQ(download->text(), "Download Now");
      EXPECT_TRUE(download->isEnabled());
      QTest::mouseClick(download, Qt::LeftButton);
    }
    d.findChild<QLineEdit*>("EditPerl")->setText(QString::fromStdString(FindPerl()));
    QTest::mouseClick(d.findChild<QPushButton*>("ButtonClose"), Qt::LeftButton);
    return d.result();
  };
  Key(Qt::Key_F9);
  ASSERT_TRUE(RunUntil([&] { return !dialogs.empty(); }));
  EXPECT_EQ(dialogs[0], "Quillmate");
  EXPECT_NE(std::find(labels.begin(), labels.end(),
                      "In order to run your script, you must have the Windows 32-bit\n"
                      "version of Perl installed on your computer."),
            labels.end());
  ASSERT_EQ(launcher.Launches.size(), 1u);
  EXPECT_EQ(launcher.Launches[0].Program, qmbrowse);
  EXPECT_EQ(launcher.Launches[0].Args, (std::vector<std::string>{install + "getperl.htm"}));
  ASSERT_FALSE(prompter.Messages().empty());
  EXPECT_NE(prompter.Messages()[0].Text.find("getperl.htm"), std::string::npos);
  EXPECT_NE(prompter.Messages()[0].Text.find("exit status 3"), std::string::npos);
  EXPECT_EQ(form->State().settings.perl, FindPerl());
  EXPECT_TRUE(Finished());
  EXPECT_NE(Output().find('1'), std::string::npos);
}

// A command that comes within three ticks of a Run is held back and given at the next tick,
// as what was asked: a syntax check checks and a run with "Strict" runs strictly. The body
// sleeps first, so the held-back Run is reset before it could write the marker; a replay that
// ran the body writes it.
TEST_F(IdeWindowRun, ACommandRightAfterRunKeepsItsKind) {
  for (const TVariantCase& c : kVariantCases) {
    SCOPED_TRACE(c.item);
    const std::string marker = dir.file(std::string("work/ran-") + c.item);
    Script(std::string(c.declare) + "$marker = '" + marker + "';\nsleep 3;\nopen(my $h, '>', $marker) or die;\n" +
           "print $h \"body ran\\n\";\nclose $h;\nprint \"body ran\\n\";\n");
    Key(Qt::Key_F9);
    Click(c.item);
    ASSERT_TRUE(Finished()) << form->StatusPanel(2);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the script's body ran";
    EXPECT_EQ(Output().find("body ran"), std::string::npos) << Output();
    EXPECT_TRUE(Listed(c.listed)) << Output();
  }
}

// A syntax check or a run with "Strict" asked while the script waits at a breakpoint makes
// its own copies and starts afresh: going on with the paused script would run its body.
TEST_F(IdeWindowRun, AVariantWhilePausedStartsAfreshInsteadOfGoingOn) {
  for (const TVariantCase& c : kVariantCases) {
    SCOPED_TRACE(c.item);
    const std::string marker = dir.file(std::string("work/paused-") + c.item);
    Script(std::string(c.declare) + "$marker = '" + marker + "';\nopen(my $h, '>', $marker) or die;\n" +
           "close $h;\nprint \"body ran\\n\";\n");
    CaretTo(2);
    Key(Qt::Key_F5);
    Key(Qt::Key_F9);
    ASSERT_TRUE(PausedAt(2)) << form->StatusPanel(2);
    Click(c.item);
    ASSERT_TRUE(Finished()) << form->StatusPanel(2);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the paused script went on";
    EXPECT_TRUE(Listed(c.listed)) << Output();
    CaretTo(2);
    Key(Qt::Key_F5);  // the breakpoint goes for the next case
  }
}

// Execute and Time right after Run: it resets the run first, so it starts at once, timed.
TEST_F(IdeWindowRun, ExecuteAndTimeRightAfterRunTimesTheBlock) {
  Script("select(undef, undef, undef, 0.3);\nmy $x = 1;\n$x++;\nprint \"x=$x\\n\";\n");
  CaretTo(2);
  Click("ToolsToggleTimer");
  CaretTo(4);
  Click("ToolsToggleTimer");
  ASSERT_EQ(form->State().timerMarks.count, 2);
  Key(Qt::Key_F9);
  Click("ToolsExecuteAndTime");
  ASSERT_TRUE(Finished()) << form->StatusPanel(2);
  EXPECT_EQ(form->StatusPanel(2).substr(0, 40), "Execution time of specified code block: ") << form->StatusPanel(2);
  EXPECT_EQ(Output(), "x=2\r");
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

// A child of the script that leaves the run's process group (setsid) and keeps writing a
// file ends with Stop/Reset, and with the window's close.
TEST_F(IdeWindowRun, AChildThatLeftTheGroupEndsWithStopAndWithExit) {
  for (const char* how : {"Stop", "Exit"}) {
    SCOPED_TRACE(how);
    if (!form) {
      Start();
      CountRuns();
    }
    RecordDialogs();
    const std::string log = dir.file(std::string("work/") + how + ".log");
    Script("use POSIX ();\n$| = 1;\nmy $log = '" + log + "';\n"
           "if (!fork) { POSIX::setsid(); open my $f, '>', $log; select $f; $| = 1;\n"
           "  while (1) { print \"$$\\n\"; select undef, undef, undef, 0.02; } }\n"
           "print \"started\\n\";\nsleep 600;\n");
    Key(Qt::Key_F9);
    ASSERT_TRUE(RunUntil([&] { return std::atoi(dir.read(std::string("work/") + how + ".log").c_str()) > 0; }));
    const int child = std::atoi(dir.read(std::string("work/") + how + ".log").c_str());
    if (std::string(how) == "Stop") {
      Key(Qt::Key_F2, Qt::ControlModifier);
      EXPECT_EQ(form->StatusPanel(2), "Debugger Status: RESET/READY");
    } else {
      ASSERT_TRUE(Close());
    }
    EXPECT_TRUE(RunUntil([&] { return !ProcessRuns(child); }));
    ::kill(child, SIGKILL);  // not left writing for the rest of the suite
  }
}

// The output page's pane and the I/O window's keep the last output up to their ceiling of
// memory (a small one here: the run's lines weigh three times as much): the first line says what was dropped, the end is the run's last line, and
// Clear Output Windows empties both.
TEST_F(IdeWindowRun, OutputPanesKeepTheLastOutputUpToTheirCeiling) {
  ASSERT_TRUE(Close());
  outputCeiling = 2 << 20;
  Start();
  CountRuns();
  RecordDialogs();
  Script("print \"line $_\\n\" for 1 .. 100000;\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  const std::string notice = "[Earlier output was dropped: this pane keeps what fits in 2 MB.]\r";
  TVizodiViduWidget* io = Widget<TVizodiViduWidget>("RichEditOut");  // the I/O window's
  for (TVizodiViduWidget* pane : {OutputPane(), io}) {
    const std::string text = pane->Control().Text();
    EXPECT_LE(text.size(), outputCeiling);
    EXPECT_EQ(text.substr(0, notice.size()), notice);
    ASSERT_GT(text.size(), notice.size() + 12);
    EXPECT_EQ(text.substr(text.size() - 12), "line 100000\r");
    // Whole lines follow the notice.
    EXPECT_EQ(text.substr(notice.size(), 5), "line ");
  }
  Click("ToolsClearOutput");
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(io->Control().Text(), "");
}

// One long line on standard error: its row shows what a row can show, the double click still
// finds the line number at its end, and the whole line reaches the output pane. A flood of
// messages keeps the last ones, under a first row that says so, and each row's double click
// goes to its own line.
TEST_F(IdeWindowRun, ALongErrorLineIsCutInItsRowAndAFloodKeepsTheLastLines) {
  Script("my $x = 1;\nprint STDERR 'x' x 300000, \" at /elsewhere/a.pl line 2.\\n\";\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  auto* list = Widget<QListWidget>("ListBoxErrors");
  ASSERT_TRUE(RunUntil([&] { return list->count() > 0; }));
  QListWidgetItem* row = list->item(0);
  EXPECT_LE(row->text().size(), 1003);
  EXPECT_TRUE(row->text().endsWith("..."));
  ASSERT_TRUE(RunUntil([&] { return Output().find("line 2.") != std::string::npos; }));
  EXPECT_GT(Output().size(), 300000u);
  CaretTo(1);
  emit list->itemDoubleClicked(row);
  QApplication::processEvents();
  EXPECT_EQ(Editor().Caret().GetVisibleRow(), 2);
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);

  // 50,000 messages of 100 bytes: more than the 4 MB the list keeps.
  Script("my $pad = 'p' x 60;\nwarn \"warning $_ $pad at /elsewhere/b.pl line @{[$_ % 2 + 1]}.\\n\" for 1 .. 50_000;\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  ASSERT_TRUE(RunUntil([&] { return list->count() > 0 && list->item(list->count() - 1)->text().contains("warning 50000 "); }));
  EXPECT_LT(list->count(), 45000);
  EXPECT_TRUE(list->item(0)->text().startsWith("[Earlier errors were dropped")) << list->item(0)->text().toStdString();
  EXPECT_TRUE(list->item(1)->text().startsWith("warning ")) << list->item(1)->text().toStdString();
  for (int r : {1, 2, list->count() - 1}) {
    QListWidgetItem* item = list->item(r);
    const int want = item->text().endsWith("line 2.") ? 2 : 1;
    CaretTo(3 - want);
    emit list->itemDoubleClicked(item);
    QApplication::processEvents();
    EXPECT_EQ(Editor().Caret().GetVisibleRow(), want) << item->text().toStdString();
  }
}

// A long error line after another that the list cannot keep beside it: the earlier row goes,
// and the first row says that earlier errors were dropped.
TEST_F(IdeWindowRun, AnErrorLineThatPushesOutEveryEarlierOneLeavesTheNotice) {
  Script("print STDERR 'a' x 1_000_000, \" at /elsewhere/a.pl line 1.\\n\";\n"
         "print STDERR 'b' x 4_200_000, \" at /elsewhere/a.pl line 2.\\n\";\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  auto* list = Widget<QListWidget>("ListBoxErrors");
  ASSERT_TRUE(RunUntil([&] { return list->count() > 0 && list->item(list->count() - 1)->text().startsWith("bbb"); }));
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "[Earlier errors were dropped: the list keeps the last ones.]");
  CaretTo(1);
  emit list->itemDoubleClicked(list->item(1));
  QApplication::processEvents();
  EXPECT_EQ(Editor().Caret().GetVisibleRow(), 2);
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

// The mail page keeps the first mails up to its ceiling (the output panes' ceiling here, as it
// is lower than the mail pages' own), under a first line that says the later text was dropped.
TEST_F(IdeWindowRun, TheMailPageKeepsTheFirstMailsUpToItsCeiling) {
  ASSERT_TRUE(Close());
  outputCeiling = 1 << 20;
  Start();
  CountRuns();
  RecordDialogs();
  // 14 messages of 100 KB each.
  Script("for my $i (1 .. 14) {\n  open(MAIL, '|/usr/sbin/sendmail -t');\n"
         "  print MAIL \"mail $i\\n\", ('m' x 99 . \"\\n\") x 1000;\n  close MAIL;\n}\nprint \"sent\\n\";\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  auto* mail = Widget<QTextEdit>("MailPane");
  const std::string text = mail->toPlainText().toStdString();
  const std::string notice = "[Later mail text was dropped: this page keeps the first 1 MB.]\n";
  EXPECT_LE(text.size(), outputCeiling);
  EXPECT_EQ(text.substr(0, notice.size()), notice);
  // The first message follows the notice; whole lines; the last ones are gone.
  EXPECT_EQ(text.substr(notice.size(), 7), "mail 1\n") << text.substr(0, 200);
  EXPECT_NE(text.find("mail 9\n"), std::string::npos);
  EXPECT_EQ(text.find("mail 14\n"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_NE(Output().find("sent"), std::string::npos);
  Click("ToolsClearOutput");
  EXPECT_EQ(mail->toPlainText(), "");
}

// A module beside the script, found through FindBin and `use lib` (its tab not open): Check
// Syntax, Run with "Strict" and Execute and Time see the script's folder as perl does.
TEST_F(IdeWindowRun, EveryKindOfRunFindsAModuleBesideTheScriptThroughFindBin) {
  dir.write("work/CsvReport.pm", "package CsvReport;\nsub Title { 'csv report' }\n1;\n");
  Script("use FindBin;\nuse lib $FindBin::Bin;\nuse CsvReport;\nmy $t = CsvReport::Title();\n"
         "print \"title=$t\\n\";\n");
  CaretTo(4);
  Click("ToolsToggleTimer");
  CaretTo(5);
  Click("ToolsToggleTimer");
  ASSERT_EQ(form->State().timerMarks.count, 2);
  for (const char* item : {"RunCheckSyntax", "RunWithStrict", "ToolsExecuteAndTime"}) {
    SCOPED_TRACE(item);
    Click("ToolsClearOutput");
    Click(item);
    ASSERT_TRUE(Finished()) << form->StatusPanel(2);
    EXPECT_FALSE(Listed("Can't locate")) << Output();
    if (std::string(item) == "RunCheckSyntax") {
      EXPECT_TRUE(Listed("syntax OK")) << Output();
    } else {
      EXPECT_NE(Output().find("title=csv report"), std::string::npos) << Output();
    }
  }
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

// A mail of 5 MB, more than the 4 MB a mail page keeps, printed to MAIL in three prints, head
// first: the MAIL page keeps its head and as much of its body as fits, under the note; the
// output page gets neither the body nor the block marks.
TEST_F(IdeWindowRun, ALargeMailKeepsItsHeadOnTheMailPageAndNoMarkReachesTheOutput) {
  Script("open(MAIL, '|/usr/sbin/sendmail -t');\n"
         "print MAIL \"To: someone\\@example.org\\n\";\n"
         "print MAIL \"Subject: the report\\n\\n\";\n"
         "print MAIL ('body line of the report ' . ('b' x 75) . \"\\n\") x 50000;\n"
         "print MAIL \"-- the end\\n\";\n"
         "close MAIL;\nprint \"sent\\n\";\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished()) << ::testing::PrintToString(dialogs);
  EXPECT_EQ(Pages()->tabText(Pages()->indexOf(Page("MailPage"))).toStdString(), "Output: MAIL");
  auto* mail = Widget<QTextEdit>("MailPane");
  const std::string text = mail->toPlainText().toStdString();
  const std::string notice = "[Later mail text was dropped: this page keeps the first 4 MB.]\n";
  ASSERT_EQ(text.substr(0, notice.size()), notice) << text.substr(0, 200);
  EXPECT_EQ(text.substr(notice.size(), 61), "To: someone@example.org\nSubject: the report\n\nbody line of the");
  EXPECT_LE(text.size(), size_t{4} << 20);
  EXPECT_GT(text.size(), size_t{3} << 20);
  EXPECT_EQ(text.find("-- the end"), std::string::npos);
  // Whole lines, though the mail came in pieces that end inside a line.
  const std::string line = "body line of the report " + std::string(75, 'b') + "\n";
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.substr(text.size() - line.size()), line);
  EXPECT_EQ(text.find("^#~"), std::string::npos);
  const std::string output = Output();
  EXPECT_EQ(output.find("^#~"), std::string::npos) << output.substr(0, 200);
  EXPECT_EQ(output.find("body line"), std::string::npos);
  EXPECT_NE(output.find("sent"), std::string::npos);
}
