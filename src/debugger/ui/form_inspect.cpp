#include "debugger/ui/form_inspect.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/text_codec.h"

TFormInspect::TFormInspect(QWidget* parent) : QDialog(parent) {
  setObjectName("FormInspect");
  setWindowTitle("Inspect");
  auto* layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(Memo1);
  Button1 = new QPushButton("Close", this);
  layout->addWidget(Button1, 0, Qt::AlignRight);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  resize(460, 300);
}

void TFormInspect::SetText(const std::string& text) { Memo1->setPlainText(DecodeText(text)); }
