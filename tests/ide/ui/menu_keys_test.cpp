// Menus closed with Escape, as a user mixing the mouse and keys meets them: the keys go back to
// the editor (a menu opened by a click, or a second Escape), or stay with a menu bar that shows
// it, until a click elsewhere; and a save keeps the undo log, so Undo goes back past it. The
// file is checked on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>

#include "ide_window_fixture.h"
#include "support/menu_bar_input.h"

namespace {
using namespace menu_bar_input;

constexpr const char* kScript = "my $x = 1;\nprint \"x=$x\\n\";\n";

class MenuKeys : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override { Open(); }
  // The script opened as the user opens it at the start; its editor has the keys.
  void Open() {
    WriteIni();
    dir.write("work/script.pl", kScript);
    Start(dir.file("work/script.pl"));
    ASSERT_TRUE(RunUntil([&] { return Shown()->hasFocus(); }));
  }
  TScriptEditorWidget* Shown() { return form->ScriptEditor(0); }
  QMenuBar& Bar() { return *form->menuBar(); }
  std::string OnDisk() { return dir.read("work/script.pl"); }
  std::string Panel1() { return form->StatusPanel(1); }
};

// Each way a user leaves a menu with Escape (EscapeWays), then Ctrl+End, Return and a typed
// line reach the script, and Ctrl+S writes it.
TEST_F(MenuKeys, AMenuClosedWithEscapeGivesTheKeysBackAndTheTypedLineIsSaved) {
  for (const TEscapeWay& way : EscapeWays([this]() -> QMenuBar& { return Bar(); })) {
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(Close());
    Open();
    way.openAndClose();
    EXPECT_TRUE(RunUntil([&] { return KeysGoTo() == Shown(); }));
    EXPECT_FALSE(DrawnHighlighted(Bar(), "&Edit"));
    Press(Qt::Key_End, Qt::ControlModifier);
    Press(Qt::Key_Return);
    Type("# edited at the end");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(OnDisk(), std::string(kScript) + "\n# edited at the end");
    EXPECT_EQ(Panel1(), "");
  }
}

// Alt+F and Escape leave the keys with the menu bar; a click elsewhere (a tool bar button) or
// the window's activation going away and back ends that: "eeWIPED" types into the script
// instead of choosing Edit's items, the file stays as it was, and Ctrl+S saves what was typed.
TEST_F(MenuKeys, AClickElsewhereEndsTheMenuBarsHoldAndTheTypingReachesTheScript) {
  for (TElsewhere way : kElsewhere) {
    SCOPED_TRACE(Name(way));
    ASSERT_TRUE(Close());
    Open();
    Press(Qt::Key_Home, Qt::ControlModifier);
    const std::string loaded = Editor().Text();
    HoldKeysInTheBar(Bar());
    GoElsewhere(way, *form, Bar(), *form->Button("HelpButton"));
    EXPECT_TRUE(RunUntil([&] { return KeysGoTo() == Shown(); }));
    EXPECT_FALSE(DrawnHighlighted(Bar(), "&File"));
    Type("eeWIPED");
    EXPECT_EQ(KeysGoTo(), Shown());
    EXPECT_EQ(Editor().Text(), "eeWIPED" + loaded);
    EXPECT_EQ(OnDisk(), kScript);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(OnDisk(), std::string("eeWIPED") + kScript);
  }
}

// Undo after Ctrl+S goes back past the save, and the MODIFIED mark follows the text: shown
// while it differs from the saved one, gone when undo or redo brings the saved text back.
TEST_F(MenuKeys, UndoAfterASaveBringsTheTextBackAndTheMarkFollows) {
  const std::string loaded = "my $x = 1;\rprint \"x=$x\\n\";\r";  // one CR per line end
  Press(Qt::Key_End, Qt::ControlModifier);
  Type("1;");
  EXPECT_EQ(Panel1(), "MODIFIED");
  Press(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(OnDisk(), std::string(kScript) + "1;");
  EXPECT_EQ(Panel1(), "");
  const Qt::KeyboardModifiers undo = Qt::ControlModifier, redo = Qt::ControlModifier | Qt::ShiftModifier;
  struct TStep {
    const char* what;
    Qt::KeyboardModifiers modifiers;  // with Z
    std::string text;
    bool modified;
  } steps[] = {
      {"undo past the save", undo, loaded + "1", true},
      {"undo to the loaded text", undo, loaded, true},
      {"redo", redo, loaded + "1", true},
      {"redo back to the saved text", redo, loaded + "1;", false},
      {"undo again", undo, loaded + "1", true},
  };
  for (const TStep& step : steps) {
    Press(Qt::Key_Z, step.modifiers);
    EXPECT_EQ(Editor().Text(), step.text) << step.what;
    EXPECT_EQ(Panel1(), step.modified ? "MODIFIED" : "") << step.what;
    EXPECT_EQ(Shown()->Modified(), step.modified) << step.what;
  }
  // The undone text saved is the file's; the way forward stays.
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(OnDisk(), std::string(kScript) + "1");
  EXPECT_EQ(Panel1(), "");
  Press(Qt::Key_Z, redo);
  EXPECT_EQ(Editor().Text(), loaded + "1;");
  EXPECT_EQ(Panel1(), "MODIFIED");
}
}  // namespace
