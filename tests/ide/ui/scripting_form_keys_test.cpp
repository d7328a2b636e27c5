// The Script Manager by keys and clicks: the list's current row is the script shown, moved by
// the keys as by a click, and an unsaved edit is asked about before a script or New replaces
// it and before the window closes, however often the window was closed and opened again.
#include "ide/ui/tools/scripting_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "editor/ui/vizodi_vidu_widget.h"
#include "highlighter/ui/sm_hot_key.h"
#include "support/run_until.h"
#include "support/widget_input.h"
#include "tools_fixture.h"

namespace {

constexpr const char* kAsk = "Save changes to current script?";

class ScriptManagerKeys : public ToolsTest {
 protected:
  void SetUp() override {
    const std::string folder = state.installFolder + "Editor Scripts/";
    ForceDirectories(folder);
    for (const char* name : {"a", "b", "c"}) WriteFileBytes(folder + name + ".pl", std::string("print '") + name + "';\n");
    form = std::make_unique<TFormScripting>(Context());
    Open();
  }
  void TearDown() override {
    if (form->isVisible()) {
      form->EditCode->Control().SetModified(false);
      form->reject();
    }
    EXPECT_EQ(prompter.Pending(), 0u);
  }
  // The manager shown and active, as the Script Manager command leaves it.
  void Open() {
    form->show();
    QApplication::setActiveWindow(form.get());
    RunUntil([&] { return QApplication::activeWindow() == form.get(); });
  }
  QWidget* Focus() { return QApplication::focusWidget(); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focus(), static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  // The user clicks the row of NAME in the list.
  void ClickRow(const QString& name) {
    QListWidgetItem* item = form->ScriptFiles->findItems(name, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr) << name.toStdString();
    ClickAt(form->ScriptFiles->viewport(), form->ScriptFiles->visualItemRect(item).center());
  }
  // Waits until the question and answers asked so far are through.
  void Answered() { RunUntil([&] { return prompter.Pending() == 0; }); }
  std::string Shown() { return form->EditName->text().toStdString(); }
  std::string Code() { return form->EditCode->Control().Text(); }
  // The list's current row: drawn as the current one, selected, and the script shown.
  std::string ListRow() {
    QListWidgetItem* item = form->ScriptFiles->currentItem();
    if (!item) return "(none)";
    return item->text().toStdString() + (item->isSelected() ? "" : " (not selected)");
  }
  // Types TEXT at the end of the script's code, in the code itself.
  void Edit(const QString& text) {
    ClickOn(form->EditCode);
    form->EditCode->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(form->EditCode, Qt::Key_End, Qt::ControlModifier);
    TypeInto(form->EditCode, text);
  }
  std::string Disk(const std::string& name) { return ReadFileBytes(form->ScriptsFolder() + name); }

  std::unique_ptr<TFormScripting> form;
};

// Each key that moves the list's current row shows that script; a click first, then the keys.
TEST_F(ScriptManagerKeys, TheListsKeysShowTheScriptTheyMoveTo) {
  ClickRow("a.pl");
  RunUntil([&] { return Shown() == "a.pl"; });
  ASSERT_EQ(Shown(), "a.pl");
  ASSERT_EQ(Focus(), form->ScriptFiles);
  struct {
    Qt::Key key;
    const char* shown;
  } const cases[] = {{Qt::Key_Down, "b.pl"}, {Qt::Key_End, "c.pl"}, {Qt::Key_Up, "b.pl"},
                     {Qt::Key_Home, "a.pl"}, {Qt::Key_Up, "a.pl"},  {Qt::Key_PageDown, "c.pl"},
                     {Qt::Key_Space, "c.pl"}, {Qt::Key_Return, "c.pl"}};
  for (const auto& c : cases) {
    Key(c.key);
    RunUntil([&] { return Shown() == c.shown; });
    EXPECT_EQ(Shown(), c.shown) << QTest::toString(c.key);
    EXPECT_EQ(ListRow(), c.shown) << QTest::toString(c.key);
    EXPECT_EQ(Code(), std::string("print '") + c.shown[0] + "';\r") << QTest::toString(c.key);
  }
  EXPECT_TRUE(prompter.Messages().empty());
}

// Delete deletes the script shown, the one the list's row names, after the keys moved it.
TEST_F(ScriptManagerKeys, DeleteActsOnTheScriptShown) {
  ClickRow("a.pl");
  RunUntil([&] { return Shown() == "a.pl"; });
  Key(Qt::Key_Down);
  RunUntil([&] { return Shown() == "b.pl"; });
  prompter.AnswerMessage(mrYes, "Are you sure you want to delete b.pl?");
  Key(Qt::Key_D, Qt::AltModifier);
  Answered();
  RunUntil([&] { return form->ScriptFiles->count() == 2; });
  EXPECT_FALSE(FileExists(form->ScriptsFolder() + "b.pl"));
  EXPECT_EQ(Disk("a.pl"), "print 'a';\n");
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(ListRow(), "(none)");
}

// An edit left with Ctrl+Tab and Escape is asked about when the window closes; kept (No), it
// is still the unsaved edit when the manager opens again: New, another script and the window's
// close ask again, Cancel keeps it, Yes saves it where it belongs.
TEST_F(ScriptManagerKeys, AnUnsavedEditIsAskedAboutBeforeItIsReplacedOrTheWindowCloses) {
  ClickRow("a.pl");
  RunUntil([&] { return Shown() == "a.pl"; });
  Edit("# edited");
  const std::string edited = "print 'a';\r# edited";
  ASSERT_EQ(Code(), edited);
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_NE(Focus(), form->EditCode);

  prompter.AnswerMessage(mrCancel, kAsk);
  Key(Qt::Key_Escape);
  Answered();
  EXPECT_TRUE(form->isVisible());
  prompter.AnswerMessage(mrNo, kAsk);
  Key(Qt::Key_Escape);
  Answered();
  ASSERT_FALSE(form->isVisible());

  Open();
  EXPECT_EQ(Code(), edited);
  EXPECT_TRUE(form->EditCodeModified());
  EXPECT_EQ(ListRow(), "a.pl");
  prompter.AnswerMessage(mrCancel, kAsk);
  Key(Qt::Key_N, Qt::AltModifier);
  Answered();
  EXPECT_EQ(Code(), edited);

  form->ScriptFiles->setFocus(Qt::TabFocusReason);
  prompter.AnswerMessage(mrCancel, kAsk);
  Key(Qt::Key_Down);
  Answered();
  RunUntil([&] { return ListRow() == "a.pl"; });
  EXPECT_EQ(ListRow(), "a.pl");
  EXPECT_EQ(Code(), edited);

  prompter.AnswerMessage(mrCancel, kAsk);
  ClickRow("c.pl");
  Answered();
  RunUntil([&] { return ListRow() == "a.pl"; });
  EXPECT_EQ(ListRow(), "a.pl");
  EXPECT_EQ(Code(), edited);

  prompter.AnswerMessage(mrYes, kAsk);
  Key(Qt::Key_Down);
  Answered();
  RunUntil([&] { return Shown() == "b.pl"; });
  EXPECT_EQ(Disk("a.pl"), "print 'a';\n# edited");
  EXPECT_EQ(Code(), "print 'b';\r");
  EXPECT_EQ(ListRow(), "b.pl");
  EXPECT_FALSE(form->EditCodeModified());
  EXPECT_EQ(Disk("b.pl"), "print 'b';\n");
}

// Escape with an unsaved edit asks wherever the keys are, the code pane included: Cancel keeps
// the window, the keys where they were and the edit; No closes it.
TEST_F(ScriptManagerKeys, EscapeAsksAboutAnUnsavedEditFromTheCodePaneAsFromTheOtherControls) {
  const std::pair<const char*, QWidget*> places[] = {
      {"code pane", form->EditCode}, {"list", form->ScriptFiles}, {"Hot Key box", form->ScriptHotKey}};
  ClickRow("a.pl");
  RunUntil([&] { return Shown() == "a.pl"; });
  Edit("# edited");
  const std::string edited = "print 'a';\r# edited";
  ASSERT_EQ(Code(), edited);
  for (const auto& [name, place] : places) {
    SCOPED_TRACE(name);
    if (place != form->EditCode) place->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focus(), place);
    prompter.AnswerMessage(mrCancel, kAsk);
    Key(Qt::Key_Escape);
    Answered();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Focus(), place);
    EXPECT_EQ(Code(), edited);
    prompter.AnswerMessage(mrNo, kAsk);
    Key(Qt::Key_Escape);
    Answered();
    EXPECT_FALSE(form->isVisible());
    Open();
    form->EditCode->setFocus(Qt::MouseFocusReason);
  }
  EXPECT_EQ(Disk("a.pl"), "print 'a';\n");
}

// The Hot Key box records Ctrl and Alt combinations only, and lets Tab, Shift+Tab and Escape
// through: the keys move on from it and Escape closes the window.
TEST_F(ScriptManagerKeys, TheHotKeyBoxLetsTabAndEscapeThrough) {
  form->ScriptHotKey->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(form->ScriptHotKey->text(), "Ctrl+Alt+U");
  Key(Qt::Key_U);
  EXPECT_EQ(form->ScriptHotKey->text(), "");
  Key(Qt::Key_Tab);
  EXPECT_NE(Focus(), form->ScriptHotKey);
  form->ScriptHotKey->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_NE(Focus(), form->ScriptHotKey);
  form->ScriptHotKey->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
}

}  // namespace
