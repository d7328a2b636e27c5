/*
 * Builds the Goto Line dialog, which turns the typed text into a line number. OK runs ParseLine: a
 * valid result is kept in line_ and the dialog accepts, and anything else is reported while the
 * dialog stays open.
 */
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
  editLineNumber_ = new QLineEdit("1", this);
  label->setBuddy(editLineNumber_);
  buttonOk_ = new QPushButton("OK", this);
  buttonOk_->setDefault(true);
  buttonCancel_ = new QPushButton("Cancel", this);
  layout->addWidget(label);
  layout->addWidget(editLineNumber_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(buttonOk_);
  buttons->addWidget(buttonCancel_);
  layout->addLayout(buttons);
  connect(buttonOk_, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
  connect(buttonCancel_, &QPushButton::clicked, this, &QDialog::reject);
  // This hangs on rejected rather than on Cancel, so Escape and the close box also clear line_.
  connect(this, &QDialog::rejected, this, [this] { line_.reset(); });
}

std::optional<int> TFormGotoLine::ParseLine(const QString& text) {
  const std::optional<int> n = LeadingDecimal(EncodeText(text));
  // For example, "0" gives 1, while "50001", a negative number or text with no leading digits
  // gives nothing.
  if (!n || *n < 0 || *n > kMaxLine) return std::nullopt;
  return *n == 0 ? 1 : *n;
}

void TFormGotoLine::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Selecting the kept text lets the next number typed replace it.
  editLineNumber_->selectAll();
  editLineNumber_->setFocus();
}

void TFormGotoLine::ButtonOkClick() {
  line_ = ParseLine(editLineNumber_->text());
  if (!line_) {
    prompter_.MessageBox({"Quillmate", "Invalid line number", mbOKOnly, mtCustom});
    editLineNumber_->setFocus();
    return;
  }
  accept();
}
