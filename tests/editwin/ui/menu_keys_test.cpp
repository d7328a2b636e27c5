// quilledit's menus closed with Escape give the keys back to the editor, or keep them in a menu
// bar that shows it until a click elsewhere; a save keeps the undo log. Real keys and clicks, the file checked on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>

#include "edit_window_fixture.h"
#include "support/menu_bar_input.h"
#include "support/run_until.h"

namespace {
using namespace menu_bar_input;

constexpr const char* kScript = "my $x = 1;\nprint \"x=$x\\n\";\n";

class EditWindowMenuKeys : public EditWindowTest {
 protected:
  // The script opened as quillmate starts quilledit on it; the editor has the keys.
  TEditWindow& OpenScript() {
    dir.write("script.pl", kScript);
    TEditWindow& w = Open(dir.file("script.pl"));
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(RunUntil([&] { return w.Editor()->hasFocus(); }));
    return w;
  }
  QMenuBar& Bar() { return *window->menuBar(); }
  std::string OnDisk() { return dir.read("script.pl"); }
  std::string Panel1() { return window->StatusPanel(1).toStdString(); }
};

TEST_F(EditWindowMenuKeys, AMenuClosedWithEscapeGivesTheKeysBackAndTheTypedLineIsSaved) {
  for (const TEscapeWay& way : EscapeWays([this]() -> QMenuBar& { return Bar(); })) {
    SCOPED_TRACE(way.name);
    TEditWindow& w = OpenScript();
    way.openAndClose();
    EXPECT_TRUE(RunUntil([&] { return KeysGoTo() == w.Editor(); }));
    EXPECT_FALSE(DrawnHighlighted(Bar(), "&Edit"));
    Press(Qt::Key_End, Qt::ControlModifier);
    Press(Qt::Key_Return);
    Type("# edited at the end");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(OnDisk(), std::string(kScript) + "\n# edited at the end");
    EXPECT_EQ(Panel1(), "");
    window.reset();
  }
}

// Alt+F and Escape leave the keys with the menu bar; a tool bar click or the window's
// activation going away and back ends that: the typing reaches the script, not the menus.
TEST_F(EditWindowMenuKeys, AClickElsewhereEndsTheMenuBarsHoldAndTheTypingReachesTheScript) {
  for (TElsewhere way : kElsewhere) {
    SCOPED_TRACE(Name(way));
    TEditWindow& w = OpenScript();
    Press(Qt::Key_Home, Qt::ControlModifier);
    const std::string loaded = Text();
    HoldKeysInTheBar(Bar());
    GoElsewhere(way, w, Bar(), *w.Button("SecondSaveButton"));
    EXPECT_TRUE(RunUntil([&] { return KeysGoTo() == w.Editor(); }));
    EXPECT_FALSE(DrawnHighlighted(Bar(), "&File"));
    menu_bar_input::Type("eeWIPED");
    EXPECT_EQ(KeysGoTo(), w.Editor());
    EXPECT_EQ(Text(), "eeWIPED" + loaded);
    EXPECT_EQ(OnDisk(), kScript);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(OnDisk(), std::string("eeWIPED") + kScript);
    window.reset();
  }
}

// Undo after Ctrl+S goes back past the save; the MODIFIED mark follows the text both ways.
TEST_F(EditWindowMenuKeys, UndoAfterASaveBringsTheTextBackAndTheMarkFollows) {
  OpenScript();
  const std::string loaded = "my $x = 1;\rprint \"x=$x\\n\";\r";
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
    EXPECT_EQ(Text(), step.text) << step.what;
    EXPECT_EQ(Panel1(), step.modified ? "MODIFIED" : "") << step.what;
    EXPECT_EQ(Control().GetModified(), step.modified) << step.what;
  }
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(OnDisk(), std::string(kScript) + "1");
  EXPECT_EQ(Panel1(), "");
}
}  // namespace
