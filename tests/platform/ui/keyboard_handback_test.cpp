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

// The active window, once it is EXPECTED or the window system had its time to say so (on X11
// the activation comes back from the server).
std::string ActiveWindow(const std::string& expected) {
  (void)QTest::qWaitFor([&] { return NameOf(QApplication::activeWindow()) == expected; }, 2000);
  return NameOf(QApplication::activeWindow());
}

// A modeless window shown as the programs show one: activated, since no window manager may.
void ShowActive(QWidget& w) {
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow(); }));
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
    ASSERT_EQ(ActiveWindow("main"), "main");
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
         ShowActive(d);
         d.hide();
       }},
      {"modeless owned by nobody, closed", false,
       [](QDialog& d) {
         ShowActive(d);
         d.close();
       }},
  };
  for (const TWay& way : ways) {
    std::unique_ptr<QDialog> d = Dialog("dialog", way.owned ? &main : nullptr);
    way.showAndClose(*d);
    EXPECT_EQ(ActiveWindow("main"), "main") << way.name;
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
      afterInner = ActiveWindow("outer");
      Escape(*outer);
    });
    EXPECT_EQ(afterInner, "outer") << ownedByOuter;
    EXPECT_EQ(ActiveWindow("main"), "main") << ownedByOuter;
  }
}

// A window that did not have the keys takes nothing from the one that has them; a close
// handler that chooses a window of its own comes after the handback and wins.
TEST_F(KeyboardHandback, TheWindowThatHasTheKeysKeepsThem) {
  std::unique_ptr<QDialog> tool = Dialog("tool", &main);
  std::unique_ptr<QDialog> other = Dialog("other", &main);
  tool->show();
  ShowActive(*other);
  tool->hide();
  QApplication::processEvents();
  EXPECT_EQ(NameOf(QApplication::activeWindow()), "other");

  ShowActive(*tool);
  QObject::connect(tool.get(), &QDialog::finished, other.get(), [&] { other->activateWindow(); });
  tool->reject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() != nullptr; }));
  EXPECT_EQ(NameOf(QApplication::activeWindow()), "other");
}

}  // namespace
