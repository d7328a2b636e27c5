/*
 * Connects the main window to the document commands. The constructor builds a TDocumentCommands
 * that reaches the window through TWindowHooks, puts this part's hooks in front of the window's,
 * takes drag-and-drop through an event filter, binds the file menu and keeps the project's watch
 * list in step with the Watch List window. TWindowHooks turn what the commands ask into calls on
 * the window and its debug parts. TCloseAndProjectHooks pass the window's close, load and save
 * calls to the commands. The destructor undoes the callback, the filter and the hooks.
 */
#include "ide/ui/main_window/main_form_documents.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/form_watch.h"
#include "ide/ui/documents/activation_binder.h"
#include "ide/ui/documents/select_script_form.h"
#include "ide/ui/main_window/main_form.h"
#include "platform/ui/text_codec.h"

TMainFormDocuments::TMainFormDocuments(TMainForm& form)
    : form_(form), windowHooks_(form), mainHooks_(*this) {
  // Set before the commands are built, because the commands reach RecentFilesChanged and
  // ProjectLoaded through it. LoadRecentFiles, at the end of this constructor, already goes
  // through it.
  windowHooks_.owner = this;
  commands_ = std::make_unique<TDocumentCommands>(form.State(), form.SettingsFile(), form.Prompter(), project_,
                                                  fields_, mails_, windowHooks_);
  // No run holds a paused line until the run windows exist.
  binder_ = std::make_unique<TActivationBinder>(*commands_, form.ControlFile(), [] { return false; });
  // The window's current hooks are kept in next before this part's hooks take their place.
  mainHooks_.next = &form.Hooks();
  form.SetHooks(&mainHooks_);
  form.setAcceptDrops(true);
  // The filter lets eventFilter below take the window's drag-enter and drop events.
  form.installEventFilter(this);
  Bind();
  BindWatches();
  // Runs last, once the owner and the menu bindings are in place, because the list it loads is
  // shown through ShowRecentFiles.
  commands_->LoadRecentFiles();
}

TMainFormDocuments::~TMainFormDocuments() {
  // The callback captures this, so it is removed before this object goes away while the watch list
  // lives on.
  form_.Evaluation().Watches().onExpressionsChanged = nullptr;
  form_.removeEventFilter(this);
  // Clears the window's hooks only if they are still this part's, so hooks set after it are left
  // in place.
  if (&form_.Hooks() == &mainHooks_) form_.SetHooks(nullptr);
}

void TMainFormDocuments::Bind() {
  TDocumentCommands& c = *commands_;
  form_.Bind("FileNewClick", [&c] { c.FileNew(); });
  form_.Bind("FileOpenClick", [&c] { c.FileOpen(); });
  form_.Bind("NewModuleLibrary1Click", [&c] { c.NewModuleLibrary(); });
  form_.Bind("OpenModuleLibrary1Click", [&c] { c.OpenModuleLibrary(); });
  form_.Bind("CloseScript1Click", [&c] { c.Close(); });
  form_.Bind("CloseAll1Click", [&c] { c.CloseAll(); });
  form_.Bind("SelectActiveScript1Click", [this] { SelectActiveScript(); });
  form_.Bind("FileSaveClick", [&c] { c.FileSave(); });
  form_.Bind("FileSaveAsClick", [&c] { c.FileSaveAs(); });
  form_.Bind("Saveall1Click", [&c] { c.SaveAll(); });
  // Binds "Recent1Click" through "Recent<kRecentMenuItems>Click", each to the entry at its number
  // minus one.
  for (int i = 1; i <= kRecentMenuItems; ++i)
    form_.Bind("Recent" + std::to_string(i) + "Click", [&c, i] { c.RecentClick(i - 1); });
}

void TMainFormDocuments::BindWatches() {
  TWatchList& watches = form_.Evaluation().Watches();
  // From now on, each change in the Watch List window rewrites the project's list. The next line
  // copies it once at the start.
  watches.onExpressionsChanged = [this, &watches] { project_.watches = watches.Expressions(); };
  project_.watches = watches.Expressions();
}

void TMainFormDocuments::WatchesLoaded() {
  TEvaluation& eval = form_.Evaluation();
  if (project_.LoadWatches != 1) {
    // Such a load reads none and leaves the project's list empty: it follows the window again.
    project_.watches = eval.Watches().Expressions();
    return;
  }
  eval.FormWatch().SetWatches(project_.watches);
  // Shown, it comes back like one the user opened when a script tab shows again.
  if (eval.Watches().Count() > 0) eval.State().watchShown = 1;
}

