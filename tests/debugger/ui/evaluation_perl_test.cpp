// Evaluate/Modify, the watch windows and value hints against the real perl and debugger
// module, with real editors.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "debugger/protocol/protocol_files.h"
#include "debugger/ui/debug_test_host.h"
#include "debugger/ui/form_eval.h"
#include "debugger/ui/form_inspect.h"
#include "debugger/ui/form_watch.h"
#include "debugger/ui/hint_panel.h"
#include "support/user_input.h"

namespace {

// Rows noted on the right are the ones tests put the caret on. Row 10 lies in a 20-pass loop, so
// each later run to the breakpoint stops one pass on, with $x holding the previous pass's $i.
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

// What the Evaluate window shows.
std::string Shown(QLineEdit* edit) { return edit->text().toStdString(); }
// The array view shows only when an answer needs it: a list, a hash, a dump, or a value too long
// for the value line.
bool ArrayShown(TFormEval& e) { return e.RichEditArray->isVisible(); }
// The view's lines end with '\r', as the expected texts below show.
std::string ArrayText(TFormEval& e) { return e.RichEditArray->Control().Text(); }

// A fixture paused at line 10 of kScript.
struct TPaused : TDebugFixture {
  // The first stop on row 10 comes before the loop's first assignment, so $x still holds 5 there;
  // paused is false if the run stopped anywhere else or not at all.
  TPaused() {
    host.AddEditorTab("Main Script", kScript);
    host.CaretTo(0, 10);
    breaks.ToggleBreakButtonClick();
    paused = RunToStop() && host.pausedLine == 10;
  }
  ~TPaused() { eval.FormEval().hide(); }
  // The Evaluate window, opened.
  TFormEval& Window() {
    // Shows it only when hidden, so repeated calls reuse the same open window.
    if (!eval.FormEval().isVisible()) eval.FormEval().show();
    return eval.FormEval();
  }
  // Returns an empty string when no request file is in the debug folder.
  std::string Request() { return ReadProtocolFile(Debug() + kRequestFileName).value_or(""); }
  // Evaluates EXPR in the Evaluate window.
  std::string Evaluate(const std::string& expr) {
    TFormEval& e = Window();
    // TypeInto replaces the whole expression. Answered then waits until the session has no
    // evaluation outstanding and no queued codes, so the value line holds this expression's
    // answer.
    TypeInto(e.EditExpr, expr);
    Click(e.ButtonEvaluate);
    Answered();
    return Shown(e.EditVal);
  }
  std::vector<std::string> WatchTexts() { return eval.Watches().Texts(); }
  bool paused = false;
};

}  // namespace

TEST(Evaluation, EvaluateWithAWatch) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  // A watch added straight to the list only goes into requests once watchesPresent is set.
  f.eval.FormWatch().AddWatch("$y", "");
  f.eval.State().watchesPresent = 1;
  EXPECT_EQ(f.Evaluate("$x"), "5");
  std::string request = f.Request();
  ASSERT_FALSE(request.empty());
  EXPECT_EQ(request.back(), '\x1A');
  // The expression is wrapped in eval() after its hgqm_eval marker; each watch follows after
  // "\r\n" with its own numbered hgqm_sw marker, here 0 for the first.
  EXPECT_NE(request.find("\">hgqm_eval=\".(eval('$x')"), std::string::npos) << request;
  EXPECT_NE(request.find(").\"\\r\\n\".\">hgqm_sw0=\".(eval('$y')"), std::string::npos) << request;
  // The answer fills only the Evaluate window: the watch keeps its empty value until a stop
  // refreshes it.
  EXPECT_EQ(f.WatchTexts(), std::vector<std::string>{"$y=\"\""}) << "the answer refreshes nothing else";

  EXPECT_EQ(f.Evaluate("$h{'k'}"), "hello world");
  EXPECT_EQ(f.Evaluate("$h{\"k\"}"), "hello world");
  // Inside single quotes the '@' stays as it is, so the hash key matches.
  EXPECT_EQ(f.Evaluate("$h{'a@b'}"), "at");
  // An unfinished subscript answers with perl's syntax error as the value.
  EXPECT_NE(f.Evaluate("$list[").find("syntax error"), std::string::npos);

  // A 300-character value: 250 and "..." with the value in the array view.
  EXPECT_EQ(f.Evaluate("$long"), std::string(250, 'z') + "...");
  // The value line holds 250 characters and "...", while the array view holds all 300.
  EXPECT_TRUE(ArrayShown(f.Window()));
  EXPECT_EQ(ArrayText(f.Window()), std::string(300, 'z'));
  // Reset ends the paused perl so nothing outlives the test.
  f.run.ButtonResetClick();
}

