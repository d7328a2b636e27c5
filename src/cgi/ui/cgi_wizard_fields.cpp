// The wizard's field lists: reading the form, the comments of page 1, the rule page and the
// log record of page 3.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "cgi/form/form_field_table.h"
#include "cgi/form/form_reread.h"
#include "cgi/form/html_form_parser.h"
#include "cgi/generator/log_record_format.h"
#include "cgi/simulation/too_many_fields.h"
#include "cgi/ui/cgi_wizard_form.h"
#include "cgi/ui/line_edit_values.h"
#include "platform/exceptions.h"
#include "platform/ui/text_codec.h"

namespace {
constexpr std::string_view kRuleSuffix = " (v)";
}  // namespace

// ---- Reading the form ------------------------------------------------------------------------

void TForm1::ParseHtmlForm(const std::string& path) {
  Refresh();
  StoreComment();
  ForgetFields();
  ListBoxInputs->clear();
  ListBoxInputs2->clear();
  ComboBox1->clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFormParseResult result;
  std::string problem;
  try {
    result = ReadFormAnew(path, *s_.fields);
  } catch (const Exception& e) {
    problem = e.Message();
  }
  QApplication::restoreOverrideCursor();
  seenGeneration_ = s_.fields->Generation();
  SaveProject();
  if (!problem.empty()) {
    // The table is as it was: the lists show it again.
    FillFieldLists();
    ShowMessage(problem);
    return;
  }
  // The table holds the form's fields alone, each with the rule it kept.
  FillFieldLists();
  const std::string cap = TooManyFieldsMessage(result, *s_.fields);
  if (!cap.empty()) ShowMessage(cap);
  if (!result.leftOut.empty()) ShowMessage(LeftOutFieldsText(result));
}

void TForm1::FillFieldLists() {
  ListBoxInputs->clear();
  ListBoxInputs2->clear();
  ComboBox1->clear();
  const TFormFieldTable& t = *s_.fields;
  for (int i = 0; i < t.Count(); ++i) {
    const validate_rec& r = t.At(i);
    // As a parse lists them: every field of the form, hidden ones too; not the gone ones.
    if (r.type == ftGone) continue;
    ListBoxInputs->addItem(DecodeText(r.perlName));
    ListBoxInputs2->addItem(DecodeText(r.perlName));
    ComboBox1->addItem(DecodeText(RuleListEntry(r)));
  }
  ComboBox1->setCurrentIndex(-1);
}

void TForm1::ForgetFields() {
  selectedField_.clear();
  selectedPosition_ = -1;
  commentField_.clear();
  EditComment->clear();
  ComboBox1->setCurrentIndex(-1);
  ClearRulePage();
}

// ---- Comments ----------------------------------------------------------------------------------

void TForm1::StoreComment() {
  if (commentField_.empty()) return;
  const int i = s_.fields->FindFormField(commentField_);
  if (i >= 0) s_.fields->At(i).comment = Text(EditComment);
}

void TForm1::ListBoxInputsClick() {
  StoreComment();
  commentField_.clear();
  EditComment->clear();
  QListWidgetItem* item = ListBoxInputs->currentItem();
  if (!item) return;
  const std::string name = EncodeText(item->text());
  const int i = s_.fields->FindFormField(name);
  if (i < 0) return;
  commentField_ = name;
  SetText(EditComment, s_.fields->At(i).comment);
}

// ---- The rule page -------------------------------------------------------------------------------

TRulePage TForm1::RulePage() const {
  TRulePage p;
  p.kind = RadioNonBlank->isChecked() ? vkNonBlank
           : RadioEmail->isChecked()  ? vkEmail
           : RadioNumber->isChecked() ? vkNumber
           : RadioPW->isChecked()     ? vkExact
                                      : vkAnything;
  p.editMin = Text(EditMin);
  p.editMax = Text(EditMax);
  p.editPW = Text(EditPW);
  p.checkLength = CheckLength->isChecked();
  p.editLength = Text(EditLength);
  p.editMaxLength = Text(EditMaxLength);
  p.blankOk = CheckBoxBlankOK->isChecked();
  p.errorMessage = Text(EditErrorMsg);
  return p;
}

