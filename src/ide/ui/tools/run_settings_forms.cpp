/*
 * Three run-setting dialogs that read and write their values through ctx_.owner. TFormModList
 * keeps two lists of paths, shown decoded and compared encoded, filled by AddModule, AddOpenFile
 * and RemoveOpenFile; its buttons emit ModuleOpenWanted, and ticking an open file calls
 * setDebugEnabled, which can lead to StopResetWanted. TFormArgs loads the arguments and PATH_INFO
 * on each showing and stores them only on OK. TFormExecDir browses folders through a
 * QFileSystemModel, keeps target_ in view while the model loads until the user clicks, types or
 * scrolls, and accepts only a folder that exists.
 */
#include "ide/ui/tools/run_settings_forms.h"

#include <QEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "ide/tools/module_list.h"
#include "ide/ui/tools/help_key.h"
#include "ide/ui/tools/tool_files.h"
#include "platform/paths.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/text_codec.h"

namespace {
// Linear search that compares the encoded form of each item's text with PATH, so matching is on
// the path's bytes; returns the first match, or nullptr when there is none.
QListWidgetItem* FindItem(QListWidget* list, const std::string& path) {
  for (int i = 0; i < list->count(); ++i)
    if (EncodePath(list->item(i)->text()) == path) return list->item(i);
  return nullptr;
}
}  // namespace

// ---- TFormModList --------------------------------------------------------------------------

TFormModList::TFormModList(TToolsContext context, QWidget* parent) : QDialog(parent), ctx_(context) {
  setWindowTitle("Modules/Libraries/Related Files");
  setModal(false);
  ModuleList = new QListWidget(this);
  OpenList = new QListWidget(this);
  // Makes an icon-only tool button with the given standard icon and tooltip.
  auto tool = [this](QStyle::StandardPixmap icon, const char* hint) {
    auto* b = new QToolButton(this);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(hint);
    return b;
  };
  ButtonRemove = tool(QStyle::SP_TrashIcon, "Remove Reference from Module List (does NOT delete file)");
  ButtonOpen = tool(QStyle::SP_DialogOpenButton, "Open File");
  ButtonHelp = tool(QStyle::SP_MessageBoxQuestion, "Help");
  auto* buttons = new QHBoxLayout;
  for (QToolButton* b : {ButtonRemove, ButtonOpen, ButtonHelp}) buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(new QLabel("Recently Accessed Files", this));
  layout->addWidget(ModuleList, 1);
  layout->addWidget(new QLabel("Open Files (check the box to enable debugging)", this));
  layout->addWidget(OpenList, 1);
  resize(420, 360);

  connect(ButtonRemove, &QToolButton::clicked, this, &TFormModList::ButtonRemoveClick);
  connect(ButtonOpen, &QToolButton::clicked, this, &TFormModList::ButtonOpenClick);
  // A double click opens the entry through the same slot, which reads the list's current selected
  // item.
  connect(ModuleList, &QListWidget::itemDoubleClicked, this, &TFormModList::ButtonOpenClick);
  connect(ButtonHelp, &QToolButton::clicked, this, [this] { ctx_.help.ShowContext(kModListHelpContext); });
  new THelpKey(this, ctx_.help, kModListHelpContext);
  // itemChanged fires for any change of an item, including its check state; AddOpenFile blocks it
  // while it sets items itself.
  connect(OpenList, &QListWidget::itemChanged, this, &TFormModList::OpenListClickCheck);
}

void TFormModList::ViewModuleListClick() {
  show();
  raise();
  activateWindow();
}

void TFormModList::AddModule(const std::string& path) {
  // A path already listed is not added a second time.
  if (!FindItem(ModuleList, path)) ModuleList->addItem(DecodePath(path));
}

