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
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_cgi.h"

// ---- ICgiWizardHost ------------------------------------------------------------------------

TScriptEditorWidget* TIdeWindow::MainScriptEditor() const {
  const TDocumentTable& d = state_->documents;
  const editor_rec* rec = d.Record(d.mainScriptDocument);
  return rec ? dynamic_cast<TScriptEditorWidget*>(rec->editor) : nullptr;
}

std::string TIdeWindow::MainScriptText() {
  TScriptEditorWidget* e = MainScriptEditor();
  return e ? e->Text() : std::string();
}

void TIdeWindow::ReplaceMainScriptText(const std::string& text) {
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

void TIdeWindow::ScriptGenerated() {
  breaks_->ClearBreakpointsClick();
  cgi_->BuildFormSimulationPanel();
}

// The wizard, modal, on the main script; only a beep while an input or output page shows.
void TIdeWindow::ButtonWizardClick() {
  if (OutputPageShown()) {
    QApplication::beep();
    return;
  }
  const int main = state_->documents.mainScriptDocument;
  auto showMain = [this, main] {
    if (!state_->documents.Record(main)) return;
    Pages->setCurrentWidget(sheets_[static_cast<size_t>(main)]);
    documents_->TabShown(main);
  };
  showMain();
  cgiWizard_->Refresh();
  ShowModal(*cgiWizard_);
  showMain();
  if (TScriptEditorWidget* e = ActiveScriptEditor(); e && e->isVisible() && e->isEnabled()) e->setFocus();
}

// ---- ICgiHost ------------------------------------------------------------------------------

std::string TIdeWindow::OutputText() {
  output_->Flush();
  return RichEditOutput->Control().Text();
}

void TIdeWindow::OutputPaneOptions() {
  RichEditOutput->Control().ModifyProperties();
  RichEditOutput->viewport()->update();
}

bool TIdeWindow::ErrorsVisible() { return !ListBoxErrors->isHidden(); }

void TIdeWindow::ShowInputPage() { Pages->setCurrentWidget(InputValuesPage); }

void TIdeWindow::ChooseHtmlForm() { cgiWizard_->ButtonSelectFormClick(); }

void TIdeWindow::ShowMainScriptPage() {
  Pages->setCurrentWidget(sheets_[static_cast<size_t>(std::max(0, state_->documents.mainScriptDocument))]);
}

bool TIdeWindow::RunStopped() {
  const TRunPhase phase = run_->Session().Phase();
  return (phase == TRunPhase::Ready || phase == TRunPhase::Paused) && !run_->PerlRunning();
}

void TIdeWindow::OpenScript(const std::string& path) { documents_->FileOpen(path); }

void TIdeWindow::SelectMainScript(int tab) { documents_->SelectMainScript(tab); }

bool TIdeWindow::LeaveBrowserTest(const std::string& script, std::string& error) {
  return documents_->LeaveBrowserTest(script, error);
}
