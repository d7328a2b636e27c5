// The mouse on the editor widget, with events built by hand and their own time stamps.
#include <QTimer>

#include "input_events.h"
#include "widget_fixture.h"
#include "editor/control/control_parts.h"

namespace {
class MouseWidgetTest : public WidgetTest {
 protected:
  // A point in the left part of the cell at COLUMN of the view's ROW: it stands for the
  // place before the cell's character.
  QPoint At(int column, int row) const { return {CellX(column) + c.GetCharWidth() / 4, RowY(row) + c.GetLineHeight() / 2}; }
};
}  // namespace

TEST_F(MouseWidgetTest, SingleDoubleTripleAndAFourthClick) {
  SetText("alpha beta gamma\rsecond");
  SendClick(w, At(7, 0), 1000);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{7, 7}));
  SendClick(w, At(7, 0), 1100, {}, true);
  EXPECT_EQ(c.GetSelText(), "beta");
  SendClick(w, At(7, 0), 1200);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{0, 17}));
  SendClick(w, At(2, 1), 1300, {}, true);  // the fourth counts as a single click: no word
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{19, 19}));
  SendClick(w, At(4, 0), 5000, Qt::ShiftModifier);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{4, 19}));
}

TEST_F(MouseWidgetTest, TheGutterReportsTheFirstRowOfAWrappedLine) {
  std::vector<int32_t> lines;
  c.OnGutterClick = [&](TObject*, int32_t line) { lines.push_back(line); };
  c.SetWrapColumn(10);
  c.SetWordWrap(true);
  SetText("first\raaaa bbbb cccc dddd\rlast");
  ASSERT_EQ(TControlParts::Store(c)->NumLines, 4);
  SendClick(w, QPoint(4, RowY(2) + 2), 0);
  c.SetWordWrap(false);
  SendClick(w, QPoint(4, RowY(2) + 2), 5000);
  EXPECT_EQ(lines, (std::vector<int32_t>{2, 3}));
}

TEST_F(MouseWidgetTest, TheMarginStripSelectsItsRow) {
  SetText("one\rtwo\rthree");
  SendClick(w, QPoint(c.LeftRefPoint() - 1, RowY(1) + 2), 0);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{4, 8}));
}

TEST_F(MouseWidgetTest, DraggingTheRightMarginToColumn100) {
  w.resize(c.LeftRefPoint() + 120 * c.GetCharWidth() + 40, 300);
  QApplication::processEvents();
  SetText("short");
  const int32_t margin = c.GetRightMargin();
  const QPoint grip(CellX(margin) + 1, RowY(0) + 2);
  SendMouse(w, QEvent::MouseMove, grip, 0, Qt::NoButton);
  EXPECT_EQ(w.viewport()->cursor().shape(), Qt::SplitHCursor);
  SendMouse(w, QEvent::MouseButtonPress, grip, 10);
  const QPoint target(CellX(100) + 1, RowY(0) + 2);
  SendMouse(w, QEvent::MouseMove, target, 20);
  Paint();
  w.repaint();
  EXPECT_EQ(TControlParts::Mouse(c).FMarginDragX, CellX(100));
  SendMouse(w, QEvent::MouseButtonRelease, target, 30, Qt::NoButton);
  EXPECT_EQ(c.GetRightMargin(), 100);
  EXPECT_EQ(TControlParts::Mouse(c).FMarginDragX, -1);
}

TEST_F(MouseWidgetTest, SelectingBelowTheViewScrollsWhileTheButtonIsHeld) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r";
  SetText(text);
  const QPoint below(CellX(2), w.viewport()->height() + 10);
  SendMouse(w, QEvent::MouseButtonPress, At(2, 1), 0);
  SendMouse(w, QEvent::MouseMove, below, 10);
  // The window goes on answering while the view follows.
  int ticks = 0;
  QTimer other;
  QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
  other.start(20);
  // However busy the machine, until both timers have run a few times.
  RunUntil([&] { return ticks >= 5 && c.TopRow() >= 4; });
  const int32_t top = c.TopRow();
  EXPECT_GE(top, 4);
  EXPECT_GE(ticks, 5);
  EXPECT_EQ(TControlParts::Selection(c).Start, TControlParts::Store(c)->LineStart(TControlParts::Store(c)->FirstLine()->Next()) + 2);
  EXPECT_EQ(c.InfoFromIndex(TControlParts::Selection(c).End).Row, top + c.VisibleRows() - 1);  // at the view's edge
  SendMouse(w, QEvent::MouseButtonRelease, below, 500, Qt::NoButton);
  RunEvents(200);
  EXPECT_EQ(c.TopRow(), top);
  // Back inside the view the following stops as well.
  SendMouse(w, QEvent::MouseButtonPress, At(2, 3), 2000);
  SendMouse(w, QEvent::MouseMove, below, 2010);
  SendMouse(w, QEvent::MouseMove, At(2, 4), 2020);
  const int32_t inside = c.TopRow();
  RunEvents(150);
  EXPECT_EQ(c.TopRow(), inside);
  SendMouse(w, QEvent::MouseButtonRelease, At(2, 4), 2030, Qt::NoButton);
}
