// Page 4 of the wizard: the five mail messages.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "cgi/mail/email_rec.h"
#include "cgi/ui/cgi_wizard_form.h"
#include "cgi/ui/email_form.h"
#include "platform/ui/text_codec.h"

// openMessage makes message N the one the dialog edits, so FormShow loads it and the dialog's OK
// writes into this same record.
void TCgiWizardForm::ButtonMailClick(int n) {
  email_rec& mail = s_.owner.openMessage(n);
  mailForm_->FormShow();
  if (ShowModal(*mailForm_) != QDialog::Accepted) {
    // A box checked to open the dialog shows whether the mail is sent after a Cancel too.
    CheckBoxMail[n - 1]->setChecked(mail.enabled != 0);
    return;
  }
  LabelMail[n - 1]->setText(DecodeText(MailSummary(mail)));
  // While the flag is set, CheckBoxMailClick returns at once, so checking the box here cannot
  // reopen the dialog.
  projectLoading_ = true;
  CheckBoxMail[n - 1]->setChecked(true);
  projectLoading_ = false;
  // N counts from 1, so index N is the next slot: opening mail 2 enables slot 3, and mail 5 has no
  // slot after it.
  if (n < kMails) {
    ButtonMail[n]->setEnabled(true);
    CheckBoxMail[n]->setEnabled(true);
  }
}

void TCgiWizardForm::CheckBoxMailClick(int n) {
  // Checks made by ShowMailPage or ButtonMailClick set this flag and must not open the dialog or
  // stop a mail.
  if (projectLoading_) return;
  if (CheckBoxMail[n - 1]->isChecked()) {
    ButtonMailClick(n);
  } else {
    s_.owner.stopMessage(n);
  }
}

// Only the first slot starts enabled, and each stored mail enables the slot after it: with two
// mails, slots 1 to 3 can be used. The loop indexes LabelMail by the table's position.
void TCgiWizardForm::ShowMailPage() {
  projectLoading_ = true;
  for (int i = 0; i < kMails; ++i) {
    CheckBoxMail[i]->setChecked(false);
    CheckBoxMail[i]->setEnabled(i == 0);
    ButtonMail[i]->setEnabled(i == 0);
    LabelMail[i]->clear();
  }
  const TMailTable& mails = s_.owner.mails();
  for (int i = 0; i < mails.Count(); ++i) {
    const email_rec& mail = mails.At(i);
    LabelMail[i]->setText(DecodeText(MailSummary(mail)));
    CheckBoxMail[i]->setChecked(mail.enabled != 0);
    if (i + 1 < kMails) {
      ButtonMail[i + 1]->setEnabled(true);
      CheckBoxMail[i + 1]->setEnabled(true);
    }
  }
  projectLoading_ = false;
}
