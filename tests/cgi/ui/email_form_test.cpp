// The "Compose Email" dialog on a real field and mail table.
#include "cgi/ui/email_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "cgi/mail/email_rec.h"
#include "cgi/form/form_field_table.h"
#include "cgi/generator/mail_recipient.h"
#include "platform/help_service.h"
#include "platform/scripted_prompter.h"

namespace {
// Builds the dialog on a table of three fields and a mail table; the two lambdas hand the dialog
// the fixture's own table and the record at mails.currentIndex, so the message the dialog edits is
// whichever one Open made current.
class EmailForm : public ::testing::Test {
 protected:
  EmailForm()
      : dialog([this]() -> const TFormFieldTable& { return fields; },
               [this]() -> email_rec& { return mails.At(mails.currentIndex); }, prompter, help) {
    for (const char* n : {"$email", "$first-name", "$old"}) {
      std::string name = n;
      fields.AddFormField(name, ftText, "", 0, bkNone);
    }
    // $old stays in the table but is marked not valid, so the dialog leaves it out of its lists.
    fields.At(2).valid = 0;
  }
  // Opens message N as page 4 of the wizard does.
  email_rec& Open(int n) {
    // N counts from 1: Open(2) leaves two messages and currentIndex 1. FormShow then loads the
    // record into the controls.
    email_rec& m = mails.OpenMessage(n);
    dialog.FormShow();
    return m;
  }
  static std::vector<std::string> Items(const QComboBox* c) {
    std::vector<std::string> out;
    for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i).toStdString());
    return out;
  }

  TFormFieldTable fields;
  TMailTable mails;
  TScriptedPrompter prompter;
  TRecordingHelpService help;
  // Declared last so that fields, mails, prompter and help are built before the dialog that is
  // given them.
  TFormEmail dialog;
};
}  // namespace

TEST_F(EmailForm, ValidFieldsAreOfferedAsReferences) {
  Open(1);
  // $first-name is offered with its hyphen as an underscore; $old, not valid, is not offered.
  const std::vector<std::string> refs = {"[$email]", "[$first_name]"};
  EXPECT_EQ(Items(dialog.ComboBoxTo), refs);
  EXPECT_EQ(Items(dialog.ComboBoxFrom), refs);
  EXPECT_EQ(Items(dialog.ComboBoxFields), refs);
  EXPECT_EQ(dialog.windowTitle(), "Compose Email");
  EXPECT_TRUE(dialog.ComboBoxPriority->isHidden());
  // A reference chosen twice goes in twice, at the caret.
  dialog.RichEditBody->setPlainText("Hi ");
  dialog.RichEditBody->moveCursor(QTextCursor::End);
  for (int i = 0; i < 2; ++i) {
    // Setting the same index again sends no change signal, so the handler is called by hand each
    // time.
    dialog.ComboBoxFields->setCurrentIndex(1);
    dialog.ComboBoxFieldsChange();
  }
  EXPECT_EQ(dialog.RichEditBody->toPlainText(), "Hi [$first_name][$first_name]");
  dialog.ButtonHelp->click();
  // The Help button asks the help service for the dialog's context.
  EXPECT_EQ(help.Requests, std::vector<std::string>{"context 1022"});
}

