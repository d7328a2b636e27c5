// The parts of the main window, made in one order once the window's pages, commands,
// settings and install folder exist, each given this window as the host it needs; then the
// events between the window and the parts are connected. No part is called while they are
// made, so none depends on another having been made first.
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "cgi/ui/cgi_wizard_form.h"
#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/form_eval.h"
#include "debugger/ui/form_io.h"
#include "debugger/ui/hint_panel.h"
#include "debugger/ui/error_rows.h"
#include "debugger/ui/run_controller.h"
#include "debugger/ui/run_window.h"
#include "cgi/browser/browser_form_files.h"
#include "highlighter/ui/options_dialog.h"
#include "ide/documents/document_commands.h"
#include "ide/state/script_editor.h"
#include "ide/ui/documents/activation_binder.h"
#include "ide/ui/documents/document_signals.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "ide/ui/main_window/ide_window_tools.h"
#include "ide/ui/main_window/part_owners.h"
#include "ide/ui/options/form_options.h"
#include "platform/folder_trust.h"
#include "platform/paths.h"
#include "platform/free_memory.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/text_codec.h"

namespace {
// Typing goes on where the value hint stands: a key hides it.
class THintKeyFilter : public QObject {
 public:
  THintKeyFilter(QWidget& hint, QObject* parent) : QObject(parent), hint_(hint) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && hint_.isVisible()) hint_.hide();
    return false;
  }

 private:
  QWidget& hint_;
};
}  // namespace

void TIdeWindow::BuildParts() {
  // The pages first: the parts ask them about tabs and editors from the start.
  TIdePages::TBindings pages;
  pages.tabs = PagesOwnerOf(*state_);
  pages.breakpoints = [owner = BreakpointOwnerOf(*state_)](int tab) -> const TBreakpointList* {
    return owner.breakpoints(tab);
  };
  pages.editing = [this] { return editing_.get(); };
  pages.showModal = [this](QDialog& dialog) { return ShowModal(dialog); };
  pages.io = FormIO;
  pages_->Bind(std::move(pages));
  documentSignals_ = new TDocumentSignals([pages = pages_] { return pages->OutputPageShown(); }, this);
  documents_ = std::make_unique<TDocumentCommands>(TDocumentsOwner(*state_, settingsFile_), Prompter(), *documentSignals_);
  // The form simulation first: a run's query comes from its panel and the form's values.
  inputStore_ = std::make_unique<TProjectInputStore>(state_->project, [&docs = *documents_] { docs.SaveProject(true); });
  inputs_ = std::make_unique<TFormInputs>(*inputStore_);
  // A browser submission's steps go to their owners: the tabs to the document table, Stop/Reset
  // and the run to the run controller; the window is asked only to show the script as the main
  // one.
  TRunHandOffParts handOff;
  handOff.findTab = [&docs = state_->documents](const std::string& name) { return docs.FindCaption(name); };
  handOff.mainTab = [&docs = state_->documents] { return docs.mainScriptDocument; };
  handOff.mainCaption = [&docs = state_->documents] {
    const ITabSheet* sheet = docs.Record(docs.mainScriptDocument) ? docs.Sheet(docs.mainScriptDocument) : nullptr;
    return sheet ? sheet->Caption() : std::string();
  };
  // The controller is asked through its holder, so that the CGI side may be made before it.
  handOff.stopRun = [&run = run_] { run->ButtonResetClick(); };
  handOff.startRun = [&run = run_](bool stepInto) { stepInto ? run->ButtonStepClick() : run->RunButtonClick(); };
  cgi_ = new TIdeWindowCgi(CgiOwnerOf(*state_, settingsFile_), static_cast<ICgiHost&>(*this), *pages_, *inputs_, std::move(handOff), this);
  runWindow_ = std::make_unique<TRunWindow>(
      *this, *panels_[2], [this](QDialog& dialog) { return ShowModal(dialog); }, [this] { return ShowPerlNotFound(); });
  runWindow_->SetStatus("Debugger Status: READY");
  run_ = std::make_unique<TRunController>(*runWindow_, RunOwner(), this);
  activation_ = std::make_unique<TActivationBinder>(
      *documents_, [this] { run_->ParkWaitingCode(); }, [this] { run_->RestoreParkedCode(); }, this);
  // The debugger's host is the pages: its questions are about the tabs and their editors.
  breaks_ = std::make_unique<TBreakpointCommands>(*pages_, BreakpointOwnerOf(*state_), *run_, Prompter(), Help());
  eval_ = std::make_unique<TEvaluation>(*pages_, EvaluationOwnerOf(*state_), *run_, Prompter(), Help());
  editing_ = std::make_unique<TEditComponents>(static_cast<TEditHost&>(*this), *pages_);
  tools_ = std::make_unique<TIdeWindowTools>(
      TToolsContext{ToolsOwnerOf(*state_), settingsFile_, Prompter(), Help(), Launcher(), static_cast<TToolsHost&>(*this), *pages_},
      this);
  options_ = new TFormOptions(OptionsOwnerOf(*state_, settingsFile_), Prompter(), static_cast<TOptionsHost&>(*this), *pages_, this);
  TCgiWizardServices wizard;
  wizard.owner = CgiWizardOwnerOf(*state_, settingsFile_);
  wizard.prompter = services_.prompter;
  wizard.launcher = services_.launcher;
  wizard.help = services_.help;
  wizard.host = pages_;
  cgiWizard_ = new TCgiWizardForm(wizard, this);
}

