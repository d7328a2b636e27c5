// The window's side of the shared editing components (TEditHost): the editor every command
// works on, the open documents and the settings they read.
#include <QApplication>
#include <QTabBar>

#include "debugger/ui/evaluation.h"
#include "debugger/ui/hint_panel.h"
#include "ide/ui/main_window/ide_window.h"
#include "platform/ui/text_codec.h"

int TIdeWindow::DocumentCount() { return state_->documents.DocumentCount(); }

int TIdeWindow::ActiveDocument() { return state_->documents.activeDocument; }

int* TIdeWindow::HighlightAll() {
  editor_rec* rec = state_->documents.ActiveRecord();
  return rec ? &rec->highlightAll : nullptr;
}

int TIdeWindow::TabBlockIndent() { return state_->settings.tabblki; }
int TIdeWindow::AutoIndent() { return state_->settings.autoindent; }
int TIdeWindow::FunctionPrompting() { return state_->settings.dofpromt; }
std::string TIdeWindow::InstallFolder() { return state_->installFolder; }
void TIdeWindow::Beep() { QApplication::beep(); }
