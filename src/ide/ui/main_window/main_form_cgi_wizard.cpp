// The CGI wizard in the main window: the menu item and the tool-bar button that open it, and
// the main script's editor into which its Finish writes.
#include <QApplication>

#include "cgi/ui/cgi_wizard_form.h"
#include "ide/ui/main_window/main_form.h"
#include "ide/ui/main_window/main_form_documents.h"

namespace {
// The editor of the main script's tab, as the wizard's Finish writes into it.
class TMainScriptHost : public QObject, public ICgiWizardHost {
 public:
  explicit TMainScriptHost(TMainForm& form) : QObject(&form), form_(form) {}

  std::string MainScriptText() override {
    TScriptEditorWidget* e = Editor();
    return e ? e->Text() : std::string();
  }
  void ReplaceMainScriptText(const std::string& text) override {
    TScriptEditorWidget* e = Editor();
    if (!e) return;
    // One replacement of the whole text: one step that Undo takes back.
    TVizodiVidu& c = e->Control();
    c.SelectAll();
    c.SetSelText(text);
    c.SetSelectionRange({0, 0}, false);
  }
  void ScriptGenerated() override {
    form_.Hooks().ClearAllBreakpoints();
    form_.BuildFormSimulationPanel();
  }

 private:
  TScriptEditorWidget* Editor() const {
    const TDocumentTable& d = form_.State().documents;
    const editor_rec* rec = d.Record(d.mainScriptDocument);
    return rec ? dynamic_cast<TScriptEditorWidget*>(rec->editor) : nullptr;
  }
  TMainForm& form_;
};
}  // namespace

void TMainForm::BindCgiWizard() {
  TMainFormDocuments& d = *documents_;
  TCgiWizardServices s;
  s.state = state_.get();
  s.settingsFile = &settingsFile_;
  s.project = &d.Project();
  s.fields = &d.Fields();
  s.mails = &d.Mails();
  s.prompter = services_.prompter;
  s.launcher = services_.launcher;
  s.help = services_.help;
  s.host = new TMainScriptHost(*this);
  cgiWizard_ = new TForm1(s, this);
  Bind("ButtonWizardClick", [this] { ButtonWizardClick(); });
}

void TMainForm::ButtonWizardClick() {
  if (OutputPageActive()) {
    QApplication::beep();
    return;
  }
  const int main = state_->documents.mainScriptDocument;
  auto showMain = [this, main] {
    if (!state_->documents.Record(main)) return;
    PageControl1->setCurrentWidget(sheets_[static_cast<size_t>(main)]);
    documents_->Commands().TabShown(main);
  };
  showMain();
  cgiWizard_->Refresh();
  ShowModal(*cgiWizard_);
  showMain();
  if (TScriptEditorWidget* e = ActiveEditorWidget(); e && e->isVisible() && e->isEnabled()) e->setFocus();
}
