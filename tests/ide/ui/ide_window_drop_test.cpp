// Files dragged from a file manager onto the main window: onto a script editor (its viewport
// receives the drop) and onto the window outside the editors.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

#include "ide/ui/main_window/ide_window.h"
#include "ide_window_fixture.h"

namespace {
class IdeWindowDrop : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    WriteIni();
    Start();
  }
  // Drags local FILES over POINT of TARGET and drops them there, as the desktop does.
  bool Drop(QWidget& target, QPoint point, const std::vector<std::string>& files) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const std::string& f : files) urls << QUrl::fromLocalFile(QString::fromStdString(f));
    mime.setUrls(urls);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(point, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(point, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    QDropEvent drop(QPointF(point), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    QApplication::processEvents();
    return drop.isAccepted();
  }
  std::string Text(int tab) const { return form->ScriptEditor(tab)->Text(); }
};
}  // namespace

// The first dropped file opens; the editor that received the drop keeps its text.
TEST_F(IdeWindowDrop, FilesDroppedOnAScriptEditorOpenTheFirstAndLeaveTheEditorsTextAlone) {
  const std::string a = dir.write("drop a.pl", "print 'a';\n");
  const std::string b = dir.write("b.pl", "print 'b';\n");
  const std::string c = dir.write("c.pl", "print 'c';\n");
  const std::string first = dir.write("first.pl", "1;\n");
  prompter.AnswerOpen(first);
  form->MenuItem("FileOpen")->trigger();
  ASSERT_EQ(Text(0), "1;\r\n");

  TScriptEditorWidget& editor = *form->ScriptEditor(0);
  ASSERT_TRUE(Drop(*editor.viewport(), QPoint(20, 5), {a, b, c}));
  EXPECT_EQ(form->State().documents.DocumentCount(), 2);
  EXPECT_EQ(Text(1), "print 'a';\r\n");
  EXPECT_EQ(Pages()->currentWidget(), form->ScriptSheet(1));
  EXPECT_EQ(Text(0), "1;\r\n");
  EXPECT_FALSE(editor.Control().GetModified());
  EXPECT_EQ(prompter.Asked().size(), 1u);  // only the Open dialog of the first file
}

TEST_F(IdeWindowDrop, AFileDroppedOnTheWindowOutsideTheEditorsOpens) {
  const std::string a = dir.write("a.pl", "print 'a';\n");
  QWidget* bar = form->statusBar();
  ASSERT_TRUE(Drop(*bar, QPoint(5, 5), {a}));
  EXPECT_EQ(Text(0), "print 'a';\r\n");
  EXPECT_EQ(form->State().project.mainScriptPath, a);
}
