// The editor commands as ExecuteCommand runs them: moves, virtual space, deletions, pages
// and scrolling.
#include "editor/control/caret_control.h"
#include "editor/control/control_parts.h"
#include "editor/keyboard_fixture.h"

TEST_F(KeyboardTest, LeftAndRightCrossLineEnds) {
  SetText("ab\rcd");
  Select(3, 3);
  Exec(caLEFT);
  EXPECT_EQ(Caret(), 2);  // before the CR of the line above
  Exec(caRIGHT);
  Exec(caRIGHT);
  EXPECT_EQ(Caret(), 4);
  Select(5, 5);
  Exec(caRIGHT);
  EXPECT_EQ(Caret(), 5);  // not past the end
  Select(0, 0);
  Exec(caLEFT);
  EXPECT_EQ(Caret(), 0);
  Exec(48);  // no such command
  Exec(-1);
  EXPECT_EQ(c.Text(), "ab\rcd");
}

TEST_F(KeyboardTest, UpAndDownAtTheEnds) {
  SetText("ab\rcd");
  Select(4, 4);
  Exec(caDOWN);
  EXPECT_EQ(Caret(), 4);  // the last line of a text without final line break
  Select(1, 1);
  Exec(caUP);
  EXPECT_EQ(Caret(), 1);  // the first line
  SetText("ab\rcd\r");
  Select(4, 4);
  Exec(caDOWN);
  EXPECT_EQ(Caret(), 6);  // the empty last row
  Exec(caDOWN);
  EXPECT_EQ(Caret(), 6);
  Exec(caUP);
  EXPECT_EQ(Caret(), 3);  // the start of the last segment
  SetText("x\r");
  Select(2, 2);
  Exec(caUP);
  EXPECT_EQ(Caret(), 0);
}

TEST_F(KeyboardTest, VerticalMovesKeepTheColumnOverShortLines) {
  SetText("abcdef\rab\rabcdef");
  Select(5, 5);
  Exec(caDOWN);
  EXPECT_EQ(Caret(), 9);  // the end of "ab"
  Exec(caDOWN);
  EXPECT_EQ(Caret(), 15);  // column 5 again
  Exec(caUP);
  Exec(caUP);
  EXPECT_EQ(Caret(), 5);
  Exec(caDOWN, true);
  EXPECT_EQ(Sel(), (TChRange{5, 9}));
}

TEST_F(KeyboardTest, WordAndDocumentMoves) {
  SetText("foo bar\rbaz");
  Select(5, 5);
  Exec(caWORDLEFT);
  EXPECT_EQ(Caret(), 4);
  Exec(caWORDRIGHT);
  EXPECT_EQ(Caret(), 8);
  Exec(caDOCEND, true);
  EXPECT_EQ(Sel(), (TChRange{8, 11}));
  Exec(caDOCSTART);
  EXPECT_EQ(Sel(), (TChRange{0, 0}));
  Exec(caLINEEND);
  Exec(caLINEHOME, true);
  EXPECT_EQ(Sel(), (TChRange{7, 0}));
}

TEST_F(KeyboardTest, PagesMoveTheCaretAndTheView) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "line\r";
  SetText(text);
  TControlParts::View(c).FVisibleRows = 10;
  Exec(caPAGEDOWN);
  EXPECT_EQ(c.InfoFromIndex(Caret()).Row, 10);
  EXPECT_EQ(c.TopRow(), 10);
  Exec(caPAGEDOWN, true);
  EXPECT_EQ(Sel(), (TChRange{50, 100}));
  Exec(caPAGEUP);
  EXPECT_EQ(c.InfoFromIndex(Caret()).Row, 10);
  EXPECT_EQ(c.TopRow(), 10);
  Select(47 * 5, 47 * 5);
  Exec(caPAGEDOWN);
  EXPECT_EQ(Caret(), 250);  // past the last segment: the end of the text
  Select(2 * 5 + 2, 2 * 5 + 2);
  Exec(caPAGEUP);
  EXPECT_EQ(Caret(), 2);  // the first segment, the column tracked
}

TEST_F(KeyboardTest, ScrollingKeepsTheCaretInTheView) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "line\r";
  SetText(text);
  TControlParts::View(c).FVisibleRows = 10;
  TControlParts::View(c).FClientHeight = 10 * c.Measurer().LineHeight();
  c.Perform(SM_TOPROW, smSet, 5);
  Select(25, 25);  // row 5, the top row
  Exec(caSCROLLDOWN);
  EXPECT_EQ(c.TopRow(), 6);
  EXPECT_EQ(c.InfoFromIndex(Caret()).Row, 6);
  Select(15 * 5, 15 * 5);  // row 15, the last row of the view
  Exec(caSCROLLUP);
  EXPECT_EQ(c.TopRow(), 5);
  EXPECT_EQ(c.InfoFromIndex(Caret()).Row, 14);
  Exec(caSCROLLUP);
  EXPECT_EQ(c.TopRow(), 4);
  c.Perform(SM_TOPROW, smSet, 0);
  Exec(caSCROLLUP);
  EXPECT_EQ(c.TopRow(), 0);
}

