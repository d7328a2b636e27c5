#pragma once
// What a keyboard user would meet as a fault in a shown window, found with real keys:
// Tab and Shift+Tab that do not visit the enabled controls in reading order, a mnemonic
// ("&x") that two controls share or that leads nowhere, Enter that does not press the default
// button, Escape that does not close the window.
//
// Reading order is computed from the geometry: the controls of a group (a group box, a page,
// a nested layout) come together; among the items of one level, an item above another comes
// first, and of two items side by side (in one row) the left one.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/ui/vizodi_vidu_widget.h"
#include "support/run_until.h"

namespace keyboard_faults {

inline std::string Name(const QWidget* w) {
  if (!w) return "(nothing)";
  std::string name = w->objectName().toStdString();
  if (name.empty()) {
    // Where it stands in its window tells which of several alike it is.
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    name = std::string(w->metaObject()->className()) + "@" + std::to_string(at.x()) + "," + std::to_string(at.y());
  }
  QString text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
  if (!text.isEmpty()) name += " '" + text.toStdString() + "'";
  return name;
}

// The control a focus widget belongs to: a spin box's or combo box's own edit is the box.
inline QWidget* ControlOf(QWidget* w, const QWidget* window) {
  QWidget* control = w;
  for (QWidget* p = w; p && p != window; p = p->parentWidget())
    if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p)) control = p;
  return control;
}

// Tab reaches W as Qt's focus chain does: it takes focus by Tab, has no proxy, is shown and
// enabled, and belongs to WINDOW itself.
inline bool TakesTabFocus(const QWidget* w, const QWidget* window) {
  return w != window && w->window() == window && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
         !w->focusProxy() && w->isVisible() && w->isEnabled();
}

// A key capture control records the combination pressed; plain Tab, Shift+Tab and Escape go
// through it as everywhere, every other key (Return too) is recorded.
inline bool CapturesKeys(const QWidget* w) { return w && (w->inherits("TSM_HotKey") || w->inherits("QKeySequenceEdit")); }

// A control that types Tab: the editor control (unless it lets Tab move on, as an output pane
// does), an editable text area. Ctrl+Tab and Ctrl+Shift+Tab move the focus on from it.
inline bool TypesTab(const QWidget* w) {
  if (auto* e = qobject_cast<const TVizodiViduWidget*>(w)) return const_cast<TVizodiViduWidget*>(e)->Control().GetWantTab();
  if (qobject_cast<const QTextBrowser*>(w)) return false;
  if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->tabChangesFocus() && !t->isReadOnly();
  if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->tabChangesFocus() && !t->isReadOnly();
  return false;
}

// A text browser walks its links with Tab before it lets the focus go on.
inline bool WalksLinks(const QWidget* w) {
  auto* b = qobject_cast<const QTextBrowser*>(w);
  return b && !b->tabChangesFocus();
}

// A control that takes Enter for itself: a text area, a capture control.
inline bool TakesEnter(const QWidget* w) { return TypesTab(w) || WalksLinks(w) || CapturesKeys(w); }

