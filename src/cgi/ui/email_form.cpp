/*
 * The Compose Email dialog edits one mail record: the message callback says which record that is.
 * FormShow refills the dialog from the project's field table and that record. OK checks the To,
 * From and condition entries, writes every control back into the record and accepts. Cancel
 * rejects and leaves the record as it was. Each valid field is offered as a bracketed reference in
 * To, From and the insert list, and the body is converted between the editor's plain lines and the
 * record's CR LF lines.
 */
#include "cgi/ui/email_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "cgi/mail/email_rec.h"
#include "cgi/form/form_field_table.h"
#include "cgi/generator/mail_recipient.h"
#include "cgi/ui/line_edit_values.h"
#include "platform/help_service.h"
#include "platform/prompter.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/text_codec.h"
#include "platform/ui/window_placement.h"

namespace {
// Combo text is encoded the same way as the line edits, so the record holds the encoded string.
std::string Text(const QComboBox* c) { return EncodeText(c->currentText()); }

QComboBox* NewEditableCombo(QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setEditable(true);
  // Typed text never becomes a list entry, so the list keeps only the form's field references.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->lineEdit()->setMaxLength(static_cast<int>(kMaxMailAddressChars));
  return c;
}

// The body as the record keeps it: every line followed by CR LF; nothing for no line.
std::optional<std::string> BodyOf(const QString& text) {
  // An empty editor gives no body at all. "a\nb\n" splits into "a", "b" and "" and becomes
  // "a\r\nb\r\n".
  if (text.isEmpty()) return std::nullopt;
  QStringList lines = text.split('\n');
  // Only one trailing empty piece is dropped. "a\n\n" keeps one empty line and gives "a\r\n\r\n",
  // and "\n" gives "\r\n".
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  std::string body;
  for (const QString& line : lines) body += EncodeText(line) + "\r\n";
  return body;
}

// The record's body as the editor shows it.
QString ShownBody(const std::string& body) {
  // This is the inverse of BodyOf: "a\r\nb\r\n" shows as "a\nb", so saving it unchanged gives back
  // the same body.
  QString text = DecodeText(body);
  text.replace("\r\n", "\n");
  if (text.endsWith('\n')) text.chop(1);
  return text;
}
}  // namespace

