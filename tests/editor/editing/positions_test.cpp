// Positions, columns, tab stops, selection and the messages that read and set them.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/control/caret_control.h"
#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"
#include "editor/settings/tab_stops.h"

class PositionsTest : public EditorTest {};

TEST_F(PositionsTest, AnEmptyTextIsRowZeroOffsetZeroColumnZero) {
  SetText("");
  // An empty text has no segment to point at, yet index 0 still maps to row 0.
  TLineInfo info = c.InfoFromIndex(0);
  EXPECT_EQ(info.Line, nullptr);
  EXPECT_EQ(info.Row, 0);
  EXPECT_EQ(c.OffsetIntoLine(0), 0);
  EXPECT_EQ(c.ColumnOfIndex(0), 0);
  c.SelectAll();
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{0, 0}));
  // The edit messages count one line even when the store has no segments.
  EXPECT_EQ(c.Perform(EM_GETLINECOUNT, 0, 0), 1);
  EXPECT_EQ(c.Perform(EM_LINEINDEX, 3, 0), 0);
  // Caret row and column are counted from 1.
  EXPECT_EQ(c.Caret().GetVisibleRow(), 1);
  EXPECT_EQ(c.Caret().GetVisibleColumn(), 1);
}

TEST_F(PositionsTest, TheIndexAfterAFinalLineBreakIsARowOfItsOwn) {
  SetText("ab\r");
  // Index 3, after the final CR, belongs to row 1, but InfoFromIndex still answers the last real
  // segment, Row(0).
  TLineInfo info = c.InfoFromIndex(3);
  EXPECT_EQ(info.Row, 1);
  EXPECT_EQ(info.Line, Row(0));
  EXPECT_EQ(info.Start, 0);
  EXPECT_EQ(c.OffsetIntoLine(3), 0);
  Select(3, 3);
  EXPECT_EQ(c.Caret().GetVisibleRow(), 2);
  EXPECT_EQ(c.Caret().GetVisibleColumn(), 1);
  EXPECT_EQ(c.Caret().GetOffsetColumn(), 1);
  EXPECT_EQ(c.Perform(EM_LINEFROMCHAR, 3, 0), 1);
  // Index 3 lies on the empty last row; index 1 lies on "ab", whose length of 2 leaves out the CR.
  EXPECT_EQ(c.Perform(EM_LINELENGTH, 3, 0), 0);
  EXPECT_EQ(c.Perform(EM_LINELENGTH, 1, 0), 2);
}

TEST_F(PositionsTest, RowsAndIndexesThroughTheEditMessages) {
  SetText("one\rtwo\rthree");
  struct Case {
    int32_t row, index;
  } rows[] = {{0, 0}, {1, 4}, {2, 8}, {3, 13}, {100, 13}};
  for (auto k : rows) EXPECT_EQ(c.Perform(EM_LINEINDEX, k.row, 0), k.index) << k.row;
  struct FromChar {
    int32_t index, row;
  } chars[] = {{0, 0}, {3, 0}, {4, 1}, {12, 2}, {13, 2}, {99, 2}};
  for (auto k : chars) EXPECT_EQ(c.Perform(EM_LINEFROMCHAR, k.index, 0), k.row) << k.index;
  Select(5, 5);
  // A -1 argument means the caret's row: index 5 lies in "two", which starts at 4.
  EXPECT_EQ(c.Perform(EM_LINEINDEX, static_cast<uintptr_t>(-1), 0), 4);
  EXPECT_EQ(c.Perform(EM_LINEFROMCHAR, static_cast<uintptr_t>(-1), 0), 1);
  EXPECT_EQ(c.Perform(EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(c.GetLineText(1), "two");
  // A row that does not exist yields an empty string.
  EXPECT_EQ(c.GetLineText(7), "");
}

TEST_F(PositionsTest, GetLineNeverWritesPastTheCallersBuffer) {
  SetText("hello world\rlast");
  struct Case {
    int32_t row;
    uint16_t max;
    std::string out;
  } cases[] = {{0, 100, "hello world"}, {0, 5, "hello"}, {1, 4, "last"}, {1, 3, "las"}, {1, 100, "last"}, {5, 9, ""}};
  for (const auto& k : cases) {
    char buffer[128];
    std::memset(buffer, '#', sizeof buffer);
    // EM_GETLINE reads its limit from the first two bytes of the buffer, then overwrites them with
    // the copy.
    std::memcpy(buffer, &k.max, sizeof k.max);
    auto n = c.Perform(EM_GETLINE, k.row, reinterpret_cast<intptr_t>(buffer));
    // The copy has no CR and no terminating NUL, so its length comes only from the return value.
    EXPECT_EQ(std::string(buffer, n), k.out) << k.row << " " << k.max;
    EXPECT_LE(n, k.max);
    // Index max(n, 2) is the first byte after both the copy and the two-byte limit; it must still
    // be '#'.
    EXPECT_EQ(buffer[std::max<int>(n, 2)], '#');  // nothing written past the copy
  }
}

TEST_F(PositionsTest, SelectionsOutOfRangeAreClamped) {
  SetText("0123456789");
  struct Case {
    TChRange in, out;
  } cases[] = {
      {{-5, 4}, {0, 4}},
      {{3, 50}, {3, 10}},
      {{50, 60}, {10, 10}},
      {{-1, 0}, {0, 10}},  // a start of -1 means the whole text
      {{8, 2}, {8, 2}},
  };
  for (const auto& k : cases) {
    Select(k.in.Start, k.in.End);
    EXPECT_EQ(TControlParts::Selection(c), k.out) << k.in.Start << "," << k.in.End;
  }
  c.Perform(EM_SETSEL, 0, -1);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{0, 10}));
  // A start of -1 selects the whole text whatever end follows.
  c.Perform(EM_SETSEL, static_cast<uintptr_t>(-1), 5);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{0, 10}));
  int32_t anchor = 0, caret = 0;
  Select(7, 3);
  // EM_GETSEL writes the anchor and caret as they are, unsorted.
  c.Perform(EM_GETSEL, reinterpret_cast<uintptr_t>(&anchor), reinterpret_cast<intptr_t>(&caret));
  EXPECT_EQ(anchor, 7);
  EXPECT_EQ(caret, 3);
  // GetSelStart takes the smaller end, 3, and the length is 7 - 3.
  EXPECT_EQ(c.GetSelStart(), 3);
  EXPECT_EQ(c.GetSelLength(), 4);
}

