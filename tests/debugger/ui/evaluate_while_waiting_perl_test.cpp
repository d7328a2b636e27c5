// Evaluate/Modify while an interactive run of the real perl waits for a line of input, by keys
// and clicks in the real main window. One, two or three requests during the wait, with and
// without a breakpoint further on, with the window closed (Escape) before the line is typed
// or left open while the line is typed into the I/O window's input line after a click there:
// the window says that the script will answer at its next stop, and which earlier request a
// newer one took the place of; the line reaches the script, not the window; the run stops
// nowhere but at the breakpoint, where the last request's answer shows (the window comes back
// with it when it was closed); without a breakpoint the window says the request was dropped
// when the run has ended. The stop holds nothing back: Evaluate there and a step work as at
// any stop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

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

struct TWaitCase {
  const char* name;
  std::vector<const char*> expressions;  // evaluated in turn during the wait
  bool breakpoint;                        // on line 6
  bool windowOpen;                        // the window stays open while the line is typed
  const char* answer;                     // the last expression's value at line 6
};

void PrintTo(const TWaitCase& c, std::ostream* os) { *os << c.name; }

const TWaitCase kCases[] = {
    {"OneClosed", {"$n"}, false, false, "Bob"},
    {"OneOpenBreakpoint", {"$n"}, true, true, "Bob"},
    {"TwoOpen", {"1+2", "$n"}, false, true, "Bob"},
    {"TwoClosedBreakpoint", {"1+2", "$n"}, true, false, "Bob"},
    {"ThreeClosed", {"1+2", "3+4", "$n x 2"}, false, false, "BobBob"},
    {"ThreeOpenBreakpoint", {"1+2", "3+4", "$n x 2"}, true, true, "BobBob"},
};

class EvaluateWhileWaiting : public ::testing::TestWithParam<TWaitCase>, public IdeWindowFixture {
 protected:
  void SetUp() override {
    StartForRuns();
    form->resize(900, 600);
    QObject::connect(&Run(), &TRunController::RunPaused, form.get(), [this](int, int line) { stops.push_back(line); });
  }
  TRunController& Run() { return form->RunController(); }
  TFormIO& IO() { return *Widget<TFormIO>("FormIO"); }
  TFormEval& Dialog() { return form->Evaluation().FormEval(); }
  std::string Status() { return Widget<QLabel>("StatusPanel2")->text().toStdString(); }
  std::string Value() { return Dialog().EditVal->text().toStdString(); }
  bool InputHasTheKeys() { return IO().isVisible() && IO().isActiveWindow() && IO().EditInput->hasFocus(); }
  // The Evaluate window shows and has the keys (its activation comes just after it shows).
  bool DialogHasTheKeys() { return RunUntil([&] { return Dialog().isVisible() && Dialog().isActiveWindow(); }); }
  void MenuKey(const char* name) {
    const QKeyCombination key = form->MenuItem(name)->shortcut()[0];
    Keys(key.key(), key.keyboardModifiers());
  }
  bool PausedOn(int row) {
    return RunUntilWhile(
        [&] {
          return Run().Session().Phase() == TRunPhase::Paused && Run().QueuedCodes() == 0 &&
                 Run().Session().PausedLine() == row && Editor().LineHasGlyph(dgPausedLine, row);
        },
        [&] { return RunUnderway(); });
  }
  // EXPR typed over the window's expression, then its Evaluate button.
  void Evaluate(const char* expr) {
    TFormEval& e = Dialog();
    KeyTo(e.EditExpr, Qt::Key_A, Qt::ControlModifier);
    TypeInto(e.EditExpr, QString::fromUtf8(expr));
    ClickOn(e.ButtonEvaluate);
    QApplication::processEvents();
  }
  // A left click as the window system delivers it: to the window of WIDGET, over WIDGET. Qt
  // hands nothing to a window that a modal dialog blocks.
  static void WindowClick(QWidget* widget) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
    QApplication::processEvents();
  }
  // The line the script waits for, typed where the keys are, with Return.
  void Answer() {
    Type("Bob");
    Keys(Qt::Key_Return);
  }
  // The requests of the case, each said to wait for the next stop, the later ones in place of
  // the one before.
  void AskAll() {
    const std::vector<const char*>& expressions = GetParam().expressions;
    for (size_t i = 0; i < expressions.size(); ++i) {
      Evaluate(expressions[i]);
      EXPECT_EQ(Dialog().EditExpr->text().toStdString(), expressions[i]);
      EXPECT_EQ(Value(), i == 0 ? kWaitsForInputNote : WaitsForInputNoteReplacing(expressions[i - 1]));
    }
  }
  // What the window shows once the run has gone on: the last request's answer at the
  // breakpoint, else the drop once the run has ended.
  std::string Outcome() { return GetParam().breakpoint ? GetParam().answer : kRequestDroppedNote; }
  bool RunGoneOn() { return GetParam().breakpoint ? PausedOn(6) : Finished(); }

  std::vector<int> stops;
};

