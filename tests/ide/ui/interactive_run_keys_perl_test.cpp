// An interactive run of the real perl, typed by keys only, as a keyboard user meets it with no
// window manager (the offscreen platform): when the script waits for a line, the I/O window
// shows with the keys and the status bar says so; a dialog opened meanwhile stays in front
// with the keys, and the window comes back once it has closed; the Run/Debug keys work from
// the I/O window. Nothing here activates a window a user's click would not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "debugger/ui/form_io.h"
#include "debugger/ui/run_controller.h"
#include "ide/documents/document_commands.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/tools/run_settings_forms.h"
#include "ide_window_fixture.h"
#include "support/keyboard_faults.h"
#include "support/widget_input.h"

namespace {
class InteractiveRunKeys : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    // Keyboard style 1: Run/Continue is F5.
    StartForRuns("tutor=1\nkeymap=1\n");
  }
  TFormIO& IO() { return *Widget<TFormIO>("FormIO"); }
  std::string Status() { return Widget<QLabel>("StatusPanel2")->text().toStdString(); }
  std::string IOOutput() {
    std::string text = IO().RichEditOut->Control().Text();
    for (char& c : text)
      if (c == '\r') c = '\n';
    return text;
  }
  // Keys where the user's keys go: the focus widget of the active window.
  void Keys(int key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no window has the keys";
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  // The key the Run/Debug menu gives item NAME.
  void MenuKey(const char* name) {
    const QKeyCombination key = form->MenuItem(name)->shortcut()[0];
    Keys(key.key(), key.keyboardModifiers());
  }
  void Type(const char* text) {
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "no window has the keys";
    QTest::keyClicks(QApplication::focusWidget(), text);
  }
  // The I/O window has the keys, in its input line.
  bool InputHasTheKeys() { return IO().isVisible() && IO().isActiveWindow() && IO().EditInput->hasFocus(); }
  bool WaitsForInput() { return Status() == "Debugger Status: WAITING FOR INPUT"; }
};

TEST_F(InteractiveRunKeys, ARunWaitingForInputGetsTheKeysAndADialogStaysInFront) {
  const std::string script =
      "print 'Name? ';\nmy $n = <STDIN>;\nchomp $n;\nprint \"Hello, $n\\n\";\n"
      "print 'Age? ';\nmy $a = <STDIN>;\nprint \"[$a]\";\n";
  Script(script);
  const std::string shown = Editor().Text();
  // The mode chosen shows the window; Escape closes it and the editor has the keys again.
  Widget<QRadioButton>("RadioInteractive")->click();
  ASSERT_TRUE(RunUntil([&] { return InputHasTheKeys(); }));
  Keys(Qt::Key_Escape);
  ASSERT_FALSE(IO().isVisible());
  ASSERT_TRUE(RunUntil([&] { return form->isActiveWindow(); }));
  form->ScriptEditor(0)->setFocus();

  // F5 in the editor: the window comes back with the keys as the script waits.
  Keys(Qt::Key_F5);
  ASSERT_TRUE(RunUntil([&] { return WaitsForInput() && InputHasTheKeys(); })) << Status();
  EXPECT_EQ(IOOutput(), "Name? ");
  EXPECT_FALSE(IO().windowFlags() & Qt::WindowStaysOnTopHint);
  Type("Bob");
  Keys(Qt::Key_Return);
  EXPECT_EQ(Editor().Text(), shown);
  // The next question is a wait of its own: the window keeps the keys.
  ASSERT_TRUE(RunUntil([&] { return IOOutput() == "Name? Hello, Bob\nAge? " && WaitsForInput(); }));
  EXPECT_TRUE(InputHasTheKeys());

  // Set Arguments, opened from the main window's menu while the script waits: it keeps the
  // keys through the ticks, and the I/O window does not come over it.
  Click("RunSetArguments");
  auto* args = static_cast<TFormArgs*>(keyboard_faults::ShownWindow("TFormArgs"));
  ASSERT_NE(args, nullptr);
  ASSERT_TRUE(args->isModal());
  ASSERT_TRUE(RunUntil([&] { return args->isActiveWindow(); }));
  // Ticks go on while the script waits: the dialog keeps the keys through them.
  int ticks = 0;
  QObject counter;
  QObject::connect(&form->RunController(), &TRunController::ScriptWaitsForInput, &counter,
                   [&](bool waits) { ticks += waits ? 1 : 0; });
  ASSERT_TRUE(RunUntil([&] { return ticks >= 3; })) << Status();
  EXPECT_TRUE(WaitsForInput());
  EXPECT_TRUE(args->isActiveWindow());
  EXPECT_FALSE(IO().isActiveWindow());
  Type("-v");
  EXPECT_EQ(args->EditArgs->text(), "-v");
  Keys(Qt::Key_Escape);
  EXPECT_FALSE(args->isVisible());
  EXPECT_EQ(form->State().project.scriptArguments, "");
  // Closed, the dialog leaves the script waiting: the I/O window has the keys again.
  ASSERT_TRUE(RunUntil([&] { return InputHasTheKeys(); }));
  EXPECT_EQ(IOOutput(), "Name? Hello, Bob\nAge? ");
  Type("42");
  Keys(Qt::Key_Return);
  ASSERT_TRUE(Finished());
  EXPECT_EQ(IOOutput(), "Name? Hello, Bob\nAge? [42\n]");
  EXPECT_EQ(Status(), "Debugger Status: RESET/READY");
  EXPECT_EQ(Editor().Text(), shown);

  // The run's keys work from the I/O window: F5 runs again, Stop/Reset's key ends the run.
  ASSERT_TRUE(InputHasTheKeys());
  Keys(Qt::Key_F5);
  ASSERT_TRUE(RunUntil([&] { return WaitsForInput() && IOOutput() == "Name? "; })) << Status();
  EXPECT_TRUE(InputHasTheKeys());
  MenuKey("RunStopReset");
  ASSERT_TRUE(RunUntil([&] { return !form->RunController().PerlRunning(); }));
  EXPECT_EQ(Status(), "Debugger Status: RESET/READY");
  EXPECT_EQ(Editor().Text(), shown);
}

// A project kept in interactive mode, loaded again, does not put the window over the editor.
TEST_F(InteractiveRunKeys, AProjectInInteractiveModeOpensWithoutTheWindow) {
  form->State().project.filePath = dir.file("work/keep.qmp");
  dir.write("work/keep.qmp", "[Settings]\nitype=2\n");
  form->Documents().LoadProject();
  EXPECT_TRUE(Widget<QRadioButton>("RadioInteractive")->isChecked());
  EXPECT_FALSE(IO().isVisible());
  EXPECT_TRUE(form->isActiveWindow());
}
}  // namespace
