/*
 * Builds the wizard dialog: five tab pages, each with its controls, layout and signal connections
 * to handlers, and a bottom row of buttons. PageShown tracks the page shown, so that leaving the
 * rule page stores it. done stores the rule page, the comment and the project however the dialog
 * closes. Every handler works on the tables reached through s_.owner. The destructor cuts the
 * controls' connections, so no handler runs on tables that may already be gone.
 */
#include "cgi/ui/cgi_wizard_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "cgi/mail/email_rec.h"
#include "cgi/form/form_field_table.h"
#include "cgi/ui/email_form.h"
#include "platform/help_service.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/window_placement.h"

namespace {
// Help contexts of the pages, in page order.
constexpr int kPageHelp[] = {1002, 1003, 7025, 1004, 1005};
constexpr int kCommentMax = 254;
constexpr int kRecordFormatMax = 499;
// The longest log file name and redirect address the project keeps.
constexpr int kProjectTextMax = 299;

// With autoDefault on, a push button in a QDialog becomes the default button when it takes focus
// and is pressed by Enter; every wizard button has it off.
QPushButton* NewButton(const char* caption, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setAutoDefault(false);
  return b;
}
QLineEdit* NewEdit(const char* text, int maxLength, QWidget* parent) {
  auto* e = new QLineEdit(QString::fromLatin1(text), parent);
  // A length of 0 leaves Qt's own limit in place.
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}
}  // namespace

TCgiWizardForm::TCgiWizardForm(TCgiWizardServices services, QWidget* parent) : QDialog(parent), s_(services) {
  setWindowTitle("Quillmate CGI Wizard");
  setModal(true);
  setSizeGripEnabled(false);
  Pages = new QTabWidget(this);
  BuildReadFormPage();
  BuildValidatePage();
  BuildTextFilePage();
  BuildEmailPage();
  BuildHtmlPage();
  BuildBottom();
  mailForm_ = new TFormEmail(s_.owner.fields, s_.owner.currentMessage, *s_.prompter, *s_.help, this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButtonHelp);
  buttons->addStretch(1);
  buttons->addWidget(ButtonPrev);
  buttons->addWidget(ButtonNext);
  buttons->addSpacing(12);
  buttons->addWidget(ButtonFinish);
  buttons->addWidget(ButtonCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages, 1);
  layout->addLayout(buttons);

  // Connected before the first page is set; setCurrentIndex(0) on a tab widget already at 0 emits
  // nothing, so PageShown(0) is called directly to set the Back and Next buttons.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int index) { PageShown(index); });
  // Constructor: no selected field, page 1 shown.
  selectedField_.clear();
  Pages->setCurrentIndex(0);
  PageShown(0);
  seenGeneration_ = s_.owner.fields().Generation();
  ShowMailPage();
}

TCgiWizardForm::~TCgiWizardForm() {
  // The tables may be gone already: no handler runs while the controls go.
  for (QWidget* w : findChildren<QWidget*>()) w->disconnect(this);
}

void TCgiWizardForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred after the base show, on every show.
  CentreOnScreen(*this);
}

// ---- Pages ---------------------------------------------------------------------------------

