// Evaluate/Modify, the watch windows and value hints against the real perl and debugger
// module, with real editors.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "debugger/protocol/protocol_files.h"
#include "debugger/ui/debug_test_host.h"
#include "debugger/ui/form_eval.h"
#include "debugger/ui/form_watch.h"
#include "debugger/ui/hint_panel.h"

namespace {

const char* kScript =
    "my $x = 5;\n"                                       // 1
    "my $y = 7;\n"                                       // 2
    "my @list = (1, 'two', 3);\n"                        // 3
    "my %h = (k => 'hello world', 'a@b' => 'at');\n"     // 4
    "my $long = 'z' x 300;\n"                            // 5
    "my $s = 'banana';\n"                                // 6
    "use constant PI => 3;\n"                            // 7
    "$_ = \"one\\ntwo\";\n"                              // 8
    "for my $i (1..20) {\n"                              // 9
    "  $x = $i;\n"                                       // 10
    "}\n"                                                // 11
    "print \"end $x\\n\";\n";                            // 12

// A fixture paused at line 10 of kScript.
struct TPaused : TDebugFixture {
  TPaused() {
    host.AddEditorTab("Main Script", kScript);
    host.CaretTo(0, 10);
    breaks.ToggleBreakButtonClick();
    paused = RunToStop() && host.pausedLine == 10;
  }
  std::string Request() { return ReadProtocolFile(Debug() + kRequestFileName).value_or(""); }
  // Evaluates EXPR in the Evaluate window.
  std::string Evaluate(const std::string& expr) {
    TFormEval& e = eval.FormEval();
    e.EditExpr->setText(QString::fromStdString(expr));
    e.Button1Click();
    Answered();
    return e.Val();
  }
  std::vector<std::string> WatchTexts() { return eval.Watches().Texts(); }
  bool paused = false;
};

}  // namespace

TEST(Evaluation, EvaluateWithAWatch) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  f.eval.FormWatch().AddWatch("$y", "");
  f.eval.State().watchesPresent = 1;
  EXPECT_EQ(f.Evaluate("$x"), "5");
  std::string request = f.Request();
  ASSERT_FALSE(request.empty());
  EXPECT_EQ(request.back(), '\x1A');
  EXPECT_NE(request.find("\">hgqm_eval=\".(eval('$x')"), std::string::npos) << request;
  EXPECT_NE(request.find(").\"\\r\\n\".\">hgqm_sw0=\".(eval('$y')"), std::string::npos) << request;
  EXPECT_EQ(f.WatchTexts(), std::vector<std::string>{"$y=\"\""}) << "the answer refreshes nothing else";

  EXPECT_EQ(f.Evaluate("$h{'k'}"), "hello world");
  EXPECT_EQ(f.Evaluate("$h{\"k\"}"), "hello world");
  EXPECT_EQ(f.Evaluate("$h{'a@b'}"), "at");
  EXPECT_NE(f.Evaluate("$list[").find("syntax error"), std::string::npos);

  // A 300-character value: 250 and "..." with the value in the array view.
  EXPECT_EQ(f.Evaluate("$long"), std::string(250, 'z') + "...");
  EXPECT_TRUE(f.eval.FormEval().ArrayShown());
  EXPECT_EQ(f.eval.FormEval().ArrayText(), std::string(300, 'z'));
  f.run.ButtonResetClick();
}

