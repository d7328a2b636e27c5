// Runs and debug runs through the real main window: the real perl on a script file in a
// temporary folder, the commands as the user gives them (keys, menu items, double clicks).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/debug_host.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/form_eval.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "ide/ui/main_window/main_form.h"
#include "main_form_fixture.h"
#include "support/user_input.h"

namespace {
// Each test starts a window set up for runs and records the dialogs shown, so a test can check
// that none appeared.
class MainFormRun : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    StartForRuns();
    RecordDialogs();
  }
};
}  // namespace

TEST_F(MainFormRun, RunShowsTheScriptsOutputInTheOutputPage) {
  Script("print \"hello from perl\\n\";\n");
  ASSERT_TRUE(TMainForm::ItemEnabled(form->MenuItem("RunContinue1")));
  Key(Qt::Key_F9);
  // On failure, the dialogs that appeared are printed to explain it.
  ASSERT_TRUE(Finished()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
  EXPECT_NE(Output().find("hello from perl"), std::string::npos) << Output();
  // After a run the Output page is the current one.
  EXPECT_EQ(Pages()->currentWidget(), Page("TabSheet3"));
  EXPECT_EQ(form->StatusPanel(2).find("READY") != std::string::npos, true) << form->StatusPanel(2);
}

TEST_F(MainFormRun, BreakpointByF5StopsStepOverMovesRunFinishesEvaluateWhilePaused) {
  Script("my $x = 41;\n$x++;\nmy $y = $x * 2;\nprint \"y=$y\\n\";\n");
  CaretTo(3);
  Key(Qt::Key_F5);
  ASSERT_EQ(form->State().documents.Record(0)->breakpoints.Count(), 1);
  EXPECT_TRUE(Editor().LineHasGlyph(dgBreakpoint, 3));

  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(3)) << form->StatusPanel(2);
  // Pausing brings back the script page, index 0.
  EXPECT_EQ(Pages()->currentIndex(), 0);
  EXPECT_TRUE(Editor().LineHasGlyph(dgBreakOnPaused, 3));
  EXPECT_EQ(Editor().GetLineColor(3), 0x00FFFF);

  // Evaluate/Modify (Ctrl+F7) of a variable while paused.
  TFormEval& e = form->Evaluation().FormEval();
  std::string value;
  // Called for each dialog shown; it acts only on the evaluation form. It types the expression,
  // clicks the button and waits until the debugger has left the evaluating state, no codes are
  // queued and a value is shown.
  answer = [&](QDialog& d) {
    if (&d != &e) return 0;
    TypeInto(e.EditExpr, "$x");
    ::Click(e.Button1);
    RunUntil([&] {
      return form->RunController().State().debuggerState != dsEvaluating && form->RunController().QueuedCodes() == 0 &&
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
  // y is 42*2.
  EXPECT_NE(Output().find("y=84"), std::string::npos) << Output();
  EXPECT_FALSE(Editor().LineHasGlyph(dgPausedLine, 4));
  // The breakpoint mark stays after the run ends, while the paused mark is gone.
  EXPECT_TRUE(Editor().LineHasGlyph(dgBreakpoint, 3));
}

TEST_F(MainFormRun, AnErrorIsListedAndItsDoubleClickGoesToTheRow) {
  Script("my $a = 1;\nmy $b = 2;\ndie \"broken here\";\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  ASSERT_TRUE(RunUntil([&] { return Widget<QListWidget>("ListBoxErrors")->count() > 0; }));
  EXPECT_TRUE(Widget<QListWidget>("ListBoxErrors")->isVisible());
  QListWidgetItem* item = Widget<QListWidget>("ListBoxErrors")->item(0);
  EXPECT_NE(item->text().toStdString().find("broken here"), std::string::npos);
  // The caret and the page are moved away first, so the double click's effect on both can be seen.
  CaretTo(1);
  Pages()->setCurrentWidget(Page("TabSheet3"));
  emit Widget<QListWidget>("ListBoxErrors")->itemDoubleClicked(item);
  QApplication::processEvents();
  EXPECT_EQ(Pages()->currentIndex(), 0);
  EXPECT_EQ(Editor().Caret().GetVisibleRow(), 3);
}

TEST_F(MainFormRun, ClosingTheWindowEndsARunningScript) {
  // sleep 600 keeps perl running until the window is closed.
  Script("$| = 1; print \"started\\n\"; sleep 600;\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(RunUntil([&] { return Output().find("started") != std::string::npos; }));
  ASSERT_TRUE(form->RunController().PerlRunning());
  // The close succeeds while perl is still running.
  ASSERT_TRUE(Close());
}

// A change of a script while it runs ends the run: its copy no longer matches the text.
TEST_F(MainFormRun, TypingIntoTheScriptWhileItRunsResetsTheRun) {
  Script("$| = 1; print \"started\\n\"; while (1) { select(undef, undef, undef, 0.05); }\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(RunUntil([&] { return Output().find("started") != std::string::npos; })) << form->StatusPanel(2);
  ASSERT_TRUE(form->RunController().PerlRunning());
  CaretTo(1);
  Key(Qt::Key_Space, Qt::NoModifier, " ");
  ASSERT_EQ(Editor().Text().substr(0, 3), " $|");
  EXPECT_TRUE(RunUntil([&] { return !form->RunController().PerlRunning(); }));
  EXPECT_EQ(form->StatusPanel(2), "Debugger Status: RESET/READY");
  // The run has been reset, the edit stays marked as modified, and no dialog was shown.
  EXPECT_EQ(form->RunController().State().runActive, 0);
  EXPECT_EQ(form->StatusPanel(1), "MODIFIED");
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}
