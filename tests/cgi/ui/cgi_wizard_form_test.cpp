// The CGI wizard window through its real controls: pages, the rule page, the log record,
// the mail page, the project's values, the Edit and View buttons and Finish.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>

#include "cgi/ui/email_form.h"
#include "cgi_wizard_fixture.h"
#include "platform/ui/qt_launcher.h"
#include "support/run_until.h"

namespace {
using CgiWizard = CgiWizardFixture;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

TEST_F(CgiWizard, PagesInOrderWithTheirButtonsAndHelp) {
  TCgiWizardForm& w = *wizard;
  EXPECT_EQ(w.windowTitle(), "Quillmate CGI Wizard");
  struct Page {
    const char* caption;
    bool back, next;
    int help;
  };
  const Page pages[] = {{"1. Read Form Data", false, true, 1002},
                        {"2. Validate Inputs", true, true, 1003},
                        {"3. Write Data to Text File", true, true, 7025},
                        {"4. Send Email", true, true, 1004},
                        {"5. Display HTML", true, false, 1005}};
  ASSERT_EQ(w.Pages->count(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w.Pages->currentIndex(), i);
    EXPECT_EQ(w.Pages->tabText(i).toStdString(), pages[i].caption);
    EXPECT_EQ(w.ButtonPrev->isEnabled(), pages[i].back);
    EXPECT_EQ(w.ButtonNext->isEnabled(), pages[i].next);
    w.ButtonHelp->click();
    EXPECT_EQ(help.Requests.back(), "context " + std::to_string(pages[i].help));
    w.ButtonNext->click();
  }
  EXPECT_EQ(w.Pages->currentIndex(), 4);  // Next does nothing on the last page
  w.ButtonPrev->click();
  EXPECT_EQ(w.Pages->currentIndex(), 3);
}

TEST_F(CgiWizard, RulePageStoresThePreviousFieldAndKeepsOtherKindsText) {
  ReadForm({"a", "first-name"});
  TCgiWizardForm& w = *wizard;
  ASSERT_EQ(w.ComboField->count(), 2);
  Choose(0);  // the very first choice stores nothing
  EXPECT_EQ(w.SelectedField(), "$a");
  w.RadioNumber->click();
  EXPECT_EQ(Text(w.EditErrorMsg), "The value in field 'a' is not valid");
  w.EditMin->setText("1");
  w.EditMax->setText("9");

  Choose(1);  // stores $a, shows $first_name (no rule)
  EXPECT_EQ(Field("$a").kind, vkNumber);
  EXPECT_EQ(Field("$a").bound1, "1");
  EXPECT_EQ(Field("$a").bound2, "9");
  EXPECT_EQ(w.ComboField->itemText(0).toStdString(), "$a (v)");
  EXPECT_TRUE(w.RadioNone->isChecked());
  EXPECT_EQ(Text(w.EditMin), "1");  // the number edits keep the old text...
  EXPECT_EQ(Text(w.EditMax), "9");
  EXPECT_EQ(Text(w.EditErrorMsg), "");
  w.RadioNonBlank->click();
  EXPECT_EQ(Text(w.EditErrorMsg), "Field 'first_name' must be filled in.");
  w.RadioNone->click();
  EXPECT_EQ(Text(w.EditErrorMsg), "");

  Choose(0);  // ...but the plain field stores none of it
  EXPECT_EQ(Field("$first_name").kind, vkAnything);
  EXPECT_EQ(Field("$first_name").bound1, "");
  EXPECT_EQ(Field("$first_name").bound2, "");
  EXPECT_EQ(w.ComboField->itemText(1).toStdString(), "$first_name");
  EXPECT_TRUE(w.RadioNumber->isChecked());
  EXPECT_EQ(Text(w.EditErrorMsg), "The value in field 'a' is not valid");
}

TEST_F(CgiWizard, AOneSidedLengthRuleSurvivesShowingAndStoring) {
  ReadForm({"a", "b"});
  TCgiWizardForm& w = *wizard;
  Choose(1);
  w.CheckLength->click();
  EXPECT_EQ(Text(w.EditErrorMsg), "The value you entered in field 'b'is not valid.");
  w.EditLength->setText("");
  w.EditMaxLength->setText("7");
  Choose(0);
  EXPECT_EQ(Field("$b").minLength, 0);
  EXPECT_EQ(Field("$b").maxLength, 7);
  EXPECT_FALSE(w.CheckLength->isChecked());
  EXPECT_EQ(Text(w.EditLength), "5");  // no length rule: both show 5
  Choose(1);
  EXPECT_TRUE(w.CheckLength->isChecked());
  EXPECT_EQ(Text(w.EditLength), "");  // the absent bound shows empty beside the set one
  EXPECT_EQ(Text(w.EditMaxLength), "7");
  Choose(0);
  EXPECT_EQ(Field("$b").minLength, 0);
  EXPECT_EQ(Field("$b").maxLength, 7);
  EXPECT_EQ(w.ComboField->itemText(1).toStdString(), "$b (v)");
}

TEST_F(CgiWizard, EditsHoldNoMoreThanTheirRecordFields) {
  TCgiWizardForm& w = *wizard;
  const std::string longText(600, 'x');
  struct Case {
    QLineEdit* edit;
    int max;
  };
  for (const Case& c : {Case{w.EditMin, 19}, Case{w.EditMax, 19}, Case{w.EditPW, 19}, Case{w.EditErrorMsg, 299},
                        Case{w.EditComment, 254}, Case{w.EditRecordFormat, 499}}) {
    c.edit->setText(QString::fromStdString(longText));
    EXPECT_EQ(c.edit->text().size(), c.max);
  }
}

TEST_F(CgiWizard, LogRecordFieldsJoinedByTheChosenDelimiter) {
  ReadForm({"a", "b", "c"});
  TCgiWizardForm& w = *wizard;
  struct Case {
    QRadioButton* delimiter;
    const char* all;
  };
  for (const Case& c : {Case{w.RadioTab, "$a\\t$b\\t$c"}, Case{w.RadioComma, "$a,$b,$c"}}) {
    c.delimiter->setChecked(true);
    w.EditRecordFormat->clear();
    w.ButtonAddAll->click();
    EXPECT_EQ(Text(w.EditRecordFormat), c.all);
  }
  // Add Field takes the selected entry (the first when none is) and moves on, wrapping.
  w.RadioTab->setChecked(true);
  w.EditRecordFormat->clear();
  w.ListBoxRecordFields->setCurrentRow(2);
  w.ButtonAddField->click();
  w.ButtonAddField->click();
  w.ButtonAddDateTime->click();
  EXPECT_EQ(Text(w.EditRecordFormat), "$c\\t$a\\t$datetime");
  EXPECT_EQ(std::string(Text(w.EditRecordFormat)).find('\t'), std::string::npos);  // two characters, no tab
}

TEST_F(CgiWizard, ComposingMessageThreeEnablesMessageFour) {
  TCgiWizardForm& w = *wizard;
  for (int i = 0; i < TCgiWizardForm::kMails; ++i) {
    EXPECT_EQ(w.ButtonMail[i]->isEnabled(), i == 0);
    EXPECT_EQ(w.CheckBoxMail[i]->isEnabled(), i == 0);
  }
  int shown = 0;
  bool cancel = false;
  w.onModal = [&](QDialog& d) {
    ++shown;
    auto& mail = dynamic_cast<TFormEmail&>(d);
    if (cancel) {
      mail.ButtonCancel->click();
    } else {
      mail.ComboBoxTo->setEditText("to" + QString::number(shown) + "@x.example");
      mail.ComboBoxFrom->setEditText("me@x.example");
      mail.ButtonOk->click();
    }
    return d.result();
  };
  for (int n = 1; n <= 3; ++n) w.ButtonMail[n - 1]->click();
  EXPECT_EQ(Mails().Count(), 3);
  EXPECT_EQ(w.LabelMail[2]->text().toStdString(), "To: to3@x.example    From: me@x.example");
  EXPECT_TRUE(w.CheckBoxMail[2]->isChecked());
  EXPECT_TRUE(w.ButtonMail[3]->isEnabled());
  EXPECT_TRUE(w.CheckBoxMail[3]->isEnabled());
  EXPECT_FALSE(w.ButtonMail[4]->isEnabled());

  // Cancelling a new message leaves a record that is not sent but counts.
  cancel = true;
  w.CheckBoxMail[3]->click();
  EXPECT_EQ(Mails().Count(), 4);
  EXPECT_EQ(Mails().At(3).enabled, 0);
  EXPECT_FALSE(w.CheckBoxMail[3]->isChecked());
  EXPECT_FALSE(w.ButtonMail[4]->isEnabled());
  // Clearing a box stops that mail.
  w.CheckBoxMail[1]->click();
  EXPECT_EQ(Mails().At(1).enabled, 0);
  EXPECT_EQ(shown, 4);
}

// A parse or a project load used to leave the selected field and the comment field set, so
// the next choice stored the old page (and comment) into the new record of that name.
TEST_F(CgiWizard, AParseOrLoadForgetsTheSelectedAndTheCommentField) {
  struct Case {
    const char* name;
    bool load;
  };
  const std::string project = dir.write("p.qmp", "[Fields]\n0=$a\n1=$b\n[$a]\ntype=0\ncom=saved\n[$b]\ntype=0\n");
  for (const Case& c : {Case{"parse", false}, Case{"load", true}}) {
    SCOPED_TRACE(c.name);
    ReadForm({"a", "b"});
    TCgiWizardForm& w = *wizard;
    w.ListBoxInputs->setCurrentRow(0);
    EXPECT_EQ(w.CommentField(), "$a");
    Choose(0);
    w.RadioNumber->click();
    w.EditMin->setText("3");
    w.EditComment->setText("typed");
    if (c.load) {
      LoadProject(project);
      w.Refresh();
    } else {
      ReadForm({"b", "a"}, "other.htm");
    }
    EXPECT_EQ(w.SelectedField(), "");
    EXPECT_EQ(w.CommentField(), "");
    EXPECT_TRUE(w.RadioNone->isChecked());  // page 2 starts empty
    EXPECT_EQ(Text(w.EditMin), "0");
    EXPECT_EQ(Text(w.EditErrorMsg), "");
    EXPECT_EQ(Text(w.EditComment), "");
    EXPECT_EQ(w.ComboField->currentIndex(), -1);
    const int b = w.ComboField->findText("$b");
    ASSERT_GE(b, 0);
    Choose(b);
    w.ListBoxInputs->setCurrentRow(w.ListBoxInputs->row(w.ListBoxInputs->findItems("$b", Qt::MatchExactly)[0]));
    EXPECT_EQ(Field("$a").kind, vkAnything);
    EXPECT_EQ(Field("$a").bound1, "");
    // The parse kept the comment typed for the same record; the load's record has its own.
    EXPECT_EQ(Field("$a").comment, c.load ? "saved" : "typed");
    EXPECT_EQ(w.ComboField->itemText(w.ComboField->findText("$a")).toStdString(), "$a");
    Fields().Clear();
  }
}

TEST_F(CgiWizard, ProjectValuesMoveToAndFromTheControls) {
  TWizardSettings in;
  in.form = dir.file("f.htm");
  in.errout = "/w/e.htm";
  in.dout = "/w/d.htm";
  in.rout = "http://x.example/";
  in.parse = 2;
  in.out = 1;
  in.dolog = 1;
  in.logrepnl = 0;
  in.logfile = "my.log";
  in.logrec = "$a,$b";
  in.nlchar = "|";
  in.logdelim = 1;
  const std::string path =
      dir.write("p.qmp",
                "[Fields]\n0=$a\n1=$gone\n2=$b\n[$a]\ntype=0\nc=1\n[$gone]\ntype=-1\n[$b]\ntype=0\n"
                "[m0]\nto=x@y\nfrom=me@y\nen=1\n[m1]\nto=z@y\nfrom=me@y\nen=0\n");
  LoadProject(path);
  project().wizard = in;
  wizard->Refresh();
  TCgiWizardForm& w = *wizard;
  EXPECT_EQ(w.FormEdit->text().toStdString(), in.form);
  EXPECT_TRUE(w.RadioRedirect->isChecked());
  EXPECT_TRUE(w.RadioComma->isChecked());
  ASSERT_EQ(w.ListBoxInputs->count(), 2);  // a field no longer in the form is left out
  EXPECT_EQ(w.ComboField->itemText(0).toStdString(), "$a (v)");
  EXPECT_EQ(w.LabelMail[0]->text().toStdString(), "To: x@y    From: me@y");
  EXPECT_TRUE(w.CheckBoxMail[0]->isChecked());
  EXPECT_FALSE(w.CheckBoxMail[1]->isChecked());
  EXPECT_TRUE(w.ButtonMail[2]->isEnabled());
  EXPECT_FALSE(w.ButtonMail[3]->isEnabled());

  project().wizard = TWizardSettings{};
  w.SaveProject();
  EXPECT_EQ(project().wizard, in);
  // Closing the window leaves what it shows in the project.
  w.EditLogFile->setText("other.log");
  w.reject();
  EXPECT_EQ(project().wizard.logfile, "other.log");
}

TEST_F(CgiWizard, EditButtonsStartTheEditorSettingWithTheFile) {
  const std::string quilledit = dir.write("inst/quilledit", "#!/bin/sh\n");
  std::filesystem::permissions(quilledit, std::filesystem::perms::owner_all);
  const std::string file = dir.file("my form.htm");
  struct Case {
    const char* editor;
    TRecordingLauncher::TLaunch launch;
  };
  const Case cases[] = {
      {"", {quilledit, {file}, ""}},
      {"notepad.exe", {quilledit, {file}, ""}},
      {"gedit --new-window", {"gedit", {"--new-window", file}, ""}},
      {"\"/opt/my editor/ed\" -x \"a b\"", {"/opt/my editor/ed", {"-x", "a b", file}, ""}},
  };
  TCgiWizardForm& w = *wizard;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    state->settings.editor = c.editor;
    launcher.Launches.clear();
    w.ErrorHTMLEdit->setText(QString::fromStdString(file));
    w.ButtonErrorEdit->click();
    ASSERT_EQ(launcher.Launches.size(), 1u);
    EXPECT_EQ(launcher.Launches[0], c.launch);
  }
  // An empty edit starts nothing.
  launcher.Launches.clear();
  w.EditHTMLOutput->clear();
  w.ButtonEditHtml->click();
  w.ButtonViewOutput->click();
  EXPECT_TRUE(launcher.Launches.empty());
  EXPECT_EQ(prompter.Asked().size(), 0u);
}

