// What a script tab shows after the user's edits: the painted rows equal a fresh paint of the
// same text, and a save writes what is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "ide/ui/main_window/ide_window.h"
#include "ide_window_fixture.h"
#include "support/colour_check.h"
#include "support/screen_check.h"

namespace {
class IdeWindowScreen : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    WriteIni();
    Start();
  }
  TVizodiViduWidget* Shown() { return form->ScriptEditor(0); }
  void Keys(const QString& text) {
    QTest::keyClicks(Shown(), text);
    QApplication::processEvents();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(Shown(), key, modifiers);
    QApplication::processEvents();
  }
};

TEST_F(IdeWindowScreen, UndoByKeyShowsTheUndoneTextAndSaveWritesIt) {
  Script("");
  Shown()->setFocus();
  Keys("print \"hello\";");
  // An empty string means the painted rows match a fresh paint; ASSERT stops here because every
  // undo check builds on this state.
  ASSERT_EQ(ScreenDiffers(*Shown(), "ide-typed"), "");
  // Each Ctrl+Z takes back one typed character, so three undos turn "print \"hello\";" into "print
  // \"hell", which the save must then write.
  for (int i = 0; i < 3; ++i) {
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ScreenDiffers(*Shown(), "ide-undo" + std::to_string(i + 1)), "") << "after undo " << i + 1;
  }
  EXPECT_EQ(Editor().Text(), "print \"hell");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dir.read("work/script.pl"), "print \"hell");
}

TEST_F(IdeWindowScreen, UndoFromTheEditMenuShowsTheUndoneText) {
  Script("my $a = 1;\n");
  Shown()->setFocus();
  Key(Qt::Key_End);
  Keys(" # one");
  Click("EditUndo");
  EXPECT_EQ(ScreenDiffers(*Shown(), "ide-menu-undo"), "");
  // One undo takes back only the last letter, so " # one" becomes " # on"; the editor's text ends
  // lines with \r where the script had \n.
  EXPECT_EQ(Editor().Text(), "my $a = 1; # on\r");
}

TEST_F(IdeWindowScreen, AScriptTabIsColouredAsADirectLexColoursIt) {
  for (const char* text : {"print 1;\n$z = 2;\n", "print \"D\";\n$z = 1;\n# a comment\nsub f { return \"x\" }\n",
                           "my $t = 'it''s';\n$x =~ s/a/b/g; $y = 2;\nmy @w = qw(a b);\n"}) {
    SCOPED_TRACE(text);
    Script(text);
    Shown()->setFocus();
    QApplication::processEvents();
    // Each script is checked twice: its colour codes against a direct lex, then its pixels against
    // a fresh paint.
    EXPECT_EQ(ViewCodesDiffer(Editor()), "");
    EXPECT_EQ(ScreenDiffers(*Shown(), "ide-load"), "");
  }
}
}  // namespace
