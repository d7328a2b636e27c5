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

QPushButton* NewButton(const char* caption, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setAutoDefault(false);
  return b;
}
QLineEdit* NewEdit(const char* text, int maxLength, QWidget* parent) {
  auto* e = new QLineEdit(QString::fromLatin1(text), parent);
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}
}  // namespace

TForm1::TForm1(TCgiWizardServices services, QWidget* parent) : QDialog(parent), s_(services) {
  setWindowTitle("Quillmate CGI Wizard");
  setModal(true);
  setSizeGripEnabled(false);
  PageControl1 = new QTabWidget(this);
  BuildPage1();
  BuildPage2();
  BuildPage3();
  BuildPage4();
  BuildPage5();
  BuildBottom();
  mailForm_ = new TFormEmail(*s_.fields, *s_.mails, *s_.prompter, *s_.help, this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButtonHelp);
  buttons->addStretch(1);
  buttons->addWidget(ButtonPrev);
  buttons->addWidget(ButtonNext);
  buttons->addSpacing(12);
  buttons->addWidget(ButtonFinish);
  buttons->addWidget(ButtonCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(buttons);

  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { PageShown(index); });
  // Constructor: no selected field, page 1 shown.
  selectedField_.clear();
  PageControl1->setCurrentIndex(0);
  PageShown(0);
  seenGeneration_ = s_.fields->Generation();
  ShowMailPage();
}

TForm1::~TForm1() {
  // The tables may be gone already: no handler runs while the controls go.
  for (QWidget* w : findChildren<QWidget*>()) w->disconnect(this);
}

void TForm1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(*this);
}

// ---- Pages ---------------------------------------------------------------------------------

