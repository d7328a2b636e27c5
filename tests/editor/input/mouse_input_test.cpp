// Mouse input in the core: clicks by count and time, Shift, the gutter and the margin strip,
// the margin drag, selecting with scrolling at the edges, the cursor and the tokens.
#include <cstdlib>
#include <cstring>

#include "editor/control/control_parts.h"
#include "editor/keyboard_fixture.h"

namespace {
using TButton = TCustomVizodiVidu::TMouseButton;
constexpr TButton kLeft = TCustomVizodiVidu::mbLeft;

class MouseTest : public KeyboardTest {
 protected:
  MouseTest() {
    TControlParts::View(c).FClientWidth = 1000;
    TControlParts::View(c).FClientHeight = 10 * LH();
    TControlParts::View(c).FVisibleRows = 10;
    TControlParts::View(c).FVisibleColumns = (c.Get_ClientWidth() - c.LeftRefPoint()) / CW();
  }
  int32_t CW() const { return c.Measurer().CharWidth(); }
  int32_t LH() const { return c.Measurer().LineHeight(); }
  // The middle of the cell at COLUMN of the view's ROW.
  int32_t X(int32_t column) const { return c.LeftRefPoint() + column * CW() + CW() / 4; }
  int32_t Y(int32_t row) const { return row * LH() + LH() / 2; }
  // A press and release at (X, Y) at TIME milliseconds.
  void Click(int32_t x, int32_t y, uint32_t time, TShiftState shift = 0) {
    c.MouseDown(kLeft, shift, x, y, time);
    if (TControlParts::Mouse(c).FClickCount == 2) c.DoubleClick(x, y);
    c.MouseUp(kLeft, shift, x, y);
  }
  // Gives the characters START .. START + COUNT highlight byte FORMAT.
  void Highlight(int32_t start, int32_t count, uint8_t format) {
    for (int32_t i = start; i < start + count; ++i) {
      int32_t row = 0, lineStart = 0;
      TLine* line = TControlParts::Store(c)->LineAtChar(i, row, lineStart);
      if (!line->Formats()) std::memset(TControlParts::Store(c)->AllocFormats(line), 0, line->Len);
      line->Formats()[i - lineStart] = format;
    }
  }
};
}  // namespace

TEST_F(MouseTest, SingleDoubleAndTripleClicksAndAFourthStartsOver) {
  SetText("alpha beta gamma\rsecond line");
  Click(X(7), Y(0), 1000);
  EXPECT_EQ(TControlParts::Mouse(c).FClickCount, 1);
  EXPECT_EQ(Sel(), (TChRange{7, 7}));
  Click(X(7), Y(0), 1200);
  EXPECT_EQ(TControlParts::Mouse(c).FClickCount, 2);
  EXPECT_EQ(c.GetSelText(), "beta");
  Click(X(7), Y(0), 1400);
  EXPECT_EQ(TControlParts::Mouse(c).FClickCount, 3);
  EXPECT_EQ(Sel(), (TChRange{0, 17}));  // the row with its line end
  Click(X(2), Y(0), 1600);
  EXPECT_EQ(TControlParts::Mouse(c).FClickCount, 4);
  EXPECT_EQ(Sel(), (TChRange{2, 2}));  // counts as a single click
  Click(X(3), Y(0), 1700);
  EXPECT_EQ(TControlParts::Mouse(c).FClickCount, 1);
}

TEST_F(MouseTest, SlowClicksStaySingle) {
  SetText("alpha beta");
  Click(X(7), Y(0), 1000);
  Click(X(7), Y(0), 1000 + TControlParts::Mouse(c).FDoubleClickTime + 1);
  EXPECT_EQ(TControlParts::Mouse(c).FClickCount, 1);
  EXPECT_EQ(Sel(), (TChRange{7, 7}));
}

TEST_F(MouseTest, ThreeQuickClicksOnThreeRowsSelectNothingSpecial) {
  SetText("one\rtwo\rthree");
  Click(X(1), Y(0), 10);
  Click(X(1), Y(1), 20);
  Click(X(1), Y(2), 30);
  EXPECT_EQ(Sel(), (TChRange{9, 9}));
}

