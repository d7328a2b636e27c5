// Scrolling: the view's top row and left column, the scroll bars and the caret in view.
#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"
#include "support/fake_editor_window.h"

namespace {
class ScrollingTest : public EditorTest {
 protected:
  // 10 rows of 8 pixel columns after the gutter and margin, 5 rows of 16 pixels.
  void Host(int32_t columns = 10, int32_t rows = 5) { window.Host(c, c.LeftRefPoint() + columns * 8, rows * 16); }
  std::string Rows(int n, const std::string& row) {
    std::string text;
    for (int i = 0; i < n; ++i) text += row + "\r";
    return text;
  }
  TFakeEditorWindow window;
};

TEST_F(ScrollingTest, NewScrollPosClampsIntoTheText) {
  Host();
  SetText(Rows(10, "0123456789"));
  c.NewScrollPos(-5, 1000000, false, true);
  EXPECT_EQ(c.TopRow(), 9);
  EXPECT_EQ(c.LeftColumn(), 0);
  EXPECT_EQ(TControlParts::View(c).FTopIndex, 9 * 11);
  c.NewScrollPos(500, -3, false, false);
  EXPECT_EQ(c.TopRow(), 0);
  EXPECT_EQ(c.LeftColumn(), TControlParts::Store(c)->MaxLength - 1);
  SetText("");
  c.NewScrollPos(4, 4, false, true);
  EXPECT_EQ(c.TopRow(), 0);
  EXPECT_EQ(c.LeftColumn(), 0);
}

TEST_F(ScrollingTest, LongDocumentsDivideTheVerticalRange) {
  Host();
  c.BeginLoading();
  c.DoReplaceSel(Rows(100000, "x"));
  c.EndLoading();
  c.UpdateScrollBars();
  EXPECT_EQ(TControlParts::View(c).FVScrollFactor, 4);
  EXPECT_EQ(window.Bars[TScrollBarKind::sbVertical].Max, 25000);
  EXPECT_EQ(window.Bars[TScrollBarKind::sbVertical].Min, 0);
  c.Perform(WM_VSCROLL, 5 | (100 << 16), 0);  // the thumb at 100
  EXPECT_EQ(c.TopRow(), 400);
  c.Perform(WM_VSCROLL, 7, 0);  // to the bottom
  EXPECT_EQ(c.TopRow(), 99999);
}

TEST_F(ScrollingTest, WordWrapHasNoHorizontalRange) {
  Host();
  SetText(Rows(3, std::string(60, 'w')));
  c.UpdateScrollBars();
  EXPECT_EQ(window.Bars[TScrollBarKind::sbHorizontal].Max, 61);  // the longest segment, CR included
  c.Settings().Options |= smoWordWrap;
  c.UpdateScrollBars();
  EXPECT_EQ(window.Bars[TScrollBarKind::sbHorizontal].Max, 0);
}

TEST_F(ScrollingTest, TheCaretComesIntoViewInStepsOfEightColumns) {
  Host(10, 5);
  SetText(Rows(20, std::string(40, 'c')));
  // Right: the column just past the view scrolls by one step.
  Select(10, 10);
  EXPECT_EQ(c.LeftColumn(), 8);
  Select(11, 11);
  EXPECT_EQ(c.LeftColumn(), 8);
  // Left: caret at column 3 with the view at 16 goes back 16 -> 8 -> 0.
  c.NewScrollPos(16, 0, false, false);
  Select(3, 3);
  EXPECT_EQ(c.LeftColumn(), 0);
  // Down: the caret's row becomes the last whole row; up: the top row.
  Select(41 * 12, 41 * 12);
  EXPECT_EQ(c.TopRow(), 8);
  Select(41 * 2, 41 * 2);
  EXPECT_EQ(c.TopRow(), 2);
  // A far jump costs no walk: straight to the end.
  Select(41 * 20, 41 * 20);
  EXPECT_EQ(c.TopRow(), 16);
}

TEST_F(ScrollingTest, DeletingEverythingBringsTheTopBackIntoTheText) {
  Host();
  SetText(Rows(30, "row"));
  Select(4 * 29, 4 * 29);
  EXPECT_GT(c.TopRow(), 0);
  c.SelectAll();
  Replace("");
  c.CaretInView();
  EXPECT_EQ(c.TopRow(), 0);
  EXPECT_EQ(TControlParts::View(c).FTopIndex, 0);
}

TEST_F(ScrollingTest, EmptyDocumentsAndZeroSizesDoNotScroll) {
  window.Host(c, 0, 0);
  c.CaretInView();
  c.NewScrollPos(3, 3, false, true);
  c.UpdateScrollBars();
  c.Perform(WM_VSCROLL, 3, 0);
  c.Perform(WM_HSCROLL, 3, 0);
  SetText("a\rb");
  Select(3, 3);
  EXPECT_EQ(c.TopRow(), 0);
  EXPECT_EQ(c.VisibleRows(), 0);
}
}  // namespace