void TForm1::BuildPage1() {
  TabSheet1 = new QWidget;
  PageControl1->addTab(TabSheet1, "1. Read Form Data");
  ButtonSelectForm = NewButton("&Select >>", TabSheet1);
  FormEdit = NewEdit("", 0, TabSheet1);
  FormEdit->setReadOnly(true);
  ButtonViewForm = NewButton("&View", TabSheet1);
  Button2 = NewButton("&Edit", TabSheet1);
  RadioGroupParse = new QGroupBox("Input Parse Method", TabSheet1);
  parseGroup_ = new QButtonGroup(this);
  auto* parseLayout = new QHBoxLayout(RadioGroupParse);
  const char* items[] = {"St&andard", "c&gi-lib.pl", "CGI.&pm"};
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(QString::fromLatin1(items[i]), RadioGroupParse);
    parseGroup_->addButton(r, i);
    parseLayout->addWidget(r);
  }
  parseLayout->addStretch(1);
  SetParseMethod(0);
  ListBoxInputs = new QListWidget(TabSheet1);
  EditComment = NewEdit("", kCommentMax, TabSheet1);

  auto* formRow = new QHBoxLayout;
  formRow->addWidget(ButtonSelectForm);
  formRow->addWidget(FormEdit, 1);
  formRow->addWidget(ButtonViewForm);
  formRow->addWidget(Button2);
  auto* l = new QVBoxLayout(TabSheet1);
  l->addWidget(new QLabel("HTML form:", TabSheet1));
  l->addLayout(formRow);
  l->addWidget(RadioGroupParse);
  l->addWidget(new QLabel("Fields in the form:", TabSheet1));
  l->addWidget(ListBoxInputs, 1);
  l->addWidget(new QLabel("Optional Description/Comment for selected field", TabSheet1));
  l->addWidget(EditComment);

  connect(ButtonSelectForm, &QPushButton::clicked, this, [this] { ButtonSelectFormClick(); });
  connect(ButtonViewForm, &QPushButton::clicked, this, [this] { ButtonViewFormClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(ListBoxInputs, &QListWidget::currentRowChanged, this, [this] { ListBoxInputsClick(); });
}

void TForm1::BuildPage2() {
  TabSheet2 = new QWidget;
  PageControl1->addTab(TabSheet2, "2. Validate Inputs");
  ComboBox1 = new QComboBox(TabSheet2);
  ComboBox1->setMinimumContentsLength(24);
  RadioNone = new QRadioButton("&Anything (No Validation)", TabSheet2);
  RadioNonBlank = new QRadioButton("&Non-blank", TabSheet2);
  RadioEmail = new QRadioButton("in &E-mail address format", TabSheet2);
  RadioNumber = new QRadioButton("A n&umber:", TabSheet2);
  RadioPW = new QRadioButton("E&xactly equal to:", TabSheet2);
  RadioNone->setChecked(true);
  EditMin = NewEdit("0", static_cast<int>(kMaxBoundChars), TabSheet2);
  EditMax = NewEdit("", static_cast<int>(kMaxBoundChars), TabSheet2);
  EditPW = NewEdit("", static_cast<int>(kMaxBoundChars), TabSheet2);
  CheckLength = new QCheckBox("&Require that the value entered have at least", TabSheet2);
  EditLength = NewEdit("5", 9, TabSheet2);
  EditMaxLength = NewEdit("5", 9, TabSheet2);
  for (QLineEdit* e : {EditLength, EditMaxLength}) e->setMaximumWidth(60);
  CheckBoxBlankOK = new QCheckBox("Field may be left &blank", TabSheet2);
  EditErrorMsg = NewEdit("", static_cast<int>(kMaxErrorMessageChars), TabSheet2);
  ErrorHTMLEdit = NewEdit("", 0, TabSheet2);
  ButtonErrorHTML = NewButton("&Select >>", TabSheet2);
  ButtonErrorView = NewButton("&View", TabSheet2);
  ButtonErrorEdit = NewButton("E&dit", TabSheet2);
  setTabOrder(ButtonErrorHTML, ErrorHTMLEdit);  // the row reads: Select, the file, View, Edit

  auto* fieldRow = new QHBoxLayout;
  fieldRow->addWidget(new QLabel("Field:", TabSheet2));
  fieldRow->addWidget(ComboBox1, 1);
  auto* rule = new QGroupBox("The value entered must be", TabSheet2);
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
  lengthRow->addWidget(new QLabel("and at most", TabSheet2));
  lengthRow->addWidget(EditMaxLength);
  lengthRow->addWidget(new QLabel("characters", TabSheet2));
  lengthRow->addStretch(1);
  auto* errorRow = new QHBoxLayout;
  errorRow->addWidget(ButtonErrorHTML);
  errorRow->addWidget(ErrorHTMLEdit, 1);
  errorRow->addWidget(ButtonErrorView);
  errorRow->addWidget(ButtonErrorEdit);
  auto* l = new QVBoxLayout(TabSheet2);
  l->addLayout(fieldRow);
  l->addWidget(rule);
  l->addLayout(lengthRow);
  l->addWidget(CheckBoxBlankOK);
  l->addWidget(new QLabel("Error message:", TabSheet2));
  l->addWidget(EditErrorMsg);
  l->addStretch(1);
  l->addWidget(new QLabel("Error page template (the messages go where it says [$message]):", TabSheet2));
  l->addLayout(errorRow);

  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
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

void TForm1::BuildPage3() {
  TabSheet5 = new QWidget;
  PageControl1->addTab(TabSheet5, "3. Write Data to Text File");
  CheckWriteLog = new QCheckBox("Write data to a text file", TabSheet5);
  EditLogFile = NewEdit("log.txt", 0, TabSheet5);
  CheckReplaceNewLines = new QCheckBox("Replace line breaks in TextArea data with:", TabSheet5);
  CheckReplaceNewLines->setChecked(true);
  EditNewLineChar = NewEdit("  ", 9, TabSheet5);
  EditNewLineChar->setMaximumWidth(80);
  auto* delimiter = new QGroupBox("Field delimiter", TabSheet5);
  RadioTab = new QRadioButton("Tab", delimiter);
  RadioComma = new QRadioButton("Comma", delimiter);
  RadioTab->setChecked(true);
  auto* dl = new QHBoxLayout(delimiter);
  dl->addWidget(RadioTab);
  dl->addWidget(RadioComma);
  dl->addStretch(1);
  EditRecordFormat = NewEdit("", kRecordFormatMax, TabSheet5);
  ListBoxInputs2 = new QListWidget(TabSheet5);
  Button1 = NewButton("Add Field to Record", TabSheet5);
  Button3 = NewButton("Add All", TabSheet5);
  Button5 = NewButton("Add Date/Time", TabSheet5);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(CheckWriteLog);
  fileRow->addWidget(new QLabel("File name:", TabSheet5));
  fileRow->addWidget(EditLogFile, 1);
  auto* nlRow = new QHBoxLayout;
  nlRow->addWidget(CheckReplaceNewLines);
  nlRow->addWidget(EditNewLineChar);
  nlRow->addStretch(1);
  auto* side = new QVBoxLayout;
  side->addWidget(Button1);
  side->addWidget(Button3);
  side->addWidget(Button5);
  side->addStretch(1);
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(ListBoxInputs2, 1);
  listRow->addLayout(side);
  auto* l = new QVBoxLayout(TabSheet5);
  l->addLayout(fileRow);
  l->addLayout(nlRow);
  l->addWidget(delimiter);
  l->addWidget(new QLabel("Record format:", TabSheet5));
  l->addWidget(EditRecordFormat);
  l->addLayout(listRow, 1);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(ListBoxInputs2, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
}

void TForm1::BuildPage4() {
  TabSheet3 = new QWidget;
  PageControl1->addTab(TabSheet3, "4. Send Email");
  auto* g = new QGridLayout(TabSheet3);
  for (int i = 0; i < kMails; ++i) {
    const int n = i + 1;
    ButtonMail[i] = NewButton(("Message #&" + std::to_string(n)).c_str(), TabSheet3);
    CheckBoxMail[i] = new QCheckBox(TabSheet3);
    LabelMail[i] = new QLabel(TabSheet3);
    LabelMail[i]->setTextFormat(Qt::PlainText);
    LabelMail[i]->setMinimumWidth(320);
    g->addWidget(ButtonMail[i], i, 0);
    g->addWidget(CheckBoxMail[i], i, 1);
    g->addWidget(LabelMail[i], i, 2);
    connect(ButtonMail[i], &QPushButton::clicked, this, [this, n] { ButtonMailClick(n); });
    connect(CheckBoxMail[i], &QCheckBox::clicked, this, [this, n] { CheckBoxMailClick(n); });
  }
  g->setColumnStretch(2, 1);
  g->setRowStretch(kMails, 1);
}

void TForm1::BuildPage5() {
  TabSheet4 = new QWidget;
  PageControl1->addTab(TabSheet4, "5. Display HTML");
  RadioDynamic = new QRadioButton(
      "&Generate page dynamically. This option allows you to easily customize the output based on the "
      "user's inputs.",
      TabSheet4);
  RadioDynamic->setChecked(true);
  RadioRedirect = new QRadioButton("&Redirect the user to an existing webpage.", TabSheet4);
  EditRedirect = NewEdit("http://", 0, TabSheet4);
  EditHTMLOutput = NewEdit("", 0, TabSheet4);
  ButtonHTMLOuput = NewButton("&Select >>", TabSheet4);
  ButtonViewOutput = NewButton("&View", TabSheet4);
  Button4 = NewButton("&Edit", TabSheet4);
  // Tab goes as the page reads: each choice, then what belongs to it.
  SetTabOrder({RadioDynamic, ButtonHTMLOuput, EditHTMLOutput, ButtonViewOutput, Button4, RadioRedirect, EditRedirect});

  auto* templateRow = new QHBoxLayout;
  templateRow->addSpacing(20);
  templateRow->addWidget(ButtonHTMLOuput);
  templateRow->addWidget(EditHTMLOutput, 1);
  templateRow->addWidget(ButtonViewOutput);
  templateRow->addWidget(Button4);
  auto* redirectRow = new QHBoxLayout;
  redirectRow->addSpacing(20);
  redirectRow->addWidget(EditRedirect, 1);
  auto* l = new QVBoxLayout(TabSheet4);
  l->addWidget(RadioDynamic);
  auto* templateLabel = new QLabel("HTML page template:", TabSheet4);
  templateLabel->setContentsMargins(20, 0, 0, 0);
  l->addWidget(templateLabel);
  l->addLayout(templateRow);
  l->addSpacing(12);
  l->addWidget(RadioRedirect);
  l->addLayout(redirectRow);
  l->addStretch(1);

  connect(ButtonHTMLOuput, &QPushButton::clicked, this, [this] { ButtonHTMLOuputClick(); });
  connect(ButtonViewOutput, &QPushButton::clicked, this, [this] { ButtonViewOutputClick(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

void TForm1::BuildBottom() {
  ButtonFinish = NewButton("&Finish", this);
  ButtonNext = NewButton("Nex&t >", this);
  ButtonPrev = NewButton("< Bac&k", this);
  ButtonHelp = NewButton("&Help", this);
  ButtonCancel = NewButton("&Close", this);
  connect(ButtonFinish, &QPushButton::clicked, this, [this] { ButtonFinishClick(); });
  connect(ButtonNext, &QPushButton::clicked, this, [this] { ButtonNextClick(); });
  connect(ButtonPrev, &QPushButton::clicked, this, [this] { ButtonPrevClick(); });
  connect(ButtonHelp, &QPushButton::clicked, this, [this] { ButtonHelpClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { reject(); });
  // Tab goes along the bottom row as it is shown (the buttons are made in another order).
  SetTabOrder({ButtonHelp, ButtonPrev, ButtonNext, ButtonFinish, ButtonCancel});
}

// ---- Page changes and help -------------------------------------------------------------------

void TForm1::PageShown(int index) {
  // Leaving the rule page stores it, whichever way the page is left.
  if (shownPage_ == 1 && index != 1) StorePageValues();
  shownPage_ = index;
  ButtonPrev->setEnabled(index > 0);
  ButtonNext->setEnabled(index < PageControl1->count() - 1);
}

int TForm1::HelpContext() const { return kPageHelp[PageControl1->currentIndex()]; }

void TForm1::ButtonNextClick() {
  const int i = PageControl1->currentIndex();
  if (i < PageControl1->count() - 1) PageControl1->setCurrentIndex(i + 1);
}

void TForm1::ButtonPrevClick() {
  const int i = PageControl1->currentIndex();
  if (i > 0) PageControl1->setCurrentIndex(i - 1);
}

void TForm1::ButtonHelpClick() { s_.help->ShowContext(HelpContext()); }

void TForm1::done(int result) {
  // What the pages show stays in the tables and the project, whichever way the window closes.
  if (PageControl1->currentIndex() == 1) StorePageValues();
  StoreComment();
  SaveProject();
  QDialog::done(result);
}
