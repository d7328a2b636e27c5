// The Key Assignments page of the editor options dialog.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "editor/settings/key_map.h"
#include "highlighter/ui/options_dialog.h"
#include "highlighter/options/working_settings_scope.h"
#include "platform/string_table.h"
#include "platform/ui/focus_frame.h"
#include "platform/ui/text_codec.h"

namespace {
}  // namespace

// Builds the Key Assignments page: the sorted command list on the left, the list of key pairs for
// the chosen command on the right, and Add, Edit and Delete under it. The event filter on the keys
// list lets eventFilter call CommandKeysListBoxExit when the list loses focus.
void TOptionsDialog::BuildKeyPage() {
  QWidget* page = KeyMappingsPage;
  (new QLabel(LoadQStr(4348), page))->move(16, 14);
  CommandDescListBox = new QListWidget(page);
  CommandDescListBox->setGeometry(16, 32, 240, 273);
  ShowFocusFrame(*CommandDescListBox);
  (new QLabel(LoadQStr(4349), page))->move(272, 14);
  CommandKeysListBox = new QListWidget(page);
  CommandKeysListBox->setGeometry(272, 32, 230, 130);
  ShowFocusFrame(*CommandKeysListBox);
  CommandKeysListBox->installEventFilter(this);
  AddButton = new QPushButton(LoadQStr(4350) + "...", page);
  EditButton = new QPushButton(LoadQStr(4368) + "...", page);
  DeleteButton = new QPushButton(LoadQStr(4351), page);
  int left = 330;
  // The three buttons sit in one row, 52 pixels wide and 58 apart, so their left edges are at 330,
  // 388 and 446.
  for (QPushButton* b : {AddButton, EditButton, DeleteButton}) {
    b->setGeometry(left, 170, 52, 21);
    b->setAutoDefault(false);
    left += 58;
  }
  // FillKeyPage and CommandDescListBoxClick set the current row themselves while updating_ is
  // true, then call the handler directly, so the signal they raise is ignored.
  connect(CommandDescListBox, &QListWidget::currentRowChanged, this, [this] {
    if (!updating_) Guard([this] { CommandDescListBoxClick(); });
  });
  connect(CommandKeysListBox, &QListWidget::currentRowChanged, this, [this] {
    if (!updating_) Guard([this] { CommandKeysListBoxClick(); });
  });
  connect(AddButton, &QPushButton::clicked, this, [this] { Guard([this] { AddButtonClick(); }); });
  connect(EditButton, &QPushButton::clicked, this, [this] { Guard([this] { EditButtonClick(); }); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { Guard([this] { DeleteButtonClick(); }); });
}

// Keeps the selected row across a refill. A list with no current row gives -1, which becomes 0.
// Later the row is clamped to the new count: a previous row of 7 with 5 names selects row 4.
void TOptionsDialog::FillKeyPage() {
  const int previous = std::max(0, CommandDescListBox->currentRow());
  updating_ = true;
  CommandDescListBox->clear();
  commandKeys_.clear();
  // Sorts a copy of the key map's names by decoded text, ignoring case. The stable sort keeps map
  // order for names that differ only in case.
  std::vector<std::pair<std::string, int32_t>> names = Working().KeyMap().Names;
  std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    return DecodeText(a.first).compare(DecodeText(b.first), Qt::CaseInsensitive) < 0;
  });
  for (const auto& [name, code] : names) {
    // Each row's UserRole holds the index of its entry in commandKeys_, so sorting the rows never
    // has to move the entries.
    commandKeys_.push_back(std::make_unique<TCommandKeys>(TCommandKeys{false, code, {}}));
    auto* item = new QListWidgetItem(DecodeText(name), CommandDescListBox);
    item->setData(Qt::UserRole, static_cast<int>(commandKeys_.size() - 1));
  }
  currentPair_ = {0, 0};
  if (CommandDescListBox->count() > 0) CommandDescListBox->setCurrentRow(std::min(previous, CommandDescListBox->count() - 1));
  updating_ = false;
  AddButton->setEnabled(true);
  DeleteButton->setEnabled(CommandDescListBox->currentRow() >= 0);
  // Called directly because updating_ suppressed the row-change signal above.
  CommandDescListBoxClick();
}

