// Breakpoints, timer marks, watches, Evaluate/Modify and hints through the real main window:
// the real perl on a script in a temporary folder, the commands as the user gives them
// (keys, menu items, mouse moves over the editor).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include "debugger/inspect/break_placement.h"
#include "debugger/protocol/protocol_files.h"
#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/form_eval.h"
#include "debugger/ui/form_watch.h"
#include "debugger/ui/hint_panel.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "editor/control/lines_adapter.h"
#include "editor/settings/command_action.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/documents/select_script_form.h"
#include "ide/ui/ide_window_fixture.h"
#include "platform/profile.h"
#include "platform/ui/qt_color.h"
#include "support/user_input.h"

namespace {

class IdeWindowDebug : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    StartForRuns();
    form->resize(900, 600);
    RecordDialogs();
  }
  TRunController& Run() { return form->RunController(); }
  TEvaluation& Eval() { return form->Evaluation(); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    // A watch window the platform activated on show hands the activation back by itself.
    EXPECT_TRUE(RunUntil([&] { return QApplication::activeWindow() == form.get(); }));
    IdeWindowFixture::Key(key, modifiers, text);
  }
  // The middle of the character at ROW, COLUMN in the editor's viewport.
  QPoint PointAt(int row, int column) {
    int32_t start = 0, reached = 0;
    Editor().LineFromLineIndex(row - 1, start, reached);
    TPoint p = Editor().PosFromIndex(start + column - 1);
    return {p.X + 3, p.Y + 4};
  }
  // The mouse rests over P: the first move records the place, the next ones look.
  void Hover(QPoint p, int moves = 3) {
    QWidget* viewport = form->ScriptEditor(0)->viewport();
    for (int i = 0; i < moves; ++i) {
      QMouseEvent move(QEvent::MouseMove, QPointF(p), viewport->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(viewport, &move);
    }
    QApplication::processEvents();
  }
  // No evaluation answer or command outstanding.
  bool Settled() {
    return RunUntil([&] { return Run().Session().Phase() == TRunPhase::Paused && Run().QueuedCodes() == 0; });
  }
  bool PausedAt(int row) {
    return RunUntil([&] {
      return Run().Session().Phase() == TRunPhase::Paused && Run().QueuedCodes() == 0 && Run().Session().PausedLine() == row &&
             Editor().LineHasGlyph(dgPausedLine, row);
    });
  }
  bool PausedSomewhere() {
    return RunUntil([&] { return Run().Session().Phase() == TRunPhase::Paused && Run().Session().PausedLine() > 0; });
  }
  void Reset() {
    Click("RunStopReset");
    RunUntil([&] { return !Run().PerlRunning(); });
  }
  std::vector<std::string> Watches() { return Eval().Watches().Texts(); }
  std::vector<std::string> Shown(TFormWatchBase& w) {
    std::vector<std::string> texts;
    for (int i = 0; i < w.WatchList->count(); ++i) texts.push_back(w.WatchList->item(i)->text().toStdString());
    return texts;
  }
  std::string DebugFile(const char* name) { return install + "debug/" + name; }
};

const char* kLoop =
    "my $x = 1;\n"                          // 1
    "my $s = 'banana';\n"                   // 2
    "for my $i (1..3) {\n"                  // 3
    "  $x = $i * 10;\n"                     // 4
    "  $_ = \"line $i\\nnext\";\n"          // 5
    "}\n"                                   // 6
    "print \"x=$x\\n\";\n";                 // 7

}  // namespace