TEST_P(EvaluateWhileWaiting, RequestsDuringAWaitAddNoStopAndAreAnsweredOrToldDropped) {
  const TWaitCase& c = GetParam();
  const char* last = c.expressions.back();
  Script(kScript);
  Widget<QRadioButton>("RadioInteractive")->click();
  ASSERT_TRUE(RunUntil([&] { return InputHasTheKeys(); }));
  Keys(Qt::Key_Escape);
  ASSERT_TRUE(RunUntil([&] { return form->isActiveWindow(); }));
  form->ScriptEditor(0)->setFocus();
  if (c.breakpoint) {
    CaretTo(6);
    MenuKey("RunToggleBreakpoint");
    ASSERT_TRUE(Editor().LineHasGlyph(dgBreakpoint, 6));
  }
  CaretTo(1);  // no variable at the caret: Evaluate/Modify opens empty
  MenuKey("RunContinue");
  ASSERT_TRUE(RunUntil([&] { return Status() == "Debugger Status: WAITING FOR INPUT" && InputHasTheKeys(); }))
      << Status();

  // Evaluate/Modify by its key, from the I/O window that has the keys.
  bool asked = false;
  WhenShown(Dialog(), [&] {
    ASSERT_TRUE(DialogHasTheKeys());
    AskAll();
    asked = true;
    if (!c.windowOpen) {
      Keys(Qt::Key_Escape);

      return;
    }
    // A click into the I/O window's input line gives it the keys: the line goes to the
    // script, not into the expression.
    WindowClick(IO().EditInput);
    ASSERT_TRUE(RunUntil([&] { return InputHasTheKeys(); }));
    Answer();
    EXPECT_EQ(Dialog().EditExpr->text().toStdString(), last);
    EXPECT_EQ(Dialog().EditVal->text().toStdString(), c.expressions.size() == 1 ? kWaitsForInputNote
                                                                                  : WaitsForInputNoteReplacing(c.expressions[c.expressions.size() - 2]));
    ASSERT_TRUE(RunGoneOn()) << Status();
    ASSERT_TRUE(RunUntil([&] { return Value() == Outcome(); })) << Value();
    EXPECT_EQ(Dialog().EditExpr->text().toStdString(), last);
    ClickOn(Dialog().ButtonClose);
  });
  MenuKey("RunEvaluateModify");
  ASSERT_TRUE(asked);
  ASSERT_FALSE(Dialog().isVisible());

  if (!c.windowOpen) {
    // Escape gave the keys back to the I/O window: the line goes to the script. The window
    // comes back with the last request's answer, or with its drop.
    ASSERT_TRUE(RunUntil([&] { return InputHasTheKeys(); })) << Status();
    bool shown = false;
    WhenShown(Dialog(), [&] {
      ASSERT_TRUE(DialogHasTheKeys());
      EXPECT_EQ(Dialog().EditExpr->text().toStdString(), last);
      EXPECT_TRUE(RunUntil([&] { return Value() == Outcome(); })) << Value();
      shown = true;
      Keys(Qt::Key_Escape);
    });
    Answer();
    ASSERT_TRUE(RunGoneOn()) << Status();
    ASSERT_TRUE(RunUntil([&] { return shown && !Dialog().isVisible(); }));
  }

  // No stop but the breakpoint's.
  EXPECT_EQ(stops, c.breakpoint ? std::vector<int>{6} : std::vector<int>{});
  if (c.breakpoint) {
    EXPECT_EQ(Status(), "Debugger Status: STOPPED");
    // Nothing is held back at that stop: Evaluate answers, and a step steps.
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    form->ScriptEditor(0)->setFocus();
    bool evaluated = false;
    WhenShown(Dialog(), [&] {
      ASSERT_TRUE(DialogHasTheKeys());
      Evaluate("$k");
      EXPECT_TRUE(RunUntil([&] { return Run().QueuedCodes() == 0 && Value() == "2"; })) << Value();
      evaluated = true;
      ClickOn(Dialog().ButtonClose);
    });
    MenuKey("RunEvaluateModify");
    ASSERT_TRUE(evaluated);
    ASSERT_TRUE(RunUntil([&] { return Run().Session().Phase() == TRunPhase::Paused && Run().QueuedCodes() == 0; }));
    form->ScriptEditor(0)->setFocus();
    MenuKey("RunStepOver");
    ASSERT_TRUE(PausedOn(7)) << Status();
    MenuKey("RunContinue");
    ASSERT_TRUE(Finished());
    EXPECT_EQ(stops, (std::vector<int>{6, 7}));
  }
  const std::string output = IO().RichEditOut->Control().Text();
  EXPECT_EQ(output, "Name? Hello, Bob\rk=2\r");
}

INSTANTIATE_TEST_SUITE_P(Requests, EvaluateWhileWaiting, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