// The window's own events that reach the parts start here too: the editors' selection and
// text changes, their pop-up menu, the page change.
void TIdeWindow::ConnectParts() {
  ConnectDocuments();
  // Both highlighters open the editor options dialog; each editor reports through the prompter.
  InstallOptionsDialog(PerlHighlighter, Prompter());
  InstallOptionsDialog(HtmlHighlighter, Prompter());
  pages_->RichEditOutput()->Control().Prompter = &Prompter();
  pages_->RichEditOutput()->Control().OnPrintSelectionRequest = [this](TObject*) { PrintSelectionClick(); };
  for (int i = 0; i < kMaxDocuments; ++i) {
    TScriptEditorWidget* e = pages_->ScriptEditor(i);
    connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& at) {
      EditorPopupMenuPopup();
      EditorPopupMenu_->exec(e->MenuPlace(at, EditorPopupMenu_->sizeHint()));
    });
    e->Control().OnChange = [this](TObject*) { ScriptEditorSelectionChange(); };
    e->Control().OnTextChange = [this, e](TObject*, int32_t start, int32_t extent) {
      ScriptEditorChange(e, start, extent);
    };
    e->installEventFilter(this);
    e->Control().Prompter = &Prompter();
    e->Control().OnPrintSelectionRequest = [this](TObject*) { PrintSelectionClick(); };
    // Mouse down and leaving the editor belong to the first tab's editor only.
    BindEditingHandlers(*editing_, *e, i == 0, i == 0);
    e->Control().OnGutterClick = [this](TObject*, int32_t row) { breaks_->ScriptEditorGutterClick(row); };
    e->Control().OnMouseMove = [this](TObject*, TShiftState, int32_t x, int32_t y) { eval_->ScriptEditorMouseMove(x, y); };
    e->installEventFilter(new THintKeyFilter(eval_->HintPanel(), e));
  }
  connect(editing_.get(), &TEditComponents::ReturnToCallEnabled, this,
          [this](bool enabled) { SetPopupEnabled(TCommandId::ReturnToSubroutineCallClick, enabled); });
  // The value hint and the bracket hint of the debugger share one panel.
  THintPanel* hint = &eval_->HintPanel();
  connect(editing_.get(), &TEditComponents::HintPanelHideWanted, hint, [hint] { hint->hide(); });
  // The array view shows values as Perl text, with the script tabs' highlighter.
  eval_->FormEval().RichEditArray->Control().InstallNewParser(1, &PerlHighlighter);

  ConnectRun();
  // What a run left behind in memory goes back to the system when it ends or is reset.
  connect(run_.get(), &TRunController::RunReset, this, [] { ReturnFreeMemory(); });
  FormIO->OnSendLine = [this](const std::string& line) { run_->SendInputLine(line); };
  connect(run_.get(), &TRunController::ScriptWaitsForInput, this, &TIdeWindow::ScriptWaitsForInput);
  connect(run_.get(), &TRunController::RunFinished, cgi_, &TIdeWindowCgi::RunFinished);
  ConnectRequests();

  // The CGI side's controls on the Input Values page (below the mode row, above the batch
  // input; shown in form simulation only) and its bar above the output pane.
  if (auto* page = qobject_cast<QBoxLayout*>(InputPage->layout())) page->insertWidget(1, cgi_->InputArea(), 1);
  if (auto* page = qobject_cast<QBoxLayout*>(pages_->OutputPage()->layout())) page->insertWidget(0, cgi_->OutputBar());
  // The output pane keeps no Tab: Tab and Shift+Tab go round the page, from the bar's buttons
  // (top to bottom, left to right) to the pane and back, and no tab reaches the output.
  pages_->RichEditOutput()->Control().SetWantTab(false);
  SetTabOrder({cgi_->ButtonViewBrowse, cgi_->ButtonOutputOptions, cgi_->ButtonChain, cgi_->EditChain, cgi_->ButtonChainGo,
               pages_->RichEditOutput()});
  cgi_->InputArea()->setVisible(InputMode() == imFormSimulation);
  connect(this, &TIdeWindow::InputModeChanged, cgi_, [this](int mode) {
    cgi_->InputArea()->setVisible(mode == imFormSimulation);
    cgi_->InputPageShown();
  });
  // A refused installation folder was told at the start; nothing is made in it.
  if (FolderTrustProblem(state_->installFolder).empty())
    if (std::string problem = MakeBrowserTestFolder(Debug2Folder(state_->installFolder)); !problem.empty())
      ShowProblem(problem);

  connect(pages_->Pages(), &QTabWidget::currentChanged, this, [this](int index) {
    PagesChange();
    if (index >= 0 && index < kMaxDocuments) ScriptTabShow(index);
  });

  documents_->LoadRecentFiles();
  cgi_->ProjectLoaded();
  cgi_->BuildFormSimulationPanel();
}