inline QRect RectIn(const QWidget* window, const QWidget* w) {
  return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// One item of a level: a control, or a group of items.
struct TItem {
  QRect rect;
  QWidget* control = nullptr;
  std::vector<TItem> items;
};

// A comes before B in reading order.
inline bool Precedes(const QRect& a, const QRect& b) {
  const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
  if (overlap > std::min(a.height(), b.height()) / 2) return a.left() < b.left();
  return a.top() < b.top();
}

// The controls of ITEMS (in place) in reading order, appended to OUT.
inline void Flatten(std::vector<TItem>& items, std::vector<QWidget*>& out) {
  while (!items.empty()) {
    size_t pick = 0;
    bool found = false;
    for (size_t i = 0; i < items.size() && !found; ++i) {
      found = true;
      for (size_t j = 0; j < items.size() && found; ++j)
        if (j != i && Precedes(items[j].rect, items[i].rect)) found = false;
      if (found) pick = i;
    }
    if (!found)  // no item comes first by the rule: the top left one
      for (size_t i = 1; i < items.size(); ++i)
        if (std::make_pair(items[i].rect.top(), items[i].rect.left()) <
            std::make_pair(items[pick].rect.top(), items[pick].rect.left()))
          pick = i;
    TItem item = std::move(items[pick]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(pick));
    if (item.control) out.push_back(item.control);
    Flatten(item.items, out);
  }
}

class TReadingOrder {
 public:
  TReadingOrder(QWidget* window, const std::set<QWidget*>& controls) : window_(window), controls_(controls) {}

  std::vector<QWidget*> Controls() {
    std::vector<TItem> top;
    AddWidgetContents(window_, top);
    std::vector<QWidget*> out;
    Flatten(top, out);
    return out;
  }

 private:
  // W as an item of its level: a control, a group of what it holds, or nothing.
  void AddWidget(QWidget* w, std::vector<TItem>& level) {
    if (!w->isVisible() || w->isWindow() || !seen_.insert(w).second) return;
    if (controls_.count(w)) {
      level.push_back({RectIn(window_, w), w, {}});
      return;
    }
    TItem group{RectIn(window_, w), nullptr, {}};
    AddWidgetContents(w, group.items);
    if (!group.items.empty()) level.push_back(std::move(group));
  }
  void AddWidgetContents(QWidget* w, std::vector<TItem>& level) {
    if (QLayout* layout = w->layout()) AddLayoutContents(layout, level);
    // Children that no layout places.
    for (QObject* o : w->children())
      if (auto* child = qobject_cast<QWidget*>(o)) AddWidget(child, level);
  }
  void AddLayoutContents(QLayout* layout, std::vector<TItem>& level) {
    for (int i = 0; i < layout->count(); ++i) {
      QLayoutItem* item = layout->itemAt(i);
      if (QWidget* w = item->widget()) {
        AddWidget(w, level);
      } else if (QLayout* inner = item->layout()) {
        QWidget* parent = inner->parentWidget();
        TItem group{QRect(parent ? parent->mapTo(window_, inner->geometry().topLeft()) : inner->geometry().topLeft(),
                          inner->geometry().size()),
                    nullptr,
                    {}};
        AddLayoutContents(inner, group.items);
        if (!group.items.empty()) level.push_back(std::move(group));
      }
    }
  }

  QWidget* window_;
  const std::set<QWidget*>& controls_;
  std::set<QWidget*> seen_;
};

// The buttons of R's exclusive group (its button group, else its auto-exclusive siblings).
inline std::vector<QAbstractButton*> RadioGroup(QRadioButton* r) {
  if (QButtonGroup* g = r->group()) {
    if (!g->exclusive()) return {};
    const QList<QAbstractButton*> buttons = g->buttons();
    return {buttons.begin(), buttons.end()};
  }
  std::vector<QAbstractButton*> group;
  if (r->autoExclusive() && r->parentWidget())
    for (QObject* o : r->parentWidget()->children())
      if (auto* b = qobject_cast<QRadioButton*>(o); b && b->autoExclusive() && !b->group()) group.push_back(b);
  return group;
}

// Tab enters a group of radio buttons at its checked button only (arrows move within it).
inline bool SkippedRadio(QWidget* w) {
  auto* r = qobject_cast<QRadioButton*>(w);
  if (!r || r->isChecked()) return false;
  for (QAbstractButton* b : RadioGroup(r))
    if (b->isChecked()) return true;
  return false;
}

// The controls Tab visits in WINDOW, in reading order.
inline std::vector<QWidget*> TabControls(QWidget* window) {
  std::set<QWidget*> controls;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (TakesTabFocus(w, window) && !SkippedRadio(w)) controls.insert(ControlOf(w, window));
  return TReadingOrder(window, controls).Controls();
}

inline QWidget* FocusedControl(QWidget* window) {
  QWidget* f = QApplication::focusWidget();
  return f ? ControlOf(f, window) : nullptr;
}

// Moves the focus one step with the keys a user presses: Tab (FORWARD) or Shift+Tab, and
// Ctrl+Tab or Ctrl+Shift+Tab from a control that types Tab. A text browser is left with as many
// Tabs as it has links, and one more.
inline void Step(QWidget* window, bool forward) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  QWidget* control = ControlOf(focus, window);
  const Qt::KeyboardModifiers shift = forward ? Qt::NoModifier : Qt::ShiftModifier;
  if (TypesTab(control)) {
    QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier | shift);
  } else if (WalksLinks(control)) {
    for (int i = 0; i < 200 && ControlOf(QApplication::focusWidget(), window) == control; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, shift);
      QApplication::processEvents();
    }
  } else {
    QTest::keyClick(focus, Qt::Key_Tab, shift);
  }
  QApplication::processEvents();
}

