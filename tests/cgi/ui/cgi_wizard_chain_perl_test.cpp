// The fields of a script's form through the wizard, a run and the chain, as the user drives
// them: the script reads the fields of the form it was generated from, and chaining a script's
// output into a script fills its simulation without touching its fields or rules.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <optional>

#include "cgi/ui/cgi_wizard_form.h"
#include "cgi/ui/simulation_panel.h"
#include "ide/ui/ide_window_fixture.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "ide/ui/documents/select_script_form.h"
#include "platform/profile.h"
#include "support/widget_input.h"

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

constexpr const char* kContactForm =
    "<form action=\"contact.cgi\" method=post><input name=name><input name=email>"
    "<select name=topic><option>Sales<option>Help</select><input name=phone>"
    "<textarea name=message></textarea><input type=submit name=send value=Send></form>";
// The answer page: a form that sends two of the fields on.
constexpr const char* kAnswerPage =
    "<html><body><form action=\"contact.cgi\" method=post>\n"
    "<input name=name value=\"[$name]\"><input name=message value=\"[$message_2]\">\n"
    "<input type=submit></form></body></html>\n";

// A click on the mark of a radio button or check box (its row is wider than what takes a click).
void ClickOnButton(QWidget* button) { ClickAt(button, QPoint(6, button->height() / 2)); }

class CgiWizardChain : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    StartForRuns();
    std::filesystem::copy_file(std::string(QM_SOURCE_DIR) + "/share/parse.dat", install + "parse.dat");
    RecordDialogs();
  }
  // Runs the wizard command from the script's page; WITHWIZARD is what the user does in the
  // window.
  void RunWizard(const std::function<void(TCgiWizardForm&)>& withWizard) {
    Pages()->setCurrentWidget(form->ScriptSheet(0));
    answer = [&](QDialog& d) {
      auto* w = dynamic_cast<TCgiWizardForm*>(&d);
      if (!w) return 0;
      withWizard(*w);
      return w->result();
    };
    Click("ToolsCgiWizard");
    answer = nullptr;
  }
  // The user picks entry INDEX of the rule page's field list.
  static void ChooseField(TCgiWizardForm& w, const QString& name) {
    const int index = w.ComboField->findText(name, Qt::MatchStartsWith);
    ASSERT_GE(index, 0) << name.toStdString();
    w.ComboField->setCurrentIndex(index);
    emit w.ComboField->activated(index);
  }
  // The user selects the form PATH on page 1; MESSAGE is the message box that follows.
  static void SelectForm(TCgiWizardForm& w, TScriptedPrompter& prompter, const std::string& path,
                         std::optional<std::string> message = {}) {
    w.Pages->setCurrentIndex(0);
    prompter.AnswerOpen(path);
    if (message) prompter.AnswerMessage(mrOk, message);
    ClickOn(w.ButtonSelectForm);
  }
  TIdeWindowCgi& Cgi() { return form->Cgi(); }
  TSimulationPanel& Panel() { return *Cgi().SimulationPanel; }
  std::string Script() const { return form->ScriptEditor(0)->Text(); }
  // The rule page's entries as the wizard shows them.
  std::vector<std::string> RuleList() {
    std::vector<std::string> shown;
    RunWizard([&](TCgiWizardForm& w) {
      for (int i = 0; i < w.ComboField->count(); ++i) shown.push_back(w.ComboField->itemText(i).toStdString());
    });
    return shown;
  }
  // What the simulation panel shows, entry by entry.
  std::vector<std::string> PanelValues() {
    Pages()->setCurrentWidget(Page("InputValuesPage"));
    std::vector<std::string> shown;
    for (int i = 0; i < Panel().Count(); ++i) {
      if (auto* edit = qobject_cast<QLineEdit*>(Panel().Input(i))) shown.push_back(edit->text().toStdString());
      else if (auto* memo = qobject_cast<QPlainTextEdit*>(Panel().Input(i))) shown.push_back(memo->toPlainText().toStdString());
      else shown.push_back("?");
    }
    return shown;
  }
};
}  // namespace