TEST_F(IdeWindowDebug, WatchesRefreshAtEachStopAndKeepTheirExpressions) {
  Script(kLoop);
  CaretTo(5);
  Key(Qt::Key_F5);
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(5)) << Run().Session().PausedLine();

  // Set Watch at Cursor (Ctrl+F5) on $x while paused: the item, then its value.
  CaretTo(4, 4);
  Key(Qt::Key_F5, Qt::ControlModifier);
  TFormWatch& watch = Eval().FormWatch();
  EXPECT_TRUE(watch.isVisible());
  EXPECT_EQ(watch.parentWidget(), form.get());
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Watches(), std::vector<std::string>{"$x=\"10\""});
  // The watch window stays on top without taking the focus: typing goes on in the editor.
  EXPECT_TRUE(RunUntil([&] { return QApplication::activeWindow() == form.get(); }));
  EXPECT_EQ(QApplication::focusWidget(), form->ScriptEditor(0));

  // Two expressions holding "=" and "=~", added through Evaluate/Modify's Add Watch.
  answer = [this](QDialog& d) {
    auto* e = qobject_cast<TFormEval*>(&d);
    if (!e) return 0;
    for (const char* expr : {"$x == 10", "$s =~ /an/"}) {
      TypeInto(e->EditExpr, expr);
      Click(e->ButtonAddWatch);
      Settled();
    }
    return 0;
  };
  Key(Qt::Key_F7, Qt::ControlModifier);
  answer = nullptr;
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Watches(), (std::vector<std::string>{"$x=\"10\"", "$x == 10=\"1\"", "$s =~ /an/=\"1\""}));

  // The standard variables, shown from now on: $_ on one line.
  Click("RunStandardVariableWatch");
  TFormWatchStd& std = Eval().FormWatchStd();
  EXPECT_TRUE(std.isVisible());
  EXPECT_EQ(std.windowTitle(), "Standard Variables");
  ASSERT_EQ(std.WatchList->count(), 13);

  // Every stop refreshes both lists; the expressions stay what they are.
  for (int pass = 2; pass <= 3; ++pass) {
    Key(Qt::Key_F9);
    ASSERT_TRUE(PausedAt(5));
    ASSERT_TRUE(Settled());
    const std::string x = std::to_string(pass * 10);
    EXPECT_EQ(Watches(), (std::vector<std::string>{"$x=\"" + x + "\"", "$x == 10=\"\"", "$s =~ /an/=\"1\""}));
    EXPECT_EQ(Shown(watch), Watches());
    ASSERT_EQ(Eval().Watches().Count(), 3);
    EXPECT_EQ(Eval().Watches().Item(1).expr, "$x == 10");
    EXPECT_EQ(Shown(std)[0], "$_=\"line " + std::to_string(pass - 1) + "\\nnext\"");
  }

  // Deleting every watch: the next request carries none.
  while (watch.WatchList->count() > 0) {
    watch.WatchList->setCurrentRow(0);
    watch.ButtonDeleteClick();
  }
  Key(Qt::Key_F8);
  ASSERT_TRUE(PausedSomewhere());
  ASSERT_TRUE(Settled());
  const std::string request = ReadProtocolFile(DebugFile(kRequestFileName)).value_or("");
  EXPECT_EQ(request.find("hgqm_sw"), std::string::npos) << request;
  EXPECT_NE(request.find("hgqm_w0"), std::string::npos) << request;

  // The output page hides the watch windows; the script tab brings them back.
  Pages()->setCurrentWidget(Page("OutputPage"));
  QApplication::processEvents();
  EXPECT_FALSE(std.isVisible());
  Pages()->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_TRUE(std.isVisible());
  Reset();
  EXPECT_TRUE(dialogs.size() == 1 && dialogs[0] == "Evaluate/Modify/Add Watch") << ::testing::PrintToString(dialogs);
}

// Stop/Reset and the end of a run blank the values of both watch windows; their expressions stay.
TEST_F(IdeWindowDebug, ResetAndTheEndOfARunBlankTheWatchValues) {
  Script(kLoop);
  CaretTo(5);
  Key(Qt::Key_F5);
  Click("RunStandardVariableWatch");
  TFormWatchStd& std = Eval().FormWatchStd();
  auto blank = [&] {
    for (const std::string& item : Shown(std))
      if (item.substr(item.size() - 3) != "=\"\"") return false;
    return Watches() == std::vector<std::string>{"$x=\"\""} && Shown(Eval().FormWatch()) == Watches();
  };
  for (const char* end : {"Stop/Reset", "the end of the run"}) {
    SCOPED_TRACE(end);
    Key(Qt::Key_F9);
    ASSERT_TRUE(PausedAt(5));
    if (Watches().empty()) {
      CaretTo(4, 4);
      Key(Qt::Key_F5, Qt::ControlModifier);
    }
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Watches(), std::vector<std::string>{"$x=\"10\""});
    EXPECT_EQ(Shown(std)[0], "$_=\"\"");
    Key(Qt::Key_F9);
    ASSERT_TRUE(PausedAt(5));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Shown(std)[0], "$_=\"line 1\\nnext\"");
    EXPECT_FALSE(blank());
    if (std::string(end) == "Stop/Reset") {
      Key(Qt::Key_F2, Qt::ControlModifier);
    } else {
      CaretTo(5);
      Key(Qt::Key_F5);  // the breakpoint off: the run goes to its end
      Key(Qt::Key_F9);
      ASSERT_TRUE(Finished());
      CaretTo(5);
      Key(Qt::Key_F5);
    }
    EXPECT_TRUE(RunUntil([&] { return blank(); })) << ::testing::PrintToString(Watches()) << ::testing::PrintToString(Shown(std));
    EXPECT_EQ(form->StatusPanel(2), "Debugger Status: RESET/READY");
  }
}

// Every breakpoint command writes the breakpoint file, also before the first run.
TEST_F(IdeWindowDebug, BreakpointCommandsWriteTheBreakpointFileBeforeAnyRun) {
  Script(kLoop);
  const std::string file = DebugFile(kBreakpointFileName);
  std::filesystem::remove(file);
  CaretTo(3);
  Key(Qt::Key_F5);
  EXPECT_EQ(ReadProtocolFile(file).value_or("(missing)"), "0-3 ");
  CaretTo(4);
  AnswerCondition("$i == 2");
  Click("RunConditionalBreakpoint");
  answer = nullptr;
  EXPECT_EQ(ReadProtocolFile(file).value_or("(missing)"), "0-3 ;,;0-4  >$i == 2");
  CaretTo(3);
  Key(Qt::Key_F5);
  EXPECT_EQ(ReadProtocolFile(file).value_or("(missing)"), "0-4  >$i == 2");
  Click("RunClearBreakpoints");
  EXPECT_EQ(ReadProtocolFile(file).value_or("(missing)"), "");
  EXPECT_FALSE(Run().PerlRunning());
}

