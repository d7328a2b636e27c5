// The Auto Correct page of the editor options dialog.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "base/string_scanner.h"
#include "editor/settings/auto_replace.h"
#include "highlighter/options/list_button_rules.h"
#include "highlighter/ui/options_dialog.h"
#include "highlighter/ui/two_column_item_delegate.h"
#include "highlighter/options/working_settings_scope.h"
#include "platform/string_table.h"
#include "platform/ui/focus_frame.h"
#include "platform/ui/text_codec.h"

namespace {
// Inserting at lower_bound keeps the list sorted; an equal word goes before its duplicates, and
// duplicates are kept.
void InsertSorted(std::vector<std::string>& list, const std::string& s) {
  list.insert(std::lower_bound(list.begin(), list.end(), s), s);
}

// Removes only the first equal entry and leaves any duplicates.
void EraseOne(std::vector<std::string>& list, const std::string& s) {
  auto it = std::find(list.begin(), list.end(), s);
  if (it != list.end()) list.erase(it);
}

// Rows are drawn in two columns by a delegate owned by OWNER.
QListWidget* TwoColumnList(QWidget* parent, QObject* owner, QRect bounds) {
  auto* list = new QListWidget(parent);
  list->setGeometry(bounds);
  ShowFocusFrame(*list);
  list->setItemDelegate(new TTwoColumnItemDelegate(owner));
  list->setUniformItemSizes(true);
  return list;
}
}  // namespace

// The row texts, converted by EncodeText, in list order.
std::vector<std::string> TOptionsDialog::Items(QListWidget* list) const {
  std::vector<std::string> items;
  for (int row = 0; row < list->count(); ++row) items.push_back(EncodeText(list->item(row)->text()));
  return items;
}

// Inserts before the first row that is not smaller, so a sorted list stays sorted.
void TOptionsDialog::AddSorted(QListWidget* list, const QString& item) {
  int row = 0;
  while (row < list->count() && list->item(row)->text() < item) ++row;
  list->insertItem(row, item);
  // updating_ keeps the currentRowChanged handler from running AutoReplBoxClick and overwriting
  // the edit boxes.
  updating_ = true;
  list->setCurrentRow(row);
  updating_ = false;
}

// Takes ROW (if any) out of LIST and quietly selects the row that moved up into its place,
// or the new last one.
void TOptionsDialog::RemoveListRow(QListWidget* list, int row) {
  updating_ = true;
  if (row >= 0) delete list->takeItem(row);
  // With a negative ROW the selection is cleared; removing row 2 of 3 selects the new last row 1,
  // and removing row 0 of 3 selects row 0.
  list->setCurrentRow(std::min(row, list->count() - 1));
  updating_ = false;
}

void TOptionsDialog::ShowListButtons(QPushButton* add, QPushButton* second, const TListButtons& buttons) {
  add->setEnabled(buttons.AddEnabled);
  add->setText(LoadQStr(SAddCaption));
  second->setEnabled(buttons.SecondEnabled);
  // An empty caption leaves the second button's text as it was.
  if (!buttons.SecondCaption.empty()) second->setText(DecodeText(buttons.SecondCaption));
}

// Lists the ENTRIES in LIST, a row each of its name and its SECOND text, sorted, and keeps
// their names sorted in NAMES. The caller holds updating_, so the list's signals stay quiet.
void TOptionsDialog::FillEntryList(QListWidget* list, std::vector<std::string>& names, const TCodeTemplates& entries,
                                   std::string TTemplateEntry::*second) {
  list->clear();
  names.clear();
  // Entries() may be null, and then the list and NAMES both stay empty.
  if (const auto* all = entries.Entries())
    for (const auto& [name, entry] : *all) {
      // The member pointer SECOND picks which text of an entry fills the second column; this page
      // passes Body.
      list->addItem(DecodeText(ListItemText(entry->Name, (*entry).*second)));
      names.push_back(entry->Name);
    }
  // Rows and NAMES are sorted separately, each by its own comparison.
  list->sortItems();
  std::sort(names.begin(), names.end());
}

void TOptionsDialog::BuildAutoCorrectPage() {
  QWidget* page = AutoCorrectPage;
  (new QLabel(LoadQStr(4352), page))->move(18, 14);
  (new QLabel(LoadQStr(4353), page))->move(180, 14);
  AutoReplBox = TwoColumnList(page, this, {16, 32, 484, 213});
  ReplaceBox = new QLineEdit(page);
  ReplaceBox->setGeometry(16, 246, 161, 21);
  WithBox = new QLineEdit(page);
  WithBox->setGeometry(177, 246, 323, 21);
  AutoReplAddButton = new QPushButton(LoadQStr(4350), page);
  AutoReplAddButton->setGeometry(16, 278, 70, 21);
  AutoReplReplaceButton = new QPushButton(LoadQStr(4352), page);
  AutoReplReplaceButton->setGeometry(104, 278, 70, 21);
  auto* actLabel = new QLabel(LoadQStr(4354), page);
  actLabel->adjustSize();
  // Right-aligns the label 4 pixels to the left of the activation box, which starts at x 300.
  actLabel->move(300 - 4 - actLabel->width(), 280);
  AutoReplActBox = new QLineEdit(page);
  AutoReplActBox->setGeometry(300, 277, 200, 21);
  // With autoDefault off, neither button acts as the dialog's default button.
  for (QPushButton* b : {AutoReplAddButton, AutoReplReplaceButton}) b->setAutoDefault(false);
  connect(AutoReplBox, &QListWidget::currentRowChanged, this, [this] {
    // Row changes made by the code itself under updating_ are skipped.
    if (!updating_) Guard([this] { AutoReplBoxClick(); });
  });
  for (QLineEdit* box : {ReplaceBox, WithBox})
    connect(box, &QLineEdit::textChanged, this, [this] {
      if (!updating_) Guard([this] { UpdateAutoReplButtons(); });
    });
  connect(AutoReplAddButton, &QPushButton::clicked, this, [this] {
    Guard([this] { AutoReplAddClick(); });
    KeysToListAfter(AutoReplAddButton, AutoReplBox);
  });
  connect(AutoReplReplaceButton, &QPushButton::clicked, this, [this] {
    Guard([this] { AutoReplReplaceClick(); });
    KeysToListAfter(AutoReplReplaceButton, AutoReplBox);
  });
  connect(AutoReplActBox, &QLineEdit::editingFinished, this, [this] {
    Guard([this] {
      // The activation keys are written to the working settings only while scope_ is set.
      if (scope_) Working().AutoReplace().SetActivateKeys(EncodeText(AutoReplActBox->text()));
    });
  });
}

