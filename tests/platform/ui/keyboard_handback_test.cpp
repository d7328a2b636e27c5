// The keyboard handback: with no window manager (the offscreen platform here), a closed window
// activates the next window itself, and its focus widget gets the keys again.
#include "platform/ui/keyboard_handback.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

std::string NameOf(QWidget* w) { return w ? w->objectName().toStdString() : "no window"; }

// The window that is active once the events of the close have come through.
std::string ActiveAfterEvents() {
  QApplication::processEvents();
  return NameOf(QApplication::activeWindow());
}

class KeyboardHandback : public ::testing::Test {
 protected:
  void SetUp() override {
    main.setObjectName("main");
    edit = new QLineEdit(&main);
    edit->setObjectName("edit");
    main.setCentralWidget(edit);
    HandKeyboardBackOnClose(main);
    main.show();
    main.activateWindow();
    edit->setFocus();
    ASSERT_EQ(ActiveAfterEvents(), "main");
  }
  // A dialog named NAME owned by OWNER (none: by nobody), with a line edit to focus.
  static std::unique_ptr<QDialog> Dialog(const char* name, QWidget* owner) {
    auto d = std::make_unique<QDialog>(owner);
    d->setObjectName(name);
    new QLineEdit(d.get());
    return d;
  }
  // Shows D modally; AT_SHOWN runs inside its loop once it is the active window.
  static void Modal(QDialog& d, std::function<void()> atShown) {
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!d.isActiveWindow()) return;
      poll.stop();
      atShown();
    });
    poll.start();
    d.exec();
  }
  static void Escape(QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }

  QMainWindow main;
  QLineEdit* edit = nullptr;
};

TEST_F(KeyboardHandback, EveryWayOfClosingGivesTheMainWindowTheKeys) {
  struct TWay {
    const char* name;
    bool owned;  // owned by the main window, or by nobody (a help window, an About box)
    std::function<void(QDialog&)> showAndClose;
  };
  const TWay ways[] = {
      {"modal, Escape", true, [](QDialog& d) { Modal(d, [&] { Escape(d); }); }},
      {"modal, accepted", true, [](QDialog& d) { Modal(d, [&] { d.accept(); }); }},
      {"modal, close box", true, [](QDialog& d) { Modal(d, [&] { d.close(); }); }},
      {"modal owned by nobody", false, [](QDialog& d) { Modal(d, [&] { Escape(d); }); }},
      {"window-modal (open)", true,
       [](QDialog& d) {
         d.open();
         ASSERT_TRUE(QTest::qWaitFor([&] { return d.isActiveWindow(); }));
         Escape(d);
       }},
      {"modeless, hidden", true,
       [](QDialog& d) {
         d.show();
         ASSERT_TRUE(QTest::qWaitFor([&] { return d.isActiveWindow(); }));
         d.hide();
       }},
      {"modeless owned by nobody, closed", false,
       [](QDialog& d) {
         d.show();
         ASSERT_TRUE(QTest::qWaitFor([&] { return d.isActiveWindow(); }));
         d.close();
       }},
  };
  for (const TWay& way : ways) {
    std::unique_ptr<QDialog> d = Dialog("dialog", way.owned ? &main : nullptr);
    way.showAndClose(*d);
    EXPECT_EQ(ActiveAfterEvents(), "main") << way.name;
    EXPECT_EQ(QApplication::focusWidget(), edit) << way.name;
  }
}

// A dialog opened from a dialog gives the keys back to that one, while it stays open; a
// message box owned by nobody, to the modal dialog under it, not to the main window it blocks.
TEST_F(KeyboardHandback, ANestedWindowGivesTheKeysToTheDialogUnderIt) {
  for (const bool ownedByOuter : {true, false}) {
    std::unique_ptr<QDialog> outer = Dialog("outer", &main);
    std::unique_ptr<QDialog> inner = Dialog("inner", ownedByOuter ? outer.get() : nullptr);
    std::string afterInner;
    Modal(*outer, [&] {
      Modal(*inner, [&] { Escape(*inner); });
      afterInner = ActiveAfterEvents();
      Escape(*outer);
    });
    EXPECT_EQ(afterInner, "outer") << ownedByOuter;
    EXPECT_EQ(ActiveAfterEvents(), "main") << ownedByOuter;
  }
}

// A window that did not have the keys takes nothing from the one that has them; a close
// handler that chooses a window of its own comes after the handback and wins.
TEST_F(KeyboardHandback, TheWindowThatHasTheKeysKeepsThem) {
  std::unique_ptr<QDialog> tool = Dialog("tool", &main);
  std::unique_ptr<QDialog> other = Dialog("other", &main);
  tool->show();
  other->show();
  other->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return other->isActiveWindow(); }));
  tool->hide();
  EXPECT_EQ(ActiveAfterEvents(), "other");

  tool->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return tool->isActiveWindow(); }));
  QObject::connect(tool.get(), &QDialog::finished, other.get(), [&] { other->activateWindow(); });
  tool->reject();
  EXPECT_EQ(ActiveAfterEvents(), "other");
}

}  // namespace
