// The window's side of the shared editing components (TEditHost): the settings they read, the
// beep, the clipboard routes. The editor every command works on and the open documents are
// the pages' (TEditDocuments).
#include <QApplication>
#include <QTabBar>

#include "debugger/ui/evaluation.h"
#include "debugger/ui/hint_panel.h"
#include "ide/ui/main_window/ide_window.h"
#include "platform/ui/text_codec.h"

int TIdeWindow::TabBlockIndent() { return state_->settings.tabblki; }
int TIdeWindow::AutoIndent() { return state_->settings.autoindent; }
int TIdeWindow::FunctionPrompting() { return state_->settings.dofpromt; }
std::string TIdeWindow::InstallFolder() { return state_->installFolder; }
void TIdeWindow::Beep() { QApplication::beep(); }
