// Keys through the key map, typing, auto-indent, overwrite and tab to column.
#include "editor/control/control_parts.h"
#include "editor/control/messages.h"
#include "editor/keyboard_fixture.h"

namespace {
constexpr char kCtrlK = 11;
}

TEST_F(KeyboardTest, ShiftRightExtendsAndPlainRightCollapses) {
  SetText("hello world");
  Select(2, 2);
  Press(VK_RIGHT, ssShift);
  Press(VK_RIGHT, ssShift);
  EXPECT_EQ(Sel(), (TChRange{2, 4}));
  EXPECT_EQ(c.GetSelText(), "ll");
  Press(VK_RIGHT);
  EXPECT_EQ(Sel(), (TChRange{5, 5}));
  // Shift with Ctrl+Left still matches the word move and extends.
  Press(VK_LEFT, ssShift | ssCtrl);
  EXPECT_EQ(Sel(), (TChRange{5, 0}));
}

TEST_F(KeyboardTest, EndStopsBeforeTrailingBlanks) {
  struct Case {
    const char* text;
    int32_t caret;
    int32_t end;
  } cases[] = {
      {"ab  \rnext", 0, 2},   // two letters and two blanks
      {"ab\t \r", 1, 2},      // a tab and a blank
      {"   \rx", 1, 0},       // only blanks: the line start
      {"abc", 0, 3},          // the last row of a text without final line break
      {"ab\r", 3, 3},         // the empty row after a final line break: nothing
      {"", 0, 0},
  };
  for (const Case& k : cases) {
    SetText(k.text);
    Select(k.caret, k.caret);
    Press(VK_END);
    EXPECT_EQ(Caret(), k.end) << k.text;
  }
  SetText("ab  \rx");
  Press(VK_END, ssShift);
  EXPECT_EQ(Sel(), (TChRange{0, 2}));
  Press(VK_HOME, ssShift);
  EXPECT_EQ(Sel(), (TChRange{0, 0}));
}

TEST_F(KeyboardTest, EnterIndentsTheNewLineAsOneUndoStep) {
  Options(0, smoSmartFill);
  EXPECT_EQ(PressIn("    word", 8, VK_RETURN, '\r'), "    word\r    ");
  EXPECT_EQ(Caret(), 13);
  Exec(caUNDO);
  EXPECT_EQ(c.Text(), "    word");
  EXPECT_FALSE(c.CanUndo());

  // Tabs and blanks with smoUseTAB and smoSmartFill, tab width 4.
  Options(smoUseTAB | smoSmartFill);
  EXPECT_EQ(PressIn("    word", 8, VK_RETURN, '\r'), "    word\r\t");
  ExpectSound();
}

