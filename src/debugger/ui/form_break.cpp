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
  Button1 = new QPushButton("&Set", this);
  Button2 = new QPushButton("C&lear", this);
  Button3 = new QPushButton("Cancel", this);
  Button4 = new QPushButton("&Help", this);
  Button1->setDefault(true);
  for (QPushButton* b : {Button1, Button2, Button3, Button4}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, &TFormBreak::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFormBreak::Button2Click);
  connect(Button3, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(Button4, &QPushButton::clicked, this, &TFormBreak::Button4Click);
}

void TFormBreak::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFormBreak::FormShow() {
  EditCondition->setText(DecodeText(buffer));
  EditCondition->setFocus();
}

void TFormBreak::Button1Click() {
  buffer = EncodeText(EditCondition->text());
  done(mrOk);
}

void TFormBreak::Button2Click() {
  buffer.clear();
  done(mrAbort);
}

void TFormBreak::Button4Click() { help_.ShowContext(1054); }
