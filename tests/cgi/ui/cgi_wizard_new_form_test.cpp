// Another form for the same script: the wizard asks before it drops the rules and comments of
// fields the new form lacks (Cancel keeps the form before, its fields and the project), and
// names the fields that the answer page and the mails print and the new form lacks.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "cgi_wizard_window_fixture.h"
#include "platform/profile.h"

namespace {
class CgiWizardNewForm : public CgiWizardWindow {
 protected:
  // The user selects the form PATH on page 1; the message boxes that follow get ANSWERS, each
  // with the text expected.
  void SelectForm(TCgiWizardForm& w, const std::string& path,
                  const std::vector<std::pair<TModalResult, std::string>>& answers) {
    GoToPage(w, 0);
    prompter.AnswerOpen(path);
    for (const auto& [result, text] : answers) prompter.AnswerMessage(result, text);
    ClickOn(w.ButtonSelectForm);
  }
  static std::vector<std::string> Listed(const QListWidget* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
    return names;
  }
  // What the project file on disk holds for the field PERLNAME: its rule kind, error message
  // and comment, and whether [Fields] lists it.
  struct TSavedField {
    bool listed;
    std::string kind, message, comment;
    bool operator==(const TSavedField&) const = default;
  };
  TSavedField Saved(const std::string& project, const std::string& perlName) const {
    TProfileFile file(dir.file(project));
    TSavedField f{false, file.ReadString(perlName, "c", "", 20), file.ReadString(perlName, "e", "", 300),
                  file.ReadString(perlName, "com", "", 300)};
    for (int i = 0; i < 10; ++i)
      if (file.ReadString("Fields", std::to_string(i), "", 300) == perlName) f.listed = true;
    return f;
  }
};
}  // namespace

TEST_F(CgiWizardNewForm, ANewFormAsksBeforeItDropsRulesAndComments) {
  const std::string script = dir.write("work/contact.cgi", "");
  const std::string first =
      dir.write("work/first.htm", "<form><input name=name><input name=email><textarea name=msg></textarea></form>");
  const std::string second = dir.write("work/second.htm", "<form><input name=email><input name=phone></form>");
  Open(script);

  // $msg gets a rule, an error message and a comment, $name a comment; the project is saved.
  ASSERT_EQ(RunWizard([&](TCgiWizardForm& w) {
              SelectForm(w, first, {});
              ClickItem(w.ListBoxInputs, "$msg");
              Retype(w.EditComment, "what they ask");
              ClickItem(w.ListBoxInputs, "$name");
              Retype(w.EditComment, "who asks");
              ClickItem(w.ListBoxInputs, "$email");
              GoToPage(w, 1);
              ChooseField(w, "$msg");
              ClickOnButton(w.RadioNonBlank);
              Retype(w.EditErrorMsg, "Please write your question.");
              GoToPage(w, 0);
              ClickOn(w.ButtonCancel);
            }),
            1);
  form->Button("SaveButton")->trigger();
  const TSavedField msgBefore{true, "1", "Please write your question.", "what they ask"};
  const TSavedField nameBefore{true, "0", "", "who asks"};
  ASSERT_EQ(Saved("work/contact.qmp", "$msg"), msgBefore);
  ASSERT_EQ(Saved("work/contact.qmp", "$name"), nameBefore);
  const std::string projectBefore = dir.read("work/contact.qmp");

  const std::string question = "The form " + second +
                               " does not have these fields. Reading it drops what was set for them:\n"
                               "$name: comment\n"
                               "$msg: validation rule, error message, comment\n"
                               "Read this form all the same?";
  std::vector<std::string> afterCancel, afterOk;
  std::string formAfterCancel, ruleAfterCancel;
  ASSERT_EQ(RunWizard([&](TCgiWizardForm& w) {
              // Cancel: the form before stays, with every field and rule.
              SelectForm(w, second, {{mrCancel, question}});
              formAfterCancel = w.FormEdit->text().toStdString();
              afterCancel = Listed(w.ListBoxInputs);
              GoToPage(w, 1);
              ChooseField(w, "$msg");
              ruleAfterCancel = w.EditErrorMsg->text().toStdString();
              // OK: the new form's fields alone.
              SelectForm(w, second, {{mrOk, question}});
              afterOk = Listed(w.ListBoxInputs);
              ClickOn(w.ButtonFinish);
            }),
            1);
  EXPECT_EQ(prompter.Pending(), 0u);
  ASSERT_EQ(prompter.Messages().size(), 2u);
  EXPECT_EQ(prompter.Messages()[0].Caption, "Quillmate");
  EXPECT_EQ(prompter.Messages()[0].Type, mtConfirmation);
  EXPECT_EQ(prompter.Messages()[0].Buttons, mbOKCancel);
  EXPECT_EQ(prompter.Messages()[0].DefaultResult, mrCancel);
  EXPECT_EQ(formAfterCancel, first);
  EXPECT_EQ(afterCancel, (std::vector<std::string>{"$name", "$email", "$msg"}));
  EXPECT_EQ(ruleAfterCancel, "Please write your question.");
  EXPECT_EQ(afterOk, (std::vector<std::string>{"$email", "$phone"}));
  // The Cancel changed nothing on disk; the save after OK, what the user agreed to.
  EXPECT_EQ(dir.read("work/contact.qmp"), projectBefore);
  form->Button("SaveButton")->trigger();
  EXPECT_FALSE(Saved("work/contact.qmp", "$msg").listed);
  EXPECT_FALSE(Saved("work/contact.qmp", "$name").listed);
  EXPECT_TRUE(Saved("work/contact.qmp", "$phone").listed);
  EXPECT_EQ(TProfileFile(dir.file("work/contact.qmp")).ReadString("Wizard", "form", "", 300), second);

  // Back to the first form: nothing of the second is dropped, so nothing is asked.
  ASSERT_EQ(RunWizard([&](TCgiWizardForm& w) {
              SelectForm(w, first, {});
              EXPECT_EQ(Listed(w.ListBoxInputs), (std::vector<std::string>{"$name", "$email", "$msg"}));
              ClickOn(w.ButtonCancel);
            }),
            1);
  EXPECT_EQ(prompter.Messages().size(), 2u);
}

