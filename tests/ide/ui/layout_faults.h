#pragma once
// What a user would see as a broken layout, found from the widgets' geometry: controls that
// overlap, a control cut off by the widget that holds it, a caption wider than its control.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QWidget>
#include <string>
#include <vector>

namespace layout_faults {

inline std::string Name(const QWidget* w) {
  std::string name = w->objectName().toStdString();
  if (name.empty()) name = w->metaObject()->className();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) name += " '" + b->text().toStdString() + "'";
  if (auto* l = qobject_cast<const QLabel*>(w)) name += " '" + l->text().left(40).toStdString() + "'";
  return name;
}

// A plain scroll area only holds a page, which may be larger than it; any other scroll area
// (an editor, a list, a panel of its own) is one control.
inline bool IsPageScroller(const QWidget* w) { return w->metaObject() == &QScrollArea::staticMetaObject; }

inline bool IsControl(const QWidget* w) {
  if (qobject_cast<const QAbstractScrollArea*>(w)) return !IsPageScroller(w);
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w);
}

// The visible controls under ROOT, not those inside another control (an edit's scroll bars).
inline void Collect(QWidget* root, QWidget* w, std::vector<QWidget*>& out) {
  for (QObject* o : w->children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (!child || child->isWindow() || !child->isVisibleTo(root)) continue;
    if (IsControl(child))
      out.push_back(child);
    else
      Collect(root, child, out);
  }
}

inline QRect RectIn(QWidget* root, QWidget* w) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); }

// Every fault under ROOT, one line each; none when the layout is sound.
inline std::vector<std::string> Find(QWidget* root) {
  std::vector<std::string> faults;
  std::vector<QWidget*> controls;
  Collect(root, root, controls);
  for (size_t i = 0; i < controls.size(); ++i) {
    QWidget* w = controls[i];
    const QRect r = RectIn(root, w);
    for (size_t j = i + 1; j < controls.size(); ++j)
      if (r.intersects(RectIn(root, controls[j])))
        faults.push_back(Name(w) + " overlaps " + Name(controls[j]));
    // Cut off by what holds it; a scroll area's viewport shows a part of a larger page.
    for (QWidget* c = w; c != root; c = c->parentWidget()) {
      QWidget* p = c->parentWidget();
      auto* area = p ? qobject_cast<QAbstractScrollArea*>(p->parentWidget()) : nullptr;
      if (area && area->viewport() == p) continue;
      if (!p->rect().contains(c->geometry())) {
        faults.push_back(Name(w) + " is cut off by " + Name(p));
        break;
      }
    }
    const QFontMetrics fm = w->fontMetrics();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      QString text = b->text();
      text.remove('&');
      if (w->width() < w->sizeHint().width() || fm.horizontalAdvance(text) > w->width())
        faults.push_back(Name(w) + " is too narrow for its caption");
      if (w->height() < fm.height()) faults.push_back(Name(w) + " is too low for its caption");
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      const QRect text = l->contentsRect();
      bool cut = fm.height() > text.height();
      if (l->wordWrap()) {
        // Wrapped text breaks at blanks only: each word must fit a line.
        cut = cut || l->heightForWidth(l->width()) > l->height();
        for (const QString& word : l->text().split(' ', Qt::SkipEmptyParts))
          cut = cut || fm.horizontalAdvance(word) > text.width();
      } else {
        cut = cut || fm.horizontalAdvance(l->text()) > text.width();
      }
      if (cut) faults.push_back(Name(w) + " cuts its text off");
    }
  }
  return faults;
}

inline std::string Join(const std::vector<std::string>& faults) {
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  return all;
}

}  // namespace layout_faults
