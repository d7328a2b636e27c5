// Evaluate/Modify while an interactive run of the real perl waits for a line of input, by keys
// and clicks in the real main window: the window says that the script will answer at its next
// stop, the line typed afterwards reaches the script (not the dialog), the requests are
// answered at the stop in order, the newest one's value shows, and the stop holds nothing
// back: Evaluate there and a step work as at any stop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "debugger/inspect/debug_glyphs.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/form_eval.h"
#include "debugger/ui/form_io.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "ide/ui/ide_window_fixture.h"

namespace {

const char* const kScript =
    "print 'Name? ';\n"        // 1
    "my $n = <STDIN>;\n"       // 2
    "chomp $n;\n"              // 3
    "my $k = 1;\n"             // 4
    "$k++;\n"                  // 5
    "print \"Hello, $n\\n\";\n"  // 6
    "print \"k=$k\\n\";\n";    // 7

// The expressions evaluated during the wait, and the value the window shows at the stop: the
// last one's.
struct TWaitCase {
  std::vector<const char*> expressions;
  const char* shown;
};

void PrintTo(const TWaitCase& c, std::ostream* os) { *os << c.expressions.size() << " requests"; }

class EvaluateWhileWaiting : public ::testing::TestWithParam<TWaitCase>, public IdeWindowFixture {
 protected:
  void SetUp() override {
    StartForRuns();
    form->resize(900, 600);
  }
  TRunController& Run() { return form->RunController(); }
  TFormIO& IO() { return *Widget<TFormIO>("FormIO"); }
  TFormEval& Dialog() { return form->Evaluation().FormEval(); }
  std::string Status() { return Widget<QLabel>("StatusPanel2")->text().toStdString(); }
  bool InputHasTheKeys() { return IO().isVisible() && IO().isActiveWindow() && IO().EditInput->hasFocus(); }
  void MenuKey(const char* name) {
    const QKeyCombination key = form->MenuItem(name)->shortcut()[0];
    Keys(key.key(), key.keyboardModifiers());
  }
  bool Settled() {
    return RunUntil([&] { return Run().Session().Phase() == TRunPhase::Paused && Run().QueuedCodes() == 0; });
  }
  bool PausedOn(int row) {
    return RunUntil([&] {
      return Run().Session().Phase() == TRunPhase::Paused && Run().QueuedCodes() == 0 &&
             Run().Session().PausedLine() == row && Editor().LineHasGlyph(dgPausedLine, row);
    });
  }
  // EXPR in place of the dialog's expression, then its Evaluate button.
  void Evaluate(const char* expr) {
    TFormEval& e = Dialog();
    KeyTo(e.EditExpr, Qt::Key_A, Qt::ControlModifier);
    TypeInto(e.EditExpr, QString::fromUtf8(expr));
    ClickOn(e.ButtonEvaluate);
    QApplication::processEvents();
  }
  // Evaluate/Modify from the menu, modal as the user meets it: ACT runs in it, then Close.
  void InTheDialog(std::function<void(TFormEval&)> act) {
    bool ran = false;
    WhenShown(Dialog(), [&] {
      act(Dialog());
      ran = true;
      ClickOn(Dialog().ButtonClose);
    });
    Click("RunEvaluateModify");
    EXPECT_TRUE(ran);
    EXPECT_FALSE(Dialog().isVisible());
  }
};

TEST_P(EvaluateWhileWaiting, RequestsMadeDuringAWaitAreAnsweredAtTheNextStop) {
  Script(kScript);
  Widget<QRadioButton>("RadioInteractive")->click();
  ASSERT_TRUE(RunUntil([&] { return InputHasTheKeys(); }));
  Keys(Qt::Key_Escape);
  ASSERT_TRUE(RunUntil([&] { return form->isActiveWindow(); }));
  CaretTo(6);
  form->ScriptEditor(0)->setFocus();
  MenuKey("RunToggleBreakpoint");
  ASSERT_TRUE(Editor().LineHasGlyph(dgBreakpoint, 6));
  MenuKey("RunContinue");
  ASSERT_TRUE(RunUntil([&] { return Status() == "Debugger Status: WAITING FOR INPUT" && InputHasTheKeys(); }))
      << Status();

  // Each request made during the wait: the window says when it will be answered.
  InTheDialog([&](TFormEval& e) {
    for (const char* expr : GetParam().expressions) {
      Evaluate(expr);
      EXPECT_EQ(e.EditExpr->text().toStdString(), expr);
      EXPECT_EQ(e.EditVal->text().toStdString(), kWaitsForInputNote) << expr;
    }
  });
  // The line meant for the script goes to the script.
  ASSERT_TRUE(RunUntil([&] { return InputHasTheKeys(); })) << Status();
  Type("Bob");
  Keys(Qt::Key_Return);
  EXPECT_EQ(Dialog().EditExpr->text().toStdString(), GetParam().expressions.back());

  // The requests are answered where the script next looks, after the line came: a stop (as
  // for any request made while a script runs), at the latest at the breakpoint. The newest
  // expression's value shows.
  ASSERT_TRUE(RunUntil([&] { return form->Evaluation().EvalWindow().value == GetParam().shown; }))
      << form->Evaluation().EvalWindow().value;
  ASSERT_TRUE(RunUntil([&] {
    return Run().Session().Phase() == TRunPhase::Paused && Run().QueuedCodes() == 0 && Run().Session().PausedLine() >= 3;
  })) << Status();
  EXPECT_EQ(Status(), "Debugger Status: STOPPED");
  if (Run().Session().PausedLine() != 6) {
    form->ScriptEditor(0)->setFocus();
    MenuKey("RunContinue");
  }
  ASSERT_TRUE(PausedOn(6)) << Status() << " at " << Run().Session().PausedLine();

  // Nothing is held back at that stop: Evaluate answers, and a step steps.
  form->activateWindow();
  QApplication::setActiveWindow(form.get());
  InTheDialog([&](TFormEval& e) {
    Evaluate("$n");
    ASSERT_TRUE(RunUntil([&] { return Run().QueuedCodes() == 0 && e.EditVal->text() == "Bob"; }))
        << e.EditVal->text().toStdString();
  });
  ASSERT_TRUE(Settled());
  form->ScriptEditor(0)->setFocus();
  MenuKey("RunStepOver");
  ASSERT_TRUE(PausedOn(7)) << Status();
  MenuKey("RunContinue");
  ASSERT_TRUE(Finished());
  const std::string output = IO().RichEditOut->Control().Text();
  EXPECT_EQ(output, "Name? Hello, Bob\rk=2\r");
}

INSTANTIATE_TEST_SUITE_P(Requests, EvaluateWhileWaiting,
                         ::testing::Values(TWaitCase{{"1+2", "3+4"}, "7"}, TWaitCase{{"1+2", "3+4", "5*6"}, "30"}),
                         [](const auto& info) { return std::to_string(info.param.expressions.size()) + "Evaluates"; });

}  // namespace
