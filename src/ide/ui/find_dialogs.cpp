/*
 * Builds the non-modal Find dialog and its Replace extension as Qt widgets. The owner sets the
 * OnFind, OnReplace and OnClose callbacks; the buttons call them only when the find text is
 * non-empty, and are disabled while it is empty. Text passes through EncodeText and DecodeText
 * between the line edits and the std::string the editor works with. TReplaceDialog reuses the base
 * grid, filling its empty row 1 with the replace field and inserting two buttons into the button
 * column.
 */
#include "ide/ui/find_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/tab_order.h"
#include "platform/ui/text_codec.h"

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Find");
  setModal(false);
  auto* grid = new QGridLayout(this);
  auto* label = new QLabel("Fi&nd what:", this);
  findEdit_ = new QLineEdit(this);
  label->setBuddy(findEdit_);
  wholeWord_ = new QCheckBox("Match &whole word only", this);
  matchCase_ = new QCheckBox("Match &case", this);
  findNext_ = new QPushButton("&Find Next", this);
  findNext_->setDefault(true);
  cancel_ = new QPushButton("Cancel", this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(findEdit_, 0, 1);
  // Row 1 stays empty here; TReplaceDialog puts its Replace with field there.
  grid->addWidget(wholeWord_, 2, 0, 1, 2);
  grid->addWidget(matchCase_, 3, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(findNext_);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 2, 4, 1);
  // About 28 average characters wide in the dialog's font.
  findEdit_->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
  connect(findEdit_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(findNext_, &QPushButton::clicked, this, [this] {
    if (OnFind && !findEdit_->text().isEmpty()) OnFind();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  UpdateButtons();
}

std::string TFindDialog::FindText() const { return EncodeText(findEdit_->text()); }
void TFindDialog::SetFindText(const std::string& text) { findEdit_->setText(DecodeText(text)); }
bool TFindDialog::MatchCase() const { return matchCase_->isChecked(); }
bool TFindDialog::WholeWord() const { return wholeWord_->isChecked(); }

void TFindDialog::UpdateButtons() { findNext_->setEnabled(!findEdit_->text().isEmpty()); }

// OnClose is called only when the dialog was showing, so rejecting a hidden dialog does not notify
// the owner.
void TFindDialog::reject() {
  // Cancel, Escape and the close box (QDialog turns it into a reject) all end here.
  const bool wasVisible = isVisible();
  QDialog::reject();
  if (wasVisible && OnClose) OnClose();
}

TReplaceDialog::TReplaceDialog(QWidget* parent) : TFindDialog(parent) {
  setWindowTitle("Replace");
  // Both casts rely on the base constructor: its layout is a QGridLayout whose cell 0,2 holds the
  // button column.
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* label = new QLabel("Re&place with:", this);
  replaceEdit_ = new QLineEdit(this);
  label->setBuddy(replaceEdit_);
  grid->addWidget(label, 1, 0);
  grid->addWidget(replaceEdit_, 1, 1);
  replace_ = new QPushButton("&Replace", this);
  replaceAll_ = new QPushButton("Replace &All", this);
  auto* buttons = static_cast<QVBoxLayout*>(grid->itemAtPosition(0, 2)->layout());
  // Replace and Replace All go between Find Next and Cancel.
  buttons->insertWidget(1, replace_);
  buttons->insertWidget(2, replaceAll_);
  connect(replace_, &QPushButton::clicked, this, [this] {
    if (OnReplace && !findEdit_->text().isEmpty()) OnReplace(false);
  });
  connect(replaceAll_, &QPushButton::clicked, this, [this] {
    if (OnReplace && !findEdit_->text().isEmpty()) OnReplace(true);
  });
  // Runs besides the base class's UpdateButtons connection, keeping all three buttons in step with
  // the find text.
  connect(findEdit_, &QLineEdit::textChanged, this, [this] { UpdateReplaceButtons(); });
  UpdateReplaceButtons();
  // The controls were made out of the order they are shown in: Tab follows the order shown.
  SetTabOrder({findEdit_, replaceEdit_, wholeWord_, matchCase_, findNext_, replace_, replaceAll_, cancel_});
}

std::string TReplaceDialog::ReplaceText() const { return EncodeText(replaceEdit_->text()); }
void TReplaceDialog::SetReplaceText(const std::string& text) { replaceEdit_->setText(DecodeText(text)); }

void TReplaceDialog::UpdateReplaceButtons() {
  const bool any = !findEdit_->text().isEmpty();
  replace_->setEnabled(any);
  replaceAll_->setEnabled(any);
}