TEST(Evaluation, DumpsAndTheArrayView) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  TFormEval& e = f.eval.FormEval();
  f.Evaluate("@list");
  EXPECT_TRUE(e.ArrayShown());
  EXPECT_EQ(e.ArrayText(), "[0]: 1\r[1]: two\r[2]: 3\r");
  f.Evaluate("%h");
  EXPECT_EQ(e.ArrayText(), "{'a@b'}: at\r{'k'}: hello world\r");
  e.EditExpr->setText("\\%h");
  e.Button6Click();
  f.Answered();
  EXPECT_NE(e.ArrayText().find("$VAR1 = {"), std::string::npos) << e.ArrayText();
  e.ButtonCloseArrayClick();
  EXPECT_FALSE(e.ArrayShown());

  f.prompter.AnswerMessage(mrOk, kNoWatchOnArray);
  e.EditExpr->setText("@list");
  e.Button5Click();
  f.Answered();
  EXPECT_EQ(f.prompter.Messages().size(), 1u);
  EXPECT_TRUE(f.WatchTexts().empty());

  // Add Watch on a scalar: the item at once, its value with the answer; later evaluations
  // add nothing.
  e.EditExpr->setText("$x");
  e.Button5Click();
  EXPECT_EQ(f.WatchTexts(), std::vector<std::string>{"$x=\"\""});
  f.Answered();
  EXPECT_EQ(f.WatchTexts(), std::vector<std::string>{"$x=\"5\""});
  e.Button5Click();
  f.Evaluate("$y");
  EXPECT_EQ(f.WatchTexts(), std::vector<std::string>{"$x=\"5\""});

  e.Button4Click();
  EXPECT_EQ(f.help.Requests, std::vector<std::string>{"context 1032"});
  EXPECT_EQ(e.windowTitle(), "Evaluate/Modify/Add Watch");
  f.run.ButtonResetClick();
}

TEST(Evaluation, SetNewValue) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  TFormEval& e = f.eval.FormEval();
  for (std::string value : {"it's", "a\\b", "\"q\"", "@x", "$y"}) {
    e.EditExpr->setText("$s");
    e.EditNew->setText(QString::fromStdString(value));
    e.Button2Click();
    ASSERT_TRUE(f.Answered());
    ASSERT_TRUE(f.Answered());  // the evaluation that follows
    EXPECT_EQ(e.Val(), value);
  }
  EXPECT_EQ(f.Evaluate("length($s)"), "2");

  // A constant cannot be assigned: perl's message, and the old value stays.
  f.prompter.AnswerMessage(mrOk);
  EXPECT_EQ(f.Evaluate("PI"), "3");
  e.EditNew->setText("4");
  e.Button2Click();
  f.Answered();
  ASSERT_EQ(f.prompter.Messages().size(), 1u);
  EXPECT_NE(f.prompter.Messages()[0].Text.find("Can't modify constant item"), std::string::npos);
  EXPECT_EQ(e.Val(), "3");
  EXPECT_EQ(f.Evaluate("PI"), "3");
  f.run.ButtonResetClick();
}

TEST(Evaluation, WatchesKeepTheirExpressionsOverStops) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  f.eval.FormWatch().AddWatch("$x == 1", "");
  f.eval.FormWatch().AddWatch("$s =~ /a/", "");
  f.eval.FormWatch().AddWatch("$list[", "");
  f.eval.FormWatch().AddWatch("die \"no\\n\"", "");
  f.eval.FormWatch().AddWatch("\"a\\0b\"", "");
  f.eval.ViewStandardVariableWatch1Click();
  ASSERT_EQ(f.eval.State().stdActive, 1);
  for (int stop = 1; stop <= 10; ++stop) {
    ASSERT_TRUE(f.RunToStop()) << stop;
    ASSERT_TRUE(f.Answered());
    std::vector<std::string> texts = f.WatchTexts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], std::string("$x == 1=\"") + (stop == 1 ? "1" : "") + "\"") << stop;
    EXPECT_EQ(texts[1], "$s =~ /a/=\"1\"");
    EXPECT_EQ(texts[2].substr(0, 23), "$list[=\"syntax error at");
    EXPECT_EQ(texts[3], "die \"no\\n\"=\"no\n\"");
    EXPECT_EQ(texts[4], std::string("\"a\\0b\"=\"a\0b\"", 12));
  }
  EXPECT_EQ(f.eval.StandardWatches().Item(0).Text(), "$_=\"one\\ntwo\"");
  EXPECT_EQ(f.eval.FormWatchStd().WatchList->item(0)->text(), "$_=\"one\\ntwo\"");

  // Deleting every watch: the next request carries none.
  TFormWatch& w = f.eval.FormWatch();
  while (w.WatchList->count() > 0) {
    w.WatchList->setCurrentRow(0);
    w.SpeedButton1Click();
  }
  EXPECT_EQ(f.eval.State().watchesPresent, 0);
  f.eval.FormWatchStd().hide();
  f.eval.State().stdActive = 0;
  f.Evaluate("$x");
  EXPECT_EQ(f.Request().find("hgqm_sw"), std::string::npos);
  f.run.ButtonResetClick();
}

