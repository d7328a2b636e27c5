/*
 * Builds the Subroutine Navigator and ties it to one editor per Load. Load reads the kept sort and
 * size choices from the host's navigator store, scans the editor's logical lines for definitions
 * into items_, sorts and lists them, and applies Max Size. A header click re-sorts items_ and
 * refills the list. Go! or a double click moves that editor's caret to the selected item's line,
 * and done writes the choices back however the dialog closes. The rows and items_ share one order,
 * so a row's index is its item's index.
 */
#include "ide/ui/form_subs.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/control/caret_control.h"
#include "editor/control/script_lines.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/editing/logical_lines.h"
#include "ide/state/settings_file.h"
#include "ide/ui/edit_host.h"
#include "platform/prompter.h"
#include "platform/ui/focus_frame.h"
#include "platform/ui/text_codec.h"

namespace {
// The normal dialog and list heights: Max Size replaces them, and unchecking it restores both.
constexpr int kNormalHeight = 299;
constexpr int kNormalListHeight = 257;
}  // namespace

TFormSubs::TFormSubs(TEditHost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setWindowTitle("Subroutine Navigator");
  auto* layout = new QVBoxLayout(this);
  list_ = new QTreeWidget(this);
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setHeaderLabels({"", "Line", "Subroutine"});
  // Column 0 is squeezed to one pixel although it holds the current sort key; column 1 fits six
  // digits plus a margin, and column 2 takes the rest.
  list_->header()->setMinimumSectionSize(1);
  list_->setColumnWidth(0, 1);
  list_->setColumnWidth(1, list_->fontMetrics().horizontalAdvance("000000") + 12);
  list_->setColumnWidth(2, 1000);
  list_->header()->setSectionsClickable(true);
  // Fixed heights on the list and the dialog are what MaxSizeClick changes; both always move
  // together.
  list_->setFixedHeight(kNormalListHeight);
  layout->addWidget(list_);
  ShowFocusFrame(*list_);
  auto* row = new QHBoxLayout;
  maxSize_ = new QCheckBox("Max Size", this);
  go_ = new QPushButton("Go!", this);
  go_->setDefault(true);
  cancel_ = new QPushButton("Cancel", this);
  row->addWidget(maxSize_);
  row->addStretch();
  row->addWidget(go_);
  row->addWidget(cancel_);
  layout->addLayout(row);
  resize(420, kNormalHeight);
  connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) { ColumnClick(column); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonGoClick(); });
  connect(go_, &QPushButton::clicked, this, [this] { ButtonGoClick(); });
  // Cancel rejects, which still passes through done and saves the choices.
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(maxSize_, &QCheckBox::toggled, this, [this] { MaxSizeClick(); });
}

void TFormSubs::Load(TVizodiViduWidget& editor) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // editor_ is a QPointer, so if the editor is destroyed while the dialog is open it becomes null
  // and Go! does nothing.
  editor_ = &editor;
  INavigatorStore* store = host_.NavigatorStore();
  // Without a store, the default TNavigatorChoices values are used.
  const TNavigatorChoices kept = store ? store->ReadNavigatorChoices() : TNavigatorChoices{};
  sort_ = kept.byName ? TSubSort::ByName : TSubSort::ByLine;
  items_ = ScanSubs(LogicalLines(editor.Control().Document()));
  SortSubs(items_, sort_);
  Fill();
  QApplication::restoreOverrideCursor();
  // setChecked emits toggled only on a change, so when the box already matches the kept choice
  // MaxSizeClick is called directly; either way the heights are applied once.
  const bool max = kept.large;
  if (maxSize_->isChecked() == max)
    MaxSizeClick();
  else
    maxSize_->setChecked(max);
  if (host_.CentreNavigator()) {
    // When the host asks for it, the dialog is centred on the primary screen's full geometry.
    if (QScreen* screen = QApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
  }
}

void TFormSubs::Fill() {
  list_->clear();
  for (const TSubItem& item : items_) {
    const QString line = DecodeText(SubLineText(item.Line));
    const QString name = DecodeText(item.Name);
    // Column 0 repeats the key of the current sort, the name or the line text.
    list_->addTopLevelItem(new QTreeWidgetItem({sort_ == TSubSort::ByName ? name : line, line, name}));
  }
}

void TFormSubs::ColumnClick(int column) {
  // There is no descending order: clicking the same header again gives the same order.
  sort_ = column == 2 ? TSubSort::ByName : TSubSort::ByLine;
  SortSubs(items_, sort_);
  Fill();
}

void TFormSubs::ButtonGoClick() {
  QTreeWidgetItem* item = list_->currentItem();
  // A current item that is no longer selected does not count.
  if (!item || !item->isSelected()) return;
  const int index = list_->indexOfTopLevelItem(item);
  if (index < 0 || !editor_) return;
  TVizodiVidu& c = editor_->Control();
  // The definition's script line, shown fifteen rows from the window's bottom edge.
  const int32_t line = items_[static_cast<size_t>(index)].Line;
  c.Caret().SetVisibleRow(FirstRowOfScriptLine(c, line) + 15);
  PlaceCaretOnScriptLine(c, line);
  accept();
}

void TFormSubs::MaxSizeClick() {
  // The dialog grows only while it is shorter than the main window. It takes the main window's
  // height less 50 and the list that less 42, then moves 25 below the main window's top with x
  // unchanged. For example, a main window 900 high gives a dialog of 850 and a list of 808.
  QWidget* main = host_.PanelParent() ? host_.PanelParent()->window() : nullptr;
  if (maxSize_->isChecked()) {
    if (main && height() < main->height()) {
      const int h = main->height() - 50;
      list_->setFixedHeight(h - 42);
      setFixedHeight(h);
      move(x(), main->y() + 25);
    }
  } else {
    // Unchecking restores the normal heights but leaves the position where it is.
    list_->setFixedHeight(kNormalListHeight);
    setFixedHeight(kNormalHeight);
  }
}

// Go!, Cancel and Escape all end here, so the sort and Max Size state are written on every close;
// a failed write is reported and the dialog still closes.
void TFormSubs::done(int result) {
  if (INavigatorStore* store = host_.NavigatorStore()) {
    if (!store->WriteNavigatorChoices({sort_ == TSubSort::ByName, maxSize_->isChecked()}))
      host_.Prompter().MessageBox(
          {"Quillmate", "Cannot write the settings file \"" + store->Path() + "\".", mbOKOnly, mtError});
  }
  QDialog::done(result);
}