TEST_F(PositionsTest, SelectedTextLeavesWithTheLineStyle) {
  SetText("a\rb");
  c.SelectAll();
  // The stored "a\rb" is 3 characters, but the default line style exports the CR as CR LF, so the
  // length is 4.
  EXPECT_EQ(c.GetSelLength(), 4);
  EXPECT_EQ(c.GetSelText(), "a\r\nb");
  EXPECT_EQ(c.GetTextLen(), 4);
  EXPECT_EQ(c.Perform(WM_GETTEXTLENGTH, 0, 0), 4);
  TControlParts::Store(c)->SelLineStyle = lsLF;
  // With lsLF the counts and text come back as stored.
  EXPECT_EQ(c.GetSelLength(), 3);
  EXPECT_EQ(c.GetSelText(), "a\rb");
  EXPECT_EQ(c.GetTextLen(), 3);
}

TEST_F(PositionsTest, GetSelTextBufStaysInsideTheBuffer) {
  SetText("abc\rdef");
  c.SelectAll();
  char buffer[6];
  std::memset(buffer, '#', sizeof buffer);
  // The 5-byte limit leaves room for 4 characters and a NUL, so the exported CR LF is cut after
  // its CR.
  EXPECT_EQ(c.GetSelTextBuf(buffer, 5), 4);
  EXPECT_STREQ(buffer, "abc\r");
  EXPECT_EQ(buffer[5], '#');
  // Copying the text leaves the selection untouched.
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{0, 7}));
  EXPECT_EQ(c.GetSelTextBuf(buffer, 0), 0);
}

TEST_F(PositionsTest, TabStopsAndColumns) {
  c.SetTabDefault(4);
  SetText("a\tb\rxyz");
  // The tab spans columns 1 to 3, b is at column 4.
  EXPECT_EQ(c.CharOffsetToColumn(2, Row(0)), 4);
  // Columns 1 to 3 all fall inside the tab and map to offset 2, the b after it.
  EXPECT_EQ(c.ColumnToCharOffset(2, Row(0)), 2);  // inside the tab: the character after it
  EXPECT_EQ(c.ColumnToCharOffset(4, Row(0)), 2);
  EXPECT_EQ(c.ColumnToCharOffset(40, Row(0)), 3);   // never after the CR
  EXPECT_EQ(c.ColumnToCharOffset(40, Row(1)), 3);   // the end of a text without CR
  // An offset past the end of "xyz" gives its last column, 3.
  EXPECT_EQ(c.CharOffsetToColumn(9, Row(1)), 3);
  c.SetTabColumns("5 9");
  EXPECT_EQ(c.GetTabColumns(), "5 9");
  struct Case {
    int32_t from, to;
  } stops[] = {{0, 4}, {4, 8}, {8, 12}, {13, 16}};
  // The stops given as "5 9" show up as columns 4 and 8; past the last one they continue every 4
  // columns, so 8 goes to 12 and 13 to 16.
  for (auto k : stops) EXPECT_EQ(c.NextTabStop(k.from), k.to) << k.from;
}

