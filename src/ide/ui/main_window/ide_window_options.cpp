// The Options dialog in the main window: Tools | Options, the keyboard styles of the debugger
// commands, and the window's side of the dialog (TOptionsHost).
#include <QAction>

#include "debugger/ui/run_controller.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/options/form_options.h"
#include "platform/help_service.h"

void TIdeWindow::ShowExtEditButton(bool shown) {
  if (QAction* button = Button(TCommandId::SpeedButtonExtEditClick)) button->setVisible(shown);
}

// The keyboard styles name the items as the command table does; main-menu and pop-up items
// have names of their own.
void TIdeWindow::SetMenuShortCut(const std::string& itemName, TShortCut key) {
  QAction* a = MenuItem(itemName);
  if (!a) a = PopupItem(itemName);
  if (a) SetItemShortCut(a, key);
}

void TIdeWindow::ShowHelp(int context) { Help().ShowContext(context); }

void TIdeWindow::OptionsClick() {
  options_->Run(false);
  if (pages_->OutputPageShown()) return;
  if (TScriptEditorWidget* e = pages_->ActiveScriptEditor(); e && e->isVisible()) e->setFocus();
}

void TIdeWindow::ApplyKeyMapping(int style) { TFormOptions::ApplyKeyMapping(style, *this); }
