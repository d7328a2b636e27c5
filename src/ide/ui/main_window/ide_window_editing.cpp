// The window's side of the shared editing components (TEditHost): the editor every command
// works on, the open documents, the settings they read and the hint panel.
#include <QApplication>
#include <QTabBar>

#include "debugger/ui/evaluation.h"
#include "debugger/ui/hint_panel.h"
#include "ide/ui/main_window/ide_window.h"
#include "platform/ui/text_codec.h"

TVizodiViduWidget* TIdeWindow::ActiveEditor() {
  if (Pages->currentWidget() == OutputPage) return RichEditOutput;
  return ActiveScriptEditor();
}

TEditHost::TPage TIdeWindow::ActivePage() {
  QWidget* page = Pages->currentWidget();
  if (page == OutputPage) return TPage::Output;
  if (IsOutputPage(page)) return TPage::Form;
  return TPage::Script;
}

int TIdeWindow::DocumentCount() { return state_->documents.DocumentCount(); }

TVizodiViduWidget* TIdeWindow::DocumentEditor(int index) { return Editor(index); }

int TIdeWindow::ActiveDocument() { return state_->documents.activeDocument; }

void TIdeWindow::ActivateDocument(int index) {
  if (index < 0 || index >= kMaxDocuments || !state_->documents.Record(index)) return;
  Pages->setCurrentWidget(sheets_[index]);
}

std::string TIdeWindow::DocumentCaption() {
  const int index = ActiveDocument();
  return index < 0 || index >= kMaxDocuments ? std::string() : sheets_[index]->Caption();
}

int* TIdeWindow::HighlightAll() {
  editor_rec* rec = state_->documents.ActiveRecord();
  return rec ? &rec->highlightAll : nullptr;
}

int TIdeWindow::TabBlockIndent() { return state_->settings.tabblki; }
int TIdeWindow::AutoIndent() { return state_->settings.autoindent; }
int TIdeWindow::FunctionPrompting() { return state_->settings.dofpromt; }
std::string TIdeWindow::InstallFolder() { return state_->installFolder; }
void TIdeWindow::Beep() { QApplication::beep(); }

// The value hint and the bracket hint of the debugger share one panel.
void TIdeWindow::HideHintPanel() { eval_->HintPanel().hide(); }