TEST(Evaluation, DumpsAndTheArrayView) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  TFormEval& e = f.Window();
  f.Evaluate("@list");
  EXPECT_TRUE(ArrayShown(e));
  // A list shows one element per line with its index.
  EXPECT_EQ(ArrayText(e), "[0]: 1\r[1]: two\r[2]: 3\r");
  f.Evaluate("%h");
  // A hash shows each key quoted in braces, in the order given here.
  EXPECT_EQ(ArrayText(e), "{'a@b'}: at\r{'k'}: hello world\r");
  TypeInto(e.EditExpr, "\\%h");
  Click(e.ButtonDump);
  // The array view shows "Evaluating..." until the dump's answer arrives.
  EXPECT_EQ(ArrayText(e), "Evaluating...");
  f.Answered();
  EXPECT_NE(ArrayText(e).find("$VAR1 = {"), std::string::npos) << ArrayText(e);
  Click(e.ButtonCloseArray);
  EXPECT_FALSE(ArrayShown(e));

  // The prompter answers OK to the no-watch-on-array message, so Add Watch on @list shows that
  // message once and adds no item.
  f.prompter.AnswerMessage(mrOk, kNoWatchOnArray);
  TypeInto(e.EditExpr, "@list");
  Click(e.ButtonAddWatch);
  f.Answered();
  EXPECT_EQ(f.prompter.Messages().size(), 1u);
  EXPECT_TRUE(f.WatchTexts().empty());

  // Add Watch on a scalar: the item at once, its value with the answer; later evaluations
  // add nothing.
  TypeInto(e.EditExpr, "$x");
  // Typing a new expression clears the old value.
  EXPECT_EQ(Shown(e.EditVal), "") << "a changed expression has no value yet";
  Click(e.ButtonAddWatch);
  // The item appears at once with an empty value; the answer fills it in.
  EXPECT_EQ(f.WatchTexts(), std::vector<std::string>{"$x=\"\""});
  f.Answered();
  EXPECT_EQ(f.WatchTexts(), std::vector<std::string>{"$x=\"5\""});
  EXPECT_EQ(Shown(e.EditVal), "5");
  // A second Add Watch on the same expression, and an evaluation of another one, leave the list
  // with one item.
  Click(e.ButtonAddWatch);
  f.Evaluate("$y");
  EXPECT_EQ(f.WatchTexts(), std::vector<std::string>{"$x=\"5\""});

  Click(e.ButtonHelp);
  EXPECT_EQ(f.help.Requests, std::vector<std::string>{"context 1032"});
  EXPECT_EQ(e.windowTitle(), "Evaluate/Modify/Add Watch");
  f.run.ButtonResetClick();
}

TEST(Evaluation, SetNewValue) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  TFormEval& e = f.Window();
  // Quotes, a backslash and sigils must be stored as typed, not interpolated, so the value shown
  // afterwards equals the text typed.
  for (std::string value : {"it's", "a\\b", "\"q\"", "@x", "$y"}) {
    TypeInto(e.EditExpr, "$s");
    TypeInto(e.EditNew, value);
    Click(e.ButtonSetValue);
    // Setting a value takes two answers: one for the assignment, then one for the evaluation that
    // shows the new value.
    ASSERT_TRUE(f.Answered());
    ASSERT_TRUE(f.Answered());  // the evaluation that follows
    EXPECT_EQ(Shown(e.EditVal), value);
  }
  // The last value set was "$y", so a length of 2 shows the sigil was kept literally.
  EXPECT_EQ(f.Evaluate("length($s)"), "2");

  // A constant cannot be assigned: perl's message, and the old value stays.
  f.prompter.AnswerMessage(mrOk);
  EXPECT_EQ(f.Evaluate("PI"), "3");
  TypeInto(e.EditNew, "4");
  Click(e.ButtonSetValue);
  f.Answered();
  ASSERT_EQ(f.prompter.Messages().size(), 1u);
  EXPECT_NE(f.prompter.Messages()[0].Text.find("Can't modify constant item"), std::string::npos);
  EXPECT_EQ(Shown(e.EditVal), "3");
  EXPECT_EQ(f.Evaluate("PI"), "3");
  f.run.ButtonResetClick();
}

