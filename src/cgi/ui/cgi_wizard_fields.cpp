// The wizard's field lists: reading the form, the comments of page 1, the rule page and the
// log record of page 3.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <algorithm>

#include "cgi/form/dropped_field_rules.h"
#include "cgi/form/form_field_table.h"
#include "cgi/form/form_reread.h"
#include "cgi/form/html_form_parser.h"
#include "cgi/generator/log_record_format.h"
#include "cgi/generator/log_record_renewal.h"
#include "cgi/generator/template_references_lacking.h"
#include "cgi/mail/email_rec.h"
#include "cgi/simulation/too_many_fields.h"
#include "cgi/ui/cgi_wizard_form.h"
#include "cgi/ui/line_edit_values.h"
#include "platform/exceptions.h"
#include "platform/prompter.h"
#include "platform/ui/text_codec.h"

namespace {
// Stripped by ShowFieldRule from the end of a rule combo entry to get the field name back.
constexpr std::string_view kRuleSuffix = " (v)";
}  // namespace

// ---- Reading the form ------------------------------------------------------------------------

bool TCgiWizardForm::ParseHtmlForm(const std::string& path) {
  Refresh();
  // Writes the comment being edited into the current table before that table is replaced.
  StoreComment();
  // The form is read into a table of its own first: the fields of the form before stay
  // until the user agrees to what the new one drops.
  TFormFieldTable fresh;
  TFormParseResult result;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // The new form goes into fresh; the project's table is untouched until the user has agreed.
    result = ::ParseHtmlForm(path, fresh);
  } catch (const Exception& e) {
    QApplication::restoreOverrideCursor();
    ShowMessage(e.Message());
    return false;
  }
  // Restored on both the failure and the success path, before any message box is shown.
  QApplication::restoreOverrideCursor();
  // An empty question means the new form drops no field that has a rule, so no confirmation is
  // asked.
  const std::string question = DroppedFieldRulesQuestion(FieldRulesDroppedBy(s_.owner.fields(), fresh), path);
  if (!question.empty()) {
    TMessageBoxRequest request;
    request.Caption = "Quillmate";
    request.Text = question;
    request.Type = mtConfirmation;
    request.Buttons = mbOKCancel;
    request.DefaultResult = mrCancel;
    // Cancelling returns with the old fields, the log record and the project left as they were.
    if (s_.prompter->MessageBox(request) != mrOk) return false;
  }
  // The log record and the texts that print fields were made for the fields read before.
  const TLogRecordBefore record = LogRecordBeforeNewForm(Text(EditRecordFormat), s_.owner.fields());
  const std::string templatesLack = TemplatesLackText(TemplateLacks(fresh));
  // Clears the selection and the comment target, which name fields of the old table.
  ForgetFields();
  s_.owner.takeFormFields(std::move(fresh));
  seenGeneration_ = s_.owner.fields().Generation();
  const TLogRecordRenewal renewal = LogRecordForNewForm(record, s_.owner.fields());
  // The record format box is rewritten only when the renewal changed it.
  if (renewal.format != record.format) SetText(EditRecordFormat, renewal.format);
  SetPath(FormEdit, path);
  SaveProject();
  // The table holds the form's fields alone, each with the rule it kept.
  FillFieldLists();
  // Messages come in this order: the caps, the left-out fields, then the log record and template
  // lacks together in one box, separated by a blank line when both are present.
  const std::string cap = TooManyFieldsMessage(result, s_.owner.fields());
  if (!cap.empty()) ShowMessage(cap);
  if (!result.leftOut.empty()) ShowMessage(LeftOutFieldsText(result));
  std::string lacks = LogRecordLacksText(renewal.lacking);
  if (!lacks.empty() && !templatesLack.empty()) lacks += "\n\n";
  lacks += templatesLack;
  if (!lacks.empty()) ShowMessage(lacks);
  return true;
}