TEST_F(CgiWizardNewForm, FieldsThePagesAndMailsPrintAndTheNewFormLacksAreNamed) {
  const std::string script = dir.write("work/contact.cgi", "");
  const std::string first =
      dir.write("work/first.htm", "<form><input name=name><input name=email><textarea name=msg></textarea></form>");
  const std::string second = dir.write("work/second.htm", "<form><input name=email><input name=topic></form>");
  // [$own] names no field: the user's own variable, not questioned.
  const std::string answer =
      dir.write("work/answer.htm", "<p>Thank you, [$name]. We got: [$msg]</p>\n<p>[$email] [$own] [$name]</p>\n");
  Open(script);
  ASSERT_EQ(RunWizard([&](TCgiWizardForm& w) {
              SelectForm(w, first, {});
              GoToPage(w, 2);
              ClickOnButton(w.CheckWriteLog);
              Retype(w.EditRecordFormat, "$email,$msg");
              GoToPage(w, 3);
              OnMailDialog(w, [&](TFormEmail& d) {
                TypeInto(d.ComboBoxTo->lineEdit(), "desk@example.com");
                d.ComboBoxFrom->setFocus();
                TypeInto(d.ComboBoxFrom->lineEdit(), "[$email]");
                Retype(d.EditSubject, "Question from [$name]");
                d.RichEditBody->setFocus();
                TypeInto(d.RichEditBody, "[$msg]");
                ClickOn(d.ButtonOk);
              });
              ClickOn(w.ButtonMail[0]);
              GoToPage(w, 4);
              prompter.AnswerOpen(answer);
              ClickOn(w.ButtonHtmlOutput);
              ClickOn(w.ButtonFinish);
            }),
            1);
  EXPECT_TRUE(Contains(Script(), "&HtmlEscape($msg)")) << Script();
  form->Button("SaveButton")->trigger();
  const std::string project = "work/contact.qmp";
  EXPECT_EQ(TProfileFile(dir.file(project)).ReadString("Wizard", "form", "", 300), first);
  EXPECT_TRUE(Saved(project, "$msg").listed);

  const std::string lacks =
      "The log record names fields that this form does not have: $msg\n"
      "Nothing will be logged in their place. Change the record format on the page \"3. Write Data to Text File\".\n"
      "\n"
      "The answer page " + answer + " names fields that this form does not have: [$name], [$msg]\n"
      "Message #1 names fields that this form does not have: [$name], [$msg]\n"
      "The script will print nothing in their place. Change the page files and the messages on the page "
      "\"4. Send Email\".";
  ASSERT_EQ(RunWizard([&](TCgiWizardForm& w) {
              SelectForm(w, second, {{mrOk, lacks}});
              ClickOn(w.ButtonFinish);
            }),
            1);
  EXPECT_EQ(prompter.Pending(), 0u);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].Caption, "Quillmate");
  form->Button("SaveButton")->trigger();
  EXPECT_EQ(TProfileFile(dir.file(project)).ReadString("Wizard", "form", "", 300), second);
  EXPECT_FALSE(Saved(project, "$msg").listed);
  EXPECT_TRUE(Saved(project, "$topic").listed);
}