inline std::string Names(const std::vector<QWidget*>& ws) {
  std::string s;
  for (QWidget* w : ws) s += (s.empty() ? "" : ", ") + Name(w);
  return s;
}

// Tab and Shift+Tab from the control that has the focus go round ORDER.
inline std::vector<std::string> TabFaults(QWidget* window, const std::vector<QWidget*>& order) {
  std::vector<std::string> faults;
  if (order.empty()) return faults;
  QWidget* start = FocusedControl(window);
  auto at = std::find(order.begin(), order.end(), start);
  if (at == order.end()) {
    faults.push_back("the focus starts on " + Name(start) + ", outside the controls Tab visits: " + Names(order));
    order.front()->setFocus(Qt::OtherFocusReason);
    at = order.begin();
  }
  const size_t n = order.size(), first = static_cast<size_t>(at - order.begin());
  for (bool forward : {true, false}) {
    order[first]->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    for (size_t i = 1; i <= n; ++i) {
      QWidget* from = FocusedControl(window);
      Step(window, forward);
      QWidget* expected = order[forward ? (first + i) % n : (first + n - i % n) % n];
      QWidget* got = FocusedControl(window);
      if (got != expected) {
        faults.push_back(std::string(forward ? "Tab" : "Shift+Tab") + " from " + Name(from) + " goes to " + Name(got) +
                         ", not " + Name(expected) + " (reading order: " + Names(order) + ")");
        break;
      }
    }
  }
  return faults;
}

// The mnemonic letter of TEXT ("&x" gives 'x', "&&" is no mnemonic); 0 for none.
inline QChar Mnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

// Every mnemonic of the shown controls is unique, and a label's moves the focus to its buddy.
// (A button's, once unique, is the button's by Qt's own rule; pressing it would act.)
inline std::vector<std::string> MnemonicFaults(QWidget* window, const QString& shared = {}) {
  std::vector<std::string> faults;
  std::map<QChar, std::vector<QWidget*>> owners;
  std::vector<std::pair<QChar, QWidget*>> toPress;  // letter, the control it must reach
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->window() != window) continue;
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (QChar c = Mnemonic(tabs->tabText(i)); !c.isNull() && tabs->isTabVisible(i)) owners[c].push_back(w);
      continue;
    }
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
    else if (auto* l = qobject_cast<QLabel*>(w); l && l->textFormat() != Qt::RichText) text = l->text();
    const QChar c = Mnemonic(text);
    if (c.isNull()) continue;
    owners[c].push_back(w);
    if (auto* l = qobject_cast<QLabel*>(w)) {
      QWidget* buddy = l->buddy();
      if (!buddy) faults.push_back("the mnemonic of " + Name(w) + " '" + text.toStdString() + "' leads nowhere (no buddy)");
      else if (buddy->isVisible() && buddy->isEnabled()) toPress.push_back({c, ControlOf(buddy, window)});
    }
  }
  for (const auto& [c, ws] : owners)
    if (ws.size() > 1 && !shared.contains(c))
      faults.push_back("mnemonic '" + QString(c).toStdString() + "' is shared by " + Names(ws));
  for (const auto& [c, target] : toPress) {
    if (owners[c].size() > 1) continue;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                    static_cast<Qt::Key>(c.toUpper().unicode()), Qt::AltModifier);
    QApplication::processEvents();
    if (FocusedControl(window) != target)
      faults.push_back("Alt+" + QString(c).toStdString() + " moves to " + Name(FocusedControl(window)) + ", not " +
                       Name(target));
  }
  return faults;
}

// A control that takes Escape for itself: the editor control offers every key to its key map.
inline bool KeepsEscape(const QWidget* w) { return w && w->inherits("TVizodiViduWidget"); }

// Escape closes WINDOW (pressed in a key capture box when the window has one, else off a
// control that keeps Escape), and the keys go back to the window it was opened from, of class
// RETURNSTO, as they would with no window manager.
inline std::vector<std::string> EscapeFaults(QWidget* window, const char* returnsTo) {
  for (QWidget* w : TabControls(window))
    if (CapturesKeys(w)) {
      w->setFocus(Qt::OtherFocusReason);
      break;
    }
  if (KeepsEscape(FocusedControl(window)))
    for (QWidget* w : TabControls(window))
      if (!KeepsEscape(w)) {
        w->setFocus(Qt::OtherFocusReason);
        break;
      }
  QWidget* focus = QApplication::focusWidget();
  const QPointer<QWidget> alive(window);  // a window may free itself as it closes
  QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key_Escape);
  QApplication::processEvents();
  if (alive && window->isVisible()) return {"Escape in " + Name(QApplication::focusWidget()) + " leaves the window open"};
  QWidget* active = QApplication::activeWindow();
  if (!active || !active->inherits(returnsTo))
    return {"after Escape " + std::string(active ? active->metaObject()->className() : "no window") +
            " has the keys, not " + returnsTo};
  return {};
}