TFormEmail::TFormEmail(std::function<const TFormFieldTable&()> fields, std::function<email_rec&()> message,
                       TPrompter& prompter, THelpService& help,
                       QWidget* parent)
    : QDialog(parent), fields_(std::move(fields)), message_(std::move(message)), prompter_(prompter), help_(help) {
  setWindowTitle("Compose Email");
  setModal(true);
  ComboBoxTo = NewEditableCombo(this);
  ComboBoxFrom = NewEditableCombo(this);
  ComboBoxPriority = new QComboBox(this);
  // The combo's index is what the record stores as priority.
  for (std::string_view p : kMailPriorities) ComboBoxPriority->addItem(DecodeText(p));
  LabelPriority = new QLabel("Priority:", this);
  // The mail's priority is kept but not written into the script: the choice stays hidden.
  ComboBoxPriority->hide();
  LabelPriority->hide();
  EditSubject = new QLineEdit(this);
  EditSubject->setMaxLength(static_cast<int>(kMaxMailLineChars));
  CheckCondition = new QCheckBox("Send this email only if:", this);
  EditCondition = new QLineEdit(this);
  EditCondition->setMaxLength(static_cast<int>(kMaxMailLineChars));

  QFont mono("Courier New", 10);
  mono.setStyleHint(QFont::TypeWriter);
  mono.setFixedPitch(true);
  RichEditBody = new QPlainTextEdit(this);
  RichEditBody->setFont(mono);
  RichEditBody->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab types a tab into the body instead of moving the focus.
  RichEditBody->setTabChangesFocus(false);
  LeaveWithCtrlTab(*RichEditBody);
  RichEditBody->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEditBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // One column is the width of a digit in the fixed-pitch font. Tab stops fall every 8 columns,
  // and the body is at least 82 columns plus 30 pixels wide.
  const int column = QFontMetrics(mono).horizontalAdvance('0');
  RichEditBody->setTabStopDistance(column * 8);
  RichEditBody->setMinimumSize(column * 82 + 30, 220);
  // The two rulers give the tens digit and the units digit for columns 0 to 80.
  auto* ruler1 = new QLabel("0         1         2         3         4         5         6         7         8", this);
  auto* ruler2 =
      new QLabel("012345678901234567890123456789012345678901234567890123456789012345678901234567890", this);
  for (QLabel* r : {ruler1, ruler2}) {
    r->setFont(mono);
    // The ruler's columns line up with the body's text.
    r->setContentsMargins(RichEditBody->frameWidth() + static_cast<int>(RichEditBody->document()->documentMargin()),
                          0, 0, 0);
  }

  CutButton = new QToolButton(this);
  CutButton->setText("Cut");
  CopyButton = new QToolButton(this);
  CopyButton->setText("Copy");
  PasteButton = new QToolButton(this);
  PasteButton->setText("Paste");
  // Speed buttons: a click acts on the body and leaves the focus where it was; Tab reaches
  // them as any button, and Space there acts on the body's selection.
  for (QToolButton* b : {CutButton, CopyButton, PasteButton}) b->setFocusPolicy(Qt::TabFocus);
  ComboBoxFields = new QComboBox(this);
  ComboBoxFields->setMinimumContentsLength(16);
  // Tab goes as the window reads: the buttons and the field list stand above the body.
  SetTabOrder({EditCondition, CutButton, CopyButton, PasteButton, ComboBoxFields, RichEditBody});
  ButtonOk = new QPushButton("OK", this);
  ButtonOk->setDefault(true);
  ButtonCancel = new QPushButton("Cancel", this);
  ButtonHelp = new QPushButton("Help", this);
  auto* tip = new QLabel(
      "You can include information entered by the user in your email by enclosing the field name in square "
      "brackets.\nFor example, [$FNAME] would be replaced by the first name entered by the user when your "
      "script runs.",
      this);
  tip->setWordWrap(true);

  auto* head = new QGridLayout;
  head->addWidget(new QLabel("To:", this), 0, 0);
  head->addWidget(ComboBoxTo, 0, 1);
  head->addWidget(LabelPriority, 0, 2);
  head->addWidget(ComboBoxPriority, 0, 3);
  head->addWidget(new QLabel("From:", this), 1, 0);
  head->addWidget(ComboBoxFrom, 1, 1);
  head->addWidget(new QLabel("Subject:", this), 2, 0);
  head->addWidget(EditSubject, 2, 1);
  head->addWidget(CheckCondition, 3, 0);
  head->addWidget(EditCondition, 3, 1);
  head->setColumnStretch(1, 1);
  auto* tools = new QHBoxLayout;
  tools->addWidget(CutButton);
  tools->addWidget(CopyButton);
  tools->addWidget(PasteButton);
  tools->addStretch(1);
  tools->addWidget(new QLabel("Insert Field/Variable:", this));
  tools->addWidget(ComboBoxFields);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  buttons->addWidget(ButtonHelp);
  // The ruler sits on the body with no gap, so its columns read as the body's.
  auto* body = new QVBoxLayout;
  body->setSpacing(0);
  body->addWidget(ruler1);
  body->addWidget(ruler2);
  body->addWidget(RichEditBody, 1);
  auto* l = new QVBoxLayout(this);
  l->addLayout(head);
  l->addLayout(tools);
  l->addLayout(body, 1);
  l->addWidget(tip);
  l->addLayout(buttons);

  connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(ButtonHelp, &QPushButton::clicked, this, [this] { ButtonHelpClick(); });
  // activated fires only on a user's choice, so the setCurrentIndex(-1) calls in FormShow and
  // ComboBoxFieldsChange do not insert anything.
  connect(ComboBoxFields, &QComboBox::activated, this, [this] { ComboBoxFieldsChange(); });
  connect(CutButton, &QToolButton::clicked, RichEditBody, &QPlainTextEdit::cut);
  connect(CopyButton, &QToolButton::clicked, RichEditBody, &QPlainTextEdit::copy);
  connect(PasteButton, &QToolButton::clicked, RichEditBody, &QPlainTextEdit::paste);
}

