/*
 * Builds a read-only, unwrapped text window with both scroll bars always shown, so a long watch
 * value can be read in full by scrolling. SetText replaces the whole text with the decoded string,
 * and Close accepts the dialog.
 */
#include "debugger/ui/form_inspect.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/text_codec.h"

TFormInspect::TFormInspect(QWidget* parent) : QDialog(parent) {
  setObjectName("FormInspect");
  setWindowTitle("Inspect");
  auto* layout = new QVBoxLayout(this);
  InspectText = new QPlainTextEdit(this);
  InspectText->setReadOnly(true);
  InspectText->setLineWrapMode(QPlainTextEdit::NoWrap);
  InspectText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  InspectText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(InspectText);
  ButtonClose = new QPushButton("Close", this);
  layout->addWidget(ButtonClose, 0, Qt::AlignRight);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  resize(460, 300);
}

void TFormInspect::SetText(const std::string& text) { InspectText->setPlainText(DecodeText(text)); }