TEST(Evaluation, EvaluateModifyOpensOnTheVariableAtTheCaretAndEvaluatesIt) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  std::string expr, value, newValue;
  // The modal handler stands in for the dialog's loop: it waits for the answer first, so the value
  // read is the one the opening evaluation produced.
  f.host.onModal = [&](QDialog& d) {
    auto& e = dynamic_cast<TFormEval&>(d);
    f.Answered();
    expr = Shown(e.EditExpr);
    value = Shown(e.EditVal);
    newValue = Shown(e.EditNew);
    return 0;
  };
  // "  $x = $i;": the caret on the x of $x, a new value left from before.
  f.Window().EditNew->setText("old");
  f.eval.FormEval().hide();
  // In "  $x = $i;" column 4 is the x of $x.
  f.host.CaretTo(0, 10, 4);
  f.eval.EvalModClickClick();
  EXPECT_EQ(expr, "$x");
  EXPECT_EQ(value, "5") << "shown with an expression and no value: evaluated at once";
  EXPECT_EQ(newValue, "");

  // A selection holding "$" is taken as it stands; "$_" holds a line break.
  TVizodiVidu& c = f.host.Ctl(0);
  int32_t start = 0, reached = 0;
  c.LineFromLineIndex(7, start, reached);  // row 8: $_ = "one\ntwo";
  // The selection covers the two characters "$_" at the start of row 8.
  c.SetSelectionRange({start, start + 2}, false);
  f.eval.EvalModClickClick();
  EXPECT_EQ(expr, "$_");
  EXPECT_EQ(value, "one\\ntwo") << "a line break shows as \\n";
  f.run.ButtonResetClick();
}

TEST(Evaluation, WatchesKeepTheirExpressionsOverStops) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  // The watches cover a comparison, a match, a syntax error, a die and a string holding a NUL.
  f.eval.FormWatch().AddWatch("$x == 1", "");
  f.eval.FormWatch().AddWatch("$s =~ /a/", "");
  f.eval.FormWatch().AddWatch("$list[", "");
  f.eval.FormWatch().AddWatch("die \"no\\n\"", "");
  f.eval.FormWatch().AddWatch("\"a\\0b\"", "");
  f.eval.StandardVariableWatchClick();
  ASSERT_EQ(f.eval.State().stdActive, 1);
  // Each run stops one loop pass later; the watch lists are read after each stop's answer.
  for (int stop = 1; stop <= 10; ++stop) {
    ASSERT_TRUE(f.RunToStop()) << stop;
    ASSERT_TRUE(f.Answered());
    std::vector<std::string> texts = f.WatchTexts();
    ASSERT_EQ(texts.size(), 5u);
    // "$x == 1" is true only at the first of these stops, where $x holds 1; afterwards perl's
    // false shows as an empty value.
    EXPECT_EQ(texts[0], std::string("$x == 1=\"") + (stop == 1 ? "1" : "") + "\"") << stop;
    EXPECT_EQ(texts[1], "$s =~ /a/=\"1\"");
    EXPECT_EQ(texts[2].substr(0, 23), "$list[=\"syntax error at");
    EXPECT_EQ(texts[3], "die \"no\\n\"=\"no\n\"");
    // The expected text holds a NUL, so its length (12) must be given or the string would end at
    // the NUL.
    EXPECT_EQ(texts[4], std::string("\"a\\0b\"=\"a\0b\"", 12));
  }
  EXPECT_EQ(f.eval.StandardWatches().Item(0).Text(), "$_=\"one\\ntwo\"");
  EXPECT_EQ(f.eval.FormWatchStd().WatchList->item(0)->text(), "$_=\"one\\ntwo\"");

  // Deleting every watch: the next request carries none.
  TFormWatch& w = f.eval.FormWatch();
  // Deleting row 0 until the list is empty drops watchesPresent to 0.
  while (w.WatchList->count() > 0) {
    w.WatchList->setCurrentRow(0);
    w.ButtonDeleteClick();
  }
  EXPECT_EQ(f.eval.State().watchesPresent, 0);
  f.eval.FormWatchStd().hide();
  // With the standard watch off as well, the next request carries no hgqm_sw marker.
  f.eval.State().stdActive = 0;
  f.Evaluate("$x");
  EXPECT_EQ(f.Request().find("hgqm_sw"), std::string::npos);
  f.run.ButtonResetClick();
}

