/*
 * Builds the conditional-breakpoint dialog and moves its condition between the public buffer and
 * the line edit. Each time the dialog shows, the text is decoded into the edit, and only Set
 * encodes it back into buffer before closing. Clear empties buffer and closes with mrAbort. Cancel
 * closes with mrCancel and leaves buffer as it was.
 */
#include "debugger/ui/form_break.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "debugger/inspect/breakpoint_list.h"
#include "platform/help_service.h"
#include "platform/modal_result.h"
#include "platform/ui/text_codec.h"

TFormBreak::TFormBreak(THelpService& help, QWidget* parent) : QDialog(parent), help_(help) {
  setObjectName("FormBreak");
  setWindowTitle("Set Conditional Breakpoint");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Condition", this));
  EditCondition = new QLineEdit(this);
  EditCondition->setMaxLength(static_cast<int>(TBreakpointList::kMaxConditionLength));
  EditCondition->setMinimumWidth(320);
  layout->addWidget(EditCondition);
  auto* buttons = new QHBoxLayout;
  ButtonSet = new QPushButton("&Set", this);
  ButtonClear = new QPushButton("C&lear", this);
  ButtonCancel = new QPushButton("Cancel", this);
  ButtonHelp = new QPushButton("&Help", this);
  ButtonSet->setDefault(true);
  for (QPushButton* b : {ButtonSet, ButtonClear, ButtonCancel, ButtonHelp}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(ButtonSet, &QPushButton::clicked, this, &TFormBreak::ButtonSetClick);
  connect(ButtonClear, &QPushButton::clicked, this, &TFormBreak::ButtonClearClick);
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(ButtonHelp, &QPushButton::clicked, this, &TFormBreak::ButtonHelpClick);
}

// The base handler runs first, then FormShow, so every opening reloads the edit from buffer, even
// when buffer was changed between two openings.
void TFormBreak::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFormBreak::FormShow() {
  EditCondition->setText(DecodeText(buffer));
  EditCondition->setFocus();
}

void TFormBreak::ButtonSetClick() {
  buffer = EncodeText(EditCondition->text());
  done(mrOk);
}

void TFormBreak::ButtonClearClick() {
  buffer.clear();
  done(mrAbort);
}

void TFormBreak::ButtonHelpClick() { help_.ShowContext(1054); }