// Exit while a run is paused ends it and leaves the debug folder without files, and says
// nothing on the way (the folder's lock goes before the files are cleaned).
TEST_F(IdeWindowDebug, ExitWhilePausedLeavesTheDebugFolderEmptyAndSaysNothing) {
  Script(kLoop);
  CaretTo(3);
  Key(Qt::Key_F5);
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(3));
  static std::vector<std::string> warnings;
  warnings.clear();
  const QtMessageHandler before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) warnings.push_back(text.toStdString());
  });
  for (int i = 0; i < kMaxDocuments; ++i) form->ScriptEditor(i)->SetModified(false);
  const bool closed = Close();
  qInstallMessageHandler(before);
  ASSERT_TRUE(closed);
  for (const auto& entry : std::filesystem::directory_iterator(install + "debug"))
    EXPECT_TRUE(entry.is_directory()) << entry.path();
  EXPECT_EQ(warnings, std::vector<std::string>{});
}

// Leaving the window while a line is paused parks the module's code in place: the control file
// keeps what follows its first characters, and gets its code back when the window is active again.
TEST_F(IdeWindowDebug, LeavingTheWindowWhilePausedParksTheCodeInPlace) {
  Script(kLoop);
  CaretTo(4);
  Key(Qt::Key_F5);
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(4));
  ASSERT_TRUE(Settled());
  // A module may leave a tail after its "1"; the parking must keep it.
  const std::string control = DebugFile(kControlFileName);
  ASSERT_TRUE(WriteProtocolFile(control, "1 >0-12"));
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  // Parked at once, or at a retry when the module held the lock for a moment.
  EXPECT_TRUE(RunUntil([&] { return ReadProtocolFile(control).value_or("") == "S >0-12"; }))
      << ReadProtocolFile(control).value_or("");
  prompter.AnswerMessage(mrNo);  // the script's file, written by the test, is newer than its tab
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(RunUntil([&] { return ReadProtocolFile(control).value_or("") == "1 >0-12"; }))
      << ReadProtocolFile(control).value_or("");
  Reset();
}

TEST_F(IdeWindowDebug, SetWatchAtCursorWhileRunningStopsThereAndRunGoesOn) {
  // Each round prints its count, so that the test sees the loop go on.
  Script("my $n = 0; $| = 1;\nwhile (1) {\n  $n++; print \"$n\\n\";\n  select(undef, undef, undef, 0.01);\n}\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(RunUntil([&] { return Run().Session().Phase() == TRunPhase::Running && Run().QueuedCodes() == 0; }));
  CaretTo(3, 4);
  Key(Qt::Key_F5, Qt::ControlModifier);
  // Answered at the module's next look; the script waits there, shown as a stop.
  ASSERT_TRUE(PausedSomewhere());
  ASSERT_TRUE(Settled());
  const int row = Run().Session().PausedLine();
  EXPECT_TRUE(row == 3 || row == 4) << row;
  EXPECT_TRUE(Editor().LineHasGlyph(dgPausedLine, row));
  ASSERT_EQ(Eval().Watches().Count(), 1);
  EXPECT_EQ(Eval().Watches().Item(0).expr, "$n");
  EXPECT_NE(Eval().Watches().Item(0).value, "");
  EXPECT_TRUE(Eval().FormWatch().isVisible());

  // Run goes on from that stop, and another stop shows a larger count.
  const int before = std::stoi(Eval().Watches().Item(0).value);
  Key(Qt::Key_F9);
  ASSERT_TRUE(RunUntil([&] { return Run().Session().Phase() == TRunPhase::Running; }));
  EXPECT_FALSE(Editor().LineHasGlyph(dgPausedLine, row));
  ASSERT_TRUE(RunUntil([&] {
    const std::string out = Output();
    const size_t end = out.find_last_not_of("\r\n");
    if (end == std::string::npos) return false;
    const size_t start = out.find_last_of("\r\n", end);
    return std::stoi(out.substr(start == std::string::npos ? 0 : start + 1)) > before;
  })) << Output();
  form->Button("ButtonPause")->trigger();
  ASSERT_TRUE(PausedSomewhere());
  ASSERT_TRUE(Settled());
  EXPECT_GT(std::stoi(Eval().Watches().Item(0).value), before);
  Reset();
}

TEST_F(IdeWindowDebug, ValueHintsWhilePausedOnly) {
  Script(
      "my $x = 5;\n"
      "my $long = join(' ', ('word') x 40);\n"
      "my $n = 0;\n"
      "print \"$x $long\\n\";\n"
      "while (1) { $n++; select(undef, undef, undef, 0.01); }\n");
  CaretTo(4);
  Key(Qt::Key_F5);
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(4));
  ASSERT_TRUE(Settled());

  THintPanel& hint = Eval().HintPanel();
  Hover(PointAt(4, 9));  // $x of "$x $long"
  ASSERT_TRUE(Settled());
  ASSERT_TRUE(hint.isVisible());
  EXPECT_EQ(hint.Text(), "$x=\"5\"");
  EXPECT_EQ(hint.parentWidget(), form.get());
  EXPECT_EQ(hint.palette().color(QPalette::Window), ColorToQColor(0xB4FFFF));
  // Over the editor: the panel stands where the mouse is.
  const QPoint mouse = form->ScriptEditor(0)->viewport()->mapTo(form.get(), PointAt(4, 9));
  EXPECT_TRUE(QRect(mouse - QPoint(20, 0), QSize(40, 40)).contains(hint.pos())) << hint.pos().x() << "," << hint.pos().y();

  // A long value wraps at 250 pixels.
  Hover(PointAt(4, 12));  // $long
  ASSERT_TRUE(Settled());
  ASSERT_TRUE(hint.isVisible());
  EXPECT_EQ(hint.Text().substr(0, 12), "$long=\"word ");
  EXPECT_LE(hint.NewHint->width(), THintPanel::kWrapWidth + 1);
  EXPECT_GT(hint.height(), 3 * hint.fontMetrics().height());

  // A key hides it.
  Key(Qt::Key_Right);
  EXPECT_FALSE(hint.isVisible());

  // While the script runs, hovering asks nothing and shows nothing.
  Key(Qt::Key_F9);
  ASSERT_TRUE(RunUntil([&] { return Run().Session().Phase() == TRunPhase::Running && Run().QueuedCodes() == 0; }));
  std::filesystem::remove(DebugFile(kRequestFileName));
  Hover(PointAt(4, 9) + QPoint(1, 0));
  Hover(PointAt(5, 14));
  QApplication::processEvents();
  EXPECT_FALSE(hint.isVisible());
  EXPECT_FALSE(std::filesystem::exists(DebugFile(kRequestFileName)));
  Reset();
}