void TCgiWizardForm::BuildReadFormPage() {
  ReadFormPage = new QWidget;
  Pages->addTab(ReadFormPage, "1. Read Form Data");
  ButtonSelectForm = NewButton("&Select >>", ReadFormPage);
  FormEdit = NewEdit("", 0, ReadFormPage);
  // Read-only: the form path changes only through Select, which reads the form.
  FormEdit->setReadOnly(true);
  ButtonViewForm = NewButton("&View", ReadFormPage);
  ButtonEditForm = NewButton("&Edit", ReadFormPage);
  RadioGroupParse = new QGroupBox("Input Parse Method", ReadFormPage);
  parseGroup_ = new QButtonGroup(this);
  auto* parseLayout = new QHBoxLayout(RadioGroupParse);
  const char* items[] = {"St&andard", "c&gi-lib.pl", "CGI.&pm"};
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(QString::fromLatin1(items[i]), RadioGroupParse);
    // The button ids 0 to 2 follow the captions, so SetParseMethod(0) selects Standard.
    parseGroup_->addButton(r, i);
    parseLayout->addWidget(r);
  }
  parseLayout->addStretch(1);
  SetParseMethod(0);
  ListBoxInputs = new QListWidget(ReadFormPage);
  EditComment = NewEdit("", kCommentMax, ReadFormPage);

  auto* formRow = new QHBoxLayout;
  formRow->addWidget(ButtonSelectForm);
  formRow->addWidget(FormEdit, 1);
  formRow->addWidget(ButtonViewForm);
  formRow->addWidget(ButtonEditForm);
  auto* l = new QVBoxLayout(ReadFormPage);
  l->addWidget(new QLabel("HTML form:", ReadFormPage));
  l->addLayout(formRow);
  l->addWidget(RadioGroupParse);
  l->addWidget(new QLabel("Fields in the form:", ReadFormPage));
  l->addWidget(ListBoxInputs, 1);
  l->addWidget(new QLabel("Optional Description/Comment for selected field", ReadFormPage));
  l->addWidget(EditComment);

  connect(ButtonSelectForm, &QPushButton::clicked, this, [this] { ButtonSelectFormClick(); });
  connect(ButtonViewForm, &QPushButton::clicked, this, [this] { ButtonViewFormClick(); });
  connect(ButtonEditForm, &QPushButton::clicked, this, [this] { ButtonEditFormClick(); });
  // Fires on keyboard moves as well as clicks. It also fires when the list is cleared (row -1);
  // the handler then stores the comment and finds no item.
  connect(ListBoxInputs, &QListWidget::currentRowChanged, this, [this] { ListBoxInputsClick(); });
}