void TFormModList::AddOpenFile(const std::string& path, bool debugEnabled) {
  // Without the blocker, setting the check state here would reach OpenListClickCheck and change
  // the debug setting as if the user had ticked the box.
  QSignalBlocker quiet(OpenList);
  QListWidgetItem* item = FindItem(OpenList, path);
  if (!item) {
    item = new QListWidgetItem(DecodePath(path), OpenList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  }
  // An existing item also gets its check state updated, so calling this again only refreshes the
  // debug switch.
  item->setCheckState(debugEnabled ? Qt::Checked : Qt::Unchecked);
}

// A path that is not listed gives nullptr, and deleting nullptr does nothing; deleting an item
// removes it from the list.
void TFormModList::RemoveOpenFile(const std::string& path) { delete FindItem(OpenList, path); }

void TFormModList::ButtonRemoveClick() {
  int row = ModuleList->currentRow();
  // Both a current row and a selection are needed: a current row alone, with nothing selected,
  // removes nothing.
  if (row < 0 || ModuleList->selectedItems().isEmpty()) return;
  delete ModuleList->takeItem(row);
  // SelectionAfterRemove chooses the row to select from the removed row and the new count; a
  // negative result means there is nothing to select.
  int next = SelectionAfterRemove(row, ModuleList->count());
  ModuleList->setCurrentRow(next);
  if (next < 0) ModuleList->clearSelection();
}

void TFormModList::ButtonOpenClick() {
  // With nothing selected the signal carries an empty path.
  QListWidgetItem* item = ModuleList->selectedItems().isEmpty() ? nullptr : ModuleList->currentItem();
  emit ModuleOpenWanted(item ? EncodePath(item->text()) : std::string());
  // Selection and current row are cleared after each open, so a second Open without a new choice
  // sends an empty path.
  ModuleList->clearSelection();
  ModuleList->setCurrentRow(-1);
  activateWindow();
}

void TFormModList::OpenListClickCheck(QListWidgetItem* item) {
  // When setDebugEnabled returns false, no stop is asked for; when it returns true,
  // StopResetWanted is emitted.
  if (!ctx_.owner.setDebugEnabled(EncodePath(item->text()), item->checkState() == Qt::Checked)) return;
  emit StopResetWanted();
}

// ---- TFormArgs ----------------------------------------------------------------------------

TFormArgs::TFormArgs(TToolsContext context, QWidget* parent) : QDialog(parent), ctx_(context) {
  setWindowTitle("Set Arguments");
  EditArgs = new QLineEdit(this);
  // Both fields take at most 299 characters.
  EditArgs->setMaxLength(299);
  EditPathInfo = new QLineEdit(this);
  EditPathInfo->setMaxLength(299);
  ButtonOk = new QPushButton("Ok", this);
  ButtonCancel = new QPushButton("Cancel", this);
  ButtonHelp = new QPushButton("&Help", this);
  ButtonOk->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  auto* argsLabel = new QLabel("Command Line arguments to be passed to your script:", this);
  argsLabel->setBuddy(EditArgs);
  layout->addWidget(argsLabel);
  layout->addWidget(EditArgs);
  auto* infoLabel = new QLabel("$ENV{'PATH_INFO'} Information   (used for CGI scripts)", this);
  infoLabel->setBuddy(EditPathInfo);
  layout->addWidget(infoLabel);
  layout->addWidget(EditPathInfo);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {ButtonOk, ButtonCancel, ButtonHelp}) buttons->addWidget(b);
  layout->addLayout(buttons);
  EditArgs->setMinimumWidth(380);
  connect(ButtonOk, &QPushButton::clicked, this, &TFormArgs::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFormArgs::reject);
  connect(ButtonHelp, &QPushButton::clicked, this, [this] { ctx_.help.ShowContext(kArgsHelpContext); });
  new THelpKey(this, ctx_.help, kArgsHelpContext);
}

void TFormArgs::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The fields are reloaded on every showing, so edits ended with Cancel are gone the next time.
  const TRunArguments arguments = ctx_.owner.runArguments();
  // The arguments are decoded as a path and PATH_INFO as text; accept encodes each the same way
  // back.
  EditArgs->setText(DecodePath(arguments.arguments));
  EditPathInfo->setText(DecodeText(arguments.pathInfo));
  ButtonOk->setDefault(true);
  EditArgs->setFocus();
}