// What a part wants of another goes straight to the part that does it, each once. Stop/Reset
// is the CGI side's: the run controller's reset and the browser test's hand-off together.
void TIdeWindow::ConnectRequests() {
  TDocumentCommands* docs = documents_.get();
  connect(tools_->regex.data(), &TFormRegEx::FindNextWanted, editing_.get(), &TEditComponents::FindNext);
  connect(tools_->helpCommands.data(), &THelpCommands::LocationsOptionsWanted, options_, [options = options_] {
    options->Run(true);
  });
  connect(tools_->modList.data(), &TFormModList::ModuleOpenWanted, this, [docs](const std::string& path) {
    if (path.empty()) docs->OpenModuleLibrary();
    else docs->OpenModuleLibrary(path);
  });
  connect(tools_->modList.data(), &TFormModList::StopResetWanted, cgi_, &TIdeWindowCgi::StopReset);
  // Leaving or entering debugging: Stop/Reset, then the tabs' run copies go.
  connect(options_, &TFormOptions::DebuggingSwitched, cgi_, &TIdeWindowCgi::StopReset);
  connect(options_, &TFormOptions::DebuggingSwitched, run_.get(), &TRunController::DropRunCopies);
  connect(cgi_, &TIdeWindowCgi::HtmlFormWanted, cgiWizard_, &TCgiWizardForm::ButtonSelectFormClick);
  connect(cgi_, &TIdeWindowCgi::ScriptOpenWanted, this, [docs](const std::string& path) { docs->FileOpen(path); });
  connect(cgi_, &TIdeWindowCgi::MainScriptWanted, this, [docs](int tab) { docs->SelectMainScript(tab); });
  connect(cgi_, &TIdeWindowCgi::BrowserPageWanted, tools_->helpCommands.data(), &THelpCommands::OpenInBrowser);
  // A generated script: every breakpoint goes, then the form simulation is built again.
  connect(cgiWizard_, &TCgiWizardForm::ScriptGenerated, breaks_.get(), &TBreakpointCommands::ClearBreakpointsClick);
  connect(cgiWizard_, &TCgiWizardForm::ScriptGenerated, cgi_, &TIdeWindowCgi::BuildFormSimulationPanel);
}