void TCgiWizardForm::BuildValidatePage() {
  ValidatePage = new QWidget;
  Pages->addTab(ValidatePage, "2. Validate Inputs");
  ComboField = new QComboBox(ValidatePage);
  ComboField->setMinimumContentsLength(24);
  PassCtrlTabOn(*ComboField);
  RadioNone = new QRadioButton("&Anything (No Validation)", ValidatePage);
  RadioNonBlank = new QRadioButton("&Non-blank", ValidatePage);
  RadioEmail = new QRadioButton("in &E-mail address format", ValidatePage);
  RadioNumber = new QRadioButton("A n&umber:", ValidatePage);
  RadioPW = new QRadioButton("E&xactly equal to:", ValidatePage);
  RadioNone->setChecked(true);
  // kMaxBoundChars also caps the exact-value box, not just the two bounds.
  EditMin = NewEdit("0", static_cast<int>(kMaxBoundChars), ValidatePage);
  EditMax = NewEdit("", static_cast<int>(kMaxBoundChars), ValidatePage);
  EditPW = NewEdit("", static_cast<int>(kMaxBoundChars), ValidatePage);
  CheckLength = new QCheckBox("&Require that the value entered have at least", ValidatePage);
  // Both length boxes start at 5 and take at most 9 characters.
  EditLength = NewEdit("5", 9, ValidatePage);
  EditMaxLength = NewEdit("5", 9, ValidatePage);
  for (QLineEdit* e : {EditLength, EditMaxLength}) e->setMaximumWidth(60);
  CheckBoxBlankOK = new QCheckBox("Field may be left &blank", ValidatePage);
  EditErrorMsg = NewEdit("", static_cast<int>(kMaxErrorMessageChars), ValidatePage);
  ErrorHTMLEdit = NewEdit("", 0, ValidatePage);
  ButtonErrorHTML = NewButton("&Select >>", ValidatePage);
  ButtonErrorView = NewButton("&View", ValidatePage);
  ButtonErrorEdit = NewButton("E&dit", ValidatePage);
  setTabOrder(ButtonErrorHTML, ErrorHTMLEdit);  // the row reads: Select, the file, View, Edit

  auto* fieldRow = new QHBoxLayout;
  fieldRow->addWidget(new QLabel("Field:", ValidatePage));
  fieldRow->addWidget(ComboField, 1);
  auto* rule = new QGroupBox("The value entered must be", ValidatePage);
  auto* g = new QGridLayout(rule);
  g->addWidget(RadioNone, 0, 0, 1, 5);
  g->addWidget(RadioNonBlank, 1, 0, 1, 5);
  g->addWidget(RadioEmail, 2, 0, 1, 5);
  g->addWidget(RadioNumber, 3, 0);
  g->addWidget(new QLabel("from", rule), 3, 1);
  g->addWidget(EditMin, 3, 2);
  g->addWidget(new QLabel("to", rule), 3, 3);
  g->addWidget(EditMax, 3, 4);
  g->addWidget(RadioPW, 4, 0);
  g->addWidget(EditPW, 4, 1, 1, 4);
  g->setColumnStretch(2, 1);
  g->setColumnStretch(4, 1);
  auto* lengthRow = new QHBoxLayout;
  lengthRow->addWidget(CheckLength);
  lengthRow->addWidget(EditLength);
  lengthRow->addWidget(new QLabel("and at most", ValidatePage));
  lengthRow->addWidget(EditMaxLength);
  lengthRow->addWidget(new QLabel("characters", ValidatePage));
  lengthRow->addStretch(1);
  auto* errorRow = new QHBoxLayout;
  errorRow->addWidget(ButtonErrorHTML);
  errorRow->addWidget(ErrorHTMLEdit, 1);
  errorRow->addWidget(ButtonErrorView);
  errorRow->addWidget(ButtonErrorEdit);
  auto* l = new QVBoxLayout(ValidatePage);
  l->addLayout(fieldRow);
  l->addWidget(rule);
  l->addLayout(lengthRow);
  l->addWidget(CheckBoxBlankOK);
  l->addWidget(new QLabel("Error message:", ValidatePage));
  l->addWidget(EditErrorMsg);
  l->addStretch(1);
  l->addWidget(new QLabel("Error page template (the messages go where it says [$message]):", ValidatePage));
  l->addLayout(errorRow);

  // activated fires only on a user choice, not when code sets the index, so FillFieldLists and
  // ForgetFields do not trigger a store.
  connect(ComboField, &QComboBox::activated, this, [this] { ComboFieldChange(); });
  // clicked fires only on a user click, not on setChecked, so SetRulePage never fills in a default
  // error message.
  connect(RadioNone, &QRadioButton::clicked, this, [this] { RadioNoneClick(); });
  connect(RadioNonBlank, &QRadioButton::clicked, this, [this] { RadioNonBlankClick(); });
  connect(RadioEmail, &QRadioButton::clicked, this, [this] { RadioEmailClick(); });
  connect(RadioNumber, &QRadioButton::clicked, this, [this] { RadioNumberClick(); });
  connect(RadioPW, &QRadioButton::clicked, this, [this] { RadioPWClick(); });
  connect(CheckLength, &QCheckBox::clicked, this, [this] { CheckLengthClick(); });
  connect(ButtonErrorHTML, &QPushButton::clicked, this, [this] { ButtonErrorHTMLClick(); });
  connect(ButtonErrorView, &QPushButton::clicked, this, [this] { ButtonErrorViewClick(); });
  connect(ButtonErrorEdit, &QPushButton::clicked, this, [this] { ButtonErrorEditClick(); });
}

