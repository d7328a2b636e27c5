// The window's side of the CGI wizard (ICgiWizardHost) and of the form simulation and browser
// test (ICgiHost): the main script's editor, the output pane, the pages and the run commands.
#include <QApplication>
#include <QListWidget>

#include "cgi/ui/cgi_wizard_form.h"
#include "cgi/ui/simulation_panel.h"
#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/run_controller.h"
#include "ide/documents/document_commands.h"
#include "debugger/ui/output_pane.h"
#include "ide/ui/main_window/main_form.h"
#include "ide/ui/main_window/main_form_cgi.h"

// ---- ICgiWizardHost ------------------------------------------------------------------------

TScriptEditorWidget* TMainForm::MainScriptEditor() const {
  const TDocumentTable& d = state_->documents;
  const editor_rec* rec = d.Record(d.mainScriptDocument);
  return rec ? dynamic_cast<TScriptEditorWidget*>(rec->editor) : nullptr;
}

std::string TMainForm::MainScriptText() {
  TScriptEditorWidget* e = MainScriptEditor();
  return e ? e->Text() : std::string();
}

void TMainForm::ReplaceMainScriptText(const std::string& text) {
  TScriptEditorWidget* e = MainScriptEditor();
  if (!e) return;
  // One replacement of the whole text: one step that Undo takes back. The selection handler
  // leaves the panels alone meanwhile.
  TVizodiVidu& c = e->Control();
  state_->scriptGenerationRunning = true;
  c.SelectAll();
  c.SetSelText(text);
  c.Select({0, 0});
  state_->scriptGenerationRunning = false;
}

void TMainForm::ScriptGenerated() {
  breaks_->ClearallBreakpoints1Click();
  cgi_->BuildFormSimulationPanel();
}

// The wizard, modal, on the main script; only a beep while an input or output page shows.
void TMainForm::ButtonWizardClick() {
  if (OutputPageShown()) {
    QApplication::beep();
    return;
  }
  const int main = state_->documents.mainScriptDocument;
  auto showMain = [this, main] {
    if (!state_->documents.Record(main)) return;
    PageControl1->setCurrentWidget(sheets_[static_cast<size_t>(main)]);
    documents_->TabShown(main);
  };
  showMain();
  cgiWizard_->Refresh();
  ShowModal(*cgiWizard_);
  showMain();
  if (TScriptEditorWidget* e = ActiveScriptEditor(); e && e->isVisible() && e->isEnabled()) e->setFocus();
}

// ---- ICgiHost ------------------------------------------------------------------------------

std::string TMainForm::OutputText() {
  output_->Flush();
  return RichEditOutput->Control().Text();
}

void TMainForm::OutputPaneOptions() {
  RichEditOutput->Control().ModifyProperties();
  RichEditOutput->viewport()->update();
}

bool TMainForm::ErrorsVisible() { return !ListBoxErrors->isHidden(); }

void TMainForm::ShowInputPage() { PageControl1->setCurrentWidget(TabSheet2); }

void TMainForm::ChooseHtmlForm() { cgiWizard_->ButtonSelectFormClick(); }

void TMainForm::ShowMainScriptPage() {
  PageControl1->setCurrentWidget(sheets_[static_cast<size_t>(std::max(0, state_->documents.mainScriptDocument))]);
}

bool TMainForm::RunStopped() {
  const TRunPhase phase = run_->Session().Phase();
  return (phase == TRunPhase::Ready || phase == TRunPhase::Paused) && !run_->PerlRunning();
}

void TMainForm::OpenScript(const std::string& path) { documents_->FileOpen(path); }

void TMainForm::SelectMainScript(int tab) { documents_->SelectMainScript(tab); }

bool TMainForm::LeaveBrowserTest(const std::string& script, std::string& error) {
  return documents_->LeaveBrowserTest(script, error);
}
