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

// The wizard, modal, on the main script; only a beep while an input or output page shows.
void TIdeWindow::ButtonWizardClick() {
  if (pages_->OutputPageShown()) {
    QApplication::beep();
    return;
  }
  const int main = state_->documents.mainScriptDocument;
  auto showMain = [this, main] {
    if (!state_->documents.Record(main)) return;
    pages_->ShowPage(main);
    documents_->TabShown(main);
  };
  showMain();
  cgiWizard_->Refresh();
  ShowModal(*cgiWizard_);
  showMain();
  if (TScriptEditorWidget* e = pages_->ActiveScriptEditor(); e && e->isVisible() && e->isEnabled()) e->setFocus();
}

// ---- ICgiHost ------------------------------------------------------------------------------

bool TIdeWindow::RunStopped() { return run_->RunStopped(); }

bool TIdeWindow::LeaveBrowserTest(const std::string& script, std::string& error) {
  return documents_->LeaveBrowserTest(script, error);
}