void TCgiWizardForm::BuildTextFilePage() {
  TextFilePage = new QWidget;
  Pages->addTab(TextFilePage, "3. Write Data to Text File");
  CheckWriteLog = new QCheckBox("Write data to a text file", TextFilePage);
  EditLogFile = NewEdit("log.txt", kProjectTextMax, TextFilePage);
  CheckReplaceNewLines = new QCheckBox("Replace line breaks in TextArea data with:", TextFilePage);
  // Line breaks are replaced by default, with the two blanks that the box starts with.
  CheckReplaceNewLines->setChecked(true);
  EditNewLineChar = NewEdit("  ", 9, TextFilePage);
  EditNewLineChar->setMaximumWidth(80);
  auto* delimiter = new QGroupBox("Field delimiter", TextFilePage);
  RadioTab = new QRadioButton("Tab", delimiter);
  RadioComma = new QRadioButton("Comma", delimiter);
  RadioTab->setChecked(true);
  auto* dl = new QHBoxLayout(delimiter);
  dl->addWidget(RadioTab);
  dl->addWidget(RadioComma);
  dl->addStretch(1);
  EditRecordFormat = NewEdit("", kRecordFormatMax, TextFilePage);
  ListBoxRecordFields = new QListWidget(TextFilePage);
  ButtonAddField = NewButton("Add Field to Record", TextFilePage);
  ButtonAddAll = NewButton("Add All", TextFilePage);
  ButtonAddDateTime = NewButton("Add Date/Time", TextFilePage);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(CheckWriteLog);
  fileRow->addWidget(new QLabel("File name:", TextFilePage));
  fileRow->addWidget(EditLogFile, 1);
  auto* nlRow = new QHBoxLayout;
  nlRow->addWidget(CheckReplaceNewLines);
  nlRow->addWidget(EditNewLineChar);
  nlRow->addStretch(1);
  auto* side = new QVBoxLayout;
  side->addWidget(ButtonAddField);
  side->addWidget(ButtonAddAll);
  side->addWidget(ButtonAddDateTime);
  side->addStretch(1);
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(ListBoxRecordFields, 1);
  listRow->addLayout(side);
  auto* l = new QVBoxLayout(TextFilePage);
  l->addLayout(fileRow);
  l->addLayout(nlRow);
  l->addWidget(delimiter);
  l->addWidget(new QLabel("Record format:", TextFilePage));
  l->addWidget(EditRecordFormat);
  l->addLayout(listRow, 1);

  connect(ButtonAddField, &QPushButton::clicked, this, [this] { ButtonAddFieldClick(); });
  // A double click adds the field just as the button does.
  connect(ListBoxRecordFields, &QListWidget::itemDoubleClicked, this, [this] { ButtonAddFieldClick(); });
  connect(ButtonAddAll, &QPushButton::clicked, this, [this] { ButtonAddAllClick(); });
  connect(ButtonAddDateTime, &QPushButton::clicked, this, [this] { ButtonAddDateTimeClick(); });
}

void TCgiWizardForm::BuildEmailPage() {
  EmailPage = new QWidget;
  Pages->addTab(EmailPage, "4. Send Email");
  auto* g = new QGridLayout(EmailPage);
  for (int i = 0; i < kMails; ++i) {
    const int n = i + 1;
    // The "&" makes the digit the mnemonic: "Message #&1" takes Alt+1.
    ButtonMail[i] = NewButton(("Message #&" + std::to_string(n)).c_str(), EmailPage);
    CheckBoxMail[i] = new QCheckBox(EmailPage);
    LabelMail[i] = new QLabel(EmailPage);
    LabelMail[i]->setTextFormat(Qt::PlainText);
    LabelMail[i]->setMinimumWidth(320);
    g->addWidget(ButtonMail[i], i, 0);
    g->addWidget(CheckBoxMail[i], i, 1);
    g->addWidget(LabelMail[i], i, 2);
    // n is captured by value and counts from 1, as the captions do.
    connect(ButtonMail[i], &QPushButton::clicked, this, [this, n] { ButtonMailClick(n); });
    connect(CheckBoxMail[i], &QCheckBox::clicked, this, [this, n] { CheckBoxMailClick(n); });
  }
  g->setColumnStretch(2, 1);
  // The stretch row below the last message keeps the rows at the top of the page.
  g->setRowStretch(kMails, 1);
}

