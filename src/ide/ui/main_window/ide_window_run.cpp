// The window's side of a run: what the run controller is handed where the parts are made (its
// owner, built from the IDE's owners in build_run_start.h), and the connections that take
// what a run shows to the panes that show it. The connections capture the panes and parts
// they reach, never the window: nothing a run shows passes through the window's own code.
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

#include "cgi/ui/simulation_panel.h"
#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/error_output.h"
#include "debugger/ui/error_rows.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/form_io.h"
#include "debugger/ui/output_pane.h"
#include "debugger/ui/run_controller.h"
#include "debugger/ui/run_window.h"
#include "editor/control/caret_control.h"
#include "editor/control/lines_adapter.h"
#include "editor/control/script_lines.h"
#include "ide/state/build_run_start.h"
#include "ide/ui/main_window/download_form.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "platform/ui/text_codec.h"

namespace {
// The editor of open tab TAB, or null.
TVizodiViduWidget* TabEditor(const TDocumentTable& documents, int tab) {
  const editor_rec* rec = documents.Record(tab);
  return rec ? dynamic_cast<TVizodiViduWidget*>(rec->editor) : nullptr;
}
}  // namespace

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
  from.batchInput = [batch = RichEditInputData] { return EncodeText(batch->toPlainText()); };
  from.installFolder = ide.installFolder;
  from.settingsFile = &settingsFile_;
  return MakeRunOwner(std::move(from));
}

IRunHost& TIdeWindow::RunWindow() { return *runWindow_; }

std::string TIdeWindow::TabCaption(int tab) {
  return tab >= 0 && tab < kMaxDocuments ? sheets_[tab]->Caption() : std::string();
}

// Each signal of what a run shows goes to the pane or part that shows it.
void TIdeWindow::ConnectRun() {
  TRunController* run = run_.get();
  TOutputPane* output = output_;
  TFormIO* io = FormIO;
  QTabWidget* pages = Pages;
  QWidget* outputPage = OutputPage;
  const std::array<QWidget*, 4> outputPages = {InputValuesPage, OutputPage, MailPage, SecondMailPage};
  const TDocumentTable* documents = &state_->documents;
  TBreakpointCommands* breaks = breaks_.get();

  connect(run, &TRunController::OutputCleared, output, &TOutputPane::Clear);
  connect(run, &TRunController::OutputCleared, MailPane, &QTextEdit::clear);
  connect(run, &TRunController::OutputCleared, SecondMailPane, &QTextEdit::clear);
  connect(run, &TRunController::OutputCleared, io, &TFormIO::ClearOutput);
  connect(run, &TRunController::OutputAppended, output, [output](const std::string& text) { output->Append(text); });
  connect(run, &TRunController::OutputAppended, io, [io](const std::string& text) { io->AppendOutput(text); });

  // Each mail page shows the name of its mail handle.
  const std::array<QTextEdit*, 2> mailPanes = {MailPane, SecondMailPane};
  const std::array<QWidget*, 2> mailPages = {MailPage, SecondMailPage};
  const size_t mailCeiling = mailCeiling_;
  connect(run, &TRunController::MailAppended, pages,
          [pages, mailPanes, mailPages, mailCeiling](int page, const std::string& name, const std::string& text) {
            const size_t p = page == 0 ? 0 : 1;
            const int index = pages->indexOf(mailPages[p]);
            pages->setTabText(index, DecodeText("Output: " + name).replace('&', QStringLiteral("&&")));
            pages->setTabVisible(index, true);
            AppendMailText(*mailPanes[p], text, mailCeiling);
          });

  // The error list, its close button, and the new lines in both output panes.
  QListWidget* list = ListBoxErrors;
  QPushButton* close = ButtonCloseErrors;
  connect(run, &TRunController::ErrorsListed, list,
          [list, close, output, io](const std::vector<std::string>& lines, size_t added, size_t dropped) {
            ShowErrorRows(*list, lines, added, dropped);
            ShowErrorList(*list, *close, !lines.empty());
            AppendErrorOutput(lines, added, {output, &io->Output()});
          });
  connect(run, &TRunController::ErrorsHidden, list, [list, close] { ShowErrorList(*list, *close, false); });
  connect(close, &QPushButton::clicked, run, [list, close, run] {
    ShowErrorList(*list, *close, false);
    run->ErrorListClosed();
  });
  connect(list, &QListWidget::itemDoubleClicked, run, [list, run](QListWidgetItem* item) {
    run->ListBoxErrorsDblClick(ErrorRowLine(*list, *item, run->ErrorLines()));
  });

  // The I/O window shows a run's output as well: the output page stays behind it.
  connect(run, &TRunController::OutputPageWanted, pages, [pages, outputPage, io] {
    if (!io->isVisible()) pages->setCurrentWidget(outputPage);
  });

  connect(run, &TRunController::PausedLineShown, pages,
          [pages, outputPages, documents, breaks](int tab, int line) {
            TVizodiViduWidget* e = TabEditor(*documents, tab);
            if (!e) return;
            const bool outputShown =
                std::find(outputPages.begin(), outputPages.end(), pages->currentWidget()) != outputPages.end();
            if (!outputShown) pages->setCurrentIndex(tab);
            breaks->ShowPausedMarks(tab, line);
            // Ten lines below first, so that the line is not at the window's bottom edge.
            TVizodiVidu& c = e->Control();
            c.Caret().SetVisibleRow(std::min<int>(LastRowOfScriptLine(c, line) + 10, c.Lines().GetCount()));
            PlaceCaretOnScriptLine(c, line);
          });
  connect(run, &TRunController::PausedLineCleared, breaks, [documents, breaks](int tab, int line) {
    if (TabEditor(*documents, tab)) breaks->ClearPausedMarks(tab, line);
  });
  connect(run, &TRunController::ErrorLineChosen, pages, [pages, documents](int tab, int line) {
    TVizodiViduWidget* e = TabEditor(*documents, tab);
    if (!e) return;
    pages->setCurrentIndex(tab);
    PlaceCaretOnScriptLine(e->Control(), line);
    e->setFocus();
  });
  connect(run, &TRunController::WatchesDue, eval_.get(), &TEvaluation::RefreshWatches);
}

std::string TIdeWindow::ShowPerlNotFound() {
  TFormDownload form(
      *state_, settingsFile_, Prompter(), Help(), [this](const std::string& target) { OpenInBrowser(target); }, this);
  ShowModal(form);
  return state_->settings.perl;
}

void TIdeWindow::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, "Quillmate", DecodeText(text), QMessageBox::Ok, this);
  ShowModal(box);
}