TEST(Evaluation, InspectShowsAWatchItemInFull) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  // A value wider than the list (the list cuts a record at 290 characters).
  f.eval.FormWatch().AddWatch("'w' x 200", "");
  f.eval.State().watchesPresent = 1;
  f.eval.ViewWatchClick();
  f.eval.StandardVariableWatchClick();
  // Watch values come only with a stop, so one more run fills both lists.
  ASSERT_TRUE(f.RunToStop());  // the next pass: both lists get their values
  ASSERT_TRUE(f.Answered());
  struct TShown {
    std::string title, text, button;
    bool readOnly = false, bothBars = false, oneLine = false, closed = false;
  };
  TShown shown;
  // The handler records what the Inspect dialog shows, closes it with its button, and returns the
  // dialog's result.
  f.host.onModal = [&](QDialog& d) {
    auto& inspect = dynamic_cast<TFormInspect&>(d);
    shown.title = d.windowTitle().toStdString();
    shown.text = inspect.InspectText->toPlainText().toStdString();
    shown.readOnly = inspect.InspectText->isReadOnly();
    shown.bothBars = inspect.InspectText->horizontalScrollBar()->isVisible() && inspect.InspectText->verticalScrollBar()->isVisible();
    // A long value stays on its line: the view scrolls sideways.
    shown.oneLine = inspect.InspectText->document()->lineCount() == 1 && inspect.InspectText->horizontalScrollBar()->maximum() > 0;
    shown.button = inspect.ButtonClose->text().toStdString();
    Click(inspect.ButtonClose);
    shown.closed = !d.isVisible() && d.result() == QDialog::Accepted;
    return d.result();
  };
  // The watch list's item, selected with a click, then Inspect.
  TFormWatch& watch = f.eval.FormWatch();
  QListWidget* list = watch.WatchList;
  ASSERT_EQ(list->count(), 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  Click(watch.ButtonInspect);
  EXPECT_EQ(shown.title, "Inspect");
  EXPECT_EQ(shown.text, "'w' x 200=\"" + std::string(200, 'w') + "\"");
  EXPECT_TRUE(shown.readOnly);
  EXPECT_TRUE(shown.bothBars);
  EXPECT_TRUE(shown.oneLine);
  EXPECT_EQ(shown.button, "Close");
  EXPECT_TRUE(shown.closed);

  // A double click on a standard variable: its value on one line, as the list shows it.
  shown = {};
  QListWidget* standard = f.eval.FormWatchStd().WatchList;
  const QPoint first = standard->visualItemRect(standard->item(0)).center();
  QTest::mouseClick(standard->viewport(), Qt::LeftButton, {}, first);
  // A double click on the standard list opens Inspect too; modals reaching 2 shows each path
  // opened one dialog.
  QTest::mouseDClick(standard->viewport(), Qt::LeftButton, {}, first);
  EXPECT_EQ(shown.title, "Inspect");
  EXPECT_EQ(shown.text, "$_=\"one\\ntwo\"");
  EXPECT_EQ(f.host.modals, 2);
  f.run.ButtonResetClick();
}

TEST(Evaluation, AThousandWatchesInOneRequest) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  for (int i = 0; i < 1000; ++i) f.eval.FormWatch().AddWatch("$x + " + std::to_string(i), "");
  f.eval.State().watchesPresent = 1;
  ASSERT_TRUE(f.RunToStop());
  ASSERT_TRUE(f.Answered());
  // At this stop $x holds 1, so the watch "$x + 999" answers 1000.
  EXPECT_EQ(f.eval.Watches().Item(999).Text(), "$x + 999=\"1000\"");
  f.run.ButtonResetClick();
}

TEST(Evaluation, AWatchThatNeverReturnsEndsWithReset) {
  TPaused f;
  ASSERT_TRUE(f.paused);
  // This watch never finishes, so the answer to the next run's request never comes.
  f.eval.FormWatch().AddWatch("1 while 1", "");
  f.eval.State().watchesPresent = 1;
  f.run.RunButtonClick();
  ASSERT_TRUE(RunUntil([&] { return f.run.Session().Evaluating(); }));
  // Events are still handled while perl is stuck in the evaluation.
  QCoreApplication::processEvents();  // the window still answers
  // Reset must still end the perl that is stuck in the evaluation.
  f.run.ButtonResetClick();
  EXPECT_TRUE(RunUntil([&] { return !f.run.PerlRunning(); }));
}