TEST_F(IdeWindowDebug, StepIntoPauseAndRunToCursor) {
  Script(
      "my $n = 0;\n"                                  // 1
      "my $m = 1;\n"                                  // 2
      "$m++;\n"                                       // 3
      "while ($n < 1e9) {\n"                          // 4
      "  $n++;\n"                                     // 5
      "  select(undef, undef, undef, 0.005);\n"       // 6
      "}\n"                                           // 7
      "print \"n=$n\\n\";\n");                        // 8
  // Run to Cursor (F4) from no run.
  CaretTo(2);
  Key(Qt::Key_F4);
  ASSERT_TRUE(PausedAt(2));
  // Step Into (F7) while paused: the next statement.
  Key(Qt::Key_F7);
  ASSERT_TRUE(PausedAt(3));
  EXPECT_FALSE(Editor().LineHasGlyph(dgPausedLine, 2));
  // Run to Cursor again, into the loop.
  CaretTo(6);
  Key(Qt::Key_F4);
  ASSERT_TRUE(PausedAt(6));
  // Run, then Pause stops the running loop where it is.
  Key(Qt::Key_F9);
  ASSERT_TRUE(RunUntil([&] { return Run().Session().Phase() == TRunPhase::Running && Run().QueuedCodes() == 0; }));
  ASSERT_TRUE(TIdeWindow::ItemEnabled(form->Button("ButtonPause")));
  form->Button("ButtonPause")->trigger();
  ASSERT_TRUE(PausedSomewhere());
  const int row = Run().Session().PausedLine();
  EXPECT_TRUE(row >= 4 && row <= 6) << row;
  EXPECT_TRUE(Run().PerlRunning()) << "the same run goes on";
  Reset();
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

TEST_F(IdeWindowDebug, OutputBeforeABreakpointIsOnTheOutputPageWhilePaused) {
  Script("print \"A\\n\";\nprint \"B\\n\";\nmy $x = 1;\nprint \"C\\n\";\n");
  CaretTo(3);
  Key(Qt::Key_F5);
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(3));
  EXPECT_EQ(Output(), "A\rB\r");
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Output(), "A\rB\rC\r");
}

