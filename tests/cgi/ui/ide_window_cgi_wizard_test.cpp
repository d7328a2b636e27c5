// The CGI wizard in the real main window: its command, Finish into the main script's editor
// as one undo step, and the project of the opened script.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QListWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>

#include "cgi/ui/cgi_wizard_form.h"
#include "cgi/ui/email_form.h"
#include "ide/ui/ide_window_fixture.h"
#include "ide/documents/document_commands.h"
#include "support/widget_input.h"

namespace {
class IdeWindowCgiWizard : public ::testing::Test, public IdeWindowFixture {
 protected:
  // Runs the wizard command; WITHWIZARD is what the user does in the window.
  void RunWizard(const std::function<void(TCgiWizardForm&)>& withWizard) {
    shown = 0;
    form->onModal = [&](QDialog& d) {
      ++shown;
      auto& w = dynamic_cast<TCgiWizardForm&>(d);
      withWizard(w);
      if (w.result() != QDialog::Accepted) w.reject();
      return w.result();
    };
    Click("ToolsCgiWizard");
    form->onModal = nullptr;
  }
  // Starts the window, with the parse code the generator copies into a script installed,
  // and opens SCRIPT by File > Open.
  void StartWithScript(const std::string& script) {
    WriteIni("tutor=1\n");
    std::filesystem::copy_file(std::string(QM_SOURCE_DIR) + "/share/parse.dat", install + "parse.dat");
    Start();
    prompter.AnswerOpen(script);
    Click("FileOpen");
  }
  std::string Text(int tab) const { return form->ScriptEditor(tab)->Text(); }
  int shown = 0;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the three field lists show: page 1's, page 3's and the rule page's entries.
std::vector<std::string> FieldLists(const TCgiWizardForm& w) {
  std::vector<std::string> shown;
  for (int i = 0; i < w.ListBoxInputs->count(); ++i) shown.push_back("1:" + w.ListBoxInputs->item(i)->text().toStdString());
  for (int i = 0; i < w.ListBoxRecordFields->count(); ++i) shown.push_back("3:" + w.ListBoxRecordFields->item(i)->text().toStdString());
  for (int i = 0; i < w.ComboField->count(); ++i) shown.push_back("2:" + w.ComboField->itemText(i).toStdString());
  return shown;
}

// The user picks entry INDEX of the rule page's field list.
void ChooseField(TCgiWizardForm& w, int index) {
  w.ComboField->setCurrentIndex(index);
  emit w.ComboField->activated(index);
}
}  // namespace

TEST_F(IdeWindowCgiWizard, FinishWritesTheMainScriptAsOneUndoStep) {
  const std::string script = dir.write("work/order.cgi", "print 1;\n");
  const std::string formFile = dir.write("work/order.htm", "<form><input name=qty><input name=mail></form>");
  StartWithScript(script);
  ASSERT_EQ(Text(0), "print 1;\r\n");
  EXPECT_TRUE(TIdeWindow::ItemEnabled(form->Button("ButtonWizard")));

  // A bound that is no number: a message, and the text stays as it was.
  RunWizard([&](TCgiWizardForm& w) {
    prompter.AnswerOpen(formFile);
    w.ButtonSelectForm->click();
    prompter.AnswerMessage(mrOk);
    ASSERT_EQ(w.ListBoxInputs->count(), 2);
    w.ComboField->setCurrentIndex(0);
    w.ComboFieldChange();
    w.RadioNumber->click();
    w.EditMin->setText("abc");
    w.ButtonFinish->click();
    EXPECT_EQ(w.result(), 0);
  });
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_TRUE(Contains(prompter.Messages()[0].Text, "not a number"));
  EXPECT_EQ(Text(0), "print 1;\r\n");
  EXPECT_FALSE(form->ScriptEditor(0)->Modified());

  // The wizard kept its values: a valid bound, Finish.
  RunWizard([&](TCgiWizardForm& w) {
    EXPECT_EQ(w.FormEdit->text().toStdString(), formFile);
    w.Pages->setCurrentIndex(1);
    EXPECT_TRUE(w.RadioNumber->isChecked());
    w.EditMin->setText("1");
    w.ButtonFinish->click();
  });
  ASSERT_EQ(shown, 1);
  const std::string generated = Text(0);
  EXPECT_TRUE(Contains(generated, "***ENDAUTOGEN:HEADER***"));
  EXPECT_TRUE(Contains(generated.substr(generated.rfind("ENDAUTOGEN:PARSE")), "print 1;"));
  EXPECT_TRUE(form->ScriptEditor(0)->Modified());
  EXPECT_EQ(Pages()->currentWidget(), form->ScriptSheet(0));

  // One Undo gives the old text back.
  Click("EditUndo");
  EXPECT_EQ(Text(0), "print 1;\r\n");

  // The project of the script holds the wizard's values once the script is saved.
  form->Button("SaveButton")->trigger();
  const std::string project = dir.read("work/order.qmp");
  EXPECT_TRUE(Contains(project, "form=" + formFile)) << project;
  EXPECT_TRUE(Contains(project, "[$qty]")) << project;
}

TEST_F(IdeWindowCgiWizard, OpeningAScriptShowsItsProjectInTheWizard) {
  const std::string other = dir.write("work/a.cgi", "print 2;\n");
  dir.write("work/a.qmp",
            "[Fields]\n0=$name\n[$name]\ntype=0\nc=1\ncom=who\n[Wizard]\nlogfile=a.log\nlogdelim=1\n"
            "[m0]\nto=x@y\nfrom=me@y\nen=1\n");
  const std::string script = dir.write("work/b.cgi", "print 1;\n");
  const std::string formFile = dir.write("work/b.htm", "<form><input name=name><input name=b></form>");
  StartWithScript(script);
  RunWizard([&](TCgiWizardForm& w) {
    prompter.AnswerOpen(formFile);
    w.ButtonSelectForm->click();
    w.ComboField->setCurrentIndex(0);
    w.ComboFieldChange();
    w.RadioEmail->click();
  });
  ASSERT_EQ(shown, 1);
  // Another script becomes the main script: its project replaces what the wizard showed.
  Click("FileClose");
  prompter.AnswerOpen(other);
  Click("FileOpen");
  ASSERT_EQ(form->State().project.mainScriptPath, other);
  RunWizard([&](TCgiWizardForm& w) {
    ASSERT_EQ(w.ListBoxInputs->count(), 1);
    EXPECT_EQ(w.ComboField->itemText(0).toStdString(), "$name (v)");
    EXPECT_EQ(w.EditLogFile->text().toStdString(), "a.log");
    EXPECT_TRUE(w.RadioComma->isChecked());
    EXPECT_EQ(w.FormEdit->text().toStdString(), "");
    EXPECT_EQ(w.SelectedField(), "");
    EXPECT_TRUE(w.RadioNone->isChecked());
    w.ListBoxInputs->setCurrentRow(0);
    EXPECT_EQ(w.EditComment->text().toStdString(), "who");
  });
  EXPECT_EQ(shown, 1);
}

// A hidden field reloaded with its script's project is listed as the form's parse listed it: its
// rule and comment can be edited again and Add All puts it into the log record.
TEST_F(IdeWindowCgiWizard, HiddenFieldsAreListedAfterTheProjectIsReloaded) {
  const std::string script = dir.write("work/h.cgi", "print 1;\n");
  const std::string formFile =
      dir.write("work/h.htm", "<form><input name=name><input type=hidden name=token value=abc><input name=mail></form>");
  StartWithScript(script);
  std::vector<std::string> parsed;
  RunWizard([&](TCgiWizardForm& w) {
    prompter.AnswerOpen(formFile);
    w.ButtonSelectForm->click();
    ASSERT_EQ(w.ComboField->count(), 3);
    ChooseField(w, 1);
    w.RadioNonBlank->click();
    ChooseField(w, 0);  // stores the hidden field's rule
    w.ListBoxInputs->setCurrentRow(1);
    w.EditComment->setText("session key");
    w.ListBoxInputs->setCurrentRow(0);  // stores its comment
    parsed = FieldLists(w);
  });
  ASSERT_EQ(parsed, (std::vector<std::string>{"1:$name", "1:$token", "1:$mail", "3:$name", "3:$token", "3:$mail",
                                              "2:$name", "2:$token (v)", "2:$mail"}));
  form->Button("SaveButton")->trigger();
  Click("FileClose");
  prompter.AnswerOpen(script);
  Click("FileOpen");
  ASSERT_EQ(form->State().project.mainScriptPath, script);
  RunWizard([&](TCgiWizardForm& w) {
    EXPECT_EQ(FieldLists(w), parsed);
    ChooseField(w, 1);
    EXPECT_TRUE(w.RadioNonBlank->isChecked());
    EXPECT_EQ(w.EditErrorMsg->text().toStdString(), "Field 'token' must be filled in.");
    w.ListBoxInputs->setCurrentRow(1);
    EXPECT_EQ(w.EditComment->text().toStdString(), "session key");
    w.Pages->setCurrentIndex(2);
    w.ButtonAddAll->click();
    EXPECT_EQ(w.EditRecordFormat->text().toStdString(), "$name\\t$token\\t$mail");
  });
  EXPECT_EQ(shown, 1);
}

TEST_F(IdeWindowCgiWizard, OnAnOutputPageTheCommandOnlyBeeps) {
  WriteIni("tutor=1\n");
  Start();
  Pages()->setCurrentWidget(Page("OutputPage"));
  RunWizard([](TCgiWizardForm&) {});
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(Pages()->currentWidget(), Page("OutputPage"));
}

// Each time it opens, the wizard stands in the middle of the screen, and its "Compose Email" in
// the middle of the main window, wherever the main window and the wizard were.
TEST_F(IdeWindowCgiWizard, TheWizardCentresOnTheScreenAndComposeEmailOnTheMainWindow) {
  WriteIni("tutor=1\n");
  Start();
  form->setGeometry(0, 0, 640, 480);
  QApplication::processEvents();
  const QPoint screenCentre = form->screen()->availableGeometry().center();
  const QPoint mainCentre = form->frameGeometry().center();
  ASSERT_GT((screenCentre - mainCentre).manhattanLength(), 50) << "the main window stands off the centre";
  std::vector<QPoint> wizardCentres, mailCentres;
  for (int opening = 0; opening < 2; ++opening) {
    QTimer::singleShot(0, [&] {
      auto* w = qobject_cast<TCgiWizardForm*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr);
      wizardCentres.push_back(w->frameGeometry().center());
      w->Pages->setCurrentIndex(3);
      QTimer::singleShot(0, [&] {
        auto* m = qobject_cast<TFormEmail*>(QApplication::activeModalWidget());
        ASSERT_NE(m, nullptr);
        mailCentres.push_back(m->frameGeometry().center());
        m->move(5, 5);  // the user moves it: the next opening centres it again
        m->reject();
      });
      w->ButtonMail[0]->click();
      w->move(5, 5);
      w->reject();
    });
    Click("ToolsCgiWizard");
  }
  ASSERT_EQ(wizardCentres.size(), 2u);
  ASSERT_EQ(mailCentres.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_LE((wizardCentres[i] - screenCentre).manhattanLength(), 2) << i;
    EXPECT_LE((mailCentres[i] - mainCentre).manhattanLength(), 2) << i;
  }
}