TEST_F(KeyboardTest, AutoIndentCases) {
  Options(0, smoSmartFill);
  struct Case {
    const char* text;
    int32_t caret;
    const char* after;
  } cases[] = {
      {"foo", 3, "foo\r"},                     // no leading blanks: no indent
      {"    foo", 2, "  \r    foo"},           // not more blanks than lie before the caret
      {"  a\r\rb", 4, "  a\r\r  \rb"},         // an empty line takes the indent of the line above
      {"  a\r   \r\r", 8, "  a\r   \r\r  \r"},  // ... passing lines of blanks
      {"  a\r", 4, "  a\r\r  "},               // the empty row after a final line break
      {"", 0, "\r"},
      {"\r", 0, "\r\r"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(PressIn(k.text, k.caret, VK_RETURN, '\r'), k.after) << k.text;
  }
  Options(0, smoAutoIndent);
  EXPECT_EQ(PressIn("    word", 8, VK_RETURN, '\r'), "    word\r");
}

// Enter over a selection indents the new line as the line where the break goes in: the one
// holding the selection's start, whichever way the selection was made.
TEST_F(KeyboardTest, AutoIndentOverASelectionTakesTheLineWhereTheBreakGoes) {
  Options(0, smoSmartFill);
  struct Case {
    const char* text;
    int32_t anchor, caret;
    const char* after;
  } cases[] = {
      {"    abc\rdef", 6, 9, "    ab\r    ef"},
      {"    abc\rdef", 9, 6, "    ab\r    ef"},
      {"    abc\r        def", 6, 17, "    ab\r    ef"},
      {"abc\r    def", 1, 9, "a\ref"},
      {"abc\r    def", 9, 1, "a\ref"},
      {"  abc", 1, 4, " \r c"},  // not more blanks than lie before the start
  };
  for (const Case& k : cases) {
    SetText(k.text);
    Select(k.anchor, k.caret);
    Press(VK_RETURN, 0, '\r');
    EXPECT_EQ(c.Text(), k.after) << k.text << " " << k.anchor << ".." << k.caret;
    Exec(caUNDO);
    EXPECT_EQ(c.Text(), k.text) << "one undo step";
  }
}

TEST_F(KeyboardTest, OverwriteModeReplacesButNeverALineEnd) {
  SetText("abc\rd");
  Press(VK_INSERT);
  EXPECT_FALSE(TControlParts::Model(c).InsertMode());
  Select(1, 1);
  TypeText("X");
  EXPECT_EQ(c.Text(), "aXc\rd");
  Select(3, 3);
  TypeText("Y");  // before the CR: appended
  EXPECT_EQ(c.Text(), "aXcY\rd");
  Select(6, 6);
  TypeText("Z");  // at the end of the text
  EXPECT_EQ(c.Text(), "aXcY\rdZ");
  Exec(caUNDO);
  EXPECT_EQ(c.Text(), "aXcY\rd");
  Press(VK_INSERT);
  EXPECT_TRUE(TControlParts::Model(c).InsertMode());
  Select(0, 0);
  TypeText("Q");
  EXPECT_EQ(c.Text(), "QaXcY\rd");
}

TEST_F(KeyboardTest, TabGoesUnderTheNextWordOfTheLineAbove) {
  // The caret goes under the second word of the line above: three blanks.
  for (const char* text : {"ab c\r", "ab c\r\rxyz"}) {
    EXPECT_EQ(PressIn(text, 5, VK_TAB, '\t').substr(0, 8), "ab c\r   ") << text;
    EXPECT_EQ(Caret(), 8);
  }
  // Lines that end before the column are passed over; the column lies in a gap. A tab
  // reaches the tab stop at 4.
  EXPECT_EQ(PressIn("x   yy\ra\rzzz", 12, VK_TAB, '\t'), "x   yy\ra\rzzz\t");
  // Only blanks after the word: the end of that line.
  EXPECT_EQ(PressIn("abc   \r", 7, VK_TAB, '\t'), "abc   \r\t  ");
  // The first line goes to the next tab stop.
  Options(0, smoUseTAB | smoSmartFill);
  EXPECT_EQ(PressIn("a", 1, VK_TAB, '\t'), "a   ");
  Exec(caUNDO);
  EXPECT_EQ(c.Text(), "a");
}

TEST_F(KeyboardTest, TabTypesATabWithoutTabToColumn) {
  Options(smoUseTAB, smoTabToColumn);
  EXPECT_EQ(PressIn("ab c\r", 5, VK_TAB, '\t'), "ab c\r\t");
  // Without smoUseTAB the next tab stop is filled with blanks.
  Options(0, smoUseTAB);
  EXPECT_EQ(PressIn("ab c\rx", 6, VK_TAB, '\t'), "ab c\rx   ");
}

TEST_F(KeyboardTest, BackspaceAtTheStartAndDeleteAtTheEndRecordNothing) {
  SetText("ab");
  Select(0, 0);
  Press(VK_BACK, 0, '\b');
  Select(2, 2);
  Press(VK_DELETE);
  EXPECT_EQ(c.Text(), "ab");
  EXPECT_FALSE(c.CanUndo());
  EXPECT_FALSE(c.GetModified());
  EXPECT_TRUE(changes.empty());
}

TEST_F(KeyboardTest, BackspaceAndDeleteAcrossLineEnds) {
  SetText("ab\rcd");
  Select(2, 2);
  Press(VK_DELETE);
  EXPECT_EQ(c.Text(), "abcd");
  Select(3, 3);
  Press(VK_BACK, 0, '\b');
  EXPECT_EQ(c.Text(), "abd");
  EXPECT_EQ(Caret(), 2);
  Select(0, 2);
  Press(VK_DELETE);
  EXPECT_EQ(c.Text(), "d");
  Exec(caUNDO);
  EXPECT_EQ(c.Text(), "abd");
}

TEST_F(KeyboardTest, CtrlKThenIIndentsTheBlock) {
  std::vector<int32_t> recognised;
  c.OnCommandRecognised = [&](TObject&, int32_t& code) { recognised.push_back(code); };
  SetText("one\rtwo");
  Select(0, 5);
  Press('K', ssCtrl, kCtrlK);
  Press('I', 0, 'i');
  EXPECT_EQ(c.Text(), " one\r two");
  EXPECT_EQ(recognised, std::vector<int32_t>{caBLOCKIND});
  // Ctrl held for the second key as well.
  Press('K', ssCtrl, kCtrlK);
  Press('U', ssCtrl, 21);
  EXPECT_EQ(c.Text(), "one\rtwo");
}

TEST_F(KeyboardTest, CtrlKThenAnUnboundKeyTypesIt) {
  SetText("");
  Press('K', ssCtrl, kCtrlK);
  Press('X', ssShift, 'X');
  EXPECT_EQ(c.Text(), "X");
  Press('K', ssCtrl, kCtrlK);
  Press('1', 0, '1');  // Ctrl+K 1 sets bookmark 1
  EXPECT_EQ(c.Text(), "X");
  int32_t line = 0, column = 0;
  EXPECT_TRUE(c.IsBookmarkSet(1, line, column));
}

TEST_F(KeyboardTest, TheCommandCanBeChangedBeforeItRuns) {
  c.OnCommandRecognised = [](TObject&, int32_t& code) {
    if (code == caLEFT) code = caDOCEND;
  };
  SetText("abc\rdef");
  Select(1, 1);
  Press(VK_LEFT);
  EXPECT_EQ(Caret(), 7);
}

TEST_F(KeyboardTest, UndoAndRedoKeys) {
  SetText("");
  TypeText("ab");
  Press('Z', ssCtrl, 26);
  EXPECT_EQ(c.Text(), "a");
  Press('Z', ssCtrl | ssShift, 26);  // Shift is part of the redo binding
  EXPECT_EQ(c.Text(), "ab");
}

TEST_F(KeyboardTest, ReturnsAndControlCharacters) {
  SetText("");
  c.SetWantReturns(false);
  Press(VK_RETURN, 0, '\r');
  EXPECT_EQ(c.Text(), "");
  Press(VK_RETURN, ssCtrl, '\n');
  EXPECT_EQ(c.Text(), "\r");
  c.SetWantReturns(true);
  Press(VK_RETURN, ssCtrl, '\n');
  Press(VK_ESCAPE, 0, 27);
  Press('A', ssCtrl, 1);
  EXPECT_EQ(c.Text(), "\r");
  Press(0xDF, 0, '\xE9');  // a character above 127
  EXPECT_EQ(c.Text(), "\r\xE9");
}

TEST_F(KeyboardTest, AControlThatIsNoTabStopTypesNothing) {
  SetText("");
  c.SetTabStop(false);
  TypeText("a");
  EXPECT_EQ(c.Text(), "");
}

TEST_F(KeyboardTest, OnKeyDownMayTakeTheKey) {
  SetText("abc");
  c.OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
    if (key == VK_RIGHT) key = 0;
  };
  Press(VK_RIGHT);
  EXPECT_EQ(Caret(), 0);
}