TEST(Evaluation, SetWatchAtCursorAndEvaluateWhileRunning) {
  TDebugFixture f;
  f.host.AddEditorTab("Main Script", "my $n = 0;\nwhile (1) {\n  $n++;\n  select(undef, undef, undef, 0.01);\n}\n");
  f.host.Activate(0);
  f.run.RunButtonClick();
  // The script loops with no breakpoint; the test waits until it runs with no queued codes.
  ASSERT_TRUE(RunUntil([&] { return f.run.Session().Phase() == TRunPhase::Running && f.run.QueuedCodes() == 0; }));
  const int stops = f.host.stops;
  // Column 4 of "  $n++;" is the n of $n.
  f.host.CaretTo(0, 3, 4);
  f.eval.SetWatchClick();
  // Answered at the module's next look; the script then waits there, shown as a stop.
  ASSERT_TRUE(f.Stopped(stops));
  ASSERT_TRUE(f.Answered());
  // The module answers at its next look, which can fall on either line of the loop body.
  EXPECT_TRUE(f.host.pausedLine == 3 || f.host.pausedLine == 4) << f.host.pausedLine;
  ASSERT_EQ(f.eval.Watches().Count(), 1);
  EXPECT_EQ(f.eval.Watches().Item(0).expr, "$n");
  EXPECT_NE(f.eval.Watches().Item(0).value, "");
  EXPECT_TRUE(f.eval.FormWatch().isVisible());
  // Run goes on from there.
  f.run.RunButtonClick();
  EXPECT_TRUE(RunUntil([&] { return f.run.Session().Phase() == TRunPhase::Running; }));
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
    // The first of the three moves only records the position; the following moves at the same spot
    // bring the hint.
    f.eval.ScriptEditorMouseMove(p.x(), p.y());  // records the position
    f.eval.ScriptEditorMouseMove(p.x(), p.y());
    f.eval.ScriptEditorMouseMove(p.x(), p.y());
    f.Answered();
  };
  THintPanel& hint = f.eval.HintPanel();
  // "$x = $i;" on row 10: $x at column 3.
  QPoint x = pointAt(10, 4);
  hover(x);
  EXPECT_TRUE(hint.isVisible());
  EXPECT_EQ(hint.Text(), "$x=\"5\"");
  // The hint is a child of the main window.
  EXPECT_EQ(hint.parentWidget(), &f.host.window);
  std::string requestBefore = f.Request();
  // With the request file removed, a second hover over the same scalar must write none.
  std::filesystem::remove(f.Debug() + kRequestFileName);
  hover(x);  // the same scalar again: no request
  EXPECT_FALSE(std::filesystem::exists(f.Debug() + kRequestFileName));

  // A move of more than 10 pixels only records the position.
  hint.hide();
  // A move of 30 pixels is over the 10-pixel limit, so it only records the position.
  f.eval.ScriptEditorMouseMove(x.x() + 30, x.y());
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
    for (int i = 0; i < 3; ++i) f.eval.ScriptEditorMouseMove(p.X + 2, p.Y + 2);
    f.Answered();
    return f.eval.HintPanel().Text();
  };
  // In "print $h{'k'}, $list[$i];" column 8 is the h of $h and column 17 the l of $list; each hint
  // covers the whole subscripted element.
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
  // Index 8 is the "{" of "if ($x) {".
  TPoint brace = c.PosFromIndex(8);
  for (int i = 0; i < 2; ++i) f.eval.ScriptEditorMouseMove(brace.X + 2, brace.Y + 2);
  EXPECT_TRUE(f.eval.HintPanel().isVisible());
  EXPECT_EQ(f.eval.HintPanel().Text(), "Press Ctrl + [ to jump to \nmatching bracket at line 3.");
  EXPECT_EQ(f.host.bracketJump, 9);
  TPoint plain = c.PosFromIndex(13);
  // Index 13 lies on row 2, away from any brace, so the hint hides and the jump target goes back
  // to 0.
  for (int i = 0; i < 2; ++i) f.eval.ScriptEditorMouseMove(brace.X + 2, plain.Y + 2);
  EXPECT_FALSE(f.eval.HintPanel().isVisible());
  EXPECT_EQ(f.host.bracketJump, 0);

  // With movbracks at 0 a hover over the brace brings no hint.
  f.host.State().settings.movbracks = 0;
  for (int i = 0; i < 2; ++i) f.eval.ScriptEditorMouseMove(brace.X + 2, brace.Y + 2);
  EXPECT_FALSE(f.eval.HintPanel().isVisible());
}