// A script that ends without the module's word (exec, POSIX::_exit) ends its run all the same,
// and one whose global destruction prints after that word has it shown: all the output there,
// the run copies gone, the status reset and Run starting the next run.
TEST_F(IdeWindowDebug, ARunEndsCleanlyHoweverPerlLeaves) {
  struct Case {
    const char* name;
    const char* script;
    const char* output;
  } cases[] = {
      {"exec", "print \"a\\n\";\nexec('/bin/echo', 'b');\n", "a\rb\r"},
      {"POSIX::_exit", "use POSIX ();\n$| = 1;\nprint \"a\\n\";\nPOSIX::_exit(3);\nprint \"not\\n\";\n", "a\r"},
      {"a DESTROY printing after the end",
       "package G;\nsub DESTROY { select(undef, undef, undef, 2.5); print \"bye\\n\" }\npackage main;\n"
       "our $g = bless {}, 'G';\nprint \"a\\n\";\n",
       "a\rbye\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script(c.script);
    for (int run = 1; run <= 2; ++run) {
      ASSERT_TRUE(TIdeWindow::ItemEnabled(form->Button("RunButton")));
      form->Button("RunButton")->trigger();
      ASSERT_TRUE(Finished()) << run;
      EXPECT_EQ(Output(), c.output) << run;
      EXPECT_EQ(form->StatusPanel(2), "Debugger Status: RESET/READY");
      EXPECT_FALSE(Run().PerlRunning());
      EXPECT_FALSE(Run().Session().RunActive());
      EXPECT_FALSE(std::filesystem::exists(DebugFile("sqmdtest.cgi")));
      EXPECT_FALSE(std::filesystem::exists(DebugFile("script.pl")));
      EXPECT_FALSE(std::filesystem::exists(DebugFile("QM2DB.pm")));
    }
  }
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

TEST_F(IdeWindowDebug, ConditionalBreakpointThroughItsDialog) {
  Script(kLoop);
  CaretTo(4);
  AnswerCondition("$i == 2");
  Click("RunConditionalBreakpoint");
  answer = nullptr;
  EXPECT_TRUE(Editor().LineHasGlyph(dgConditional, 4));
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(4));
  EXPECT_EQ(ReadProtocolFile(DebugFile(kBreakpointFileName)).value_or(""), "0-4  >$i == 2");
  EXPECT_TRUE(Editor().LineHasGlyph(dgConditional, 4));
  EXPECT_TRUE(Editor().LineHasGlyph(dgBreakOnPaused, 4));
  // The paused pass is the second.
  CaretTo(4, 9);
  Key(Qt::Key_F5, Qt::ControlModifier);
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Watches(), std::vector<std::string>{"$i=\"2\""});
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  EXPECT_NE(OutputPane()->Control().Text().find("x=30"), std::string::npos);
}

TEST_F(IdeWindowDebug, TimerMarksFollowTheLinesTheRunTimes) {
  Script("my $x = 0;\n$x++;\nselect(undef, undef, undef, 0.02);\n$x++;\nprint \"x=$x\\n\";\n");
  CaretTo(3);
  Click("ToolsToggleTimer");
  CaretTo(5);
  Click("ToolsToggleTimer");
  ASSERT_EQ(form->State().timerMarks.count, 2);
  // Two lines typed above the marks: marks and glyphs move down with their lines.
  CaretTo(1, 11);
  Key(Qt::Key_Return, Qt::NoModifier, "\r");
  Key(Qt::Key_Return, Qt::NoModifier, "\r");
  const TTimerMarks& marks = form->State().timerMarks;
  ASSERT_EQ(marks.count, 2);
  EXPECT_EQ(marks.mark[0].line, 5);
  EXPECT_EQ(marks.mark[1].line, 7);
  EXPECT_TRUE(Editor().LineHasGlyph(dgTimerMark, 5));
  EXPECT_TRUE(Editor().LineHasGlyph(dgTimerMark, 7));
  // A third mark is refused.
  prompter.AnswerMessage(mrOk, kTwoTimersSet);
  CaretTo(6);
  Click("ToolsToggleTimer");
  EXPECT_EQ(prompter.Messages().size(), 1u);
  EXPECT_FALSE(Editor().LineHasGlyph(dgTimerMark, 6));

  // Execute and Time times the moved block.
  Click("ToolsExecuteAndTime");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(form->StatusPanel(2).substr(0, 40), "Execution time of specified code block: ") << form->StatusPanel(2);

  // Toggling at a mark's row removes it; Clear Timers the other.
  CaretTo(5);
  Click("ToolsToggleTimer");
  EXPECT_FALSE(Editor().LineHasGlyph(dgTimerMark, 5));
  EXPECT_EQ(form->State().timerMarks.count, 1);
  Click("ToolsClearTimers");
  EXPECT_FALSE(Editor().LineHasGlyph(dgTimerMark, 7));
  EXPECT_EQ(form->State().timerMarks.count, 0);
}

TEST_F(IdeWindowDebug, BracketHintUsesTheEditorsMatcher) {
  // The block's closing brace is far below the window's rows.
  std::string text = "if ($x) {\n";
  for (int i = 0; i < 120; ++i) text += "  $y++;\n";
  text += "}\nfoo();\nsub bar { 1 }\n";
  Script(text);
  form->State().settings.movbracks = 1;
  const QPoint brace = PointAt(1, 9);
  Hover(brace, 2);
  THintPanel& hint = Eval().HintPanel();
  ASSERT_TRUE(hint.isVisible());
  EXPECT_EQ(hint.Text(), "Press Ctrl + [ to jump to \nmatching bracket at line 122.");
  EXPECT_EQ(form->Editing().BracketJumpTarget(), 9);
  // On the right half of the brace's cell it is still the brace under the mouse.
  hint.hide();
  Hover(brace + QPoint(Editor().PosFromIndex(9).X - Editor().PosFromIndex(8).X - 5, 0), 2);
  ASSERT_TRUE(hint.isVisible());
  EXPECT_EQ(form->Editing().BracketJumpTarget(), 9);
  // Ctrl+[ jumps to the partner and the hint goes.
  Key(Qt::Key_BracketLeft, Qt::ControlModifier);
  EXPECT_FALSE(hint.isVisible());
  EXPECT_EQ(Editor().Caret().GetVisibleRow(), 122);

  // A partner in view gets its mark and no hint.
  CaretTo(1);
  Editor().ExecuteCommand(caDOCEND, 0, false);
  QApplication::processEvents();
  const QPoint inView = PointAt(124, 9);  // "{" of "sub bar { 1 }"
  Hover(inView, 2);
  EXPECT_FALSE(hint.isVisible());
  EXPECT_NE(form->Editing().BracketMark(), 0);
  EXPECT_EQ(form->Editing().BracketJumpTarget(), 0);
}

