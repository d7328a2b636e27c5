/*
 * Shows a TWatchList as one list row per item, in model order, in a tool window that never keeps
 * the focus. After a change to the model, the list is either reloaded or has single row texts
 * updated, and then onFocusEditor hands typing back to the editor. The base class holds the list,
 * the Close button and the callbacks for showing, hiding, inspecting and focus. TFormWatch adds
 * Delete, Add and Inspect buttons ahead of Close, plus the calls that add, load and delete
 * watches; TFormWatchStd adds nothing. Because rows follow model order, a row index from the list
 * is used directly as a model index.
 */
#include "debugger/ui/form_watch.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/text_codec.h"
#include "platform/ui/window_placement.h"

TFormWatchBase::TFormWatchBase(TWatchList& model, const char* objectName, const char* caption, QWidget* parent)
    // In front of the main window as its tool window, never in front of a dialog.
    : QWidget(parent, Qt::Tool | Qt::WindowDoesNotAcceptFocus), model_(model) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  WatchList = new QListWidget(this);
  WatchList->setObjectName("WatchList");
  WatchList->setFocusPolicy(Qt::NoFocus);
  WatchList->setUniformItemSizes(true);  // one line each: no per-item layout on every change
  layout->addWidget(WatchList);
  bottom_ = new QHBoxLayout;
  bottom_->setContentsMargins(2, 2, 2, 2);
  bottom_->addStretch();
  ButtonClose = new QToolButton(this);
  ButtonClose->setObjectName("ButtonClose");
  ButtonClose->setText("Close");
  ButtonClose->setFocusPolicy(Qt::NoFocus);
  bottom_->addWidget(ButtonClose);
  layout->addLayout(bottom_);
  connect(ButtonClose, &QToolButton::clicked, this, [this] {
    hide();
    if (onFocusEditor) onFocusEditor();
  });
  connect(WatchList, &QListWidget::itemDoubleClicked, this, [this] { InspectClick(); });
  resize(300, 200);
  // Fills the list with whatever the model already holds when the window is built.
  Reload();
}

void TFormWatchBase::Reload() {
  // The current row is read before any change and restored only if it is still below the new row
  // count: row 4 of 5 is kept, but after a reload to 3 rows no row is restored.
  int keep = WatchList->currentRow();
  // Updates stay off until the end, so all the text changes are painted once.
  WatchList->setUpdatesEnabled(false);
  if (WatchList->count() == model_.Count()) {
    // New values: the items stay, their texts change.
    for (int i = 0; i < model_.Count(); ++i) {
      const QString text = DecodeText(model_.Item(i).Text());
      if (WatchList->item(i)->text() != text) WatchList->item(i)->setText(text);
    }
  } else {
    // All rows in one insertion: the view lays them out once, not once per row.
    QStringList texts;
    texts.reserve(model_.Count());
    for (int i = 0; i < model_.Count(); ++i) texts.push_back(DecodeText(model_.Item(i).Text()));
    WatchList->clear();
    WatchList->addItems(texts);
  }
  if (keep >= 0 && keep < WatchList->count()) WatchList->setCurrentRow(keep);
  WatchList->setUpdatesEnabled(true);
}

void TFormWatchBase::SetWatchValue(int index, const std::string& value) {
  model_.SetWatchValue(index, value);
  // The model is updated even for an index outside the list; only an index inside it changes and
  // selects a row.
  if (index >= 0 && index < WatchList->count()) {
    WatchList->item(index)->setText(DecodeText(model_.Item(index).Text()));
    WatchList->setCurrentRow(index);
  }
  // Focus goes back to the editor only while the window is visible.
  if (isVisible() && onFocusEditor) onFocusEditor();
}

void TFormWatchBase::ClearWatchValues() {
  model_.ClearWatchValues();
  Reload();
}

int TFormWatchBase::Selected() const { return WatchList->currentRow(); }

