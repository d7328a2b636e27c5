// A mail recipient the generated script would refuse: the mail dialog names the "To:" field
// and stays open on it, and Finish writes no script that mails a recipient stored before.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "cgi/generator/mail_recipient.h"
#include "cgi/ui/email_form.h"
#include "cgi_wizard_window_fixture.h"

namespace {
class CgiWizardRecipient : public CgiWizardWindow {
 protected:
  // Whether the keys go to BOX.
  static bool HasKeys(QComboBox* box) {
    QWidget* focus = QApplication::focusWidget();
    return focus == box || focus == box->lineEdit();
  }
};

constexpr const char* kOwnersTo = "Webmaster <web@example.com>, sales@example.com";
}  // namespace

TEST_F(CgiWizardRecipient, TheDialogRefusesARecipientTheScriptWouldRefuse) {
  const std::string script = dir.write("work/contact.cgi", "");
  const std::string formFile = dir.write("work/contact.htm", "<form><input name=name><input name=email></form>");
  Open(script);
  bool stayed = false, keysOnTo = false;
  std::string label;
  ASSERT_EQ(RunWizard([&](TCgiWizardForm& w) {
              SelectForm(w, formFile);
              GoToPage(w, 3);
              OnMailDialog(w, [&](TFormEmail& d) {
                TypeInto(d.ComboBoxTo->lineEdit(), kOwnersTo);
                d.ComboBoxFrom->setFocus();
                TypeInto(d.ComboBoxFrom->lineEdit(), "[$email]");
                prompter.AnswerMessage(mrOk, MailRecipientProblem(kOwnersTo));
                ClickOn(d.ButtonOk);
                stayed = d.isVisible() && d.result() != QDialog::Accepted;
                keysOnTo = HasKeys(d.ComboBoxTo);
                // One address of the two: accepted.
                Retype(d.ComboBoxTo->lineEdit(), "sales@example.com");
                ClickOn(d.ButtonOk);
              });
              ClickOn(w.ButtonMail[0]);
              label = w.LabelMail[0]->text().toStdString();
              ClickOn(w.ButtonFinish);
            }),
            1);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(keysOnTo);
  EXPECT_EQ(prompter.Pending(), 0u);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].Caption, "Quillmate");
  EXPECT_EQ(label, "To: sales@example.com    From: [$email]");
  EXPECT_TRUE(Contains(Script(), "$recip = \"sales\\@example.com\" ;")) << Script();
}

// A project written before holds a recipient the script would refuse: Finish names the
// message and the field, shows the mail page and leaves the script as it was; mended there,
// Finish writes it.
TEST_F(CgiWizardRecipient, FinishNamesAStoredRecipientTheScriptWouldRefuse) {
  const std::string script = dir.write("work/old.cgi", "print 1;\n");
  dir.write("work/old.qmp", std::string("[Fields]\n0=$email\n[$email]\ntype=0\n[m0]\nto=[$email]\nfrom=me@example.com\nen=1\n"
                                        "[m1]\nto=") + kOwnersTo + "\nfrom=me@example.com\nen=1\n");
  Open(script);
  int pageShown = -1;
  ASSERT_EQ(RunWizard([&](TCgiWizardForm& w) {
              prompter.AnswerMessage(mrOk, "Message #2, To: " + std::string(kOwnersTo) + "\n" +
                                               MailRecipientProblem(kOwnersTo));
              ClickOn(w.ButtonFinish);
              pageShown = w.Pages->currentIndex();
              EXPECT_TRUE(w.isVisible());
              EXPECT_EQ(Script(), "print 1;\r\n");
              OnMailDialog(w, [&](TFormEmail& d) {
                EXPECT_TRUE(HasKeys(d.ComboBoxTo));
                Retype(d.ComboBoxTo->lineEdit(), "web@example.com");
                ClickOn(d.ButtonOk);
              });
              ClickOn(w.ButtonMail[1]);
              ClickOn(w.ButtonFinish);
            }),
            1);
  EXPECT_EQ(pageShown, 3);
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(prompter.Messages().size(), 1u);
  EXPECT_TRUE(Contains(Script(), "$recip = \"web\\@example.com\" ;")) << Script();
  EXPECT_TRUE(Contains(Script(), "ENDAUTOGEN:PARSE")) << Script();
  EXPECT_EQ(Script().find("Webmaster"), std::string::npos) << Script();
}