TEST_F(IdeWindowDebug, EvaluateWindowArrayViewHighlightsAndKeepsItsGeometry) {
  Script("my @list = (1, 'two', 3);\nmy %h = (k => 'v');\nprint \"@list\\n\";\n");
  CaretTo(3);
  Key(Qt::Key_F5);
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(3));
  TFormEval& e = Eval().FormEval();
  QSize normal;
  answer = [&](QDialog& d) {
    if (&d != &e) return 0;
    normal = e.size();
    TypeInto(e.EditExpr, "@list");
    Click(e.ButtonEvaluate);
    Settled();
    EXPECT_TRUE(e.RichEditArray->isVisible());
    EXPECT_EQ(e.RichEditArray->Control().Text(), "[0]: 1\r[1]: two\r[2]: 3\r");
    EXPECT_EQ(e.size(), QSize(700, 400));
    // The Perl highlighter colours the view: the strings get a format of their own.
    TVizodiVidu& array = e.RichEditArray->Control();
    EXPECT_NE(array.GetTokenAtCharPos(0), array.GetTokenAtCharPos(1));
    e.resize(760, 420);
    e.move(40, 30);
    Click(e.ButtonCloseArray);
    EXPECT_FALSE(e.RichEditArray->isVisible());
    EXPECT_EQ(e.size(), normal);
    return 0;
  };
  Key(Qt::Key_F7, Qt::ControlModifier);
  // Opened again: the normal size; a dump takes the array view's recorded size and place.
  answer = [&](QDialog& d) {
    if (&d != &e) return 0;
    EXPECT_EQ(e.size(), normal);
    TypeInto(e.EditExpr, "\\%h");
    Click(e.ButtonDump);
    Settled();
    EXPECT_NE(e.RichEditArray->Control().Text().find("$VAR1"), std::string::npos) << e.RichEditArray->Control().Text();
    EXPECT_EQ(e.size(), QSize(760, 420));
    EXPECT_EQ(e.pos(), QPoint(40, 30));
    return 0;
  };
  Key(Qt::Key_F7, Qt::ControlModifier);
  answer = nullptr;
  EXPECT_EQ(e.size(), normal) << "closing restores the normal size";
  Reset();
}

TEST_F(IdeWindowDebug, SetNewValueAndEvaluationsInQuickSuccession) {
  Script("my $s = 'old';\nmy @list = (7, 8);\nuse constant PI => 3;\nprint \"$s\\n\";\n");
  CaretTo(4);
  Key(Qt::Key_F5);
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(4));
  ASSERT_TRUE(Settled());
  TFormEval& e = Eval().FormEval();
  answer = [&](QDialog& d) {
    if (&d != &e) return 0;
    // Two evaluations without waiting: each answer is read as its own request asked.
    TypeInto(e.EditExpr, "$s");
    Click(e.ButtonEvaluate);
    TypeInto(e.EditExpr, "@list");
    Click(e.ButtonEvaluate);
    Settled();
    EXPECT_EQ(e.RichEditArray->Control().Text(), "[0]: 7\r[1]: 8\r");
    EXPECT_EQ(e.EditVal->text(), "");
    // Set New Value: the value arrives exactly and the window shows what the script holds.
    for (std::string value : {"it's", "a\\b", "\"q\"", "@x"}) {
      TypeInto(e.EditExpr, "$s");
      TypeInto(e.EditNew, value);
      Click(e.ButtonSetValue);
      Settled();
      EXPECT_EQ(e.EditVal->text().toStdString(), value);
    }
    // A constant keeps its value; perl says why.
    prompter.AnswerMessage(mrOk);
    TypeInto(e.EditExpr, "PI");
    Click(e.ButtonEvaluate);
    Settled();
    EXPECT_EQ(e.EditVal->text(), "3");
    TypeInto(e.EditNew, "4");
    Click(e.ButtonSetValue);
    Settled();
    EXPECT_EQ(e.EditVal->text(), "3");
    return 0;
  };
  Key(Qt::Key_F7, Qt::ControlModifier);
  answer = nullptr;
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_NE(prompter.Messages()[0].Text.find("Can't modify constant item"), std::string::npos);
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  EXPECT_NE(OutputPane()->Control().Text().find("@x"), std::string::npos);
}

namespace {
// The rows of the active tab that carry GLYPH.
std::vector<int> GlyphRows(TVizodiVidu& c, unsigned short glyph) {
  std::vector<int> rows;
  for (int row = 1; row <= c.Lines().GetCount(); ++row)
    if (c.LineHasGlyph(glyph, row)) rows.push_back(row);
  return rows;
}
}  // namespace