TEST(Evaluation, AThousandWatchesInOneRequest) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  for (int i = 0; i < 1000; ++i) f.eval.FormWatch().AddWatch("$x + " + std::to_string(i), "");
  f.eval.State().watchesPresent = 1;
  ASSERT_TRUE(f.RunToStop());
  ASSERT_TRUE(f.Answered());
  EXPECT_EQ(f.eval.Watches().Item(999).Text(), "$x + 999=\"1000\"");
  f.run.ButtonResetClick();
}

TEST(Evaluation, AWatchThatNeverReturnsEndsWithReset) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  f.eval.FormWatch().AddWatch("1 while 1", "");
  f.eval.State().watchesPresent = 1;
  f.run.RunButtonClick();
  ASSERT_TRUE(RunUntil([&] { return f.run.State().debuggerState == dsEvaluating; }));
  QCoreApplication::processEvents();  // the window still answers
  f.run.ButtonResetClick();
  EXPECT_TRUE(RunUntil([&] { return !f.run.PerlRunning(); }));
}

TEST(Evaluation, SetWatchAtCursorAndEvaluateWhileRunning) {
  TDebugFixture f;
  f.host.AddEditorTab("Main Script", "my $n = 0;\nwhile (1) {\n  $n++;\n  select(undef, undef, undef, 0.01);\n}\n");
  f.host.Activate(0);
  f.run.RunButtonClick();
  ASSERT_TRUE(RunUntil([&] { return f.run.State().debuggerState == dsRunning && f.run.QueuedCodes() == 0; }));
  const int stops = f.host.stops;
  f.host.CaretTo(0, 3, 4);
  f.eval.SetWatchClick();
  // Answered at the module's next look; the script then waits there, shown as a stop.
  ASSERT_TRUE(f.Stopped(stops));
  ASSERT_TRUE(f.Answered());
  EXPECT_TRUE(f.host.pausedLine == 3 || f.host.pausedLine == 4) << f.host.pausedLine;
  ASSERT_EQ(f.eval.Watches().Count(), 1);
  EXPECT_EQ(f.eval.Watches().Item(0).expr, "$n");
  EXPECT_NE(f.eval.Watches().Item(0).value, "");
  EXPECT_TRUE(f.eval.FormWatch().isVisible());
  // Run goes on from there.
  f.run.RunButtonClick();
  EXPECT_TRUE(RunUntil([&] { return f.run.State().debuggerState == dsRunning; }));
  f.run.ButtonResetClick();
}

