// The CGI wizard in the real main window: its command, Finish into the main script's editor
// as one undo step, and the project of the opened script.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QListWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>

#include "cgi/ui/cgi_wizard_form.h"
#include "ide/ui/main_form_fixture.h"
#include "ide/documents/document_commands.h"

namespace {
class MainFormCgiWizard : public ::testing::Test, public MainFormFixture {
 protected:
  // Runs the wizard command; WITHWIZARD is what the user does in the window.
  void RunWizard(const std::function<void(TForm1&)>& withWizard) {
    shown = 0;
    form->onModal = [&](QDialog& d) {
      ++shown;
      auto& w = dynamic_cast<TForm1&>(d);
      withWizard(w);
      if (w.result() != QDialog::Accepted) w.reject();
      return w.result();
    };
    Click("CGIWizard1");
    form->onModal = nullptr;
  }
  std::string Text(int tab) const { return form->RichEdit(tab)->Text(); }
  int shown = 0;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

TEST_F(MainFormCgiWizard, FinishWritesTheMainScriptAsOneUndoStep) {
  WriteIni("tutor=1\n");
  // The parse code the generator copies into the script, as installed.
  std::filesystem::copy_file(std::string(QM_SOURCE_DIR) + "/share/parse.dat", install + "parse.dat");
  const std::string script = dir.write("work/order.cgi", "print 1;\n");
  const std::string formFile = dir.write("work/order.htm", "<form><input name=qty><input name=mail></form>");
  Start();
  prompter.AnswerOpen(script);
  Click("OpenScript1");
  ASSERT_EQ(Text(0), "print 1;\r\n");
  EXPECT_TRUE(TMainForm::ItemEnabled(form->Button("ButtonWizard")));

  // A bound that is no number: a message, and the text stays as it was.
  RunWizard([&](TForm1& w) {
    prompter.AnswerOpen(formFile);
    w.ButtonSelectForm->click();
    prompter.AnswerMessage(mrOk);
    ASSERT_EQ(w.ListBoxInputs->count(), 2);
    w.ComboBox1->setCurrentIndex(0);
    w.ComboBox1Change();
    w.RadioNumber->click();
    w.EditMin->setText("abc");
    w.ButtonFinish->click();
    EXPECT_EQ(w.result(), 0);
  });
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_TRUE(Contains(prompter.Messages()[0].Text, "not a number"));
  EXPECT_EQ(Text(0), "print 1;\r\n");
  EXPECT_FALSE(form->RichEdit(0)->Modified());

  // The wizard kept its values: a valid bound, Finish.
  RunWizard([&](TForm1& w) {
    EXPECT_EQ(w.FormEdit->text().toStdString(), formFile);
    w.PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(w.RadioNumber->isChecked());
    w.EditMin->setText("1");
    w.ButtonFinish->click();
  });
  ASSERT_EQ(shown, 1);
  const std::string generated = Text(0);
  EXPECT_TRUE(Contains(generated, "***ENDAUTOGEN:HEADER***"));
  EXPECT_TRUE(Contains(generated.substr(generated.rfind("ENDAUTOGEN:PARSE")), "print 1;"));
  EXPECT_TRUE(form->RichEdit(0)->Modified());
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

TEST_F(MainFormCgiWizard, OpeningAScriptShowsItsProjectInTheWizard) {
  WriteIni("tutor=1\n");
  const std::string other = dir.write("work/a.cgi", "print 2;\n");
  dir.write("work/a.qmp",
            "[Fields]\n0=$name\n[$name]\ntype=0\nc=1\ncom=who\n[Wizard]\nlogfile=a.log\nlogdelim=1\n"
            "[m0]\nto=x@y\nfrom=me@y\nen=1\n");
  const std::string script = dir.write("work/b.cgi", "print 1;\n");
  const std::string formFile = dir.write("work/b.htm", "<form><input name=name><input name=b></form>");
  Start();
  prompter.AnswerOpen(script);
  Click("OpenScript1");
  RunWizard([&](TForm1& w) {
    prompter.AnswerOpen(formFile);
    w.ButtonSelectForm->click();
    w.ComboBox1->setCurrentIndex(0);
    w.ComboBox1Change();
    w.RadioEmail->click();
  });
  ASSERT_EQ(shown, 1);
  // Another script becomes the main script: its project replaces what the wizard showed.
  Click("CloseScript1");
  prompter.AnswerOpen(other);
  Click("OpenScript1");
  ASSERT_EQ(form->State().mainScriptPath, other);
  RunWizard([&](TForm1& w) {
    ASSERT_EQ(w.ListBoxInputs->count(), 1);
    EXPECT_EQ(w.ComboBox1->itemText(0).toStdString(), "$name (v)");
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

TEST_F(MainFormCgiWizard, OnAnOutputPageTheCommandOnlyBeeps) {
  WriteIni("tutor=1\n");
  Start();
  Pages()->setCurrentWidget(Page("TabSheet3"));
  RunWizard([](TForm1&) {});
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(Pages()->currentWidget(), Page("TabSheet3"));
}
