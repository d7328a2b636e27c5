// What a run shows reaches the panes that show it (the output page, the error list, the script
// tab's paused line, the I/O window), and F9 starts from what the user clicked: the Options
// dialog's Debug box and the Input Values page's modes. Real perl through the real main
// window, every step a key or a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "debugger/inspect/debug_glyphs.h"
#include "debugger/ui/form_io.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/options/form_options.h"
#include "ide_window_fixture.h"

namespace {

class RunPanes : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    StartForRuns();
    RecordDialogs();
  }
  static std::string Lf(std::string text) {
    for (char& c : text)
      if (c == '\r') c = '\n';
    return text;
  }
  std::string Out() { return Lf(Output()); }
  QListWidget* Errors() { return Widget<QListWidget>("ListBoxErrors"); }
  TFormIO& IO() { return *Widget<TFormIO>("FormIO"); }
  // A click on the tab of PAGE in the tab bar.
  void ClickTab(QWidget* page) {
    QTabBar* bar = Pages()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Pages()->indexOf(page)).center());
    QApplication::processEvents();
  }
  // Tools | Options, the Debug box clicked into ON, then OK.
  void SetDebugBox(bool on) {
    WhenShown(form->FormOptions(), [this, on] {
      TFormOptions& d = form->FormOptions();
      QTabBar* bar = d.Pages->tabBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(d.Pages->indexOf(d.PreferencesPage)).center());
      // On the box's square, where a click always toggles it.
      if (d.CheckBoxDebug->isChecked() != on)
        QTest::mouseClick(d.CheckBoxDebug, Qt::LeftButton, {}, QPoint(6, d.CheckBoxDebug->height() / 2));
      QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
      if (d.isVisible()) d.reject();
    });
    Click("ToolsOptions");
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
  }
  // A breakpoint at ROW of the main tab by F5, as the user sets it.
  void BreakAt(int row) {
    CaretTo(row);
    Key(Qt::Key_F5);
    ASSERT_TRUE(Editor().LineHasGlyph(dgBreakpoint, row));
  }
};

}  // namespace

// The output printed before a breakpoint shows while the script waits there, the line is
// marked in its tab, an error listed at once goes to the list and the output pane, a double
// click on it takes the caret to its line, and the list the user closed leaves the output page
// to come forward at the run's end.
TEST_F(RunPanes, OutputErrorLineAndStopReachTheirPanes) {
  Script("print \"before\\n\";\nwarn \"look here\\n\";\nmy $x = 1;\nprint \"after $x\\n\";\n");
  BreakAt(3);
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(3)) << form->StatusPanel(2) << ::testing::PrintToString(dialogs);
  EXPECT_EQ(Pages()->currentIndex(), 0);
  EXPECT_EQ(Editor().Caret().GetVisibleRow(), 3);
  EXPECT_NE(form->StatusPanel(2).find("STOPPED"), std::string::npos) << form->StatusPanel(2);
  ASSERT_TRUE(RunUntil([&] { return Out().find("before\n") != std::string::npos; })) << Out();
  // The warning waits for the end of the run (it names no file): the list shows it then.
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished()) << ::testing::PrintToString(dialogs);
  EXPECT_FALSE(Editor().LineHasGlyph(dgPausedLine, 3));
  EXPECT_NE(Out().find("after 1\n"), std::string::npos) << Out();
  ASSERT_TRUE(Errors()->isVisible());
  ASSERT_GT(Errors()->count(), 0);
  EXPECT_NE(Out().find("look here"), std::string::npos) << Out();
  // With the error list in front the page stays where the user was.
  EXPECT_EQ(Pages()->currentIndex(), 0);

  // An error with a line number: its row's double click goes to the line from another page.
  Script("my $a = 1;\nmy $b = 2;\ndie \"broken here\";\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  ASSERT_TRUE(RunUntil([&] { return Errors()->count() > 0 && Errors()->isVisible(); }));
  QListWidgetItem* item = Errors()->item(Errors()->count() - 1);
  ASSERT_NE(item->text().toStdString().find("broken here"), std::string::npos) << item->text().toStdString();
  CaretTo(1);
  ClickTab(Page("OutputPage"));
  ASSERT_EQ(Pages()->currentWidget(), Page("OutputPage"));
  // A double click: press and release, then the second press that the system reports as one.
  const QPoint row = Errors()->visualItemRect(item).center();
  QTest::mouseClick(Errors()->viewport(), Qt::LeftButton, {}, row);
  QTest::mouseDClick(Errors()->viewport(), Qt::LeftButton, {}, row);
  QApplication::processEvents();
  EXPECT_EQ(Pages()->currentIndex(), 0) << ::testing::PrintToString(dialogs);
  EXPECT_EQ(Editor().Caret().GetVisibleRow(), 3);

  // The user closes the list while the script waits: at the end the output page comes forward.
  Script("warn \"early at \" . __FILE__ . \"\\n\";\nmy $y = 2;\nprint \"done $y\\n\";\n");
  BreakAt(2);
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(2));
  ASSERT_TRUE(RunUntil([&] { return Errors()->isVisible(); }));
  QTest::mouseClick(Widget<QPushButton>("ButtonCloseErrors"), Qt::LeftButton);
  EXPECT_FALSE(Errors()->isVisible());
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  EXPECT_NE(Out().find("done 2\n"), std::string::npos) << Out();
  EXPECT_EQ(Pages()->currentWidget(), Page("OutputPage"));
}

