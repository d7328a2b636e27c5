// The view scrolled sideways against what the control holds.
#include <QApplication>

#include "support/screen_check.h"
#include "support/widget_input.h"
#include "widget_fixture.h"

namespace {
class HorizontalViewTest : public WidgetTest {};
}  // namespace

// A text cleared while the view stands scrolled sideways (what File > New does to the first
// tab) leaves nothing to scroll: the view comes back to the first column, where a fresh
// paint of the empty text puts it, and the right margin's line stands at its column.
TEST_F(HorizontalViewTest, ClearingTheTextBringsTheViewBackToTheFirstColumn) {
  c.Settings().Options |= smoShowRMargin;
  c.Settings().RightMargin = 20;
  SetText(std::string(200, 'x') + "\r" + std::string(30, 'y') + "\r");
  w.setFocus();
  KeyTo(&w, Qt::Key_End);
  QApplication::processEvents();
  ASSERT_GT(c.Perform(SM_LEFTCOLUMN, 0, 0), 20);
  ASSERT_EQ(ScreenDiffers(w, "scrolled"), "");

  c.Clear();
  QApplication::processEvents();
  EXPECT_EQ(c.Perform(SM_LEFTCOLUMN, 0, 0), 0);
  EXPECT_EQ(ScreenDiffers(w, "cleared-while-scrolled"), "");
  // The margin's line on the first row, at column 20.
  const QImage& shown = Paint();
  EXPECT_NE(shown.pixel(CellX(20), 0) & 0xFFFFFF, shown.pixel(CellX(20) + 1, 0) & 0xFFFFFF);
}
