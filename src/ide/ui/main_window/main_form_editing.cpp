// The window's side of the shared editing components (TEditHost): the editor every command
// works on, the open documents, the settings they read and the hint panel.
#include <QApplication>
#include <QTabBar>

#include "debugger/ui/evaluation.h"
#include "debugger/ui/hint_panel.h"
#include "ide/ui/main_window/main_form.h"
#include "platform/ui/text_codec.h"

TVizodiViduWidget* TMainForm::ActiveEditor() {
  if (PageControl1->currentWidget() == TabSheet3) return RichEditOutput;
  return ActiveScriptEditor();
}

TEditHost::TPage TMainForm::ActivePage() {
  QWidget* page = PageControl1->currentWidget();
  if (page == TabSheet3) return TPage::Output;
  if (IsOutputPage(page)) return TPage::Form;
  return TPage::Script;
}

int TMainForm::DocumentCount() { return state_->documents.DocumentCount(); }

TVizodiViduWidget* TMainForm::DocumentEditor(int index) { return Editor(index); }

int TMainForm::ActiveDocument() { return state_->documents.activeDocument; }

void TMainForm::ActivateDocument(int index) {
  if (index < 0 || index >= kMaxDocuments || !state_->documents.Record(index)) return;
  PageControl1->setCurrentWidget(sheets_[index]);
}

std::string TMainForm::DocumentCaption() {
  const int index = PageControl1->indexOf(sheets_[ActiveDocument()]);
  return index < 0 ? std::string() : EncodeText(PageControl1->tabText(index));
}

int* TMainForm::HighlightAll() {
  editor_rec* rec = state_->documents.ActiveRecord();
  return rec ? &rec->highlightAll : nullptr;
}

int TMainForm::TabBlockIndent() { return state_->settings.tabblki; }
int TMainForm::AutoIndent() { return state_->settings.autoindent; }
int TMainForm::FunctionPrompting() { return state_->settings.dofpromt; }
std::string TMainForm::InstallFolder() { return state_->installFolder; }
void TMainForm::Beep() { QApplication::beep(); }

// The value hint and the bracket hint of the debugger share one panel.
void TMainForm::HideHintPanel() { eval_->HintPanel().hide(); }