void TForm1::SetRulePage(const TRulePage& p) {
  QRadioButton* radio[] = {RadioNone, RadioNonBlank, RadioEmail, RadioNumber, RadioPW};
  radio[p.kind >= vkAnything && p.kind <= vkExact ? p.kind : vkAnything]->setChecked(true);
  SetText(EditMin, p.editMin);
  SetText(EditMax, p.editMax);
  SetText(EditPW, p.editPW);
  CheckLength->setChecked(p.checkLength);
  SetText(EditLength, p.editLength);
  SetText(EditMaxLength, p.editMaxLength);
  CheckBoxBlankOK->setChecked(p.blankOk);
  SetText(EditErrorMsg, p.errorMessage);
}

void TForm1::ClearRulePage() { SetRulePage(TRulePage{}); }

void TForm1::ComboBox1Change() {
  StorePageValues();
  ShowFieldRule();
}

void TForm1::ShowFieldRule() {
  std::string name = EncodeText(ComboBox1->currentText());
  if (name.size() >= kRuleSuffix.size() && name.compare(name.size() - kRuleSuffix.size(), kRuleSuffix.size(), kRuleSuffix) == 0)
    name.resize(name.size() - kRuleSuffix.size());
  selectedField_ = name;
  selectedPosition_ = ComboBox1->currentIndex();
  if (name.empty()) return;
  const int i = s_.fields->FindFormField(name);
  if (i < 0) return;
  TRulePage page = RulePage();
  ::ShowFieldRule(s_.fields->At(i), page);
  SetRulePage(page);
}

void TForm1::StorePageValues() {
  if (selectedField_.empty()) return;
  const int i = s_.fields->FindFormField(selectedField_);
  if (i < 0) return;
  validate_rec& r = s_.fields->At(i);
  ::StorePageValues(RulePage(), r);
  if (selectedPosition_ >= 0 && selectedPosition_ < ComboBox1->count())
    ComboBox1->setItemText(selectedPosition_, DecodeText(RuleListEntry(r)));
}

void TForm1::DefaultErrorMessage(const char* format) {
  if (!EditErrorMsg->text().isEmpty()) return;
  const std::string field = selectedField_.empty() ? std::string() : selectedField_.substr(1);
  SetText(EditErrorMsg, Format(format, field));
}

void TForm1::RadioNoneClick() { EditErrorMsg->clear(); }
void TForm1::RadioNonBlankClick() { DefaultErrorMessage("Field '%s' must be filled in."); }
void TForm1::RadioEmailClick() { DefaultErrorMessage("Please enter a valid email address"); }
void TForm1::RadioNumberClick() { DefaultErrorMessage("The value in field '%s' is not valid"); }
void TForm1::RadioPWClick() { DefaultErrorMessage("The password you entered is not valid."); }

void TForm1::CheckLengthClick() {
  if (CheckLength->isChecked()) DefaultErrorMessage("The value you entered in field '%s'is not valid.");
}

// ---- The log record --------------------------------------------------------------------------------

void TForm1::AppendToRecord(const std::string& item) {
  SetText(EditRecordFormat, AppendRecordItem(Text(EditRecordFormat), RadioTab->isChecked(), item));
}

void TForm1::Button1Click() {
  const int n = ListBoxInputs2->count();
  if (n == 0) return;
  int row = ListBoxInputs2->currentRow();
  if (row < 0) {
    row = 0;
    ListBoxInputs2->setCurrentRow(row);
  }
  AppendToRecord(EncodeText(ListBoxInputs2->item(row)->text()));
  ListBoxInputs2->setCurrentRow((row + 1) % n);
}

void TForm1::Button3Click() {
  const int n = ListBoxInputs2->count();
  if (n == 0) return;
  ListBoxInputs2->setCurrentRow(0);
  for (int i = 0; i < n; ++i) Button1Click();
}

void TForm1::Button5Click() { AppendToRecord("$datetime"); }