// The View buttons start the real launcher program; one that cannot show the file says so,
// and the message names the file, the launcher, its exit status and what it wrote.
TEST_F(CgiWizard, ViewButtonsReportABrowserThatCouldNotShowTheFile) {
  const std::string qmbrowse = dir.write("inst/qmbrowse",
                                         "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\n"
                                         "exit 4\n");
  std::filesystem::permissions(qmbrowse, std::filesystem::perms::owner_all);
  TQtLauncher realLauncher;
  TCgiWizardServices services = Services();
  services.launcher = &realLauncher;
  TCgiWizardForm w(services);
  const std::string file = dir.write("my form.htm", "<form></form>");
  for (const auto& [edit, button] : {std::pair{w.FormEdit, w.ButtonViewForm}, std::pair{w.ErrorHTMLEdit, w.ButtonErrorView},
                                     std::pair{w.EditHTMLOutput, w.ButtonViewOutput}}) {
    edit->setText(QString::fromStdString(file));
    prompter.AnswerMessage(mrOk, "Cannot show \"" + file +
                                     "\" in the browser: the browser launcher qmbrowse ended with exit status 4:\n\n"
                                     "xdg-open: no method available for opening '" + file + "'");
    button->click();
    EXPECT_TRUE(RunUntil([&] { return prompter.Pending() == 0; }));
  }
  EXPECT_EQ(prompter.Messages().back().Caption, "Quillmate");
}