TEST_F(PositionsTest, TabStopErrors) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"3 3", "Tab columns must be in order and unique"},
      {"9 5", "Tab columns must be in order and unique"},
      {"1", "Tab column must be > 1"},
      {"4 x", "Tab stop column value expected"},
      {"4 65536", "Tab column must be at most 65535"},
      {"99999999999999999999", "Tab column must be at most 65535"},
  };
  for (const auto& k : cases) {
    try {
      c.SetTabColumns(k.text);
      ADD_FAILURE() << k.text;
    } catch (const EVizodiVidu& e) {
      EXPECT_EQ(e.Message(), k.error) << k.text;
    }
  }
  std::string many;
  // Values 2 to 34 make 33 stops, one more than allowed; dropping "34;" leaves 32, which is
  // accepted.
  for (int i = 2; i <= 34; ++i) many += std::to_string(i) + ";";
  try {
    TextToTabColumns(many);
    ADD_FAILURE();
  } catch (const EVizodiVidu& e) {
    EXPECT_EQ(e.Message(), "Too many tab stops - maximum of 32");
  }
  EXPECT_NO_THROW(TextToTabColumns(many.substr(0, many.rfind("34"))));
  // The column the user gives, 65535, is stored as 65534.
  EXPECT_EQ(TextToTabColumns("65535")[0], 65534);
  for (int bad : {0, -3, 65, 2000000000}) {
    try {
      c.SetTabDefault(bad);
      ADD_FAILURE();
    } catch (const EVizodiVidu& e) {
      EXPECT_EQ(e.Message(), bad < 1 ? "=Illegal default tab stop value, must be > 0"
                                     : "Default tab stop value too large, must be at most 64");
    }
  }
  // Failed calls leave the earlier default of 4 in place.
  EXPECT_EQ(c.GetTabDefault(), 4);
  c.SetTabDefault(64);
  EXPECT_EQ(c.GetTabDefault(), 64);
  // A right margin past any column the editor has is ignored, as a gutter that leaves no text.
  for (int32_t margin : {-1, 65536, 2000000000}) c.SetRightMargin(margin);
  // None of the three margins is taken, so the margin stays at 80.
  EXPECT_EQ(c.GetRightMargin(), 80);
  c.SetRightMargin(65535);
  EXPECT_EQ(c.GetRightMargin(), 65535);
}

TEST_F(PositionsTest, PixelsThroughAFixedPitchFont) {
  // Characters are 8 pixels wide and rows 16 pixels high.
  TFixedPitchMeasurer font(8, 16);
  c.SetMeasurer(&font);
  TControlParts::View(c).FClientWidth = 400;
  TControlParts::View(c).FClientHeight = 200;
  SetText("a\tb\rline two");
  int32_t left = c.LeftRefPoint();
  EXPECT_EQ(left, 2 + 34);
  // A click on column 2 (inside the tab) puts the caret before b.
  TPoint click{left + 2 * 8 + 1, 3};
  EXPECT_EQ(c.Perform(EM_CHARFROMPOS, 0, reinterpret_cast<intptr_t>(&click)), 2);
  TPoint second{left + 5 * 8, 16 + 3};
  // y = 19 falls in row 1, which starts at index 4; x gives column 5, so index 9.
  EXPECT_EQ(c.IndexFromPos(second), 4 + 5);
  TPoint below{left, 190};
  // A point below the last row gives the end of the text.
  EXPECT_EQ(c.IndexFromPos(below), TControlParts::Store(c)->NumChars);
  TPoint outside{left - 1, 3};
  // A point left of the text area gives -1.
  EXPECT_EQ(c.Perform(EM_CHARFROMPOS, 0, reinterpret_cast<intptr_t>(&outside)), -1);
  TPoint at;
  c.Perform(EM_POSFROMCHAR, reinterpret_cast<uintptr_t>(&at), 2);
  // Index 2 is the b after the tab, at column 4, hence left + 32 on row 0.
  EXPECT_EQ(at, (TPoint{left + 4 * 8, 0}));
  EXPECT_EQ(c.PosFromIndex(5), (TPoint{left + 1 * 8, 16}));
}

