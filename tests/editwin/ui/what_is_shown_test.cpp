// What the edit window shows: every row of a loaded file coloured as a direct lex of the whole
// file colours it, and the screen equal to a fresh paint after edits.
#include <QTest>

#include "edit_window_fixture.h"
#include "support/colour_check.h"
#include "support/screen_check.h"

namespace {
using WhatIsShown = EditWindowTest;

// Each row of these files is a whole statement: a row is coloured as it is on its own, and as
// a direct lex of the whole file colours it.
TEST_F(WhatIsShown, ALoadedFileIsColouredRowByRowAsADirectLexColoursIt) {
  const char* const files[] = {
      "print \"D\";\n$z = 1;\n# a comment\nsub f { return \"x\" }\nmy @a = (1, 2);\n",
      "sub f { return \"x\" }\nmy @a = (1, 2);\n",
      "print 1;\n$z = 2;\n",
      "my $s = \"it's\";\nprint \"a\\\"b\", \"\\n\";\n$x = \"\";\nmy @w = (\"a\", \"bc\");\n",
  };
  int n = 0;
  for (const char* text : files) {
    SCOPED_TRACE(text);
    const std::string name = "f" + std::to_string(n++) + ".pl";
    dir.write(name, text);
    Open(dir.file(name));
    QApplication::processEvents();
    TVizodiVidu& c = Control();
    EXPECT_EQ(ViewCodesDiffer(c), "");
    std::vector<uint8_t> alone;
    for (int32_t row = 0; row < c.RowCount(); ++row) {
      const std::vector<uint8_t> codes = DirectLex(window->Parser(), c.GetLineText(row) + "\r");
      alone.insert(alone.end(), codes.begin(), codes.end());
    }
    alone.resize(static_cast<size_t>(c.GetNumChars()));
    EXPECT_EQ(RowCodesDiffer(c, alone, 0, 100), "");
    EXPECT_EQ(ScreenDiffers(*window->Editor(), "quilledit-load" + std::to_string(n)), "");
    c.SetModified(false);
    window.reset();
  }
}

TEST_F(WhatIsShown, UndoAndRedoByKeyShowWhatTheyChange) {
  dir.write("u.pl", "");
  Open(dir.file("u.pl"));
  TVizodiViduWidget& w = *window->Editor();
  Focus(w);
  QTest::keyClicks(&w, "print \"hello\";");
  for (int i = 0; i < 3; ++i) QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), "print \"hell");
  EXPECT_EQ(ScreenDiffers(w, "quilledit-undo"), "");
  QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Text(), "print \"hello");
  EXPECT_EQ(ScreenDiffers(w, "quilledit-redo"), "");
  Control().SetModified(false);
}

TEST_F(WhatIsShown, TheRightMarginLineDraggedToAnotherColumnIsShownThereAlone) {
  dir.write("m.pl", "my $a = 1;\nmy $b = 2;\n\nprint $a + $b;\n");
  Open(dir.file("m.pl"));
  TVizodiViduWidget& w = *window->Editor();
  TVizodiVidu& c = Control();
  QApplication::processEvents();
  const int32_t from = c.GetRightMargin();
  const int32_t to = from - 20;
  auto at = [&](int32_t column) { return QPoint(c.LeftRefPoint() + (column - c.LeftColumn()) * c.GetCharWidth() + 1, 2); };
  SendMouse(w, QEvent::MouseMove, at(from), 0, Qt::NoButton);
  SendMouse(w, QEvent::MouseButtonPress, at(from), 10);
  SendMouse(w, QEvent::MouseMove, at(to), 20);
  QApplication::processEvents();
  SendMouse(w, QEvent::MouseButtonRelease, at(to), 30, Qt::NoButton);
  ASSERT_EQ(c.GetRightMargin(), to);
  EXPECT_EQ(ScreenDiffers(w, "quilledit-margin"), "");
}
}  // namespace