// Chaining a script's output into the script itself: its fields, rules and form stay, its
// regenerated script still checks the address; the panel shows the chained form with its
// values as a browser sends them, not a value saved for a text area of the script's own form.
TEST_F(CgiWizardChain, ChainingAScriptToItselfKeepsItsFieldsAndFillsThePanelWithDecodedValues) {
  const std::string script = dir.write("work/contact.cgi", "");
  const std::string formFile = dir.write("work/contact.htm", kContactForm);
  const std::string answerPage = dir.write("work/answer.htm", kAnswerPage);
  prompter.AnswerOpen(script);
  Click("FileOpen");
  RunWizard([&](TCgiWizardForm& w) {
    SelectForm(w, prompter, formFile);
    w.Pages->setCurrentIndex(1);
    ChooseField(w, "$name");
    ClickOnButton(w.RadioNonBlank);
    ChooseField(w, "$email");
    ClickOnButton(w.RadioEmail);
    ChooseField(w, "$phone");  // stores the address rule
    w.Pages->setCurrentIndex(4);
    prompter.AnswerOpen(answerPage);
    ClickOn(w.ButtonHtmlOutput);
    ClickOn(w.ButtonFinish);
  });
  const std::vector<std::string> rules{"$name (v)", "$email (v)", "$topic", "$phone", "$message_2", "$send"};
  ASSERT_EQ(RuleList(), rules);
  ASSERT_TRUE(Contains(Script(), "Please enter a valid email address"));
  form->Button("SaveButton")->trigger();

  // The user fills the simulation, with two lines in the text area, and runs the script.
  Pages()->setCurrentWidget(Page("InputValuesPage"));
  ASSERT_EQ(Panel().Count(), 6);
  TypeInto(Panel().Input(0), "Ann");
  TypeInto(Panel().Input(1), "ann@example.com");
  auto* memo = qobject_cast<QPlainTextEdit*>(Panel().Input(4));
  ASSERT_NE(memo, nullptr);
  TypeInto(memo, "Fish & chips");
  KeyTo(memo, Qt::Key_Return);
  TypeInto(memo, "line 2");
  ASSERT_TRUE(RunToEnd());
  ASSERT_TRUE(Contains(Output(), "<input name=message value=\"Fish &amp; chips")) << Output();

  // Use as input for the script itself, and Go.
  prompter.AnswerOpen(script);
  ClickOn(Cgi().ButtonChain);
  ClickOn(Cgi().ButtonChainGo);
  EXPECT_EQ(form->State().project.mainScriptPath, script);
  EXPECT_EQ(Pages()->currentWidget(), Page("InputValuesPage"));
  ASSERT_EQ(Panel().Count(), 2);
  EXPECT_EQ(qobject_cast<QLineEdit*>(Panel().Input(0))->text(), "Ann");
  // A one-line field: what a browser sends for that value, line break dropped.
  EXPECT_EQ(qobject_cast<QLineEdit*>(Panel().Input(1))->text(), "Fish & chipsline 2");
  EXPECT_EQ(form->Fields().Count(), 6);
  EXPECT_EQ(RuleList(), rules);

  // Finish regenerates the script with its rules; the project keeps every field and the form.
  RunWizard([&](TCgiWizardForm& w) {
    EXPECT_EQ(w.FormEdit->text().toStdString(), formFile);
    ClickOn(w.ButtonFinish);
  });
  EXPECT_TRUE(Contains(Script(), "Please enter a valid email address"));
  EXPECT_TRUE(Contains(Script(), "Field 'name' must be filled in."));
  form->Button("SaveButton")->trigger();
  TProfileFile project(dir.file("work/contact.qmp"));
  EXPECT_EQ(project.ReadString("Fields", "5", "", 300), "$send");
  EXPECT_EQ(project.ReadString("$email", "c", "", 300), "2");
  EXPECT_EQ(project.ReadString("Wizard", "form", "", 300), formFile);
  EXPECT_TRUE(prompter.Messages().empty());
}