TEST(Evaluation, ValueHints) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  f.host.Activate(0);
  f.host.window.show();
  TVizodiViduWidget* editor = f.host.Editor(0);
  TVizodiVidu& c = editor->Control();
  auto pointAt = [&](int row, int column) {
    int32_t start = 0, reached = 0;
    c.LineFromLineIndex(row - 1, start, reached);
    TPoint p = c.PosFromIndex(start + column - 1);
    return QPoint(p.X + 2, p.Y + 2);
  };
  auto hover = [&](QPoint p) {
    f.eval.RichEdit0MouseMove(p.x(), p.y());  // records the position
    f.eval.RichEdit0MouseMove(p.x(), p.y());
    f.eval.RichEdit0MouseMove(p.x(), p.y());
    f.Answered();
  };
  THintPanel& hint = f.eval.HintPanel();
  // "$x = $i;" on row 10: $x at column 3.
  QPoint x = pointAt(10, 4);
  hover(x);
  EXPECT_TRUE(hint.isVisible());
  EXPECT_EQ(hint.Text(), "$x=\"5\"");
  EXPECT_EQ(hint.parentWidget(), &f.host.window);
  std::string requestBefore = f.Request();
  std::filesystem::remove(f.Debug() + kRequestFileName);
  hover(x);  // the same scalar again: no request
  EXPECT_FALSE(std::filesystem::exists(f.Debug() + kRequestFileName));

  // A move of more than 10 pixels only records the position.
  hint.hide();
  f.eval.RichEdit0MouseMove(x.x() + 30, x.y());
  EXPECT_FALSE(std::filesystem::exists(f.Debug() + kRequestFileName));

  // Moving onto the hint, a click or a key hides it.
  hint.show();
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(hint.NewHint, &move);
  EXPECT_FALSE(hint.isVisible());
  hint.show();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(hint.NewHint, &press);
  EXPECT_FALSE(hint.isVisible());
  hint.show();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(&hint, &key);
  EXPECT_FALSE(hint.isVisible());
  f.run.ButtonResetClick();
}

TEST(Evaluation, HintsOnSubscriptedElements) {
  TDebugFixture f;
  f.host.AddEditorTab("Main Script", "my %h = (k => 'v w');\nmy @list = (4, 5);\nmy $i = 1;\nprint $h{'k'}, $list[$i];\n");
  f.host.CaretTo(0, 4);
  f.breaks.ToggleBreakButtonClick();
  ASSERT_TRUE(f.RunToStop());
  f.host.window.show();
  TVizodiVidu& c = f.host.Editor(0)->Control();
  auto hover = [&](int column) {
    int32_t start = 0, reached = 0;
    c.LineFromLineIndex(3, start, reached);
    TPoint p = c.PosFromIndex(start + column - 1);
    for (int i = 0; i < 3; ++i) f.eval.RichEdit0MouseMove(p.X + 2, p.Y + 2);
    f.Answered();
    return f.eval.HintPanel().Text();
  };
  EXPECT_EQ(hover(8), "$h{'k'}=\"v w\"");
  EXPECT_EQ(hover(17), "$list[$i]=\"5\"");
  f.run.ButtonResetClick();
}

TEST(Evaluation, BracketHintWithNoPausedLine) {
  TDebugFixture f;
  f.host.AddEditorTab("Main Script", "if ($x) {\n  foo();\n}\nbar();\n");
  f.host.Activate(0);
  f.host.window.show();
  TVizodiVidu& c = f.host.Editor(0)->Control();
  TPoint brace = c.PosFromIndex(8);
  for (int i = 0; i < 2; ++i) f.eval.RichEdit0MouseMove(brace.X + 2, brace.Y + 2);
  EXPECT_TRUE(f.eval.HintPanel().isVisible());
  EXPECT_EQ(f.eval.HintPanel().Text(), "Press Ctrl + [ to jump to \nmatching bracket at line 3.");
  EXPECT_EQ(f.host.bracketJump, 9);
  TPoint plain = c.PosFromIndex(13);
  for (int i = 0; i < 2; ++i) f.eval.RichEdit0MouseMove(brace.X + 2, plain.Y + 2);
  EXPECT_FALSE(f.eval.HintPanel().isVisible());
  EXPECT_EQ(f.host.bracketJump, 0);

  f.host.State().settings.movbracks = 0;
  for (int i = 0; i < 2; ++i) f.eval.RichEdit0MouseMove(brace.X + 2, brace.Y + 2);
  EXPECT_FALSE(f.eval.HintPanel().isVisible());
}
