// The shared editing components in the main window: the host they work through, the
// editors' events routed to them and the Edit, Tools and pop-up commands they answer.
#include "ide/ui/main_window/main_form_editing.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTabBar>

#include "ide/ui/main_window/main_form.h"
#include "platform/ui/text_codec.h"

// ---- Host ---------------------------------------------------------------------------

TVizodiViduWidget* TMainFormEditHost::ActiveEditor() {
  if (form_.PageControl1->currentWidget() == form_.TabSheet3) return form_.RichEditOutput;
  return form_.ActiveEditorWidget();
}

TEditHost::TPage TMainFormEditHost::ActivePage() {
  QWidget* page = form_.PageControl1->currentWidget();
  if (page == form_.TabSheet3) return TPage::Output;
  if (form_.IsOutputPage(page)) return TPage::Form;
  return TPage::Script;
}

int TMainFormEditHost::DocumentCount() { return form_.State().documents.DocumentCount(); }

TVizodiViduWidget* TMainFormEditHost::DocumentEditor(int index) {
  const editor_rec* rec = form_.State().documents.Record(index);
  return rec ? dynamic_cast<TVizodiViduWidget*>(rec->editor) : nullptr;
}

int TMainFormEditHost::ActiveDocument() { return form_.State().documents.activeDocument; }

void TMainFormEditHost::ActivateDocument(int index) {
  if (index < 0 || index >= TMainForm::kPages || !form_.State().documents.Record(index)) return;
  form_.PageControl1->setCurrentWidget(form_.ScriptSheet(index));
}

std::string TMainFormEditHost::DocumentCaption() {
  const int index = form_.PageControl1->indexOf(form_.ScriptSheet(ActiveDocument()));
  return index < 0 ? std::string() : EncodeText(form_.PageControl1->tabText(index));
}

int* TMainFormEditHost::HighlightAll() {
  editor_rec* rec = form_.State().documents.ActiveRecord();
  return rec ? &rec->highlightAll : nullptr;
}

int TMainFormEditHost::TabBlockIndent() { return form_.State().settings.tabblki; }
int TMainFormEditHost::AutoIndent() { return form_.State().settings.autoindent; }
int TMainFormEditHost::FunctionPrompting() { return form_.State().settings.dofpromt; }
TSettingsFile* TMainFormEditHost::Settings() { return &form_.SettingsFile(); }
std::string TMainFormEditHost::InstallFolder() { return form_.State().installFolder; }
TPrompter& TMainFormEditHost::Prompter() { return form_.Prompter(); }
THelpService& TMainFormEditHost::Help() { return form_.Help(); }
void TMainFormEditHost::Beep() { QApplication::beep(); }
QWidget* TMainFormEditHost::PanelParent() { return &form_; }
void TMainFormEditHost::Cut() { form_.EditCutClick(); }
void TMainFormEditHost::Copy() { form_.EditCopyClick(); }
void TMainFormEditHost::Paste() { form_.EditPasteClick(); }

// ---- Bindings -------------------------------------------------------------------------

namespace {
// A double click in a script editor marks the selection change it causes, so the window's
// selection handler trims the quotes around the word.
class TDoubleClickMark : public QObject {
 public:
  TDoubleClickMark(TIdeState& state, QObject* parent) : QObject(parent), state_(state) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) state_.doubleClicked = true;
    return false;
  }

 private:
  TIdeState& state_;
};

// The index of the bookmark item that sent the command ("...Main3", "...Pop7").
int BookmarkIndex(const QObject* sender) {
  const QString name = sender ? sender->objectName() : QString();
  return !name.isEmpty() && name.back().isDigit() ? name.back().digitValue() : -1;
}
}  // namespace

TEditComponents& TMainForm::Editing() { return editing_->components; }

bool TMainForm::EditingChangesText(bool tabIndent) const {
  if (!editing_) return false;
  return tabIndent ? editing_->components.TabIndentRunning() : editing_->components.ReplaceRunning();
}

void TMainForm::BindEditing() {
  editing_ = std::make_unique<TMainFormEditing>(*this);
  TEditComponents& c = editing_->components;
  // Mouse down and leaving the editor belong to the first tab's editor only.
  for (int i = 0; i < kMaxDocuments; ++i) {
    BindEditingHandlers(c, *editors_[i], i == 0, i == 0);
    editors_[i]->viewport()->installEventFilter(new TDoubleClickMark(*state_, editors_[i]));
  }
  // The prompt and the function list go when the page changes or the pop-up menu opens.
  connect(PageControl1, &QTabWidget::currentChanged, &c, [&c] { c.HidePrompt(); });
  connect(PopupMenu1_, &QMenu::aboutToShow, &c, [&c] { c.HidePrompt(); });
  connect(&c, &TEditComponents::ReturnToCallEnabled, this,
          [this](bool enabled) { SetPopupEnabled("ReturntoSubroutineCall1", enabled); });

  Bind("Find1Click", [&c] { c.Find1Click(); });
  Bind("FindAgain1Click", [&c] { c.FindAgain1Click(); });
  Bind("HighlightAllFound1Click", [&c] { c.HighlightAllFound1Click(); });
  Bind("FindNxtWord1Click", [&c] { c.FindNxtWord1Click(); });
  Bind("Replace1Click", [&c] { c.Replace1Click(); });
  Bind("GotoLine1Click", [&c] { c.GotoLine1Click(); });
  Bind("EditDeleteClick", [&c] { c.EditDeleteClick(); });
  Bind("SelectAll1Click", [&c] { c.SelectAll1Click(); });
  Bind("BlockIndent1Click", [&c] { c.BlockIndent1Click(); });
  Bind("BlockOutdent1Click", [&c] { c.BlockOutdent1Click(); });
  Bind("SpeedButton15Click", [&c] { c.BlockIndent1Click(); });
  Bind("SpeedButton14Click", [&c] { c.BlockOutdent1Click(); });
  Bind("ToggleComment1Click", [&c] { c.ToggleComment1Click(); });
  Bind("SpeedButton13Click", [&c] { c.ToggleComment1Click(); });
  // The ten items of each bookmark menu share one handler; the item tells the number.
  Bind("BookmarkTogClick", [this, &c] {
    if (const int i = BookmarkIndex(sender()); i >= 0) c.BookmarkTogClick(i);
  });
  Bind("BookmarkGotoClick", [this, &c] {
    if (const int i = BookmarkIndex(sender()); i >= 0) c.BookmarkGotoClick(i);
  });
  Bind("ClearallBookmarks1Click", [&c] { c.ClearallBookmarks1Click(); });
  Bind("ToggleShowAll1Click", [&c] { c.ToggleShowAll1Click(); });
  Bind("EditorColorsandSettings1Click", [&c] { c.EditorColorsandSettings1Click(); });
  Bind("FindSubroutineDefinition1Click", [&c] { c.FindSubroutineDefinition1Click(); });
  Bind("ReturntoSubroutineCall1Click", [&c] { c.ReturntoSubroutineCall1Click(); });
  Bind("ListFunctionsKeywords1Click", [&c] { c.ListFunctionsKeywords1Click(); });
  Bind("PerlFunctionHelp1Click", [&c] { c.PerlFunctionHelp1Click(); });
  Bind("SubroutineNavigator1Click", [&c] { c.SubroutineNavigator1Click(); });
  Bind("BookmarkallSubroutines1Click", [&c] { c.SubroutineNavigator1Click(); });
  Bind("PODViewer1Click", [&c] { c.PODViewer1Click(); });
  SetPopupEnabled("ReturntoSubroutineCall1", c.CanReturnToCall());
}