// What the user types into the wizard's fields reaches the generated script as UTF-8, and
// comes back as the same characters when the project is shown again.
TEST_F(IdeWindowCgiWizard, TypedCharactersReachTheGeneratedScriptAsUtf8) {
  const std::string script = dir.write("work/u.cgi", "print 1;\n");
  const std::string formFile = dir.write("work/u.htm", "<form><input name=word><input name=town></form>");
  StartWithScript(script);
  const struct {
    QLineEdit* TCgiWizardForm::*edit;
    QString typed;
  } typed[] = {
      {&TCgiWizardForm::EditPW, QStringLiteral(u"caf\u00E9 \u2014")},
      {&TCgiWizardForm::EditErrorMsg, QStringLiteral(u"Zo\u00EB Ren\u00E9e \u2014 caf\u00E9")},
      {&TCgiWizardForm::EditLogFile, QStringLiteral(u"journal-\u00E9t\u00E9.txt")},
  };
  RunWizard([&](TCgiWizardForm& w) {
    prompter.AnswerOpen(formFile);
    w.ButtonSelectForm->click();
    w.Pages->setCurrentIndex(1);
    ChooseField(w, 0);
    w.RadioPW->click();
    w.CheckWriteLog->setChecked(true);
    for (const auto& t : typed) {
      (w.*t.edit)->clear();
      TypeInto(w.*t.edit, t.typed);
    }
    w.ButtonFinish->click();
  });
  const std::string generated = Text(0);
  for (const auto& t : typed) EXPECT_TRUE(Contains(generated, t.typed.toStdString())) << t.typed.toStdString();
  RunWizard([&](TCgiWizardForm& w) {
    ChooseField(w, 0);
    for (const auto& t : typed) EXPECT_EQ((w.*t.edit)->text(), t.typed);
  });
}