TEST_F(PositionsTest, LogicalLinesAndViewRows) {
  SetText(std::string(3000, 'x') + "\rshort\r");
  // Row 3 is the second logical line.
  EXPECT_EQ(c.CurrentViewToUnwrapped({3, 1}), (TPoint{2, 1}));
  EXPECT_EQ(c.CurrentViewToUnwrapped({2, 5}), (TPoint{1, 2047 + 5}));
  EXPECT_EQ(c.UnwrappedToCurrentView({1, 2047 + 5}), (TPoint{2, 5}));
  EXPECT_EQ(c.UnwrappedToCurrentView({2, 3}), (TPoint{3, 3}));
  EXPECT_EQ(c.CurrentViewColumnToCharOffset(3, 3), 2);
  EXPECT_EQ(c.CharOffsetToCurrentViewColumn(2, 3), 2);
}

TEST_F(PositionsTest, CaretServicePlacesTheCaret) {
  SetText("first\rsecond\rthird\r");
  // Rows are counted from 1: row 2 is "second", starting at index 6.
  c.Caret().SetVisibleRow(2);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{6, 6}));
  c.Caret().SetVisibleColumn(4);
  // Column 4 of "second" is index 6 + 3.
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{9, 9}));
  EXPECT_EQ(c.Caret().GetVisibleColumn(), 4);
  c.Caret().SetVisibleColumn(40);  // cut to the row, before its CR
  // Index 12 is the CR that ends "second".
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{12, 12}));
  c.Caret().SetVisibleRow(9);  // past the last row of a text ending with CR: its end
  // A row past the end puts the caret at the text's end, 19.
  EXPECT_EQ(TControlParts::Selection(c).End, TControlParts::Store(c)->NumChars);
}

TEST_F(PositionsTest, ColumnTrackingOverAShortLine) {
  SetText("long line here\rab\ranother long line");
  Select(10, 10);
  EXPECT_EQ(TControlParts::Model(c).TrackColumn(), 10);
  TControlParts::Model(c).SetVerticalMove(true);  // down, as the caret-movement commands do
  // With a vertical move, index 17 (the CR after "ab") is taken as it is, but the tracked column
  // stays 10.
  Select(17, 17);
  EXPECT_EQ(TControlParts::Selection(c).End, 17);  // row "ab" is shorter: its end
  EXPECT_EQ(TControlParts::Model(c).TrackColumn(), 10);
  TControlParts::Model(c).SetVerticalMove(true);
  Select(18, 18);
  // The next vertical move uses the tracked column: "another..." starts at 18, so column 10 is
  // index 28.
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{28, 28}));  // column 10 of the long line again
}

TEST_F(PositionsTest, WordBoundaries) {
  SetText("say foo_bar 123 end");
  struct Case {
    int32_t caret, before, after;
  } cases[] = {
      {6, 4, 12},    // inside foo_bar: its f; next word 123
      {15, 12, 16},  // after the digits: the 1
      {0, 0, 4},
  };
  for (auto k : cases) {
    Select(k.caret, k.caret);
    EXPECT_EQ(c.WordBefore(), k.before) << k.caret;
    EXPECT_EQ(c.WordAfter(), k.after) << k.caret;
  }
  // Replacing the hook makes 'e' the only character that counts as part of a word.
  c.fn_CharIsInWord = [](char ch) { return ch == 'e'; };
  EXPECT_TRUE(c.IsWordChar('e'));
  EXPECT_FALSE(c.IsWordChar('a'));
}

TEST_F(PositionsTest, ChangeNotificationsAreBatched) {
  int fired = 0;
  c.OnChange = [&](TObject*) { ++fired; };
  SetText("abc");
  fired = 0;
  Select(1, 2);
  // Changing the selection fires OnChange once and clears the change reasons.
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(TControlParts::Model(c).ChangeReasons(), 0u);
  Select(1, 2);  // the same selection: no change
  EXPECT_EQ(fired, 1);
  c.Perform(SM_UPDATELOCK, smSet, 1);
  Select(0, 3);
  Replace("x");
  // While the update lock is set, neither the selection nor the replacement fires.
  EXPECT_EQ(fired, 1);
  c.Perform(SM_UPDATELOCK, smSet, 0);
  // Releasing the lock fires a single event for both changes.
  EXPECT_EQ(fired, 2);
  TChRange quiet{0, 1};
  // smQuiet sets the selection without firing.
  c.Perform(SM_SELECTION, smSet | smQuiet, reinterpret_cast<intptr_t>(&quiet));
  EXPECT_EQ(fired, 2);
}

TEST_F(PositionsTest, IdentificationText) {
  // The identification string comes back as a pointer cast through Perform's result.
  EXPECT_STREQ(reinterpret_cast<const char*>(c.Perform(SM_IDENT, 0, 0)), "<TVizodiVidu>:3.00.39");
}