TEST_F(MouseTest, TheTripleClickEventReplacesTheRowSelection) {
  SetText("one two");
  std::vector<int32_t> offsets;
  c.OnTripleClick = [&](TObject*, TPoint, int32_t offset) { offsets.push_back(offset); };
  Click(X(5), Y(0), 10);
  Click(X(5), Y(0), 20);
  const TChRange word = Sel();
  Click(X(5), Y(0), 30);
  EXPECT_EQ(offsets, std::vector<int32_t>{5});
  EXPECT_EQ(Sel(), word);
}

TEST_F(MouseTest, DoubleClickSelectsTheWordAroundTheClick) {
  struct Case {
    const char* text;
    int32_t column;
    const char* word;
  } cases[] = {
      {"foo bar", 1, "foo"},    // inside a word
      {"foo bar", 4, "bar"},    // at a word's start
      {"foo   bar", 5, "foo"},  // between words: the word before
      {"   bar", 1, "bar"},     // blanks at the start: the word after
      {"   ", 1, ""},           // no word on the row
      {"a-b_c d", 2, "a-b_c"},
  };
  uint32_t time = 0;
  for (const Case& k : cases) {
    SetText(k.text);
    Click(X(k.column), Y(0), time += 2000);
    Click(X(k.column), Y(0), time += 100);
    EXPECT_EQ(c.GetSelText(), k.word) << k.text;
  }
  Options(0, smoWordSelect);
  SetText("foo bar");
  Click(X(1), Y(0), time += 2000);
  Click(X(1), Y(0), time += 100);
  EXPECT_EQ(Sel(), (TChRange{1, 1}));
}

TEST_F(MouseTest, ShiftExtendsTheSelection) {
  SetText("0123456789");
  Click(X(3), Y(0), 0);
  Click(X(7), Y(0), 2000, ssShift);
  EXPECT_EQ(Sel(), (TChRange{3, 7}));
  Click(X(1), Y(0), 4000, ssShift);
  EXPECT_EQ(Sel(), (TChRange{1, 7}));
}

TEST_F(MouseTest, AClickInsideTheSelectionCollapsesItOnRelease) {
  SetText("0123456789");
  Select(2, 8);
  c.MouseDown(kLeft, 0, X(5), Y(0), 0);
  EXPECT_TRUE(TControlParts::Mouse(c).FDragPending);
  EXPECT_EQ(Sel(), (TChRange{2, 8}));
  c.MouseUp(kLeft, 0, X(6), Y(0));
  EXPECT_EQ(Sel(), (TChRange{6, 6}));
  // A move after the press starts a drag instead (none without a window): the selection stays.
  Select(2, 8);
  c.MouseDown(kLeft, 0, X(5), Y(0), 5000);
  c.MouseMove(ssLeft, X(6), Y(0));
  c.MouseUp(kLeft, 0, X(6), Y(0));
  EXPECT_EQ(Sel(), (TChRange{2, 8}));
}

TEST_F(MouseTest, TheGutterReportsTheFirstRowOfAWrappedLine) {
  std::vector<int32_t> lines;
  c.OnGutterClick = [&](TObject*, int32_t line) { lines.push_back(line); };
  c.SetWrapColumn(10);
  c.SetOptionBits(c.Settings().Options | smoWordWrap, false);
  SetText("first\raaaa bbbb cccc dddd\rlast");
  ASSERT_EQ(Segments(), (std::vector<std::string>{"first\r", "aaaa bbbb ", "cccc dddd\r", "last"}));
  Click(5, Y(2), 0);
  Click(5, Y(0), 2000);
  Click(5, Y(3), 4000);
  c.SetOptionBits(c.Settings().Options & ~smoWordWrap, false);
  Click(5, Y(2), 6000);
  EXPECT_EQ(lines, (std::vector<int32_t>{2, 1, 4, 3}));
  EXPECT_EQ(Sel(), (TChRange{0, 0}));
}

