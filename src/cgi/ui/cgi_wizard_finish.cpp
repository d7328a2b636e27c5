// Finish: the CGI script from the tables and the pages, into the main script's editor.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "cgi/generator/cgi_generator.h"
#include "cgi/generator/mail_recipient.h"
#include "cgi/form/form_charset.h"
#include "cgi/form/form_field_table.h"
#include "cgi/ui/cgi_wizard_form.h"
#include "cgi/ui/line_edit_values.h"
#include "platform/exceptions.h"
#include "platform/prompter.h"
#include "platform/ui/text_codec.h"

void TCgiWizardForm::ButtonFinishClick() {
  Refresh();
  StorePageValues();
  if (ListBoxInputs->currentItem()) StoreComment();
  // A script that refuses every request is not written: the mail page shows the message to mend.
  const std::string recipient = MailTableRecipientProblem(s_.owner.mails());
  if (!recipient.empty()) {
    Pages->setCurrentWidget(EmailPage);
    ShowMessage(recipient);
    return;
  }
  if (CheckWriteLog->isChecked()) s_.owner.intvarsOn();  // stays on in memory
  const TCgiWizardSettings settings = s_.owner.settings();

  TCgiWizardOptions o;
  o.headerLine = settings.headerLine;
  o.mailProg = settings.mailProg;
  o.intvars = settings.intvars;
  o.emailCommandLine = settings.emailCommandLine;
  o.mainDir = s_.owner.installFolder;
  o.parseMethod = ParseMethod();
  o.charset = FormCharsetOfFile(PathOf(FormEdit));
  o.errorHtmlPath = PathOf(ErrorHTMLEdit);
  o.writeLog = CheckWriteLog->isChecked();
  o.logFile = Text(EditLogFile);
  o.replaceNewLines = CheckReplaceNewLines->isChecked();
  o.newLineChar = Text(EditNewLineChar);
  // An empty box is one blank, as the project reads it back: script and project agree.
  if (o.newLineChar.empty()) o.newLineChar = " ";
  o.commaDelimiter = RadioComma->isChecked();
  o.recordFormat = Text(EditRecordFormat);
  o.redirect = RadioRedirect->isChecked();
  o.redirectAddress = Text(EditRedirect);
  o.htmlOutputPath = PathOf(EditHTMLOutput);

  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string script;
  try {
    script = GenerateCgiScript(o, s_.owner.fields(), s_.owner.mails(), s_.host->MainScriptText());
  } catch (const Exception& e) {
    // Nothing is written and the wizard stays open, so the user can mend the cause.
    QApplication::restoreOverrideCursor();
    TMessageBoxRequest request;
    request.Caption = "Quillmate";
    request.Text = e.Message();
    request.Type = mtError;
    s_.prompter->MessageBox(request);
    return;
  }
  s_.host->ReplaceMainScriptText(script);
  emit ScriptGenerated();
  QApplication::restoreOverrideCursor();
  accept();
}