// What the document commands tell goes to the part that acts on it, each once.
void TIdeWindow::ConnectDocuments() {
  TDocumentSignals* d = documentSignals_;
  connect(d, &TDocumentSignals::StopResetWanted, cgi_, &TIdeWindowCgi::StopReset);
  connect(d, &TDocumentSignals::TimersClearWanted, breaks_.get(), &TBreakpointCommands::ClearTimersClick);
  // The debugger's status panel has one writer, the run's window.
  connect(d, &TDocumentSignals::DebuggerReadyShown, this, [this] { runWindow_->SetStatus("Debugger Status: READY"); });
  connect(d, &TDocumentSignals::WatchesClearWanted, eval_.get(), &TEvaluation::ClearWatches);
  // A loaded project's watches show in the Watch List window, its input mode on the Input
  // Values page, then its form simulation.
  connect(d, &TDocumentSignals::ProjectWasLoaded, this, &TIdeWindow::WatchesLoaded);
  connect(d, &TDocumentSignals::ProjectWasLoaded, this, &TIdeWindow::UpdateInputPage);
  connect(d, &TDocumentSignals::ProjectWasLoaded, cgi_, &TIdeWindowCgi::ProjectLoaded);
  connect(d, &TDocumentSignals::FormSimulationWanted, cgi_, &TIdeWindowCgi::BuildFormSimulationPanel);
  connect(d, &TDocumentSignals::ReturnHistoryClearWanted, editing_.get(), &TEditComponents::ClearReturnHistory);
  TFormModList* modules = tools_->modList;
  connect(d, &TDocumentSignals::OpenListAdded, modules, [modules](const std::string& path, bool checked) {
    modules->AddModule(path);
    modules->AddOpenFile(path, checked);
  });
  connect(d, &TDocumentSignals::OpenListRemoved, modules, &TFormModList::RemoveOpenFile);
  connect(d, &TDocumentSignals::CurrentFileSet, this, &TIdeWindow::SetCurrentFile);
  connect(d, &TDocumentSignals::PageWanted, pages_, &TIdePages::ShowPage);
  connect(d, &TDocumentSignals::TabImageSet, pages_, qOverload<int, int>(&TIdePages::SetTabImage));
  connect(d, &TDocumentSignals::ModifiedPanelCleared, this, &TIdeWindow::ClearStatusPanel1);
  connect(d, &TDocumentSignals::EditorStatusWanted, this, &TIdeWindow::ScriptEditorSelectionChange);
  connect(d, &TDocumentSignals::BusyBegun, this, [] { QApplication::setOverrideCursor(Qt::WaitCursor); });
  connect(d, &TDocumentSignals::BusyEnded, this, [] { QApplication::restoreOverrideCursor(); });
  // The watch for changes made outside follows the files the tabs hold.
  connect(d, &TDocumentSignals::OpenFilesHaveChanged, activation_.get(), &TActivationBinder::WatchOpenFiles);
  connect(d, &TDocumentSignals::RecentFilesHaveChanged, this, &TIdeWindow::RecentFilesChanged);
}