inline QString Caption(const QAbstractButton* b) { return b->text().remove('&'); }

// Enter in the first control that does not take Enter for itself (a line edit, a box, a
// list: not a button, not a text area) presses the button captioned DEFAULTBUTTON.
inline std::vector<std::string> EnterFaults(QWidget* window, const QString& defaultButton) {
  QPushButton* button = nullptr;
  for (QPushButton* b : window->findChildren<QPushButton*>())
    if (b->isVisible() && b->window() == window && Caption(b) == defaultButton) button = b;
  if (!button) return {"no button '" + defaultButton.toStdString() + "' is shown"};
  for (QWidget* w : TabControls(window))
    if (!TakesEnter(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QTabBar*>(w)) {
      w->setFocus(Qt::OtherFocusReason);
      break;
    }
  QApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  QSignalSpy clicked(button, &QAbstractButton::clicked);
  QTest::keyClick(focus ? focus : window, Qt::Key_Return);
  QApplication::processEvents();
  if (clicked.count() != 1) return {"Enter in " + Name(focus) + " does not press " + Name(button)};
  return {};
}

// The control a window starts at: the first in reading order, past a page control's tabs.
inline QWidget* FirstControl(QWidget* window) {
  for (QWidget* w : TabControls(window))
    if (!qobject_cast<QTabBar*>(w)) return w;
  return nullptr;
}

inline int RowCount(const QAbstractItemView* v) { return v->model() ? v->model()->rowCount(v->rootIndex()) : 0; }

// The user leaves WINDOW at its last control (a list at its last row).
inline void LeaveAtLastControl(QWidget* window) {
  const std::vector<QWidget*> order = TabControls(window);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (qobject_cast<QTabBar*>(*it) || KeepsEscape(*it)) continue;
    (*it)->setFocus(Qt::TabFocusReason);
    if (auto* v = qobject_cast<QAbstractItemView*>(*it); v && RowCount(v) > 1)
      v->setCurrentIndex(v->model()->index(RowCount(v) - 1, 0, v->rootIndex()));
    break;
  }
  QApplication::processEvents();
}

// The window opened again starts at its first control (a list at its first row, drawn as the
// current one), or at the control named STARTSAT (its object or class name) where the window
// starts elsewhere on purpose; Enter there presses the button captioned DEFAULTBUTTON (from a
// button or a text area, Enter in the first control that does not take it for itself).
inline std::vector<std::string> StartFaults(QWidget* window, const QString& defaultButton, const QString& startsAt = {}) {
  QWidget* first = FirstControl(window);
  if (!startsAt.isEmpty())
    for (QWidget* w : TabControls(window))
      if (w->objectName() == startsAt || w->inherits(startsAt.toLatin1().constData())) first = w;
  if (!first) return {};
  QWidget* got = FocusedControl(window);
  if (got != first) return {"opened again, the focus is on " + Name(got) + ", not on the first control " + Name(first)};
  if (auto* v = qobject_cast<QAbstractItemView*>(first); v && RowCount(v) > 0) {
    const QModelIndex current = v->currentIndex();
    if (!current.isValid() || current.row() != 0 || !v->selectionModel()->isSelected(current))
      return {"opened again, the first row of " + Name(first) + " is not drawn as the current one"};
  }
  if (defaultButton.isEmpty()) return {};
  if (TakesEnter(first) || qobject_cast<QAbstractButton*>(first)) return EnterFaults(window, defaultButton);
  QPushButton* button = nullptr;
  for (QPushButton* b : window->findChildren<QPushButton*>())
    if (b->isVisible() && b->window() == window && Caption(b) == defaultButton) button = b;
  if (!button) return {"no button '" + defaultButton.toStdString() + "' is shown"};
  QSignalSpy clicked(button, &QAbstractButton::clicked);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  if (clicked.count() != 1) return {"Enter in the first control " + Name(first) + " does not press " + Name(button)};
  return {};
}