TEST_F(IdeWindowDebug, MarksAndTheirGlyphsFollowTheTextOfEditedLines) {
  struct TEdit {
    const char* what;
    std::vector<int> breaks;  // rows given a breakpoint first; a timer mark goes on row 5
    int row, column, length;  // the selection the edit replaces (LENGTH characters)
    const char* text;         // typed with Return or Backspace, else put in place of it
    std::vector<int> expected, timer;
  };
  const TEdit edits[] = {
      {"Return at the start of a marked line", {3}, 3, 1, 0, "\r", {4}, {6}},
      {"Return at the end of the line above", {3}, 2, 11, 0, "\r", {4}, {6}},
      {"Return inside the marked line's indent", {3}, 3, 3, 0, "\r", {4}, {6}},
      {"two lines pasted above", {3}, 2, 1, 0, "my $p = 1;\rmy $q = 2;\r", {5}, {7}},
      {"two lines deleted above", {3}, 1, 1, 22, "", {1}, {3}},
      {"the marked line deleted", {3, 4}, 3, 1, 8, "", {3}, {4}},
      {"Backspace joins a marked line into the one above", {3, 4}, 3, 1, 0, "\b", {3}, {4}},
      {"a joined line keeps the mark of the line it joins", {2, 3}, 2, 11, 1, "", {2}, {4}},
  };
  for (const TEdit& e : edits) {
    SCOPED_TRACE(e.what);
    Script("my $a = 1;\nmy $b = 2;\n  $a++;\n  $b++;\nprint $a;\nprint $b;\n");
    for (int row : e.breaks) {
      CaretTo(row);
      Click("RunToggleBreakpoint");
    }
    CaretTo(5);
    Click("ToolsToggleTimer");
    ASSERT_EQ(GlyphRows(Editor(), dgBreakpoint), e.breaks);
    int32_t start = 0, reached = 0;
    Editor().LineFromLineIndex(e.row - 1, start, reached);
    Editor().SetSelStart(start + e.column - 1);
    Editor().SetSelLength(e.length);
    if (std::string(e.text) == "\r")
      Key(Qt::Key_Return, Qt::NoModifier, "\r");
    else if (std::string(e.text) == "\b")
      Key(Qt::Key_Backspace);
    else
      Editor().SetSelText(e.text);
    const editor_rec& rec = *form->State().documents.Record(0);
    EXPECT_EQ(rec.breakpoints.Lines(), e.expected);
    EXPECT_EQ(GlyphRows(Editor(), dgBreakpoint), e.expected);
    std::vector<int> timer;
    const TTimerMarks& marks = form->State().timerMarks;
    for (int i = 0; i < marks.count; ++i) timer.push_back(marks.mark[static_cast<size_t>(i)].line);
    EXPECT_EQ(timer, e.timer);
    EXPECT_EQ(GlyphRows(Editor(), dgTimerMark), e.timer);
    Click("RunClearBreakpoints");
    Click("ToolsClearTimers");
  }
}

TEST_F(IdeWindowDebug, ARunStopsAtTheMarkedStatementAfterALineIsTypedAboveIt) {
  Script(kLoop);
  CaretTo(4);
  Key(Qt::Key_F5);
  // A new line typed at the end of the loop's head: the breakpoint moves down with its
  // statement, and the run stops there.
  CaretTo(3, 19);
  Key(Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_TRUE(Editor().LineHasGlyph(dgBreakpoint, 5));
  EXPECT_FALSE(Editor().LineHasGlyph(dgBreakpoint, 4));
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(5));
  CaretTo(5, 3);
  Key(Qt::Key_F5, Qt::ControlModifier);
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Watches(), std::vector<std::string>{"$x=\"1\""});
  Reset();
}