TEST_F(KeyboardTest, DeleteLine) {
  SetText("one\rtwo\rthree");
  Select(5, 5);
  Exec(caDELETELINE);
  EXPECT_EQ(c.Text(), "one\rthree");
  Select(0, 2);
  Exec(caDELETELINE);  // a selection: nothing
  EXPECT_EQ(c.Text(), "one\rthree");
  Select(6, 6);
  Exec(caDELETELINE);  // the last line, without final line break
  EXPECT_EQ(c.Text(), "one\r");
  // The empty row after a final line break has no line to delete: the line above stays.
  c.Perform(EM_EMPTYUNDOBUFFER, 0, 0);
  Select(4, 4);
  Exec(caDELETELINE);
  EXPECT_EQ(c.Text(), "one\r");
  EXPECT_FALSE(c.CanUndo());
}

TEST_F(KeyboardTest, DeleteWordsAreOneUndoStepEach) {
  SetText("foo bar baz");
  Select(7, 7);
  Exec(caDELPREVWORD);
  EXPECT_EQ(c.Text(), "foo  baz");
  Select(0, 0);
  Exec(caDELNEXTWORD);  // the word and the blanks after it
  EXPECT_EQ(c.Text(), "baz");
  Exec(caUNDO);
  EXPECT_EQ(c.Text(), "foo  baz");
  Exec(caUNDO);
  EXPECT_EQ(c.Text(), "foo bar baz");
  Select(0, 0);
  Exec(caDELPREVWORD);  // no word before the caret: nothing
  EXPECT_EQ(c.Text(), "foo bar baz");
  EXPECT_TRUE(TControlParts::View(c).FRedraw);
}

// Read-only refuses the delete, not the word move before it: the word is left selected.
TEST_F(KeyboardTest, ReadOnlyDeleteWordCommandsSelectTheWord) {
  struct Case {
    const char* text;
    int32_t caret;
    int32_t code;
    TChRange selection;
  } cases[] = {
      {"foo bar", 7, caDELPREVWORD, {7, 4}},
      {"foo bar", 5, caDELPREVWORD, {5, 4}},
      {"foo bar", 0, caDELNEXTWORD, {0, 4}},
      {"foo bar", 2, caDELNEXTWORD, {2, 4}},
      {"foo bar", 0, caDELPREVWORD, {0, 0}},  // no word before the caret: nothing
      {"foo bar", 7, caDELNEXTWORD, {7, 7}},  // none after it
  };
  for (const auto& k : cases) {
    SetText(k.text);
    TControlParts::Frame(c).FReadOnly = true;
    Select(k.caret, k.caret);
    Exec(k.code);
    EXPECT_EQ(Sel(), k.selection) << k.caret << " " << k.code;
    EXPECT_EQ(c.Text(), k.text);
    EXPECT_FALSE(c.GetModified()) << k.caret << " " << k.code;
    EXPECT_TRUE(TControlParts::View(c).FRedraw);
    TControlParts::Frame(c).FReadOnly = false;
  }
}

// Right with virtual space possible counts the columns as they are shown: over a tab the
// caret's column is the tab's far side, so the next Down keeps the caret where it is seen.
TEST_F(KeyboardTest, RightInVirtualSpaceModeKeepsTheShownColumn) {
  Options(smoCaretAfterEOL, smoSmartFill);
  struct Case {
    const char* text;
    int32_t caret;
    int32_t rightCaret, rightColumn;
    int32_t downCaret;
  } cases[] = {
      {"\tabc\rxxxxxxxxxxxx", 0, 1, 4, 9},    // over a tab: column 4, and Down to column 4
      {"ab\tc\rxxxxxxxxxxxx", 2, 3, 4, 9},    // a tab from column 2
      {"abc\rxxxxxx", 1, 2, 2, 6},             // no tab: one column
      {"\tab\rxxxxxxxxxxxx", 3, 3, 7, 11},   // at the line end into virtual space, past column 6
  };
  for (const auto& k : cases) {
    SetText(k.text);
    Select(k.caret, k.caret);
    TControlParts::Model(c).SetCaretColumn(c.ColumnOfIndex(k.caret));
    Exec(caRIGHT);
    EXPECT_EQ(Caret(), k.rightCaret) << k.text;
    EXPECT_EQ(TControlParts::Model(c).CaretColumn(), k.rightColumn) << k.text;
    Exec(caDOWN);
    EXPECT_EQ(Caret(), k.downCaret) << k.text;
    EXPECT_EQ(c.ColumnOfIndex(Caret()), k.rightColumn) << k.text;
  }
}