void TFormArgs::accept() {
  // The values reach the owner only on OK; Cancel leaves the stored ones as they were.
  ctx_.owner.setRunArguments({EncodePath(EditArgs->text()), EncodeText(EditPathInfo->text())});
  QDialog::accept();
}

// ---- TFormExecDir -------------------------------------------------------------------------

TFormExecDir::TFormExecDir(TToolsContext context, QWidget* parent) : QDialog(parent), ctx_(context) {
  setWindowTitle("Set Execution Directory");
  model_ = new QFileSystemModel(this);
  // Only folders are listed, hidden ones included, without the . and .. entries.
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
  model_->setRootPath("/");
  FolderTree = new QTreeView(this);
  FolderTree->setModel(model_);
  // Only column 0, the name, stays visible.
  for (int c = 1; c < model_->columnCount(); ++c) FolderTree->hideColumn(c);
  FolderTree->setHeaderHidden(true);
  EditDir = new QLineEdit(this);
  ButtonOk = new QPushButton("OK", this);
  ButtonCancel = new QPushButton("Cancel", this);
  ButtonOk->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(EditDir);
  layout->addWidget(FolderTree, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);
  // Tab goes as the window reads: the folder's name, the tree under it, the buttons.
  SetTabOrder({EditDir, FolderTree, ButtonOk, ButtonCancel});
  resize(420, 400);
  // Clicks and changes of the current index both copy the folder's path into the field; keyboard
  // moves arrive through currentChanged.
  connect(FolderTree, &QTreeView::clicked, this,
          [this](const QModelIndex& index) { EditDir->setText(model_->filePath(index)); });
  connect(FolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) { if (index.isValid()) EditDir->setText(model_->filePath(index)); });
  connect(ButtonOk, &QPushButton::clicked, this, &TFormExecDir::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFormExecDir::reject);
  // The model reads folders in the background: each folder on the way to the chosen one that
  // arrives, and each re-sort, moves its row, so the tree is brought back to it, until the
  // user takes over.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
    // The slash stops a loaded "/usr/li" from counting as on the way to "/usr/lib/x", while a
    // loaded "/usr" gives the prefix "/usr/" and does; the root "/" already ends with a slash.
    if (target_ == folder || target_.startsWith(folder.endsWith('/') ? folder : folder + '/')) ShowTarget();
  });
  // A re-sort moves rows, so the tree is scrolled back to the target each time.
  connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { ShowTarget(); });
  // Both are filtered: mouse and wheel events arrive at the viewport, key presses at the tree.
  FolderTree->viewport()->installEventFilter(this);
  FolderTree->installEventFilter(this);
}

void TFormExecDir::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  target_ = DecodePath(ctx_.owner.executionFolder());
  EditDir->setText(target_);
  ShowTarget();
}

void TFormExecDir::hideEvent(QHideEvent* event) {
  // Cleared on hide so that folders loading after the window closes no longer move the tree.
  target_.clear();
  QDialog::hideEvent(event);
}

bool TFormExecDir::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Any press or wheel turn ends the following; the event itself still goes on as usual.
  if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel) target_.clear();
  return QDialog::eventFilter(watched, event);
}

void TFormExecDir::ShowTarget() {
  if (target_.isEmpty() || !isVisible()) return;
  const QModelIndex index = model_->index(target_);
  // The index stays invalid until the model has loaded the folders on the target's path;
  // directoryLoaded tries again as they arrive.
  if (!index.isValid()) return;
  // Blocking the selection model keeps currentChanged from rewriting the field while the tree is
  // moved to the target.
  QSignalBlocker quiet(FolderTree->selectionModel());
  FolderTree->setCurrentIndex(index);
  FolderTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TFormExecDir::accept() {
  std::string folder = EncodePath(EditDir->text());
  // A folder that does not exist keeps the dialog open with the field focused; nothing is stored.
  if (!DirectoryExists(folder)) {
    QuillmateMessage(ctx_.prompter, "The folder \"" + folder + "\" does not exist.");
    EditDir->setFocus();
    return;
  }
  ctx_.owner.setExecutionFolder(folder);
  QDialog::accept();
}