void TOptionsDialog::FillAutoCorrectPage() {
  // The fill runs under updating_ so clear and addItem trigger no handlers; AutoReplBoxClick then
  // loads the boxes once from the current row.
  updating_ = true;
  TAutoReplace& list = Working().AutoReplace();
  FillEntryList(AutoReplBox, autoReplWords_, list, &TTemplateEntry::Body);
  AutoReplActBox->setText(DecodeText(list.ActivationKeysText()));
  updating_ = false;
  AutoReplBoxClick();
}

void TOptionsDialog::AutoReplBoxClick() {
  std::string word, with;
  // With no current row both strings stay empty, which clears the edit boxes.
  if (const QListWidgetItem* item = AutoReplBox->currentItem()) SplitListItem(EncodeText(item->text()), word, with);
  updating_ = true;
  ReplaceBox->setText(DecodeText(word));
  WithBox->setText(DecodeText(with));
  updating_ = false;
  UpdateAutoReplButtons();
}

void TOptionsDialog::UpdateAutoReplButtons() {
  const TListButtons b =
      AutoReplButtons(EncodeText(ReplaceBox->text()), EncodeText(WithBox->text()), autoReplWords_, Items(AutoReplBox));
  // The rules may name a row that matches the typed word, and it is selected quietly so the edit
  // boxes keep their text.
  if (b.SelectItem >= 0) {
    updating_ = true;
    AutoReplBox->setCurrentRow(b.SelectItem);
    updating_ = false;
  }
  ShowListButtons(AutoReplAddButton, AutoReplReplaceButton, b);
}

void TOptionsDialog::AutoReplAddClick() {
  // Acts only while the button shows the Add caption.
  if (AutoReplAddButton->text() != LoadQStr(SAddCaption)) return;
  // Words are stored lowered, so "Teh" and "teh" name the same entry.
  const std::string word = TSM_Lowered(EncodeText(ReplaceBox->text()));
  InsertSorted(autoReplWords_, word);
  AddSorted(AutoReplBox, DecodeText(ListItemText(word, EncodeText(WithBox->text()))));
  // Rebuilds the working list from the rows after each change, keeping the rows, autoReplWords_
  // and the settings in step.
  UpdateAutoReplaceFromDlg();
  UpdateAutoReplButtons();
}

void TOptionsDialog::AutoReplReplaceClick() {
  const int row = AutoReplBox->currentRow();
  // The second button doubles as Delete, and its caption decides which action runs.
  if (AutoReplReplaceButton->text() == LoadQStr(SDeleteCaption)) {
    if (row < 0) return;
    std::string word, with;
    SplitListItem(EncodeText(AutoReplBox->item(row)->text()), word, with);
    EraseOne(autoReplWords_, word);
    RemoveListRow(AutoReplBox, row);
    UpdateAutoReplaceFromDlg();
    AutoReplBoxClick();
    return;
  }
  // Replace: the chosen entry goes, the edited one comes.
  const std::string word = TSM_Lowered(EncodeText(ReplaceBox->text()));
  if (row >= 0) {
    std::string oldWord, oldWith;
    SplitListItem(EncodeText(AutoReplBox->item(row)->text()), oldWord, oldWith);
    EraseOne(autoReplWords_, oldWord);
    updating_ = true;
    // The row is removed quietly; AddSorted then selects the new entry.
    delete AutoReplBox->takeItem(row);
    updating_ = false;
  }
  InsertSorted(autoReplWords_, word);
  AddSorted(AutoReplBox, DecodeText(ListItemText(word, EncodeText(WithBox->text()))));
  UpdateAutoReplaceFromDlg();
  UpdateAutoReplButtons();
}

void TOptionsDialog::UpdateAutoReplaceFromDlg() {
  TAutoReplace& list = Working().AutoReplace();
  // Rebuilt from scratch: each row is split back into its word and replacement.
  list.Clear();
  for (const std::string& item : Items(AutoReplBox)) {
    std::string word, with;
    SplitListItem(item, word, with);
    list.AddEntry(word, with);
  }
  list.SetActivateKeys(EncodeText(AutoReplActBox->text()));
}