TEST_F(CgiWizard, FinishReplacesTheMainScriptAndAGenerationErrorChangesNothing) {
  ReadForm({"age"});
  TCgiWizardForm& w = *wizard;
  script.text = "print 1;\r\n";
  Choose(0);
  w.RadioNumber->click();
  w.EditMin->setText("abc");
  prompter.AnswerMessage(mrOk);
  w.ButtonFinishClick();
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_TRUE(Contains(prompter.Messages()[0].Text, "not a number: abc"));
  EXPECT_EQ(prompter.Messages()[0].Caption, "Quillmate");
  EXPECT_EQ(script.text, "print 1;\r\n");
  EXPECT_EQ(script.replaced, 0);
  EXPECT_EQ(script.generated, 0);
  EXPECT_EQ(w.result(), 0);  // the wizard stays open

  w.EditMin->setText("1");
  w.ButtonFinishClick();
  EXPECT_EQ(script.replaced, 1);
  EXPECT_EQ(script.generated, 1);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_TRUE(Contains(script.text, "***ENDAUTOGEN:HEADER***"));
  EXPECT_TRUE(Contains(script.text, "($age < 1)")) << script.text;  // intermediate variables are on by default
  EXPECT_TRUE(Contains(script.text.substr(script.text.rfind("ENDAUTOGEN:PARSE")), "print 1;"));
  EXPECT_FALSE(state->scriptGenerationRunning);
}