// Finish again and again on the same script: the text is the same each time, the user's
// code after the sections included; no blank line grows after the header or a section.
TEST_F(IdeWindowCgiWizard, EachFinishGivesTheSameText) {
  const std::string script = dir.write("work/again.cgi", "print 1;\n\n");
  const std::string formFile = dir.write("work/again.htm", "<form><input name=a><textarea name=b></textarea></form>");
  StartWithScript(script);
  RunWizard([&](TCgiWizardForm& w) {
    prompter.AnswerOpen(formFile);
    w.ButtonSelectForm->click();
    w.ButtonFinish->click();
  });
  const std::string first = Text(0);
  ASSERT_TRUE(Contains(first, "***ENDAUTOGEN:HEADER***"));
  std::vector<std::string> texts;
  for (int i = 0; i < 3; ++i) {
    RunWizard([&](TCgiWizardForm& w) { w.ButtonFinish->click(); });
    texts.push_back(Text(0));
  }
  EXPECT_EQ(texts[0], first);
  EXPECT_EQ(texts[1], first);
  EXPECT_EQ(texts[2], first);
  EXPECT_TRUE(Contains(first, "You may enter custom code after this line.\r\n\r\n\r\n# ***AUTOGEN:INPUT***")) << first;
}

// A field whose name the script cannot read is left out, and the wizard says which and why;
// the script answers in the form's charset.
TEST_F(IdeWindowCgiWizard, AFieldTheScriptCannotReadIsNamedAndTheFormsCharsetIsSaid) {
  const std::string script = dir.write("work/latin.cgi", "print 1;\n");
  const std::string formFile = dir.write(
      "work/latin.htm", "<meta charset=\"iso-8859-1\"><form><input name=\"caf&eacute;\"><input name=\"a&amp;b\"></form>");
  StartWithScript(script);
  RunWizard([&](TCgiWizardForm& w) {
    prompter.AnswerOpen(formFile);
    prompter.AnswerMessage(mrOk);
    w.ButtonSelectForm->click();
    EXPECT_EQ(FieldLists(w), (std::vector<std::string>{"1:$a_b", "3:$a_b", "2:$a_b"}));
    w.ButtonFinish->click();
  });
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].Text,
            "The generated script cannot read these fields of the form, so they are left out:\n"
            "\"caf&eacute;\": its name refers to a character outside ASCII, and the form's charset is iso-8859-1.");
  const std::string generated = Text(0);
  EXPECT_TRUE(Contains(generated, "$a_b = $field{'a&b'} ;")) << generated;
  EXPECT_TRUE(Contains(generated, "print \"Content-type: text/html; charset=iso-8859-1\\n\\n\";")) << generated;
}
