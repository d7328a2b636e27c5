// The Options dialog in the main window: Tools | Options, the keyboard styles of the debugger
// commands, and the window's side of the dialog (TOptionsHost).
#include <QAction>
#include <string_view>

#include "debugger/ui/run_controller.h"
#include "ide/ui/main_window/main_form.h"
#include "ide/ui/options/form_options.h"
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

void TMainForm::ResetRunAndDropRunCopies() {
  StopReset();
  run_->DropRunCopies();
}

void TMainForm::ShowExtEditButton(bool shown) {
  if (QAction* button = Button(TCommandId::SpeedButtonExtEditClick)) button->setVisible(shown);
}

void TMainForm::SetMenuShortCut(const std::string& itemName, TShortCut key) {
  for (const TStyleItem& item : kStyleItems)
    if (item.styleName == itemName)
      if (QAction* a = item.popup ? PopupItem(item.tableName) : MenuItem(item.tableName)) SetItemShortCut(a, key);
}

TVizodiViduWidget* TMainForm::ActiveTabEditor() { return ActiveScriptEditor(); }

void TMainForm::ShowHelp(int context) { Help().ShowContext(context); }

void TMainForm::Options1Click() {
  options_->Run(false);
  if (OutputPageShown()) return;
  if (TScriptEditorWidget* e = ActiveScriptEditor(); e && e->isVisible()) e->setFocus();
}

void TMainForm::ApplyKeyMapping(int style) { TFormOptions::ApplyKeyMapping(style, *this); }