std::vector<TTemplateLack> TCgiWizardForm::TemplateLacks(const TFormFieldTable& fresh) const {
  const TFormFieldTable& old = s_.owner.fields();
  std::vector<TTemplateLack> lacks;
  // The answer page is checked only when the page is generated; with a redirect it is not used.
  if (RadioDynamic->isChecked()) {
    const std::string page = PathOf(EditHTMLOutput);
    lacks.push_back({"The answer page " + page, false, FileReferencesLacking(page, old, fresh)});
  }
  const std::string errorPage = PathOf(ErrorHTMLEdit);
  lacks.push_back({"The error page " + errorPage, false, FileReferencesLacking(errorPage, old, fresh, true)});
  const TMailTable& mails = s_.owner.mails();
  for (int n = 0; n < mails.Count(); ++n) {
    const email_rec& mail = mails.At(n);
    if (!mail.enabled) continue;
    // Messages are numbered by their position in the table, starting from 1; disabled ones are
    // skipped but keep their numbers.
    TTemplateLack lack{"Message #" + std::to_string(n + 1), true, {}};
    const std::string body = mail.body.value_or("");
    // References lacking from To, From, Subject and body are merged in first-seen order, each
    // once; a message without a body adds none from it.
    for (const std::string* text : {&mail.to, &mail.from, &mail.subject, &body})
      for (std::string& r : ReferencesLacking(*text, old, fresh))
        if (std::find(lack.references.begin(), lack.references.end(), r) == lack.references.end())
          lack.references.push_back(std::move(r));
    lacks.push_back(std::move(lack));
  }
  return lacks;
}

void TCgiWizardForm::FillFieldLists() {
  ListBoxInputs->clear();
  ListBoxRecordFields->clear();
  ComboField->clear();
  const TFormFieldTable& t = s_.owner.fields();
  // The three lists are filled from the same records in the same order. Names are shown decoded,
  // and handlers encode the shown text back to find the record.
  for (int i = 0; i < t.Count(); ++i) {
    const validate_rec& r = t.At(i);
    // As a parse lists them: every field of the form, hidden ones too; not the gone ones.
    if (r.type == ftGone) continue;
    ListBoxInputs->addItem(DecodeText(r.perlName));
    ListBoxRecordFields->addItem(DecodeText(r.perlName));
    ComboField->addItem(DecodeText(RuleListEntry(r)));
  }
  // Leaves no field selected, so no rule is shown or stored until the user picks one.
  ComboField->setCurrentIndex(-1);
}

void TCgiWizardForm::ForgetFields() {
  selectedField_.clear();
  // With no position, StorePageValues cannot rename a combo entry of the old list.
  selectedPosition_ = -1;
  commentField_.clear();
  EditComment->clear();
  ComboField->setCurrentIndex(-1);
  ClearRulePage();
}

// ---- Comments ----------------------------------------------------------------------------------

void TCgiWizardForm::StoreComment() {
  if (commentField_.empty()) return;
  // When the field is no longer in the table, the edited text is dropped.
  if (validate_rec* r = s_.owner.field(commentField_)) r->comment = Text(EditComment);
}

void TCgiWizardForm::ListBoxInputsClick() {
  StoreComment();
  // The target is cleared first, so a click that finds no field leaves no comment bound to the
  // previous one.
  commentField_.clear();
  EditComment->clear();
  QListWidgetItem* item = ListBoxInputs->currentItem();
  if (!item) return;
  const std::string name = EncodeText(item->text());
  const validate_rec* r = s_.owner.field(name);
  if (!r) return;
  commentField_ = name;
  SetText(EditComment, r->comment);
}

// ---- The rule page -------------------------------------------------------------------------------