void TFormWatchBase::InspectClick() {
  int i = Selected();
  // No selection (-1), or a row beyond the model's count, does nothing.
  if (i < 0 || i >= model_.Count()) return;
  if (onInspect) onInspect(model_.Item(i).Text());
}

void TFormWatchBase::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  PlaceOverMainClientOnce(*this);
  raise();
  if (onShown) onShown();
}

// The window never keeps the activation a window system gave it: typing goes on in the
// editor. Clicks on the list and the buttons work all the same.
void TFormWatchBase::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only a change that leaves this window active matters; losing activation passes straight
  // through.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  // A zero-delay timer focuses the editor after the activation has finished, and only if the
  // window is still active by then.
  QTimer::singleShot(0, this, [this] {
    if (isActiveWindow() && onFocusEditor) onFocusEditor();
  });
}

void TFormWatchBase::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (onHidden) onHidden();
}

TFormWatch::TFormWatch(TWatchList& model, QWidget* parent) : TFormWatchBase(model, "FormWatch", "Watch List", parent) {
  ButtonDelete = new QToolButton(this);
  ButtonAdd = new QToolButton(this);
  ButtonInspect = new QToolButton(this);
  ButtonDelete->setText("Delete");
  ButtonAdd->setText("Add");
  ButtonInspect->setText("Inspect");
  ButtonDelete->setToolTip("Delete Watch");
  ButtonAdd->setToolTip("Add Watch");
  ButtonInspect->setToolTip("Inspect (useful for long values)");
  // at counts up from 0, so Delete, Add and Inspect go in that order to the left of the stretch
  // and Close.
  int at = 0;
  for (QToolButton* b : {ButtonDelete, ButtonAdd, ButtonInspect}) {
    b->setFocusPolicy(Qt::NoFocus);
    bottom_->insertWidget(at++, b);
  }
  connect(ButtonDelete, &QToolButton::clicked, this, &TFormWatch::ButtonDeleteClick);
  connect(ButtonAdd, &QToolButton::clicked, this, [this] {
    if (onAddWatch) onAddWatch();
  });
  connect(ButtonInspect, &QToolButton::clicked, this, [this] { InspectClick(); });
}

void TFormWatch::AddWatch(const std::string& expr, const std::string& value) {
  int index = model_.AddWatch(expr, value);
  const QString text = DecodeText(model_.Item(index).Text());
  // An index below the row count means the model changed an existing item with the same
  // expression; otherwise the new item is appended as the last row.
  if (index < WatchList->count()) WatchList->item(index)->setText(text);
  else WatchList->addItem(text);
  WatchList->setCurrentRow(index);
  if (onWatchesChanged) onWatchesChanged();
  if (!isVisible()) {
    show();
    raise();
  }
  if (onFocusEditor) onFocusEditor();
}

void TFormWatch::WatchesLoaded() {
  // As many Add Watch as expressions, in one step: the list is shown once.
  WatchList->setCurrentRow(-1);
  Reload();
  if (onWatchesChanged) onWatchesChanged();
  // An empty load leaves the window hidden or shown as it was, with no row selected.
  if (model_.Count() == 0) return;
  WatchList->setCurrentRow(model_.Count() - 1);
  if (!isVisible()) {
    show();
    raise();
  }
  if (onFocusEditor) onFocusEditor();
}

void TFormWatch::ButtonDeleteClick() {
  int i = Selected();
  if (i < 0 || i >= model_.Count()) return;
  model_.Delete(i);
  Reload();
  // The row after the deleted one takes its place. Deleting the last row selects row 0 instead:
  // deleting row 2 of 3 leaves 2 rows and selects row 0.
  if (model_.Count() > 0) WatchList->setCurrentRow(i < model_.Count() ? i : 0);
  if (onWatchesChanged) onWatchesChanged();
  if (onFocusEditor) onFocusEditor();
}

TFormWatchStd::TFormWatchStd(TWatchList& model, QWidget* parent)
    : TFormWatchBase(model, "FormWatchStd", "Standard Variables", parent) {}
