// The wizard's values in the project of the main script.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include "cgi/form/form_field_table.h"
#include "cgi/generator/wizard_settings.h"
#include "cgi/ui/cgi_wizard_form.h"
#include "cgi/ui/line_edit_values.h"
#include "platform/ui/text_codec.h"

// checkedId is -1 when no button is checked, which is stored as method 0.
int TCgiWizardForm::ParseMethod() const { return std::max(0, parseGroup_->checkedId()); }

void TCgiWizardForm::SetParseMethod(int index) {
  QAbstractButton* b = parseGroup_->button(index);
  // A stored method with no button of its own shows as method 0.
  if (!b) b = parseGroup_->button(0);
  b->setChecked(true);
}

void TCgiWizardForm::LoadProject() {
  const TWizardSettings& w = s_.owner.wizard();
  SetPath(FormEdit, w.form);
  SetPath(ErrorHTMLEdit, w.errout);
  SetPath(EditHTMLOutput, w.dout);
  SetText(EditRedirect, w.rout);
  SetParseMethod(w.parse);
  (w.out != 0 ? RadioRedirect : RadioDynamic)->setChecked(true);
  CheckWriteLog->setChecked(w.dolog != 0);
  CheckReplaceNewLines->setChecked(w.logrepnl != 0);
  SetText(EditLogFile, w.logfile);
  SetText(EditRecordFormat, w.logrec);
  SetText(EditNewLineChar, w.nlchar);
  (w.logdelim != 0 ? RadioComma : RadioTab)->setChecked(true);
  // The records the page and the comment showed are gone.
  ForgetFields();
  // The field lists, the rule page and the mail page are refilled from the project's tables after
  // the simple values.
  FillFieldLists();
  ShowMailPage();
  // Remembering the generation keeps Refresh from reloading until the field table is refilled
  // again.
  seenGeneration_ = s_.owner.fields().Generation();
}

void TCgiWizardForm::SaveProject() {
  TWizardSettings& w = s_.owner.wizard();
  w.form = PathOf(FormEdit);
  w.errout = PathOf(ErrorHTMLEdit);
  w.dout = PathOf(EditHTMLOutput);
  w.rout = Text(EditRedirect);
  w.parse = ParseMethod();
  // The same encoding LoadProject reads: 0 for a dynamic answer page, 1 for a redirect.
  w.out = RadioDynamic->isChecked() ? 0 : 1;
  w.dolog = CheckWriteLog->isChecked() ? 1 : 0;
  w.logrepnl = CheckReplaceNewLines->isChecked() ? 1 : 0;
  w.logfile = Text(EditLogFile);
  w.logrec = Text(EditRecordFormat);
  w.nlchar = Text(EditNewLineChar);
  w.logdelim = RadioComma->isChecked() ? 1 : 0;
}

void TCgiWizardForm::Refresh() {
  // A changed generation means a project load refilled the table since the controls last showed
  // it.
  if (s_.owner.fields().Generation() != seenGeneration_) LoadProject();
}