TRulePage TCgiWizardForm::RulePage() const {
  TRulePage p;
  // The first checked radio in this order decides; with none checked the kind is vkAnything.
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

void TCgiWizardForm::SetRulePage(const TRulePage& p) {
  QRadioButton* radio[] = {RadioNone, RadioNonBlank, RadioEmail, RadioNumber, RadioPW};
  // The radios are listed in the order of the kinds, which index the array directly; a kind
  // outside vkAnything..vkExact shows Anything.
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

void TCgiWizardForm::ClearRulePage() { SetRulePage(TRulePage{}); }

void TCgiWizardForm::ComboFieldChange() {
  // The previous field's page is stored before the new field's rule replaces it on the page; in
  // the other order the old rule would be lost.
  StorePageValues();
  ShowFieldRule();
}

void TCgiWizardForm::ShowFieldRule() {
  std::string name = EncodeText(ComboField->currentText());
  // For example, "name (v)" gives "name"; an entry without the suffix is used as it stands.
  if (name.size() >= kRuleSuffix.size() && name.compare(name.size() - kRuleSuffix.size(), kRuleSuffix.size(), kRuleSuffix) == 0)
    name.resize(name.size() - kRuleSuffix.size());
  selectedField_ = name;
  selectedPosition_ = ComboField->currentIndex();
  // With no field named, the page keeps what it shows.
  if (name.empty()) return;
  const validate_rec* r = s_.owner.field(name);
  if (!r) return;
  // The page's current values go in, and whatever ::ShowFieldRule leaves in it is shown.
  TRulePage page = RulePage();
  ::ShowFieldRule(*r, page);
  SetRulePage(page);
}

void TCgiWizardForm::StorePageValues() {
  if (selectedField_.empty()) return;
  validate_rec* r = s_.owner.field(selectedField_);
  if (!r) return;
  ::StorePageValues(RulePage(), *r);
  // Rewrites the entry of the field being left, so its label follows the rule just stored.
  if (selectedPosition_ >= 0 && selectedPosition_ < ComboField->count())
    ComboField->setItemText(selectedPosition_, DecodeText(RuleListEntry(*r)));
}

void TCgiWizardForm::DefaultErrorMessage(const char* format) {
  // Fills the box only when it is empty, so a message the user wrote is kept.
  if (!EditErrorMsg->text().isEmpty()) return;
  // Drops the first character of the selected field's name before it goes into the message.
  const std::string field = selectedField_.empty() ? std::string() : selectedField_.substr(1);
  SetText(EditErrorMsg, Format(format, field));
}

void TCgiWizardForm::RadioNoneClick() { EditErrorMsg->clear(); }
void TCgiWizardForm::RadioNonBlankClick() { DefaultErrorMessage("Field '%s' must be filled in."); }
void TCgiWizardForm::RadioEmailClick() { DefaultErrorMessage("Please enter a valid email address"); }
void TCgiWizardForm::RadioNumberClick() { DefaultErrorMessage("The value in field '%s' is not valid"); }
void TCgiWizardForm::RadioPWClick() { DefaultErrorMessage("The password you entered is not valid."); }

void TCgiWizardForm::CheckLengthClick() {
  // Only checking the box fills a message; unchecking leaves the text alone.
  if (CheckLength->isChecked()) DefaultErrorMessage("The value you entered in field '%s'is not valid.");
}

// ---- The log record --------------------------------------------------------------------------------

void TCgiWizardForm::AppendToRecord(const std::string& item) {
  // The delimiter follows the Tab or Comma radio at the moment the item is added.
  SetText(EditRecordFormat, AppendRecordItem(Text(EditRecordFormat), RadioTab->isChecked(), item));
}

void TCgiWizardForm::ButtonAddFieldClick() {
  const int n = ListBoxRecordFields->count();
  if (n == 0) return;
  int row = ListBoxRecordFields->currentRow();
  // With no row selected, the first field is added.
  if (row < 0) {
    row = 0;
    ListBoxRecordFields->setCurrentRow(row);
  }
  AppendToRecord(EncodeText(ListBoxRecordFields->item(row)->text()));
  // Advances to the next row and wraps: with 3 fields, adding row 2 selects row 0.
  ListBoxRecordFields->setCurrentRow((row + 1) % n);
}

void TCgiWizardForm::ButtonAddAllClick() {
  const int n = ListBoxRecordFields->count();
  if (n == 0) return;
  ListBoxRecordFields->setCurrentRow(0);
  // Starting at row 0, n calls add every field once in list order and end back at row 0.
  for (int i = 0; i < n; ++i) ButtonAddFieldClick();
}

void TCgiWizardForm::ButtonAddDateTimeClick() { AppendToRecord("$datetime"); }