// With intermediate variables off in the settings, Write Log turns them on for the session:
// the log record names the fields as variables, and later scripts keep them.
TEST_F(CgiWizard, WriteLogTurnsIntermediateVariablesOnForTheSession) {
  state->settings.intvars = 0;
  ReadForm({"age"});
  const struct {
    bool writeLog;
    bool variables;  // the rule reads the field through its variable
    int intvarsAfter;
  } cases[] = {{false, false, 0}, {true, true, 1}, {false, true, 1}};
  TCgiWizardForm& w = *wizard;
  Choose(0);
  w.RadioNumber->click();
  w.EditMin->setText("1");
  for (const auto& c : cases) {
    script.text = "print 1;\r\n";
    w.CheckWriteLog->setChecked(c.writeLog);
    w.ButtonFinish->click();
    ASSERT_EQ(w.result(), QDialog::Accepted) << c.writeLog;
    EXPECT_EQ(Contains(script.text, "($age < 1)"), c.variables) << c.writeLog << "\n" << script.text;
    EXPECT_EQ(state->settings.intvars, c.intvarsAfter) << c.writeLog;
  }
}

TEST_F(CgiWizard, AFormThatCannotBeReadIsNamedAndTheTableStays) {
  ReadForm({"a", "b"});
  const std::string missing = dir.file("no such form.htm");
  prompter.AnswerMessage(mrOk);
  wizard->ParseHtmlForm(missing);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_TRUE(Contains(prompter.Messages()[0].Text, missing)) << prompter.Messages()[0].Text;
  EXPECT_EQ(Fields().Count(), 2);
  EXPECT_EQ(wizard->ListBoxInputs->count(), 2);
  EXPECT_EQ(wizard->ComboField->count(), 2);
}
