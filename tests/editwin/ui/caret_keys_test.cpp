// Keys at the caret in quilledit, with its real message boxes: Replace All gives the keys back
// to Replace once its message is answered, Find goes on to the end and says "Text not
// found.", and the context-menu key opens the editor's pop-up menu at the caret and no menu
// of the window's bars. The screen is compared with a fresh paint of the editor.
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "edit_window_fixture.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/find_dialogs.h"
#include "support/run_until.h"
#include "support/screen_check.h"
#include "support/widget_input.h"

namespace {
class EditWindowCaretKeys : public EditWindowTest {
 protected:
  // The window with its own prompter: real message boxes, answered by Return below.
  TEditWindow& OpenWithMessageBoxes(const std::string& text) {
    TEditWindowServices s;
    s.help = &help;
    s.settingsPath = ini;
    s.registryPath = registry;
    window = std::make_unique<TEditWindow>(std::move(s));
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    Control().LoadText(text);
    window->Editor()->setFocus();
    QApplication::processEvents();
    return *window;
  }
  // Keys where the user's keys go: the focus widget of the active window. A modal message box
  // that shows meanwhile is answered by Return once it has the keys; its text is kept.
  void Keys(int key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no window has the keys";
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  void Type(const char* text) {
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "no window has the keys";
    QTest::keyClicks(QApplication::focusWidget(), text);
  }
  void AnswerBoxes() {
    auto* look = new QTimer(window.get());
    look->setInterval(5);
    QObject::connect(look, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isActiveWindow() || QApplication::focusWidget() == nullptr) return;
      messages.push_back(EncodeText(box->text()));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    look->start();
  }
  std::string Active() {
    QWidget* w = QApplication::activeWindow();
    return w ? w->metaObject()->className() : "no window";
  }
  std::vector<std::string> messages;
};


// Replace All from the caret on, answered by Return: Replace has the keys again and is in
// front, so Escape closes it and the editor has them. Find then runs to the end of the text.
TEST_F(EditWindowCaretKeys, ReplaceAllGivesTheKeysBackToReplaceAndFindStopsAtTheEnd) {
  TEditWindow& w = OpenWithMessageBoxes("x a x a x\r");
  AnswerBoxes();
  Control().SetSelStart(1);
  TReplaceDialog& replace = w.Components().ReplaceDialog();
  Keys(Qt::Key_H, Qt::ControlModifier);
  ASSERT_TRUE(replace.isActiveWindow());
  Type("x");
  Keys(Qt::Key_Tab);
  Type("yy");
  Keys(Qt::Key_A, Qt::AltModifier);  // "Replace &All"
  ASSERT_TRUE(RunUntil([&] { return !messages.empty() && QApplication::activeModalWidget() == nullptr; }));
  QApplication::processEvents();
  EXPECT_EQ(messages, std::vector<std::string>{"Finished. Made 2 replacements."});
  EXPECT_EQ(Text(), "x a yy a yy\r");
  EXPECT_EQ(Active(), "TReplaceDialog");
  EXPECT_TRUE(replace.isVisible());
  Keys(Qt::Key_Escape);
  EXPECT_FALSE(replace.isVisible());
  EXPECT_EQ(Active(), "TEditWindow");
  EXPECT_TRUE(w.Editor()->hasFocus());
  EXPECT_EQ(ScreenDiffers(*w.Editor(), "editwin-after-replace-all"), "");

  // From the caret after the last replacement, Find finds no more "a".
  TFindDialog& find = w.Components().FindDialog();
  Keys(Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(find.isActiveWindow());
  Type("a");
  Keys(Qt::Key_Return);  // Find Next
  ASSERT_TRUE(RunUntil([&] { return messages.size() == 2 && QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(messages.back(), "Text not found.");
  QApplication::processEvents();
  EXPECT_EQ(Active(), "TFindDialog");
  Keys(Qt::Key_Escape);
  EXPECT_EQ(Active(), "TEditWindow");
  EXPECT_TRUE(w.Editor()->hasFocus());
}

// The pop-up menu opens just under the caret's line; with the keys in the menu bar, no menu
// of the window's bars opens.
TEST_F(EditWindowCaretKeys, TheContextMenuKeyOpensThePopUpMenuAtTheCaret) {
  TEditWindow& w = OpenWithMessageBoxes("first line\r    second line\rthird\r");
  for (int caret : {0, 15, 23}) {
    SCOPED_TRACE(caret);
    Control().SetSelStart(caret);
    QApplication::processEvents();
    const QRect place = w.Editor()->CaretPlace();
    const QPoint expected = w.Editor()->viewport()->mapToGlobal(QPoint(place.left(), place.bottom() + 1));
    // The user's click into the editor: the menu closed by the test may leave no window
    // active on the offscreen platform, which has no window system to give it back.
    ASSERT_TRUE(RunUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
    if (!w.Editor()->hasFocus()) {
      QApplication::setActiveWindow(&w);
      w.Editor()->setFocus();
      QApplication::processEvents();
    }
    const std::optional<QPoint> at = MenuKeyTo(w);
    ASSERT_TRUE(at.has_value()) << "no menu opened";
    EXPECT_EQ(*at, expected);
  }
  // Near the bottom of the screen the menu opens above the caret's line, not over it: the
  // window moved so that the line ends just above the screen's bottom.
  {
    SCOPED_TRACE("near the bottom");
    const QRect room = w.Editor()->screen()->availableGeometry();
    const QRect place = w.Editor()->CaretPlace();
    const int lineBottom = w.Editor()->viewport()->mapToGlobal(place.bottomLeft()).y();
    (&w)->move((&w)->x(), (&w)->y() + room.bottom() - 8 - lineBottom);
    QApplication::processEvents();
    const QRect line(w.Editor()->viewport()->mapToGlobal(w.Editor()->CaretPlace().topLeft()), place.size());
    ASSERT_LE(line.bottom(), room.bottom());
    ASSERT_TRUE(RunUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
    QApplication::setActiveWindow(&w);
    w.Editor()->setFocus();
    QApplication::processEvents();
    const std::optional<QRect> menu = MenuKeyRect(w);
    ASSERT_TRUE(menu.has_value()) << "no menu opened";
    EXPECT_EQ(menu->left(), line.left());
    EXPECT_EQ(menu->bottom() + 1, line.top()) << "menu " << menu->top() << ".." << menu->bottom() << ", line " << line.top();
  }
  // The user's click on the menu bar, in a window that the closed menu may have left inactive.
  ASSERT_TRUE(RunUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
  QApplication::setActiveWindow(&w);
  w.menuBar()->setFocus();
  ASSERT_TRUE(RunUntil([&] { return w.menuBar()->hasFocus(); }));
  EXPECT_EQ(MenuKeyTo(w), std::nullopt);
}
}  // namespace
