// Drops onto the editor widget as Qt delivers them: text with and without Ctrl, and files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

#include "editor/control/control_parts.h"
#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"

class DropWidgetTest : public ::testing::Test {
 protected:
  DropWidgetTest() {
    w.resize(400, 200);
    w.show();
    // Each test starts from this text: "one two" takes indexes 0 to 6, the CR is at 7 and "three"
    // starts at 8.
    c.LoadText("one two\rthree");
  }
  // Drags MIME over the point of character AT and drops it there; answers the drop's action.
  Qt::DropAction Drop(const QMimeData& mime, int32_t at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    const TPoint p = c.PosFromIndex(at);
    // The point is offset by one pixel right and two down from the character's position, and the
    // file drop test checks the reported Y against this +2.
    const QPointF point(p.X + 1, p.Y + 2);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(point.toPoint(), actions, &mime, Qt::LeftButton, keys);
    QApplication::sendEvent(w.viewport(), &enter);
    // If the enter event is refused, no move or drop follows and IgnoreAction is reported; the
    // refused-drag test relies on this.
    if (!enter.isAccepted()) return Qt::IgnoreAction;
    QDragMoveEvent move(point.toPoint(), actions, &mime, Qt::LeftButton, keys);
    QApplication::sendEvent(w.viewport(), &move);
    QDropEvent drop(point, actions, &mime, Qt::LeftButton, keys);
    QApplication::sendEvent(w.viewport(), &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  }

  TVizodiViduWidget w;
  // A reference into w, so it must stay declared after w, since members are built in declaration
  // order.
  TVizodiVidu& c = w.Control();
};

TEST_F(DropWidgetTest, TextMovesWithoutCtrlAndIsCopiedWithIt) {
  QMimeData text;
  text.setText("NEW ");
  // Without Ctrl the widget answers MoveAction, and the text lands at index 4, before "two".
  EXPECT_EQ(Drop(text, 4), Qt::MoveAction);
  EXPECT_EQ(c.Text(), "one NEW two\rthree");
  EXPECT_EQ(Drop(text, 0, Qt::ControlModifier), Qt::CopyAction);
  EXPECT_EQ(c.Text(), "NEW one NEW two\rthree");
  // Each drop is one step.
  c.Perform(EM_UNDO, 0, 0);
  EXPECT_EQ(c.Text(), "one NEW two\rthree");
  EXPECT_FALSE(TControlParts::Drag(c).FOleDragging);
}

TEST_F(DropWidgetTest, ADroppedFileUrlReachesOnFilesDropped) {
  std::vector<std::string> files;
  TPoint where{-1, -1};
  c.OnFilesDropped = [&](TObject*, std::vector<std::string>& list, TPoint at) {
    files = list;
    where = at;
  };
  // Takes stAsText out of the offered types, so the URL list is not also inserted as text; the
  // last check shows the text is unchanged.
  c.OnDataDrop = [](TObject*, uint16_t& types) { types &= ~stAsText; };
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile("/tmp/dropped script.pl")});
  EXPECT_EQ(Drop(mime, 8), Qt::CopyAction);  // the file stays where it is
  EXPECT_EQ(files, std::vector<std::string>{"/tmp/dropped script.pl"});
  // The reported point is the drop point, two pixels below the character's position as Drop placed
  // it.
  EXPECT_EQ(where.Y, c.PosFromIndex(8).Y + 2);
  EXPECT_EQ(c.Text(), "one two\rthree");
}

TEST_F(DropWidgetTest, ARefusedDragShowsNoDropCaret) {
  QMimeData nothing;
  // A type the widget does not take, so the enter event is refused.
  nothing.setData("application/octet-stream", "x");
  EXPECT_EQ(Drop(nothing, 2), Qt::IgnoreAction);
  EXPECT_FALSE(TControlParts::Drag(c).FOleDragging);
  EXPECT_EQ(c.Text(), "one two\rthree");
}
