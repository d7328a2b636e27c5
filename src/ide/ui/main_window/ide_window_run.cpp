// The window's side of a run: what the run controller is handed where the parts are made (its
// owner, built from the IDE's owners in build_run_start.h), and the connections that take
// what a run shows to the pages (TIdePages) and the I/O window: nothing a run shows passes
// through the window's own code.
#include <QListWidget>
#include <QMessageBox>
#include <QTextEdit>

#include "cgi/ui/simulation_panel.h"
#include "debugger/ui/error_rows.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/form_io.h"
#include "debugger/ui/run_controller.h"
#include "debugger/ui/run_window.h"
#include "ide/state/build_run_start.h"
#include "ide/ui/main_window/part_owners.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "ide/ui/main_window/ide_window_tools.h"
#include "platform/ui/text_codec.h"

TRunOwner TIdeWindow::RunOwner() {
  TRunStartSources from;
  const TIdeState& ide = *state_;
  from.documents = &ide.documents;
  from.settings = &ide.settings;
  from.project = &ide.project;
  from.timerMarks = &ide.timerMarks;
  from.choices = &ide.runChoices;
  // The form simulation's query: the panel's values through the form's values owner.
  from.query = [inputs = inputs_.get(), panel = cgi_->SimulationPanel, project = &ide.project] {
    TSimulatedQuery q = inputs->RunQuery(panel->Entries(), project->brwstest != 0, project->pathInfo);
    return TRunQuery{q.query, q.raw};
  };
  from.batchInput = [batch = pages_->RichEditInputData()] { return EncodeText(batch->toPlainText()); };
  from.installFolder = ide.installFolder;
  from.settingsFile = &settingsFile_;
  return MakeRunOwner(std::move(from));
}

IRunHost& TIdeWindow::RunWindow() { return *runWindow_; }

// Each signal of what a run shows goes to the pages, the I/O window or the part that shows it.
void TIdeWindow::ConnectRun() {
  TRunController* run = run_.get();
  TIdePages* pages = pages_;
  TFormIO* io = FormIO;

  connect(run, &TRunController::OutputCleared, pages, &TIdePages::ClearOutput);
  connect(run, &TRunController::OutputCleared, io, &TFormIO::ClearOutput);
  connect(run, &TRunController::OutputAppended, pages, &TIdePages::AppendOutput);
  connect(run, &TRunController::OutputAppended, io, [io](const std::string& text) { io->AppendOutput(text); });
  connect(run, &TRunController::MailAppended, pages, &TIdePages::AppendMail);
  connect(run, &TRunController::ErrorsListed, pages, &TIdePages::ListErrors);
  connect(run, &TRunController::ErrorsHidden, pages, &TIdePages::HideErrors);
  connect(pages, &TIdePages::ErrorListClosed, run, &TRunController::ErrorListClosed);
  connect(pages, &TIdePages::ErrorRowChosen, run, [pages, run](QListWidgetItem* item) {
    run->ListBoxErrorsDblClick(ErrorRowLine(*pages->ListBoxErrors(), *item, run->ErrorLines()));
  });
  connect(run, &TRunController::OutputPageWanted, pages, &TIdePages::ShowOutputPage);
  connect(run, &TRunController::PausedLineShown, pages, &TIdePages::ShowPausedLine);
  connect(run, &TRunController::PausedLineCleared, pages, &TIdePages::ClearPausedLine);
  connect(run, &TRunController::ErrorLineChosen, pages, &TIdePages::ShowErrorLine);
  connect(run, &TRunController::WatchesDue, eval_.get(), &TEvaluation::RefreshWatches);
}

std::string TIdeWindow::ShowPerlNotFound() {
  const TDownloadOwner owner = DownloadOwnerOf(*state_, settingsFile_);
  TFormDownload form(
      owner, Prompter(), Help(), [this](const std::string& target) { tools_->helpCommands->OpenInBrowser(target); }, this);
  ShowModal(form);
  return owner.perl();
}

void TIdeWindow::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, "Quillmate", DecodeText(text), QMessageBox::Ok, this);
  ShowModal(box);
}