// An owner's gutter that selects lines: a press beside any row of a wrapped line selects the
// line, Shift extends from the anchor's line, a drag goes on by whole lines until the release;
// called outside a press, the line is selected and no drag follows.
TEST_F(MouseTest, AGutterThatSelectsLinesTakesThemWhole) {
  c.OnGutterClick = [&](TObject*, int32_t row) { c.SelectGutterLine(row); };
  c.SetWrapColumn(10);
  c.SetOptionBits(c.Settings().Options | smoWordWrap, false);
  SetText("first\raaaa bbbb cccc dddd\rlast\rend");
  ASSERT_EQ(Segments(), (std::vector<std::string>{"first\r", "aaaa bbbb ", "cccc dddd\r", "last\r", "end"}));
  const TChRange first{0, 6}, second{6, 26}, last{26, 31}, end{31, 34};
  Click(5, Y(2), 0);  // the second row of line 2
  EXPECT_EQ(Sel(), second);
  Click(5, Y(4), 2000, ssShift);
  EXPECT_EQ(Sel(), (TChRange{second.Start, end.End}));
  Click(5, Y(0), 4000, ssShift);  // back above the anchor's line: from its end
  EXPECT_EQ(Sel(), (TChRange{second.End, first.Start}));
  c.MouseDown(kLeft, 0, 5, Y(3), 6000);
  EXPECT_EQ(Sel(), last);
  c.MouseMove(ssLeft, 5, Y(1));
  EXPECT_EQ(Sel(), (TChRange{last.End, second.Start}));
  c.MouseMove(ssLeft, X(2), Y(4));  // into the text: still whole lines
  EXPECT_EQ(Sel(), (TChRange{last.Start, end.End}));
  c.MouseUp(kLeft, 0, X(2), Y(4));
  c.MouseMove(0, 5, Y(0));
  EXPECT_EQ(Sel(), (TChRange{last.Start, end.End}));
  c.SelectGutterLine(1);
  EXPECT_EQ(Sel(), first);
  c.MouseMove(ssLeft, 5, Y(3));
  EXPECT_EQ(Sel(), first);
}

TEST_F(MouseTest, TheMarginStripSelectsItsRow) {
  SetText("one\rtwo\rthree");
  const int32_t strip = c.LeftRefPoint() - 1;
  c.MouseDown(kLeft, 0, strip, Y(1), 0);
  EXPECT_EQ(Sel(), (TChRange{4, 8}));
  c.MouseUp(kLeft, 0, strip, Y(1));
  c.MouseDown(kLeft, 0, strip, Y(2), 5000);
  EXPECT_EQ(Sel(), (TChRange{8, 13}));
}

TEST_F(MouseTest, DraggingTheRightMarginToColumn100) {
  SetText("short\r" + std::string(90, 'x'));
  const int32_t margin = c.GetRightMargin();
  c.MouseMove(0, X(margin), Y(1));  // the long row reaches past the margin: no grip there
  EXPECT_FALSE(TControlParts::Mouse(c).FOverMarginLine);
  c.MouseMove(0, X(margin), Y(0));
  EXPECT_TRUE(TControlParts::Mouse(c).FOverMarginLine);
  EXPECT_EQ(c.GetCursor(), crHSplit);
  c.MouseDown(kLeft, 0, X(margin), Y(0), 0);
  EXPECT_TRUE(TControlParts::Mouse(c).FMarginDrag);
  EXPECT_TRUE(TControlParts::Mouse(c).FMarginDragIsRightMargin);
  c.MouseMove(ssLeft, X(100), Y(0));
  EXPECT_EQ(TControlParts::Mouse(c).FMarginDragColumn, 100);
  EXPECT_EQ(TControlParts::Mouse(c).FMarginDragX, c.LeftRefPoint() + 100 * CW());
  c.MouseUp(kLeft, 0, X(100), Y(0));
  EXPECT_FALSE(TControlParts::Mouse(c).FMarginDrag);
  EXPECT_EQ(c.GetRightMargin(), 100);
  EXPECT_EQ(c.Text().size(), 96u);
}

TEST_F(MouseTest, AMarginDraggedOffTheTextSetsNothing) {
  SetText("short");
  c.MouseMove(0, X(80), Y(0));
  c.MouseDown(kLeft, 0, X(80), Y(0), 0);
  c.MouseMove(ssLeft, 1, Y(0));
  EXPECT_EQ(TControlParts::Mouse(c).FMarginDragX, -1);
  c.MouseUp(kLeft, 0, 1, Y(0));
  EXPECT_EQ(c.GetRightMargin(), 80);
}

