#pragma once
// A user at a window's menu bar: clicks on menu titles and keys sent where the user's keys go
// (an open menu, else the focus widget of the active window), through Qt's shortcut map.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>
#include <vector>

#include "support/run_until.h"

namespace menu_bar_input {

// Where the user's keys go now; null when no window has them.
inline QWidget* KeysGoTo() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  return QApplication::focusWidget();
}

// KEY pressed and released where the user's keys go, once what came before it (a closed
// menu's window giving up the keys) has come through.
inline void Press(int key, Qt::KeyboardModifiers modifiers = {}) {
  QApplication::processEvents();
  QWidget* target = KeysGoTo();
  ASSERT_NE(target, nullptr) << "no window has the keys";
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  QApplication::processEvents();
}

// TEXT typed key by key where the user's keys go (each key may move them).
inline void Type(const QString& text) {
  for (QChar ch : text) {
    QApplication::processEvents();
    QWidget* target = KeysGoTo();
    ASSERT_NE(target, nullptr) << "no window has the keys";
    QTest::keyClicks(target, QString(ch));
    QApplication::processEvents();
  }
}

// The title TEXT ("&Edit") of BAR.
inline QAction* Title(QMenuBar& bar, const char* text) {
  for (QAction* a : bar.actions())
    if (a->text() == text) return a;
  ADD_FAILURE() << "no menu " << text;
  return nullptr;
}

// Waits until the menu under title TEXT is the open one (none: no menu is open).
inline bool MenuOpen(QMenuBar& bar, const char* text) {
  QMenu* menu = text ? Title(bar, text)->menu() : nullptr;
  return RunUntil([&] { return QApplication::activePopupWidget() == menu; });
}

// The user's click on the title TEXT; its menu opens.
inline void ClickTitle(QMenuBar& bar, const char* text) {
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(Title(bar, text)).center());
  ASSERT_TRUE(MenuOpen(bar, text)) << text;
}

// Whether the title TEXT is drawn filled with the highlight colour, as under its open menu.
inline bool DrawnHighlighted(QMenuBar& bar, const char* text) {
  const QImage image = bar.grab().toImage();
  const QRect r = bar.actionGeometry(Title(bar, text));
  const QRgb highlight = bar.palette().color(QPalette::Highlight).rgb();
  const qreal scale = image.devicePixelRatio();
  int found = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.pixel(QPoint(int(x * scale), int(y * scale))) == highlight) ++found;
  return found > r.width() * r.height() / 3;
}

// The two ways a user leaves a menu with Escape, each ending with no menu open: Edit opened by
// a click and closed with Escape; File and then Edit opened by Alt+letter, each closed with
// Escape (the bar then holds the keys and shows it), and a last Escape that leaves the bar.
struct TEscapeWay {
  const char* name;
  std::function<void()> openAndClose;
};
// BAR gives the menu bar of the window shown when the way is taken.
inline std::vector<TEscapeWay> EscapeWays(std::function<QMenuBar&()> bar) {
  return {
      {"Edit clicked, Escape",
       [bar] {
         ClickTitle(bar(), "&Edit");
         Press(Qt::Key_Escape);
         ASSERT_TRUE(MenuOpen(bar(), nullptr));
       }},
      {"Alt+F, Escape, Alt+E, Escape, Escape",
       [bar] {
         Press(Qt::Key_F, Qt::AltModifier);
         ASSERT_TRUE(MenuOpen(bar(), "&File"));
         Press(Qt::Key_Escape);
         ASSERT_TRUE(MenuOpen(bar(), nullptr));
         EXPECT_EQ(KeysGoTo(), &bar());
         EXPECT_TRUE(DrawnHighlighted(bar(), "&File"));
         Press(Qt::Key_E, Qt::AltModifier);
         ASSERT_TRUE(MenuOpen(bar(), "&Edit"));
         Press(Qt::Key_Escape);
         ASSERT_TRUE(MenuOpen(bar(), nullptr));
         EXPECT_EQ(KeysGoTo(), &bar());
         EXPECT_TRUE(DrawnHighlighted(bar(), "&Edit"));
         Press(Qt::Key_Escape);
       }},
  };
}

// Alt+F and Escape: the menu bar holds the keys and shows it.
inline void HoldKeysInTheBar(QMenuBar& bar) {
  Press(Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(MenuOpen(bar, "&File"));
  Press(Qt::Key_Escape);
  ASSERT_TRUE(MenuOpen(bar, nullptr));
  ASSERT_EQ(KeysGoTo(), &bar);
  EXPECT_TRUE(DrawnHighlighted(bar, "&File"));
}

// What a user does elsewhere while the menu bar holds the keys: a click on a tool bar button
// (which takes no focus), the same with the bar's File menu opened by Return first (the click
// closes it), or the window losing the activation and getting it back, as a click on another
// window does under a window manager.
enum class TElsewhere { ToolBarClick, ToolBarClickBesideAMenu, ActivationAwayAndBack };
inline constexpr TElsewhere kElsewhere[] = {TElsewhere::ToolBarClick, TElsewhere::ToolBarClickBesideAMenu,
                                            TElsewhere::ActivationAwayAndBack};
inline const char* Name(TElsewhere way) {
  switch (way) {
    case TElsewhere::ToolBarClick: return "a click on a tool bar button";
    case TElsewhere::ToolBarClickBesideAMenu: return "a click on a tool bar button beside the open File menu";
    default: return "the activation away and back";
  }
}

// Does WAY in WINDOW (its menu bar BAR), whose tool bar holds BUTTON, right of the File menu.
inline void GoElsewhere(TElsewhere way, QWidget& window, QMenuBar& bar, QAction& button) {
  if (way == TElsewhere::ToolBarClickBesideAMenu) {
    Press(Qt::Key_Return);
    ASSERT_TRUE(MenuOpen(bar, "&File"));
  }
  if (way != TElsewhere::ActivationAwayAndBack) {
    QWidget* shown = nullptr;
    for (QObject* o : button.associatedObjects())
      if (o->isWidgetType() && !qobject_cast<QMenu*>(o)) shown = static_cast<QWidget*>(o);
    ASSERT_NE(shown, nullptr) << "no tool bar button for " << button.objectName().toStdString();
    if (QWidget* menu = QApplication::activePopupWidget()) {
      ASSERT_FALSE(menu->geometry().contains(shown->mapToGlobal(shown->rect().center()))) << "the click is on the menu";
    }
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->rect().center());
    QApplication::processEvents();
    return;
  }
  QWidget other;  // another program's window, say
  other.resize(200, 100);
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == &other; }));
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == &window; }));
}

}  // namespace menu_bar_input