// A new form replaces the old form's fields in the wizard, the project and the script; a form
// past the table's cap is read up to that cap, and the message names it.
TEST_F(CgiWizardChain, TheScriptReadsExactlyTheFieldsOfItsForm) {
  const std::string script = dir.write("work/contact.cgi", "");
  const std::string contact = dir.write("work/contact.htm", kContactForm);
  const std::string form2 = dir.write("work/form2.htm", "<form action=contact.cgi><input name=x><input name=y></form>");
  std::string big = "<form action=contact.cgi>";
  for (int i = 0; i < 10000; ++i) big += "<input name=f" + std::to_string(i) + ">";
  const std::string bigForm = dir.write("work/big.htm", big + "</form>");
  prompter.AnswerOpen(script);
  Click("FileOpen");
  RunWizard([&](TCgiWizardForm& w) {
    SelectForm(w, prompter, contact);
    ClickOn(w.ButtonFinish);
  });
  ASSERT_TRUE(Contains(Script(), "$field{'name'}"));

  RunWizard([&](TCgiWizardForm& w) {
    SelectForm(w, prompter, form2);
    EXPECT_EQ(w.ListBoxInputs->count(), 2);
    ClickOn(w.ButtonFinish);
  });
  EXPECT_TRUE(Contains(Script(), "$field{'x'}"));
  EXPECT_TRUE(Contains(Script(), "$field{'y'}"));
  for (const char* old : {"name", "email", "topic", "phone", "message", "send"})
    EXPECT_FALSE(Contains(Script(), std::string("$field{'") + old + "'}")) << old;
  EXPECT_EQ(form->Fields().Count(), 2);

  RunWizard([&](TCgiWizardForm& w) {
    SelectForm(w, prompter, bigForm,
               "Your form contains too many fields. Quillmate will read only the first 4000 and simulate only the "
               "first 300.");
    EXPECT_EQ(w.ListBoxInputs->count(), 4000);
    ClickOn(w.ButtonFinish);
  });
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(form->Fields().Count(), 4000);
  EXPECT_TRUE(Contains(Script(), "$field{'f3999'}"));
  EXPECT_FALSE(Contains(Script(), "$field{'f4000'}"));
  EXPECT_FALSE(Contains(Script(), "$field{'x'}"));
  Pages()->setCurrentWidget(Page("InputValuesPage"));
  EXPECT_EQ(Panel().Count(), 300);
}

// The values of the script's fields, as the user typed them or as a chain brought them, come
// back after another script was the main one for a while; the chain changes the values, never
// the fields.
TEST_F(CgiWizardChain, FieldValuesComeBackThroughSelectActiveScriptAndTheChain) {
  const std::string script = dir.write("work/contact.cgi", "");
  const std::string other = dir.write("work/other.pl", "print 1;\n");
  const std::string formFile = dir.write("work/contact.htm", kContactForm);
  const std::string answerPage = dir.write("work/answer.htm", kAnswerPage);
  prompter.AnswerOpen(script);
  Click("FileOpen");
  RunWizard([&](TCgiWizardForm& w) {
    SelectForm(w, prompter, formFile);
    w.Pages->setCurrentIndex(4);
    prompter.AnswerOpen(answerPage);
    ClickOn(w.ButtonHtmlOutput);
    ClickOn(w.ButtonFinish);
  });
  form->Button("SaveButton")->trigger();
  prompter.AnswerOpen(other);
  Click("FileOpen");
  ASSERT_EQ(form->State().project.mainScriptPath, script);

  Pages()->setCurrentWidget(Page("InputValuesPage"));
  ASSERT_EQ(Panel().Count(), 6);
  TypeInto(Panel().Input(0), "Ann");
  TypeInto(Panel().Input(2 + 1), "555");
  ASSERT_TRUE(RunToEnd());
  const std::vector<std::string> typed = PanelValues();
  EXPECT_EQ(typed[0], "Ann");
  EXPECT_EQ(typed[3], "555");

  SelectActive("other.pl");
  ASSERT_EQ(form->State().project.mainScriptPath, other);
  EXPECT_TRUE(PanelValues().empty());
  SelectActive("contact.cgi");
  ASSERT_EQ(form->State().project.mainScriptPath, script);
  EXPECT_EQ(PanelValues(), typed);

  // The run's output chained into the script: its two values fill the panel; run, they are
  // the script's values from then on, under its own six fields.
  prompter.AnswerOpen(script);
  ClickOn(Cgi().ButtonChain);
  ClickOn(Cgi().ButtonChainGo);
  ASSERT_EQ(PanelValues(), (std::vector<std::string>{"Ann", ""}));
  auto* message = qobject_cast<QLineEdit*>(Panel().Input(1));
  ASSERT_NE(message, nullptr);
  TypeInto(message, "hello");
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(form->Fields().Count(), 6);
  SelectActive("other.pl");
  SelectActive("contact.cgi");
  const std::vector<std::string> back = PanelValues();
  ASSERT_EQ(back.size(), 6u);
  EXPECT_EQ(back[0], "Ann");
  EXPECT_EQ(back[3], "555");
  EXPECT_EQ(back[4], "hello");  // the text area the chained one-line field stood for
  EXPECT_TRUE(prompter.Messages().empty());
}