// A window of the table: how the user opens it, the button Enter presses, whether Escape
// closes it.
struct TWindowCase {
  std::string name;
  const char* className;                  // the shown window's class
  std::function<void()> open;             // the user's way to it (may run a modal loop)
  QString enter;                          // the caption of the button Enter presses; empty: none
  bool escapeCloses = true;
  const char* returnsTo = "QMainWindow";  // the class of the window that gets the keys after Escape
  QString sharedMnemonics = {};  // letters whose captions are fixed as they are, shared
  QString startsAt = {};  // the control the window starts at, when not its first (object or class name)
  std::function<void(QWidget&)> prepare = {};  // what the user does first on the shown window (a page)
};

// The rows of a table of windows; a row stays where it is while more are added.
class TWindowTable {
 public:
  TWindowCase& Add(std::string name, const char* className, std::function<void()> open, QString enter = {}) {
    return rows_.emplace_back(TWindowCase{std::move(name), className, std::move(open), std::move(enter)});
  }
  const std::deque<TWindowCase>& Rows() const { return rows_; }

 private:
  std::deque<TWindowCase> rows_;
};

// The shown top-level window of class CLASSNAME.
inline QWidget* ShownWindow(const char* className) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->inherits(className)) return w;
  return nullptr;
}

// Opens C's window as the user does and runs ACT on it once it shows; then closes it.
inline std::vector<std::string> WithWindow(const TWindowCase& c, const std::function<std::vector<std::string>(QWidget&)>& act) {
  std::vector<std::string> faults;
  bool done = false;
  QObject context;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, &context, [&] {
    QPointer<QWidget> w = ShownWindow(c.className);
    if (!w || done) return;
    poll.stop();
    done = true;
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    if (c.prepare) c.prepare(*w);
    faults = act(*w);
    if (w && w->isVisible()) {
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      else w->close();
    }
  });
  poll.start();
  c.open();
  RunUntil([&] { return done; });
  if (!done) faults.push_back("the window never showed");
  return faults;
}

// Every keyboard fault of C's window, one line each: Tab, mnemonics and Escape; then, left at
// its last control and opened again, where it starts and what Enter presses.
inline std::string CheckWindow(const TWindowCase& c) {
  std::vector<std::string> faults = WithWindow(c, [&c](QWidget& w) {
    std::vector<std::string> f = TabFaults(&w, TabControls(&w));
    for (std::string& m : MnemonicFaults(&w, c.sharedMnemonics)) f.push_back(m);
    LeaveAtLastControl(&w);
    if (c.escapeCloses)
      for (std::string& m : EscapeFaults(&w, c.returnsTo)) f.push_back(m);
    return f;
  });
  for (std::string& m : WithWindow(c, [&c](QWidget& w) { return StartFaults(&w, c.enter, c.startsAt); })) faults.push_back(m);
  std::string s;
  for (const std::string& f : faults) s += f + "\n";
  return s;
}

// The access keys of MENU are unique among its shown items, and so are those of each menu
// below it; the menu's name leads each fault.
inline std::vector<std::string> MenuMnemonicFaults(const QMenu& menu, const std::string& name) {
  std::vector<std::string> faults;
  std::map<QChar, std::vector<std::string>> owners;
  for (QAction* a : menu.actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    if (QChar c = Mnemonic(a->text()); !c.isNull()) owners[c].push_back(a->text().toStdString());
    if (a->menu())
      for (std::string& f : MenuMnemonicFaults(*a->menu(), name + " > " + a->text().remove('&').toStdString()))
        faults.push_back(f);
  }
  for (const auto& [c, texts] : owners)
    if (texts.size() > 1) {
      std::string list;
      for (const std::string& t : texts) list += (list.empty() ? "" : ", ") + ("'" + t + "'");
      faults.push_back(name + ": access key '" + QString(c).toStdString() + "' is shared by " + list);
    }
  return faults;
}

// The same for a menu bar, its menus, and the menus below them.
inline std::string MenuBarMnemonicFaults(const QMenuBar& bar) {
  QMenu top;
  for (QAction* a : bar.actions()) top.addAction(a);
  std::string s;
  for (const std::string& f : MenuMnemonicFaults(top, "menu bar")) s += f + "\n";
  return s;
}

// The same for a pop-up menu.
inline std::string PopupMnemonicFaults(const QMenu& menu, const std::string& name) {
  std::string s;
  for (const std::string& f : MenuMnemonicFaults(menu, name)) s += f + "\n";
  return s;
}

}  // namespace keyboard_faults