// Gives the entry behind the current row, or null with no row. The pointer is owned by
// commandKeys_ and lives until that vector is cleared, by FillKeyPage or the cleanup in
// ExecuteSelected.
TCommandKeys* TOptionsDialog::ChosenCommand() {
  const QListWidgetItem* item = CommandDescListBox->currentItem();
  return item ? commandKeys_[static_cast<size_t>(item->data(Qt::UserRole).toInt())].get() : nullptr;
}

// Redraws the keys list for the chosen command and selects its first pair. Add, Edit and Delete
// call this afterwards to show their change. It does nothing with no row, or outside
// ExecuteSelected when scope_ is null.
void TOptionsDialog::CommandDescListBoxClick() {
  TCommandKeys* keys = ChosenCommand();
  if (!keys || !scope_) return;
  keys->FillFrom(Working().KeyMap());
  updating_ = true;
  CommandKeysListBox->clear();
  for (const TKeyPairValue& pair : keys->Pairs) CommandKeysListBox->addItem(DecodeText(KeyPairLine(pair)));
  if (CommandKeysListBox->count() > 0) CommandKeysListBox->setCurrentRow(0);
  updating_ = false;
  CommandKeysListBoxClick();
  AddButton->setEnabled(true);
  DeleteButton->setEnabled(CommandKeysListBox->currentRow() >= 0);
}

// currentPair_ is read back from the line's text, so KeyPairLine and ParseKeyPairLine must
// round-trip. With no line it is {0, 0}, which Edit and Delete then match against the pairs.
void TOptionsDialog::CommandKeysListBoxClick() {
  const QListWidgetItem* item = CommandKeysListBox->currentItem();
  currentPair_ = item ? ParseKeyPairLine(EncodeText(item->text())) : TKeyPairValue{0, 0};
  AddButton->setEnabled(true);
  const bool any = CommandKeysListBox->count() > 0;
  DeleteButton->setEnabled(any);
  EditButton->setEnabled(any);
}

// Runs when the keys list loses focus: StripNulls is applied to the chosen command's pairs, and
// then the button states are refreshed.
void TOptionsDialog::CommandKeysListBoxExit() {
  if (TCommandKeys* keys = ChosenCommand()) keys->StripNulls();
  CommandKeysListBoxClick();
}

// The dialog starts with both keys at 0. The pair is appended only on OK, but the list is redrawn
// either way.
void TOptionsDialog::AddButtonClick() {
  TCommandKeys* keys = ChosenCommand();
  if (!keys) return;
  TShortCut first = 0, second = 0;
  if (KeyPairDialog(first, second, EncodeText(CommandDescListBox->currentItem()->text()), kpeADD))
    keys->Pairs.emplace_back(first, second);
  CommandDescListBoxClick();
}

void TOptionsDialog::EditButtonClick() {
  TCommandKeys* keys = ChosenCommand();
  if (!keys) return;
  // Edits the first pair equal to currentPair_. If no pair matches, the click does nothing.
  auto it = std::find(keys->Pairs.begin(), keys->Pairs.end(), currentPair_);
  if (it == keys->Pairs.end()) return;
  const size_t at = static_cast<size_t>(it - keys->Pairs.begin());
  TShortCut first = currentPair_.first, second = currentPair_.second;
  if (KeyPairDialog(first, second, EncodeText(CommandDescListBox->currentItem()->text()), kpeEDIT))
    keys->Pairs[at] = {first, second};
  CommandDescListBoxClick();
}

// TCommandKeys::Delete removes currentPair_; with no line selected that pair is {0, 0}.
void TOptionsDialog::DeleteButtonClick() {
  TCommandKeys* keys = ChosenCommand();
  if (!keys) return;
  keys->Delete(currentPair_);
  CommandDescListBoxClick();
}

// Pairs each displayed name, encoded, with its entry, in the list's sorted order. OKButtonClick
// uses this before the cleanup clears commandKeys_.
std::vector<TCommandLine> TOptionsDialog::CommandLines() {
  std::vector<TCommandLine> lines;
  for (int row = 0; row < CommandDescListBox->count(); ++row) {
    const QListWidgetItem* item = CommandDescListBox->item(row);
    lines.push_back({EncodeText(item->text()), commandKeys_[static_cast<size_t>(item->data(Qt::UserRole).toInt())].get()});
  }
  return lines;
}