// Virtual space: with smoCaretAfterEOL and a fixed-pitch font the caret may stand past the
// end of a line.
TEST_F(KeyboardTest, VirtualSpace) {
  Options(smoCaretAfterEOL, smoSmartFill);
  ASSERT_TRUE(c.CanProcessCaretAfterEOL());
  SetText("ab\rcd");
  Select(2, 2);
  Exec(caRIGHT);
  EXPECT_TRUE(TControlParts::Model(c).BeyondEOL());
  EXPECT_EQ(Caret(), 2);
  EXPECT_EQ(TControlParts::Model(c).CaretColumn(), 3);
  Exec(caRIGHT);
  EXPECT_EQ(c.Caret().GetVisibleColumn(), 5);
  TypeText("x");
  EXPECT_EQ(c.Text(), "ab  x\rcd");
  EXPECT_FALSE(TControlParts::Model(c).BeyondEOL());
  // Left leaves virtual space at the line end; at column 0 it stays on the row.
  SetText("ab\rcd");
  Select(2, 2);
  Exec(caRIGHT);
  Exec(caRIGHT);
  Exec(caLEFT);
  EXPECT_TRUE(TControlParts::Model(c).BeyondEOL());
  Exec(caLEFT);
  EXPECT_FALSE(TControlParts::Model(c).BeyondEOL());
  EXPECT_EQ(Caret(), 2);
  Exec(caLEFT);
  EXPECT_EQ(Caret(), 1);
  Select(3, 3);
  Exec(caLEFT);
  EXPECT_EQ(Caret(), 3);
  // Delete in virtual space fills the gap and joins the next line.
  SetText("ab\rcd");
  Select(2, 2);
  Exec(caRIGHT);
  Exec(caDELETE);
  EXPECT_EQ(c.Text(), "ab cd");
  Exec(caUNDO);
  EXPECT_EQ(c.Text(), "ab\rcd");
  // Backspace in virtual space moves left.
  Select(2, 2);
  Exec(caRIGHT);
  Exec(caBACKSPACE);
  EXPECT_FALSE(TControlParts::Model(c).BeyondEOL());
  EXPECT_EQ(c.Text(), "ab\rcd");
}

TEST_F(KeyboardTest, VirtualSpaceOnShorterLines) {
  Options(smoCaretAfterEOL, smoSmartFill);
  SetText("abcdef\rab");
  Select(5, 5);
  TControlParts::Model(c).SetCaretColumn(5);
  Exec(caDOWN);
  EXPECT_EQ(Caret(), 9);
  EXPECT_TRUE(TControlParts::Model(c).BeyondEOL());
  TypeText("x");
  EXPECT_EQ(c.Text(), "abcdef\rab   x");
}

// On the last row of a text without final line break the line ends with the text: the
// caret reaches the last character's far side before virtual space begins.
TEST_F(KeyboardTest, VirtualSpaceOnTheLastRowStartsAtTheEndOfTheText) {
  Options(smoCaretAfterEOL, smoSmartFill);
  SetText("abc");
  Select(2, 2);
  Exec(caRIGHT);
  EXPECT_FALSE(TControlParts::Model(c).BeyondEOL());
  EXPECT_EQ(Caret(), 3);
  Exec(caRIGHT);
  EXPECT_TRUE(TControlParts::Model(c).BeyondEOL());
  EXPECT_EQ(TControlParts::Model(c).CaretColumn(), 4);
  TypeText("x");
  EXPECT_EQ(c.Text(), "abc x");
  SetText("abc\rd");
  Select(5, 5);
  Exec(caRIGHT);
  Exec(caDELETE);  // nothing after the caret: only the gap is filled
  EXPECT_EQ(c.Text(), "abc\rd ");
}

TEST_F(KeyboardTest, InsertToggleTellsTheOwner) {
  int32_t calls = 0;
  uint32_t reasons = 0;
  c.OnChange = [&](TObject*) {
    ++calls;
    reasons = TControlParts::Model(c).ChangeReasons();
  };
  Exec(caINSTOGGLE);
  EXPECT_FALSE(TControlParts::Model(c).InsertMode());
  EXPECT_EQ(calls, 1);
  EXPECT_NE(reasons & smrcINSMODE, 0u);
}

TEST_F(KeyboardTest, BlockIndentAndUndentByCommand) {
  SetText("a\rb\r");
  Select(0, 3);
  Exec(caBLOCKIND);
  EXPECT_EQ(c.Text(), " a\r b\r");
  Exec(caBLOCKUND);
  EXPECT_EQ(c.Text(), "a\rb\r");
}