void TFormEmail::FormShow() {
  // Every list is rebuilt on each opening, so references to fields the form no longer has
  // disappear.
  ComboBoxTo->clear();
  ComboBoxFrom->clear();
  ComboBoxFields->clear();
  RichEditBody->clear();
  const TFormFieldTable& fields = fields_();
  for (int i = 0; i < fields.Count(); ++i) {
    const validate_rec& r = fields.At(i);
    // Records that are not valid are not offered as references.
    if (!r.valid) continue;
    const QString ref = DecodeText("[" + r.perlName + "]");
    ComboBoxTo->addItem(ref);
    ComboBoxFrom->addItem(ref);
    ComboBoxFields->addItem(ref);
  }
  ComboBoxFields->setCurrentIndex(-1);
  const email_rec& m = message_();
  CheckCondition->setChecked(m.useCondition != 0);
  EditCondition->setText(DecodeText(m.condition));
  ComboBoxTo->setEditText(DecodeText(m.to));
  ComboBoxFrom->setEditText(DecodeText(m.from));
  EditSubject->setText(DecodeText(m.subject));
  ComboBoxPriority->setCurrentIndex(m.priority);
  // A message with no body leaves the editor empty, because it was cleared above.
  if (m.body) RichEditBody->setPlainText(ShownBody(*m.body));
  ComboBoxTo->setFocus();
}

void TFormEmail::ButtonOkClick() {
  const std::string to = Text(ComboBoxTo), from = Text(ComboBoxFrom), condition = Text(EditCondition);
  // A recipient the script would refuse is refused here, where it can still be mended.
  std::string problem = to.empty() ? std::string() : MailRecipientProblem(to);
  QWidget* culprit = ComboBoxTo;
  if (problem.empty()) {
    problem = CheckMailEntry(to, from, CheckCondition->isChecked(), condition);
    // The focus goes to the first empty entry among To and From, otherwise to the condition, which
    // is where CheckMailEntry's problem is taken to lie.
    culprit = to.empty() ? static_cast<QWidget*>(ComboBoxTo)
              : from.empty() ? static_cast<QWidget*>(ComboBoxFrom)
                             : static_cast<QWidget*>(EditCondition);
  }
  if (!problem.empty()) {
    TMessageBoxRequest request;
    request.Caption = "Quillmate";
    request.Text = problem;
    prompter_.MessageBox(request);
    culprit->setFocus();
    return;
  }
  email_rec& m = message_();
  m.useCondition = CheckCondition->isChecked() ? 1 : 0;
  m.condition = condition;
  m.to = to;
  m.from = from;
  m.subject = Text(EditSubject);
  // currentIndex is -1 when nothing is chosen, which is stored as priority 0.
  m.priority = std::max(0, ComboBoxPriority->currentIndex());
  m.body = BodyOf(RichEditBody->toPlainText());
  // An accepted mail is always marked as sent, which is why ButtonMailClick then checks its box.
  m.enabled = 1;
  accept();
}

void TFormEmail::ComboBoxFieldsChange() {
  const QString ref = ComboBoxFields->currentText();
  // The selection is cleared so that choosing the same field again still fires activated.
  ComboBoxFields->setCurrentIndex(-1);
  if (ref.isEmpty()) return;
  // The reference is inserted at the caret, replacing any selection, and the focus returns to the
  // body for typing.
  RichEditBody->insertPlainText(ref);
  RichEditBody->setFocus();
}

void TFormEmail::ButtonHelpClick() { help_.ShowContext(kHelpContext); }

void TFormEmail::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The dialog is placed after the base show handling, so it is centred on the main window at
  // every opening.
  CentreOnMainWindow(*this);
}