void TCgiWizardForm::BuildHtmlPage() {
  HtmlPage = new QWidget;
  Pages->addTab(HtmlPage, "5. Display HTML");
  RadioDynamic = new QRadioButton(
      "&Generate page dynamically. This option allows you to easily customize the output based on the "
      "user's inputs.",
      HtmlPage);
  RadioDynamic->setChecked(true);
  RadioRedirect = new QRadioButton("&Redirect the user to an existing webpage.", HtmlPage);
  EditRedirect = NewEdit("http://", kProjectTextMax, HtmlPage);
  EditHTMLOutput = NewEdit("", 0, HtmlPage);
  ButtonHtmlOutput = NewButton("&Select >>", HtmlPage);
  ButtonViewOutput = NewButton("&View", HtmlPage);
  ButtonEditHtml = NewButton("&Edit", HtmlPage);
  // Tab goes as the page reads: each choice, then what belongs to it.
  SetTabOrder({RadioDynamic, ButtonHtmlOutput, EditHTMLOutput, ButtonViewOutput, ButtonEditHtml, RadioRedirect, EditRedirect});

  auto* templateRow = new QHBoxLayout;
  templateRow->addSpacing(20);
  templateRow->addWidget(ButtonHtmlOutput);
  templateRow->addWidget(EditHTMLOutput, 1);
  templateRow->addWidget(ButtonViewOutput);
  templateRow->addWidget(ButtonEditHtml);
  auto* redirectRow = new QHBoxLayout;
  redirectRow->addSpacing(20);
  redirectRow->addWidget(EditRedirect, 1);
  auto* l = new QVBoxLayout(HtmlPage);
  l->addWidget(RadioDynamic);
  auto* templateLabel = new QLabel("HTML page template:", HtmlPage);
  templateLabel->setContentsMargins(20, 0, 0, 0);
  l->addWidget(templateLabel);
  l->addLayout(templateRow);
  l->addSpacing(12);
  l->addWidget(RadioRedirect);
  l->addLayout(redirectRow);
  l->addStretch(1);

  connect(ButtonHtmlOutput, &QPushButton::clicked, this, [this] { ButtonHtmlOutputClick(); });
  connect(ButtonViewOutput, &QPushButton::clicked, this, [this] { ButtonViewOutputClick(); });
  connect(ButtonEditHtml, &QPushButton::clicked, this, [this] { ButtonEditHtmlClick(); });
}

void TCgiWizardForm::BuildBottom() {
  ButtonFinish = NewButton("&Finish", this);
  ButtonNext = NewButton("Nex&t >", this);
  ButtonPrev = NewButton("< Bac&k", this);
  ButtonHelp = NewButton("&Help", this);
  ButtonCancel = NewButton("&Close", this);
  connect(ButtonFinish, &QPushButton::clicked, this, [this] { ButtonFinishClick(); });
  connect(ButtonNext, &QPushButton::clicked, this, [this] { ButtonNextClick(); });
  connect(ButtonPrev, &QPushButton::clicked, this, [this] { ButtonPrevClick(); });
  connect(ButtonHelp, &QPushButton::clicked, this, [this] { ButtonHelpClick(); });
  // reject() goes through done(), so closing also stores the pages and saves the project.
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { reject(); });
  // Tab goes along the bottom row as it is shown (the buttons are made in another order).
  SetTabOrder({ButtonHelp, ButtonPrev, ButtonNext, ButtonFinish, ButtonCancel});
}

// ---- Page changes and help -------------------------------------------------------------------

void TCgiWizardForm::PageShown(int index) {
  // Leaving the rule page stores it, whichever way the page is left.
  if (shownPage_ == 1 && index != 1) StorePageValues();
  shownPage_ = index;
  ButtonPrev->setEnabled(index > 0);
  // Back is off on the first page and Next on the last.
  ButtonNext->setEnabled(index < Pages->count() - 1);
}

// One help context per page, by page index.
int TCgiWizardForm::HelpContext() const { return kPageHelp[Pages->currentIndex()]; }

void TCgiWizardForm::ButtonNextClick() {
  const int i = Pages->currentIndex();
  // The page change emits currentChanged, so PageShown runs and stores the rule page when it is
  // left.
  if (i < Pages->count() - 1) Pages->setCurrentIndex(i + 1);
}

void TCgiWizardForm::ButtonPrevClick() {
  const int i = Pages->currentIndex();
  if (i > 0) Pages->setCurrentIndex(i - 1);
}

void TCgiWizardForm::ButtonHelpClick() { s_.help->ShowContext(HelpContext()); }

void TCgiWizardForm::done(int result) {
  // What the pages show stays in the tables and the project, whichever way the window closes.
  if (Pages->currentIndex() == 1) StorePageValues();
  StoreComment();
  // The comment is stored first, so the project saved here has it.
  SaveProject();
  QDialog::done(result);
}
