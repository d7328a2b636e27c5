/*
 * Runs a two-page wizard that captures a key pair. A stacked layout holds one panel per step,
 * built by StepPanel, and step_ mirrors the visible page through GoToStep. Every key change and
 * page change goes through UpdateButtons, which enables Next/Finish only once a first key exists,
 * so the second key stays optional. Execute calls Prepare and then runs the dialog. It copies both
 * captured keys back whatever the answer.
 */
#include "highlighter/ui/key_assign_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "highlighter/ui/sm_hot_key.h"
#include "platform/string_table.h"
#include "platform/ui/text_codec.h"

namespace {
constexpr int kInfoWidth = 225;

// One step: a bold step label, the information text, the capture box with its Clear button.
QWidget* StepPanel(int number, QLabel*& info, TSM_HotKey*& key, QPushButton*& clear) {
  auto* panel = new QWidget;
  auto* grid = new QGridLayout(panel);
  auto* title = new QLabel(LoadQStr(4367) + QString(" %1").arg(number));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  info = new QLabel;
  info->setWordWrap(true);
  info->setFixedWidth(kInfoWidth);
  info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  key = new TSM_HotKey;
  key->setMinimumWidth(120);
  clear = new QPushButton(QStringLiteral("Clear"));
  // The title spans two columns and the info text spans rows 1..3 of column 0. Column 1 is a
  // 15-pixel gap. The stretch on row 3 keeps the key box and Clear at the top.
  grid->addWidget(title, 0, 0, 1, 2);
  grid->addWidget(info, 1, 0, 3, 1);
  grid->setColumnMinimumWidth(1, 15);
  grid->addWidget(key, 1, 2);
  grid->addWidget(clear, 2, 2, Qt::AlignRight | Qt::AlignTop);
  grid->setRowStretch(3, 1);
  return panel;
}
}  // namespace

TKeyAssignDialog::TKeyAssignDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("KeyAssignDialog"));
  auto* root = new QVBoxLayout(this);
  steps_ = new QStackedLayout;
  steps_->addWidget(StepPanel(1, firstKeyInfo_, firstKey_, clearFirstKey_));
  steps_->addWidget(StepPanel(2, secondKeyInfo_, secondKey_, clearSecondKey_));
  root->addLayout(steps_);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch();
  back_ = new QPushButton(QStringLiteral("< Back"));
  next_ = new QPushButton(QStringLiteral("Next >"));
  cancel_ = new QPushButton(QStringLiteral("Cancel"));
  for (QPushButton* b : {back_, next_, cancel_}) {
    // Without this, a focused wizard button would become the default and take Enter.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  root->addLayout(buttons);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(next_, &QPushButton::clicked, this, &TKeyAssignDialog::NextClick);
  // From step 1 this asks for step 0, which GoToStep ignores.
  connect(back_, &QPushButton::clicked, this, [this] { GoToStep(step_ - 1); });
  connect(clearFirstKey_, &QPushButton::clicked, this, [this] {
    firstKey_->SetShortCut(0);
    firstKey_->setFocus();
  });
  connect(clearSecondKey_, &QPushButton::clicked, this, [this] {
    secondKey_->SetShortCut(0);
    secondKey_->setFocus();
  });
  // Every capture change re-evaluates which buttons are enabled.
  connect(firstKey_, &TSM_HotKey::ShortCutChanged, this, &TKeyAssignDialog::UpdateButtons);
  connect(secondKey_, &TSM_HotKey::ShortCutChanged, this, &TKeyAssignDialog::UpdateButtons);
  GoToStep(1);
}

void TKeyAssignDialog::UpdateButtons() {
  // Next becomes Finish on step 2. Back works only there.
  next_->setText(step_ == 2 ? QStringLiteral("Finish") : QStringLiteral("Next >"));
  // Required on both pages, because the first key must exist before Finish as well as before Next.
  next_->setEnabled(firstKey_->ShortCut() != 0);
  back_->setEnabled(step_ == 2);
  // Clearing the first key is allowed exactly when it is set.
  clearFirstKey_->setEnabled(next_->isEnabled());
  clearSecondKey_->setEnabled(secondKey_->ShortCut() != 0);
}

void TKeyAssignDialog::GoToStep(int step) {
  // Only 1 and 2 are valid, and step N shows stacked page N-1.
  if (step < 1 || step > 2) return;
  step_ = step;
  steps_->setCurrentIndex(step - 1);
  (step == 1 ? firstKey_ : secondKey_)->setFocus();
  UpdateButtons();
}

void TKeyAssignDialog::NextClick() {
  if (step_ == 2)
    accept();
  else
    GoToStep(2);
}

void TKeyAssignDialog::Prepare(TShortCut first, TShortCut second, const std::string& commandName,
                               const std::string& step1Text, const std::string& step2Text, TKeyPairStyle mode) {
  setWindowTitle(DecodeText((mode == kpeEDIT ? "Edit " : "Add new ") + std::string("key pair for: ") + commandName));
  firstKeyInfo_->setText(DecodeText(step1Text));
  secondKeyInfo_->setText(DecodeText(step2Text));
  // Adding starts both boxes empty and ignores FIRST and SECOND.
  firstKey_->SetShortCut(mode == kpeADD ? 0 : first);
  secondKey_->SetShortCut(mode == kpeADD ? 0 : second);
  // Resets to step 1 so a reused dialog never opens on step 2.
  GoToStep(1);
  adjustSize();
}

bool TKeyAssignDialog::Execute(TShortCut& first, TShortCut& second, const std::string& commandName,
                               const std::string& step1Text, const std::string& step2Text, TKeyPairStyle mode) {
  Prepare(first, second, commandName, step1Text, step2Text, mode);
  const bool ok = exec() == QDialog::Accepted;
  first = firstKey_->ShortCut();
  // Read back even on Cancel. Only the return value says whether the user finished.
  second = secondKey_->ShortCut();
  return ok;
}
