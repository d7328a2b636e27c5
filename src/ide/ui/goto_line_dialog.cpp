#include "ide/ui/goto_line_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/leading_decimal.h"
#include "platform/prompter.h"
#include "platform/ui/text_codec.h"

TFormGotoLine::TFormGotoLine(TPrompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter) {
  setWindowTitle("Goto Line Number");
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel("Enter Line Number:", this);
  edit1_ = new QLineEdit("1", this);
  label->setBuddy(edit1_);
  button1_ = new QPushButton("OK", this);
  button1_->setDefault(true);
  button2_ = new QPushButton("Cancel", this);
  layout->addWidget(label);
  layout->addWidget(edit1_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(button1_);
  buttons->addWidget(button2_);
  layout->addLayout(buttons);
  connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(button2_, &QPushButton::clicked, this, &QDialog::reject);
  connect(this, &QDialog::rejected, this, [this] { line_.reset(); });
}

std::optional<int> TFormGotoLine::ParseLine(const QString& text) {
  const std::optional<int> n = LeadingDecimal(EncodeText(text));
  if (!n || *n < 0 || *n > kMaxLine) return std::nullopt;
  return *n == 0 ? 1 : *n;
}

void TFormGotoLine::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  edit1_->selectAll();
  edit1_->setFocus();
}

void TFormGotoLine::Button1Click() {
  line_ = ParseLine(edit1_->text());
  if (!line_) {
    prompter_.MessageBox({"Quillmate", "Invalid line number", mbOKOnly, mtCustom});
    edit1_->setFocus();
    return;
  }
  accept();
}