// Beyond the view the selection goes to the row and column under the pointer; the view
// first scrolls one row or column, then as far as the caret needs.
TEST_F(MouseTest, SelectingBeyondTheViewGoesToThePlaceUnderThePointer) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "line\r";
  text += std::string(300, 'x');
  const int32_t last = 50 * 5;  // the start of the long last line
  struct Case {
    const char* what;
    int32_t top;          // the view's top row at the press
    int32_t pressRow;     // the row of the press, in the view
    int32_t x, y;         // the move
    int32_t caret;        // where the caret goes
  } cases[] = {
      {"just below the view", 0, 2, X(1), 10 * LH() + 5, 11 * 5 + 1},
      {"five rows below the view", 0, 2, X(1), 15 * LH() + 5, 16 * 5 + 1},
      {"below the last row", 40, 2, X(1), 30 * LH(), last + 300},
      {"above the view: the top row", 5, 2, X(1), -4 * LH(), 4 * 5 + 1},
      {"left of the text: the row's start", 0, 2, 1, Y(4), 4 * 5},
      // The view scrolls one column first, so the column under the pointer is one more.
      {"right of the view on a long row", 41, 9, X(c.VisibleColumns() + 10), Y(9), last + c.VisibleColumns() + 11},
  };
  uint32_t time = 0;
  for (const auto& k : cases) {
    SetText(text);
    c.Perform(SM_TOPROW, smSet, k.top);
    c.MouseDown(kLeft, 0, X(1), Y(k.pressRow), time += 10000);  // single clicks
    const int32_t anchor = Sel().End;
    c.MouseMove(ssLeft, k.x, k.y);
    EXPECT_EQ(Sel(), (TChRange{anchor, k.caret})) << k.what;
    const int32_t row = c.InfoFromIndex(k.caret).Row;
    EXPECT_LE(c.TopRow(), row) << k.what << ": the caret is in view";
    EXPECT_LT(row, c.TopRow() + c.VisibleRows()) << k.what << ": the caret is in view";
    c.MouseUp(kLeft, 0, k.x, k.y);
    const int32_t top = c.TopRow();
    c.MouseMove(0, k.x, k.y);  // released: nothing follows the pointer
    EXPECT_EQ(c.TopRow(), top) << k.what;
    EXPECT_EQ(Sel(), (TChRange{anchor, k.caret})) << k.what;
  }
}

// The wrap-column line dragged and released: the wrap column is the column under the
// pointer; dragged off to the left of the text it stays as it was (40).
TEST_F(MouseTest, DraggingTheWrapColumnLine) {
  struct Case {
    int32_t column;
    int32_t wrapColumn;
  } cases[] = {{30, 30}, {55, 55}, {0, 0}, {-4, 40}};
  uint32_t time = 0;
  for (const auto& k : cases) {
    SetText("short");
    c.SetWrapColumn(40);
    Options(smoWordWrap | smoShowWrapColumn, smoShowRMargin);
    c.MouseMove(0, X(40), Y(0));
    ASSERT_TRUE(TControlParts::Mouse(c).FOverMarginLine);
    c.MouseDown(kLeft, 0, X(40), Y(0), time += 10000);
    ASSERT_TRUE(TControlParts::Mouse(c).FMarginDrag);
    ASSERT_FALSE(TControlParts::Mouse(c).FMarginDragIsRightMargin);
    const int32_t x = c.LeftRefPoint() + k.column * CW();
    c.MouseMove(ssLeft, x, Y(0));
    EXPECT_EQ(TControlParts::Mouse(c).FMarginDragColumn, k.column);
    c.MouseUp(kLeft, 0, x, Y(0));
    EXPECT_FALSE(TControlParts::Mouse(c).FMarginDrag);
    EXPECT_EQ(c.GetWrapColumn(), k.wrapColumn) << k.column;
    EXPECT_EQ(c.Text(), "short");
    // Whatever the column, a long text wraps soundly.
    std::string words;
    for (int i = 0; i < 1000; ++i) words += "word ";
    SetText(words);
    ExpectSound();
    EXPECT_EQ(c.Text(), words);
  }
}