// Select Active Script saves the old main script's watch expressions into its project and
// shows those of the new one's project; the other project loads leave the list empty.
TEST_F(IdeWindowDebug, SelectActiveScriptKeepsEachScriptsWatchesInItsProject) {
  const std::string a = dir.write("work/a.pl", "my $x = 1;\n");
  const std::string b = dir.write("work/b.pl", "my $y = 2;\n");
  auto open = [this](const std::string& path) {
    prompter.AnswerOpen(path);
    form->MenuItem("FileOpen")->trigger();
  };
  // The menu's dialog, with CAPTION chosen and Ok pressed.
  auto select = [this](const std::string& caption) {
    QTimer::singleShot(0, form.get(), [caption] {
      // A failed check closes the dialog, so that the menu command returns.
      QWidget* modal = QApplication::activeModalWidget();
      auto* d = qobject_cast<TFormSelectScript*>(modal);
      if (!d) {
        if (modal) modal->close();
        FAIL() << "no Select Active Script dialog";
      }
      const auto found = d->ScriptList->findItems(QString::fromStdString(caption), Qt::MatchExactly);
      if (found.size() != 1) {
        d->reject();
        FAIL() << caption << " is listed " << found.size() << " times";
      }
      d->ScriptList->setCurrentItem(found[0]);
      d->ButtonOkClick();
    });
    form->MenuItem("RunSelectActiveScript")->trigger();
    QApplication::processEvents();
  };
  auto saved = [this](const std::string& project) {
    std::vector<std::string> out;
    TProfileFile f(dir.file(project));
    for (const std::string& key : f.ReadKeys("Watches")) out.push_back(key + "=" + f.ReadString("Watches", key, "", 300));
    return out;
  };
  open(a);
  open(b);
  ASSERT_EQ(form->State().project.mainScriptPath, a);
  Pages()->setCurrentIndex(0);

  // Set Watch at Cursor on $x, and a watch holding "=" whose value shows.
  CaretTo(1, 5);
  Key(Qt::Key_F5, Qt::ControlModifier);
  TFormWatch& watch = Eval().FormWatch();
  watch.AddWatch("$x == 1", "1");
  ASSERT_EQ(Shown(watch), (std::vector<std::string>{"$x=\"\"", "$x == 1=\"1\""}));

  select("b.pl");
  ASSERT_EQ(form->State().project.mainScriptPath, b);
  EXPECT_EQ(saved("work/a.qmp"), (std::vector<std::string>{"1=$x", "2=$x == 1"}));
  EXPECT_TRUE(Shown(watch).empty());  // b's project has none
  EXPECT_EQ(Eval().State().watchesPresent, 0);

  watch.AddWatch("$y", "");
  select("a.pl");
  ASSERT_EQ(form->State().project.mainScriptPath, a);
  EXPECT_EQ(saved("work/b.qmp"), std::vector<std::string>{"1=$y"});
  // a's watches are back, with empty values until the next stop, in the window that shows.
  EXPECT_EQ(Shown(watch), (std::vector<std::string>{"$x=\"\"", "$x == 1=\"\""}));
  EXPECT_EQ(Eval().Watches().Item(1).expr, "$x == 1");
  EXPECT_EQ(Eval().State().watchesPresent, 1);
  EXPECT_TRUE(watch.isVisible());
  EXPECT_EQ(Eval().State().watchShown, 1);

  // Saving the main script keeps its watches; opening into the first tab shows the opened
  // script's own.
  form->Button("SaveButton")->trigger();
  EXPECT_EQ(saved("work/a.qmp"), (std::vector<std::string>{"1=$x", "2=$x == 1"}));
  Click("FileCloseAll");
  EXPECT_EQ(saved("work/a.qmp"), (std::vector<std::string>{"1=$x", "2=$x == 1"}));
  open(b);
  ASSERT_EQ(form->State().project.mainScriptPath, b);
  EXPECT_EQ(Shown(watch), std::vector<std::string>{"$y=\"\""});
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

// A UTF-8 script's values reach the user as characters: Evaluate shows them, Set New Value
// takes what is typed as the script's own bytes, the watch window lists them, and the output
// pane gets what perl printed.
TEST_F(IdeWindowDebug, Utf8ValuesInEvaluateModifyAndWatches) {
  const std::string zoe = "Zo\xC3\xAB Ren\xC3\xA9" "e \xE2\x80\x94 caf\xC3\xA9";  // Zoë Renée — café
  const std::string renee = "Ren\xC3\xA9" "e \xF0\x9F\x99\x82";                       // Renée and a 4-byte character
  Script("my $s = '" + zoe + "';\nmy $n = length $s;\nprint \"$s|$n\\n\";\n");
  CaretTo(3);
  Key(Qt::Key_F5);
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(3));
  ASSERT_TRUE(Settled());
  TFormEval& e = Eval().FormEval();
  struct Step {
    const char* expr;
    std::string typed;  // a new value, or none
    std::string shown;
  } steps[] = {
      {"$s", "", zoe},
      {"$n", "", "21"},  // perl counts the bytes of a script without "use utf8"
      {"$s", renee, renee},
      {"substr($s, 0, 3)", "", "Ren"},
  };
  answer = [&](QDialog& d) {
    if (&d != &e) return 0;
    for (const Step& s : steps) {
      SCOPED_TRACE(s.expr);
      TypeInto(e.EditExpr, s.expr);
      if (s.typed.empty()) {
        Click(e.ButtonEvaluate);
      } else {
        e.EditNew->clear();
        TypeInto(e.EditNew, QString::fromUtf8(s.typed));
        Click(e.ButtonSetValue);
      }
      Settled();
      EXPECT_EQ(e.EditVal->text(), QString::fromUtf8(s.shown));
    }
    TypeInto(e.EditExpr, "$s");
    Click(e.ButtonAddWatch);
    Settled();
    return 0;
  };
  Key(Qt::Key_F7, Qt::ControlModifier);
  answer = nullptr;
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Watches(), std::vector<std::string>{"$s=\"" + renee + "\""});
  EXPECT_EQ(Shown(Eval().FormWatch()), std::vector<std::string>{"$s=\"" + renee + "\""});
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  EXPECT_NE(OutputPane()->Control().Text().find(renee + "|21"), std::string::npos) << OutputPane()->Control().Text();
}