void TMainFormDocuments::ShowRecentFiles(const std::vector<std::string>& paths) {
  int shown = 0;
  // Each recent-menu item is handled: those with a path get its caption and show, the rest hide.
  // For example, with 2 paths and 6 items, items 1 and 2 show and 3 to 6 hide. Paths beyond the
  // item count are not shown, and with no paths the submenu is disabled.
  for (int i = 0; i < kRecentMenuItems; ++i) {
    QAction* item = form_.MenuItem("Recent" + std::to_string(i + 1));
    const bool used = i < static_cast<int>(paths.size());
    if (used) {
      item->setText(DecodePath(RecentItemCaption(i, paths[i])));
      ++shown;
    }
    item->setVisible(used);
  }
  form_.Menu("RecentScripts1")->menuAction()->setEnabled(shown > 0);
}

void TMainFormDocuments::StartTimer() {
  if (commands_->StartTimerWanted()) commands_->StartTimer();
}

void TMainFormDocuments::SelectActiveScript() {
  // Modal. The dialog lives on the stack until exec returns.
  TFormSelectScript dialog(*commands_, &form_);
  dialog.exec();
}

bool TMainFormDocuments::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &form_) return false;
  // A drag is taken in only when it carries URLs. The event is consumed in every case.
  if (event->type() == QEvent::DragEnter) {
    auto* drag = static_cast<QDragEnterEvent*>(event);
    if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    std::vector<std::string> paths;
    for (const QUrl& url : drop->mimeData()->urls())
      if (url.isLocalFile()) paths.push_back(EncodePath(url.toLocalFile()));
    drop->acceptProposedAction();
    if (!paths.empty()) commands_->FilesDropped(paths);
    return true;
  }
  // Every other event on the window goes on as usual.
  return false;
}

// ---- What the commands ask of the window ------------------------------------------------

void TMainFormDocuments::TWindowHooks::StopReset() { form_.Hooks().StopReset(); }

void TMainFormDocuments::TWindowHooks::ClearTimers() { form_.Breakpoints().ClearTimers1Click(); }

void TMainFormDocuments::TWindowHooks::ClearWatches() { form_.Evaluation().ClearWatches(); }

void TMainFormDocuments::TWindowHooks::SetCurrentFile(const std::string& path) { form_.SetCurrentFile(path); }

void TMainFormDocuments::TWindowHooks::ShowPage(int tab) {
  form_.PageControl1->setCurrentWidget(form_.ScriptSheet(tab));
}

void TMainFormDocuments::TWindowHooks::SetTabImage(int tab, int image) {
  form_.SetTabImage(form_.ScriptSheet(tab), image);
}

bool TMainFormDocuments::TWindowHooks::OutputPageActive() const { return form_.OutputPageActive(); }

// Clearing the panel also resets modifiedShown, so the flag matches the empty panel.
void TMainFormDocuments::TWindowHooks::ClearStatusPanel1() {
  form_.SetStatusPanel(1, "");
  form_.State().modifiedShown = false;
}

// Qt stacks override cursors, so each BeginBusy needs its matching EndBusy, or the wait cursor
// stays.
void TMainFormDocuments::TWindowHooks::BeginBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void TMainFormDocuments::TWindowHooks::EndBusy() { QApplication::restoreOverrideCursor(); }

void TMainFormDocuments::TWindowHooks::RecentFilesChanged(const std::vector<std::string>& paths) {
  owner->ShowRecentFiles(paths);
}

// The project's watches show in the Watch List window, its input mode on the Input Values
// page, then its form simulation.
void TMainFormDocuments::TWindowHooks::ProjectLoaded() {
  // In this order: the watches first, then the input page's mode, then the form simulation built
  // for that mode.
  owner->WatchesLoaded();
  form_.UpdateInputPage();
  form_.CgiProjectLoaded();
}

void TMainFormDocuments::TWindowHooks::RebuildFormSimulation() { form_.BuildFormSimulationPanel(); }

// ---- The window's calls ------------------------------------------------------------------

void TMainFormDocuments::TCloseAndProjectHooks::CloseScript() { owner_.commands_->Close(); }

// Loading and saving the project are left to the commands, which hold the project record.
void TMainFormDocuments::TCloseAndProjectHooks::LoadProject() { owner_.commands_->LoadProject(); }

void TMainFormDocuments::TCloseAndProjectHooks::SaveProject() { owner_.commands_->SaveProject(); }

// ---- The window ---------------------------------------------------------------------------

void TMainForm::BindDocuments() { documents_ = std::make_unique<TMainFormDocuments>(*this); }