TEST_F(MouseTest, TheCursorFollowsThePointerButNotOverTheOwnersChoice) {
  SetText("0123456789");
  c.MouseMove(0, 3, Y(0));
  EXPECT_EQ(c.GetCursor(), crDefault);  // the gutter
  c.MouseMove(0, X(2), Y(0));
  EXPECT_EQ(c.GetCursor(), crIBeam);
  Select(1, 5);
  c.MouseMove(0, X(2), Y(0));
  EXPECT_EQ(c.GetCursor(), crDefault);  // over a selection that can be dragged
  c.SetCursor(crHourGlass);
  c.MouseMove(0, X(8), Y(0));
  EXPECT_EQ(c.GetCursor(), crHourGlass);
}

TEST_F(MouseTest, TokensUnderThePointer) {
  SetText("ab " + std::string(2100, 'x') + std::string(2900, 'x') + "\rz");
  TControlParts::Mouse(c).FMousePos = {X(1), Y(5)};
  EXPECT_EQ(c.GetTokenAtCursorPos(), 255);  // no row there
  EXPECT_EQ(c.GetTokenAtCharPos(1), 0);     // no highlight bytes
  TControlParts::Mouse(c).FMousePos = {X(1), Y(0)};
  EXPECT_EQ(c.GetTokenAtCursorPos(), 255);
  Highlight(0, 3, 1);
  Highlight(3, 5000, 7);  // one token over three segments
  EXPECT_EQ(c.GetTokenAtCursorPos(), 1);
  EXPECT_EQ(c.GetTokenTextAtCursorPos(), "ab ");
  EXPECT_EQ(c.GetTokenAtCharPos(4000), 7);
  int32_t start = 0;
  std::string token;
  c.TokenTextAtPos(4000, start, token);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(token, std::string(4096, 'x'));
  c.TokenTextAtPos(5004, start, token);  // the last row has no highlight bytes
  EXPECT_EQ(start, 5004);
  EXPECT_EQ(token, "");
}

TEST_F(MouseTest, HyperlinksReportHoverAndClick) {
  TFormatEntry link = c.Settings().GetFormatEntry(5);
  link.Hotspot = 1;
  link.InUse = 1;
  c.Settings().SetFormatEntry(5, link);
  c.Settings().SetMapEntry(9, 5);
  c.Settings().HasActiveSitesCache = 0;
  c.SetHyperCursor(crHandPoint);
  SetText("see http://x here");
  Highlight(4, 8, 9);
  int hovers = 0;
  std::vector<std::string> clicked;
  c.OnHyperlinkHover = [&](TObject*) { ++hovers; };
  c.OnHyperlinkClick = [&](TObject*, const std::string& data, int32_t type) {
    clicked.push_back(data + "/" + std::to_string(type));
  };
  c.MouseMove(0, X(6), Y(0));
  EXPECT_TRUE(TControlParts::Mouse(c).FOverHyperlink);
  EXPECT_EQ(c.GetCursor(), crHandPoint);
  EXPECT_EQ(hovers, 1);
  Click(X(6), Y(0), 0);
  EXPECT_EQ(clicked, std::vector<std::string>{"http://x/9"});
  EXPECT_EQ(Sel(), (TChRange{6, 6}));
  c.MouseMove(0, X(1), Y(0));
  EXPECT_FALSE(TControlParts::Mouse(c).FOverHyperlink);
  EXPECT_EQ(c.GetCursor(), crIBeam);
}

TEST_F(MouseTest, AClickBindsTheEditorLikeTheFocusDoes) {
  TPopupRecordingEditor other;
  TControlParts::Slots(other).FSettings = TControlParts::Slots(c).FSettings;
  other.SetUI();
  SetText("abc");
  c.MouseDown(kLeft, 0, X(0), Y(0), 0);
  c.MouseUp(kLeft, 0, X(0), Y(0));
  Press(VK_END);
  EXPECT_EQ(Caret(), 3);
}
