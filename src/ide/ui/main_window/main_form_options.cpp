// The Options dialog in the main window: Tools | Options, the keyboard styles of the debugger
// commands, and the editor options dialog of both highlighters.
#include "ide/ui/main_window/main_form_options.h"

#include <QAction>
#include <QTabWidget>
#include <string_view>

#include "highlighter/ui/options_dialog.h"
#include "ide/ui/main_window/main_form.h"
#include "platform/help_service.h"

namespace {
// The keyboard styles name the items of the Run/Debug menu and of the editors' pop-up menu
// by their own names; here is where each one sits in the window's command table.
struct TStyleItem {
  std::string_view styleName;
  bool popup;
  const char* tableName;
};
constexpr TStyleItem kStyleItems[] = {
    {"SetBreakPtatCursor1", false, "ToggleBreakpointatCursor1"},
    {"SetBreakPoint1", true, "ToggleBreakpointatCursor2"},
    {"EvaluateModify1", false, "EvaluateModify1"},
    {"EvaluateModify2", true, "EvaluateModify2"},
    {"Run1", false, "RunContinue1"},
    {"RunContinue1", true, "RunContinue2"},
    {"Step1", false, "StepInto1"},
    {"StepOver1", false, "StepOver1"},
    {"Reset1", false, "StopReset1"},
    {"RuntoCursor2", false, "RuntoCursor1"},
    {"RuntoCursor1", true, "RuntoCursor2"},
};
}  // namespace

TMainFormOptions::TMainFormOptions(TMainForm& form) : form_(form) {}

// The dialog calls this host: it goes first.
TMainFormOptions::~TMainFormOptions() { delete dialog.data(); }

bool TMainFormOptions::IntegratedDebugging() const { return form_.IntegratedDebugging(); }

void TMainFormOptions::SetIntegratedDebugging(bool on) { form_.SetIntegratedDebugging(on); }

void TMainFormOptions::ResetRunAndDropRunCopies() {
  form_.Hooks().StopReset();
  TDocumentTable& documents = form_.State().documents;
  for (int t = 0; t < documents.DocumentCount(); ++t)
    if (editor_rec* rec = documents.Record(t)) {
      rec->FreeRunText();
      rec->dirty = 1;
    }
}

void TMainFormOptions::ShowExtEditButton(bool shown) {
  if (QAction* button = form_.Button("SpeedButtonExtEdit")) button->setVisible(shown);
}

void TMainFormOptions::SetMenuShortCut(const std::string& itemName, TShortCut key) {
  for (const TStyleItem& item : kStyleItems)
    if (item.styleName == itemName)
      if (QAction* a = item.popup ? form_.PopupItem(item.tableName) : form_.MenuItem(item.tableName))
        form_.SetItemShortCut(a, key);
}

TCustomVizodiVidu* TMainFormOptions::ActiveEditor() {
  TScriptEditorWidget* e = form_.ActiveEditorWidget();
  return e ? &e->Control() : nullptr;
}

void TMainFormOptions::ShowHelp(int context) { form_.Help().ShowContext(context); }

// ---- The window's side ---------------------------------------------------------------------

void TMainForm::BindOptions() {
  options_ = std::make_unique<TMainFormOptions>(*this);
  options_->dialog = new TFormOptions(*state_, settingsFile_, Prompter(), *options_, this);
  // Both highlighters open the editor options dialog; each editor reports through the prompter.
  InstallOptionsDialog(VizodiViduParser1, Prompter());
  InstallOptionsDialog(VizodiViduParser2, Prompter());
  for (TScriptEditorWidget* e : editors_) e->Control().Prompter = &Prompter();
  RichEditOutput->Control().Prompter = &Prompter();
  Bind("Options1Click", [this] { Options1Click(); });
}

TFormOptions& TMainForm::FormOptions() { return *options_->dialog; }

int TMainForm::ShowOptions(bool locations) { return options_->dialog->Run(locations); }

void TMainForm::Options1Click() {
  ShowOptions(false);
  if (OutputPageActive()) return;
  if (TScriptEditorWidget* e = ActiveEditorWidget(); e && e->isVisible()) e->setFocus();
}

void TMainForm::ApplyKeyMapping(int style) { TFormOptions::ApplyKeyMapping(style, *options_); }