// F9 takes what the user last clicked: without integrated debugging a batch run goes through
// its breakpoint on the typed input; with it, an interactive run stops there after the line
// typed into the I/O window, whose output stays in that window in front of the script.
TEST_F(RunPanes, F9RunsWithTheDebugBoxAndTheInputModeClicked) {
  Script("my $l = <STDIN>;\nmy $m = <STDIN>;\nprint \"[$l][$m]\";\n");
  BreakAt(3);
  SetDebugBox(false);
  EXPECT_FALSE(form->State().runChoices.integratedDebugging);
  ClickTab(Page("InputValuesPage"));
  QTest::mouseClick(Widget<QRadioButton>("RadioInputStd"), Qt::LeftButton);
  auto* batch = Widget<QTextEdit>("RichEditInputData");
  ASSERT_TRUE(batch->isVisible());
  QTest::mouseClick(batch->viewport(), Qt::LeftButton);
  QTest::keyClicks(batch, "alpha");
  QTest::keyClick(batch, Qt::Key_Return);
  QTest::keyClicks(batch, "beta");
  ClickTab(form->ScriptSheet(0));
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished()) << ::testing::PrintToString(dialogs);
  EXPECT_EQ(Out(), "[alpha\n][beta]");
  EXPECT_FALSE(Editor().LineHasGlyph(dgPausedLine, 3));
  EXPECT_EQ(Pages()->currentWidget(), Page("OutputPage"));

  SetDebugBox(true);
  EXPECT_TRUE(form->State().runChoices.integratedDebugging);
  ClickTab(Page("InputValuesPage"));
  QTest::mouseClick(Widget<QRadioButton>("RadioInteractive"), Qt::LeftButton);
  ASSERT_TRUE(IO().isVisible());
  ClickTab(form->ScriptSheet(0));
  Key(Qt::Key_F9);
  for (const char* line : {"one", "two"}) {
    ASSERT_TRUE(RunUntil([&] { return form->StatusPanel(2).find("WAITING FOR INPUT") != std::string::npos; }))
        << form->StatusPanel(2);
    QTest::keyClicks(IO().EditInput, line);
    QTest::keyClick(IO().EditInput, Qt::Key_Return);
  }
  ASSERT_TRUE(PausedAt(3)) << form->StatusPanel(2);
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Lf(IO().RichEditOut->Control().Text()), "[one\n][two\n]");
  EXPECT_EQ(Out(), "[one\n][two\n]");
  // The I/O window shows the output: the page the user was on stays.
  EXPECT_EQ(Pages()->currentIndex(), 0);
}

// A stop shows its line once, in its own tab: the tab comes forward from another script tab,
// the caret goes to the line, the line alone carries the paused marks (14 on a breakpoint), and
// each step moves them; while an output page shows the page stays and the marks still move.
TEST_F(RunPanes, AStopShowsItsLineOnceInItsTab) {
  Script("my $x = 1;\n$x++;\nprint \"x $x\\n\";\nprint \"y\\n\";\nprint \"z\\n\";\n");
  BreakAt(2);
  Click("FileNew");
  ASSERT_NE(Pages()->currentIndex(), 0);
  auto pausedRows = [&] {
    std::vector<int> rows;
    for (int row = 1; row <= 5; ++row)
      if (Editor().LineHasGlyph(dgPausedLine, row)) rows.push_back(row);
    return rows;
  };
  Keys(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(2)) << form->StatusPanel(2) << ::testing::PrintToString(dialogs);
  EXPECT_EQ(Pages()->currentIndex(), 0);
  EXPECT_EQ(Editor().Caret().GetVisibleRow(), 2);
  EXPECT_TRUE(Editor().LineHasGlyph(dgBreakOnPaused, 2));
  EXPECT_EQ(pausedRows(), std::vector<int>{2});

  Click("RunStepOver");
  ASSERT_TRUE(PausedAt(3)) << form->StatusPanel(2);
  EXPECT_EQ(pausedRows(), std::vector<int>{3});
  EXPECT_EQ(Editor().Caret().GetVisibleRow(), 3);
  EXPECT_FALSE(Editor().LineHasGlyph(dgBreakOnPaused, 2));
  EXPECT_TRUE(Editor().LineHasGlyph(dgBreakpoint, 2));

  ClickTab(Page("OutputPage"));
  Click("RunStepOver");
  ASSERT_TRUE(PausedAt(4)) << form->StatusPanel(2);
  EXPECT_EQ(Pages()->currentWidget(), Page("OutputPage"));
  EXPECT_EQ(pausedRows(), std::vector<int>{4});

  Click("RunContinue");
  ASSERT_TRUE(Finished()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(pausedRows().empty());
}