TEST_F(EmailForm, ToFromAndConditionAreCheckedInOrder) {
  struct Case {
    const char *to, *from;
    bool useCondition;
    const char* condition;
    const char* message;  // nullptr: stored
  };
  const std::string refused = MailRecipientProblem("a@x");
  // Each row fills in one more control; the message expected is that of the first check that
  // fails, so the checks run To, From, Condition.
  const Case cases[] = {
      {"", "", true, "", "You must fill in the \"To:\" field"},
      // A recipient the script would refuse is the "To:" field's problem, named first.
      {"a@x", "", true, "", refused.c_str()},
      {"a@x.example", "", true, "", "You must fill in the \"From:\" field"},
      {"a@x.example", "b@x", true, "", "You must fill in the \"Condition\" field"},
      {"a@x.example", "b@x", false, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to + std::string("/") + c.from);
    email_rec& m = Open(1);
    // The dialog is reused from case to case: its result is reset so that result() tells what this
    // click did.
    dialog.setResult(0);
    dialog.ComboBoxTo->setEditText(c.to);
    dialog.ComboBoxFrom->setEditText(c.from);
    dialog.CheckCondition->setChecked(c.useCondition);
    dialog.EditCondition->setText(c.condition);
    if (c.message) prompter.AnswerMessage(mrOk, std::string(c.message));
    dialog.ButtonOk->click();
    EXPECT_EQ(prompter.Pending(), 0u);
    if (c.message) {
      EXPECT_EQ(prompter.Messages().back().Caption, "Quillmate");
      EXPECT_EQ(dialog.result(), 0);  // stays open
      // A refused OK enables nothing.
      EXPECT_EQ(m.enabled, 0);
    } else {
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(m.to, "a@x.example");
      EXPECT_EQ(m.enabled, 1);
    }
  }
  // One message for each refused row; the stored row asks nothing.
  EXPECT_EQ(prompter.Messages().size(), 4u);
}

TEST_F(EmailForm, OkStoresTheControlsAndCancelKeepsTheRecord) {
  email_rec& m = Open(2);
  EXPECT_EQ(mails.Count(), 2);
  EXPECT_EQ(mails.currentIndex, 1);
  dialog.ComboBoxTo->setEditText("[$email]");
  dialog.ComboBoxFrom->setEditText("shop@x.example");
  dialog.EditSubject->setText("Thanks");
  dialog.CheckCondition->setChecked(true);
  dialog.EditCondition->setText("$email ne ''");
  dialog.RichEditBody->setPlainText("Dear [$first_name],\n\tthanks.\n");
  dialog.ButtonOk->click();
  EXPECT_EQ(m.to, "[$email]");
  EXPECT_EQ(m.from, "shop@x.example");
  EXPECT_EQ(m.subject, "Thanks");
  EXPECT_EQ(m.useCondition, 1);
  EXPECT_EQ(m.condition, "$email ne ''");
  // Line breaks are stored as CR LF.
  EXPECT_EQ(m.body, std::optional<std::string>("Dear [$first_name],\r\n\tthanks.\r\n"));
  EXPECT_EQ(m.enabled, 1);

  // Shown again: the record's values; Cancel after edits leaves it as it was.
  Open(2);
  EXPECT_EQ(dialog.ComboBoxTo->currentText(), "[$email]");
  // Shown again, the body comes back with LF breaks and without the last line break.
  EXPECT_EQ(dialog.RichEditBody->toPlainText(), "Dear [$first_name],\n\tthanks.");
  dialog.ComboBoxTo->setEditText("else@x.example");
  dialog.CheckCondition->setChecked(false);
  dialog.RichEditBody->clear();
  dialog.ButtonCancel->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(m.to, "[$email]");
  EXPECT_EQ(m.useCondition, 1);
  EXPECT_TRUE(m.body.has_value());

  // OK with an empty body leaves none; the condition's text stays when it is switched off.
  Open(2);
  dialog.CheckCondition->setChecked(false);
  dialog.RichEditBody->clear();
  dialog.ButtonOk->click();
  // An empty body is stored as no value at all, not as an empty text.
  EXPECT_FALSE(m.body.has_value());
  EXPECT_EQ(m.useCondition, 0);
  EXPECT_EQ(m.condition, "$email ne ''");
}

TEST_F(EmailForm, ControlsHoldNoMoreThanTheRecordFields) {
  Open(1);
  const QString longText(400, 'x');
  dialog.ComboBoxTo->setEditText(longText);
  dialog.ComboBoxFrom->setEditText(longText);
  dialog.EditSubject->setText(longText);
  dialog.EditCondition->setText(longText);
  // 400 characters typed are cut to 99 in the address boxes and to 259 in the subject and
  // condition.
  EXPECT_EQ(dialog.ComboBoxTo->currentText().size(), 99);
  EXPECT_EQ(dialog.ComboBoxFrom->currentText().size(), 99);
  EXPECT_EQ(dialog.EditSubject->text().size(), 259);
  EXPECT_EQ(dialog.EditCondition->text().size(), 259);
}