TEST_F(KeyboardTest, MoveSetHoldsTheFirstKeysOfMovementBindings) {
  EXPECT_TRUE(TControlParts::Keys(c).FMoveKeys.test(VK_LEFT));
  EXPECT_TRUE(TControlParts::Keys(c).FMoveKeys.test(VK_HOME));
  EXPECT_TRUE(TControlParts::Keys(c).FMoveKeys.test(VK_BACK));
  EXPECT_FALSE(TControlParts::Keys(c).FMoveKeys.test('K'));
  EXPECT_FALSE(TControlParts::Keys(c).FMoveKeys.test(VK_DELETE));
  c.Settings().KeyMap().DefineKeyAction(scAlt | 'L', 0, caLINEEND);
  c.MakeMoveSet();
  EXPECT_TRUE(TControlParts::Keys(c).FMoveKeys.test('L'));
  SetText("abc");
  Press('L', ssAlt | ssShift);
  EXPECT_EQ(Sel(), (TChRange{0, 3}));
}

TEST_F(KeyboardTest, ReadOnlyTakesMovesButNoEdits) {
  SetText("abc\rdef");
  TControlParts::Frame(c).FReadOnly = true;
  Select(1, 1);
  TypeText("x");
  Press(VK_DELETE);
  Press(VK_BACK, 0, '\b');
  Press('Y', ssCtrl, 25);
  Press(VK_RETURN, 0, '\r');
  Press(VK_TAB, 0, '\t');
  EXPECT_EQ(c.Text(), "abc\rdef");
  EXPECT_EQ(Sel(), (TChRange{1, 1}));
  Press(VK_BACK, ssCtrl, 127);  // the word move runs, its delete does not
  EXPECT_EQ(c.Text(), "abc\rdef");
  EXPECT_EQ(Sel(), (TChRange{1, 0}));
  Press(VK_DOWN);
  EXPECT_EQ(Caret(), 5);
}

// A key acts on the editor it reaches, also when another editor of the same settings was
// bound last (no focus event came): the key binds its editor first.
TEST_F(KeyboardTest, AKeyBindsTheEditorItReaches) {
  TCustomVizodiVidu other;
  TControlParts::Slots(other).FSettings = TControlParts::Slots(c).FSettings;  // two editors of one language
  SetText("abc");
  other.SetUI();
  EXPECT_FALSE(c.OwnsUI());
  Press(VK_END);
  EXPECT_EQ(Caret(), 3);
  EXPECT_TRUE(c.OwnsUI());
  EXPECT_FALSE(other.OwnsUI());
}

// A binding left by an editor that is gone touches nothing; the next key binds its editor.
TEST_F(KeyboardTest, ABindingLeftByAGoneEditorIsTakenOverByTheNextKey) {
  {
    TCustomVizodiVidu gone;
    TControlParts::Slots(gone).FSettings = TControlParts::Slots(c).FSettings;
    gone.SetUI();
  }
  SetText("abc");
  Press(VK_END);
  EXPECT_EQ(Caret(), 3);
}
