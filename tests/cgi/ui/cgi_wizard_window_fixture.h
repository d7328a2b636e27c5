#pragma once
// The CGI wizard as the user meets it: opened by its command from the main window (shown, as
// a modal window is), driven by clicks and keys on its controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>
#include <optional>

#include "cgi/ui/cgi_wizard_form.h"
#include "cgi/ui/email_form.h"
#include "ide/ui/ide_window_fixture.h"
#include "support/widget_input.h"

class CgiWizardWindow : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    StartForRuns();
    std::filesystem::copy_file(std::string(QM_SOURCE_DIR) + "/share/parse.dat", install + "parse.dat");
    RecordDialogs();
  }
  // Opens SCRIPT by File > Open.
  void Open(const std::string& script) {
    prompter.AnswerOpen(script);
    Click("FileOpen");
  }
  // Runs the wizard command from the script's page; WITHWIZARD is what the user does in the
  // window. Returns how often the wizard showed.
  int RunWizard(const std::function<void(TCgiWizardForm&)>& withWizard) {
    Pages()->setCurrentWidget(form->ScriptSheet(0));
    int shown = 0;
    answer = [&](QDialog& d) {
      auto* w = dynamic_cast<TCgiWizardForm*>(&d);
      if (!w) return 0;
      ++shown;
      withWizard(*w);
      w->onModal = nullptr;
      return w->result();
    };
    Click("ToolsCgiWizard");
    answer = nullptr;
    return shown;
  }
  // The user goes to PAGE (0 to 4) with Next and Back.
  static void GoToPage(TCgiWizardForm& w, int page) {
    while (w.Pages->currentIndex() < page) ClickOn(w.ButtonNext);
    while (w.Pages->currentIndex() > page) ClickOn(w.ButtonPrev);
  }
  // The user selects the form PATH on page 1; MESSAGE is the message box that follows.
  void SelectForm(TCgiWizardForm& w, const std::string& path, std::optional<std::string> message = {}) {
    GoToPage(w, 0);
    prompter.AnswerOpen(path);
    if (message) prompter.AnswerMessage(mrOk, message);
    ClickOn(w.ButtonSelectForm);
  }
  // Replaces the text of EDIT as the user does: all of it selected by keys, then TEXT typed.
  static void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    KeyTo(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) KeyTo(edit, Qt::Key_Delete);
    TypeInto(edit, text);
  }
  // A click on the mark of a radio button or check box (its row is wider than what takes a click).
  static void ClickOnButton(QWidget* button) { ClickAt(button, QPoint(6, button->height() / 2)); }
  // The radio button of the input parse method CAPTION ("CGI.&pm", ...).
  static QRadioButton* ParseMethod(TCgiWizardForm& w, const char* caption) {
    for (auto* r : w.RadioGroupParse->findChildren<QRadioButton*>())
      if (r->text() == caption) return r;
    ADD_FAILURE() << "no parse method " << caption;
    return nullptr;
  }
  // The wizard's mail dialog, shown as a modal window is, driven by WITHDIALOG.
  static void OnMailDialog(TCgiWizardForm& w, const std::function<void(TFormEmail&)>& withDialog) {
    w.onModal = [withDialog](QDialog& d) {
      auto& mail = dynamic_cast<TFormEmail&>(d);
      mail.setResult(0);
      mail.show();
      QApplication::setActiveWindow(&mail);
      QApplication::processEvents();
      withDialog(mail);
      mail.hide();
      return mail.result();
    };
  }
  // The user clicks the entry TEXT of LIST.
  static void ClickItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    ClickAt(list->viewport(), list->visualItemRect(items[0]).center());
  }
  // The user picks the field NAME on the rule page's list with the Down key.
  static void ChooseField(TCgiWizardForm& w, const QString& name) {
    w.ComboField->setFocus();
    for (int i = 0; i < w.ComboField->count() && !w.ComboField->currentText().startsWith(name + " ") &&
                    w.ComboField->currentText() != name;
         ++i)
      KeyTo(w.ComboField, Qt::Key_Down);
    ASSERT_TRUE(w.ComboField->currentText().startsWith(name)) << name.toStdString();
  }
  std::string Script() const { return form->ScriptEditor(0)->Text(); }
  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};
