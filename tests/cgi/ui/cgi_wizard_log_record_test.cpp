// The log record when the user reads another form for the same script: one built by Add All
// follows the new form; one the user wrote stays as written, and the wizard names the fields
// of it that the new form lacks.
#include <QCheckBox>
#include <QLineEdit>

#include "cgi_wizard_window_fixture.h"
#include "platform/profile.h"

namespace {
class CgiWizardLogRecord : public CgiWizardWindow {};
}  // namespace

TEST_F(CgiWizardLogRecord, ABuiltRecordFollowsTheNewFormAndAWrittenOneNamesWhatItLacks) {
  const std::string script = dir.write("work/order.cgi", "");
  const std::string first = dir.write("work/first.htm", "<form><input name=name><input name=email><input name=city></form>");
  const std::string second = dir.write("work/second.htm", "<form><input name=name><input name=mail><input name=phone></form>");
  Open(script);
  std::string built, renewed;
  ASSERT_EQ(RunWizard([&](TCgiWizardForm& w) {
              SelectForm(w, first);
              GoToPage(w, 2);
              ClickOnButton(w.CheckWriteLog);
              ClickOn(w.ButtonAddAll);
              ClickOn(w.ButtonAddDateTime);
              built = w.EditRecordFormat->text().toStdString();
              // Another form: the record the buttons built is built again from its fields.
              SelectForm(w, second);
              GoToPage(w, 2);
              renewed = w.EditRecordFormat->text().toStdString();
              ClickOn(w.ButtonFinish);
            }),
            1);
  EXPECT_EQ(built, "$name\\t$email\\t$city\\t$datetime");
  EXPECT_EQ(renewed, "$name\\t$mail\\t$phone\\t$datetime");
  EXPECT_TRUE(Contains(Script(), "print LOGFILE \"$name\\t$mail\\t$phone\\t$datetime\\n\" ;")) << Script();
  EXPECT_TRUE(prompter.Messages().empty());

  // The user writes a record of their own; the first form again lacks two of its fields.
  const std::string lacks =
      "The log record names fields that this form does not have: $phone, $mail\n"
      "Nothing will be logged in their place. Change the record format on the page \"3. Write Data to Text File\".";
  std::string kept;
  ASSERT_EQ(RunWizard([&](TCgiWizardForm& w) {
              GoToPage(w, 2);
              Retype(w.EditRecordFormat, "$phone,$name,$mail,$datetime");
              SelectForm(w, first, lacks);
              GoToPage(w, 2);
              kept = w.EditRecordFormat->text().toStdString();
              ClickOn(w.ButtonFinish);
            }),
            1);
  EXPECT_EQ(prompter.Pending(), 0u);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].Caption, "Quillmate");
  EXPECT_EQ(kept, "$phone,$name,$mail,$datetime");
  EXPECT_TRUE(Contains(Script(), "$city = $field{'city'} ;")) << Script();

  // Saved, the project holds the record as the user left it.
  form->Button("SaveButton")->trigger();
  TProfileFile project(dir.file("work/order.qmp"));
  EXPECT_EQ(project.ReadString("Wizard", "logrec", "", 500), kept);
  EXPECT_EQ(project.ReadString("Wizard", "form", "", 300), first);
}
