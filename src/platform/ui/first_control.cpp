/*
 * Picks the control where a window's keys should start. It walks the window's focus chain, keeps
 * only the Tab stops, and among them takes the one that reads first by position on screen rather
 * than by order in the chain. StartAtFirstControl then focuses that control and, for an item view
 * with rows but no selected current row, makes row 0 current.
 */
#include "platform/ui/first_control.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTabBar>
#include <QWidget>

namespace {
// Tab stops at W, as the focus chain does.
bool TabStop(const QWidget* w, const QWidget& window) {
  return w != &window && w->window() == &window && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
         !w->focusProxy() && w->isVisibleTo(&window) && w->isEnabled() && !qobject_cast<const QTabBar*>(w);
}

QRect RectIn(const QWidget& window, const QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); }

// A reads before B: side by side (sharing more than half the lower one's height) the left one,
// else the upper one.
bool ReadsBefore(const QRect& a, const QRect& b) {
  // Edges are inclusive pixels. Example: a spanning y 10..30 and b spanning 12..40 overlap by 18,
  // which is more than half of the smaller height 21 (10). So they share a row, and the left one
  // reads first.
  const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
  if (overlap > std::min(a.height(), b.height()) / 2) return a.left() < b.left();
  return a.top() < b.top();
}
}  // namespace

QWidget* FirstControl(QWidget& window) {
  QWidget* first = nullptr;
  QRect firstRect;
  for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
    if (!TabStop(w, window)) continue;
    const QRect r = RectIn(window, w);
    if (!first || ReadsBefore(r, firstRect)) {
      first = w;
      firstRect = r;
    }
  }
  return first;
}

void StartAtFirstControl(QWidget& window) {
  QWidget* first = FirstControl(window);
  if (!first) return;
  first->setFocus(Qt::TabFocusReason);
  auto* list = qobject_cast<QAbstractItemView*>(first);
  if (!list || !list->model() || list->model()->rowCount(list->rootIndex()) == 0) return;
  const QModelIndex current = list->currentIndex();
  if (current.isValid() && list->selectionModel() && list->selectionModel()->isSelected(current)) return;
  list->setCurrentIndex(list->model()->index(0, 0, list->rootIndex()));
}
