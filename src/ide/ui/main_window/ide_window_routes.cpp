// The editing routes of the main window: the Edit and pop-up menus' enabling, Undo, Cut,
// Copy, Paste and Print to the script editor or the focused output control, the editors'
// selection and text-change handlers, tab switching and the page change.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>

#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/hint_panel.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "editor/control/script_lines.h"
#include "editor/control/lines_adapter.h"
#include "editor/control/messages.h"
#include "editor/ui/qt_printer.h"
#include "ide/documents/document_commands.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/main_window/about_form.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/edit_message.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "platform/exceptions.h"
#include "platform/help_service.h"
#include "platform/prompter.h"
#include "platform/ui/text_codec.h"

namespace {
using H = TCommandId;
// The Edit menu's items that act on a script only; the bookmark menus go with them.
constexpr H kScriptOnly[] = {H::FindClick,         H::ReplaceClick,
                             H::RegularExpressionClick, H::GotoLineClick,
                             H::ClearBookmarksClick, H::NavigateSubroutinesClick,
                             H::BlockIndentClick,  H::BlockOutdentClick,
                             H::ToggleCommentClick};
constexpr H kBookmarkMenus[] = {H::BookmarkTogClick, H::BookmarkGotoClick};
}  // namespace

// ---- Menus ------------------------------------------------------------------------------

void TIdeWindow::FileMenuClick() {
  const bool several = state_->documents.DocumentCount() > 1;
  SetItemEnabled(H::SaveAllClick, several);
  SetItemEnabled(H::CloseAllClick, several);
  SetItemEnabled(H::FilePrintClick, pages_->Pages()->currentWidget() != pages_->InputValuesPage());
}

void TIdeWindow::EditMenuClick() {
  if (pages_->OutputPageShown()) {
    for (H id : {H::EditCopyClick, H::EditCutClick, H::EditDeleteClick, H::EditUndoClick}) SetItemEnabled(id, true);
    // The page's own edit boxes take a paste as the script editors do.
    SetItemEnabled(H::EditPasteClick, ClipboardHasText());
    for (H id : kScriptOnly) SetItemEnabled(id, false);
    for (H id : kBookmarkMenus)
      if (QMenu* m = MenuHolding(TCommandPlace::MainMenu, id)) m->menuAction()->setEnabled(false);
    return;
  }
  for (H id : kScriptOnly) SetItemEnabled(id, true);
  for (H id : kBookmarkMenus)
    if (QMenu* m = MenuHolding(TCommandPlace::MainMenu, id)) m->menuAction()->setEnabled(true);
  const editor_rec* rec = state_->documents.ActiveRecord();
  if (QAction* h = MenuItem(H::HighlightAllFoundClick)) {
    h->setCheckable(true);
    h->setChecked(rec && rec->highlightAll != 0);
  }
  TScriptEditorWidget* editor = pages_->ActiveScriptEditor();
  for (int i = 0; i < 10; ++i) {
    int32_t line = 0, column = 0;
    const bool set = editor && editor->Control().IsBookmarkSet(i, line, column);
    for (H id : kBookmarkMenus)
      if (QAction* a = MenuItem(id, i)) {
        a->setCheckable(true);
        a->setChecked(set);
      }
  }
  SetItemEnabled(H::EditPasteClick, ClipboardHasText());
  const bool selection = editor && editor->Control().GetSelLength() != 0;
  for (H id : {H::EditCutClick, H::EditCopyClick, H::EditDeleteClick}) SetItemEnabled(id, selection);
}

void TIdeWindow::EditorPopupMenuPopup() {
  eval_->HintPanel().hide();
  editing_->HidePrompt();
  SetPopupEnabled(H::EditPasteClick, ClipboardHasText());
  TScriptEditorWidget* editor = pages_->ActiveScriptEditor();
  const bool selection = editor && editor->Control().GetSelLength() != 0;
  SetPopupEnabled(H::EditCopyClick, selection);
  SetPopupEnabled(H::EditCutClick, selection);
  for (int i = 0; i < 10; ++i) {
    int32_t line = 0, column = 0;
    const bool set = editor && editor->Control().IsBookmarkSet(i, line, column);
    for (H id : kBookmarkMenus)
      if (QAction* a = PopupItem(id, i)) {
        a->setCheckable(true);
        a->setChecked(set);
      }
  }
}

// ---- Clipboard and undo -----------------------------------------------------------------

void TIdeWindow::EditUndoClick() {
  if (pages_->OutputPageShown()) return SendEditMessage(pages_->FocusedPageControl(), TEditMessage::Undo);
  if (TScriptEditorWidget* e = pages_->ActiveScriptEditor()) e->Control().Undo();
}

void TIdeWindow::EditCutClick() {
  if (pages_->OutputPageShown()) return SendEditMessage(pages_->FocusedPageControl(), TEditMessage::Cut);
  SetButtonEnabled(H::EditPasteClick, true);
  if (TScriptEditorWidget* e = pages_->ActiveScriptEditor()) {
    e->Control().CutToClipboard();
    e->setFocus();
  }
}

void TIdeWindow::EditCopyClick() {
  QWidget* page = pages_->Pages()->currentWidget();
  if (page == pages_->OutputPage()) return pages_->RichEditOutput()->Control().CopyToClipboard();
  // The mail pane's selection is copied as it is: Qt's text edit keeps no end mark that
  // would have to be left out.
  if (page == pages_->MailPage()) return pages_->MailPane()->copy();
  if (page == pages_->InputValuesPage() || page == pages_->SecondMailPage()) return SendEditMessage(pages_->FocusedPageControl(), TEditMessage::Copy);
  SetButtonEnabled(H::EditPasteClick, true);
  if (TScriptEditorWidget* e = pages_->ActiveScriptEditor()) {
    e->Control().CopyToClipboard();
    e->setFocus();
  }
}

void TIdeWindow::EditPasteClick() {
  if (pages_->OutputPageShown()) return SendEditMessage(pages_->FocusedPageControl(), TEditMessage::Paste);
  if (TScriptEditorWidget* e = pages_->ActiveScriptEditor()) {
    e->Control().PasteFromClipboard();
    e->setFocus();
  }
}

void TIdeWindow::ScriptEditorKeyUp() { SetButtonEnabled(H::EditPasteClick, ClipboardHasText()); }

// ---- Print ------------------------------------------------------------------------------

bool TIdeWindow::PrintEditor(TCustomVizodiVidu& editor, bool selection) {
  QPrinter printer(QPrinter::HighResolution);
  if (!services_.printDialog || !services_.printDialog(printer)) return false;
  TQtPrinter target(printer);
  editor.SetPrinter(&target);
  try {
    if (selection) editor.PrintSelection();
    else editor.Print();
  } catch (const Exception& e) {
    editor.SetPrinter(nullptr);
    ShowProblem(e.Message());
    return false;
  }
  editor.SetPrinter(nullptr);
  return true;
}

void TIdeWindow::FilePrintClick() {
  if (pages_->Pages()->currentWidget() == pages_->MailPage()) {
    // The mail pane is plain text: it is printed through an editor control of its own.
    TVizodiVidu mail;
    mail.LoadText(EncodeText(pages_->MailPane()->toPlainText()));
    mail.SetFileName("Output: MAIL");
    PrintEditor(mail);
    return;
  }
  if (TScriptEditorWidget* e = pages_->ActiveScriptEditor()) PrintEditor(e->Control());
}

// The selection of the active editor: the script's, or the output pane's on its page.
void TIdeWindow::PrintSelectionClick() {
  QWidget* page = pages_->Pages()->currentWidget();
  if (page == pages_->InputValuesPage() || page == pages_->MailPage() || page == pages_->SecondMailPage()) return QApplication::beep();
  if (TVizodiViduWidget* e = pages_->ActiveEditor()) PrintEditor(e->Control(), true);
}

// ---- Help -------------------------------------------------------------------------------

void TIdeWindow::HelpContentsClick() { services_.help->ShowContents(); }
void TIdeWindow::HelpSearchClick() { services_.help->ShowKeywordIndex(); }
void TIdeWindow::HelpAboutClick() {
  TAboutForm about(this);
  about.exec();
}

// ---- Tabs -------------------------------------------------------------------------------

void TIdeWindow::NextTabClick() { pages_->SelectVisiblePage(1); }
void TIdeWindow::PrevTabClick() { pages_->SelectVisiblePage(-1); }

void TIdeWindow::PagesChange() {
  eval_->HintPanel().hide();
  editing_->HidePrompt();
  ButtonClosePane->setVisible(!pages_->OutputPageShown());
  // The input page hides the watch windows for good, the output pages until a script tab
  // shows again (ScriptTabShow brings them back).
  QWidget* page = pages_->Pages()->currentWidget();
  if (page == pages_->InputValuesPage()) {
    eval_->HideWatchWindows(true);
    // The input format may have changed since the form simulation was built.
    cgi_->InputPageShown();
  } else if (pages_->IsOutputPage(page)) {
    eval_->HideWatchWindows(false);
  }
}

void TIdeWindow::ScriptTabShow(int i) {
  if (!state_->documents.Record(i)) return;
  documents_->TabShown(i);
  eval_->ShowWatchWindows();
  ScriptEditorSelectionChange();
}

void TIdeWindow::FormActivate() {
  editor_rec* rec = state_->documents.ActiveRecord();
  if (rec) state_->documents.ActiveEditor = rec->editor;
  if (pages_->OutputPageShown()) {
    for (H id : {H::EditCopyClick, H::EditCutClick, H::EditDeleteClick, H::EditUndoClick}) SetItemEnabled(id, true);
    return;
  }
  SetButtonEnabled(H::EditPasteClick, ClipboardHasText());
  if (TScriptEditorWidget* e = pages_->ActiveScriptEditor(); e && e->isVisible() && e->isEnabled()) e->setFocus();
}

// ---- Editor handlers --------------------------------------------------------------------

void TIdeWindow::ScriptEditorSelectionChange() {
  TIdeState& s = *state_;
  if (s.scriptGenerationRunning || s.editorEventsSuppressed || pages_->OutputPageShown()) {
    editing_->SelectionChanged(nullptr);
    return;
  }
  // An empty editor shows its panels too: a new tab must not keep the last tab's position.
  TScriptEditorWidget* e = pages_->ActiveScriptEditor();
  if (!e) return;
  TVizodiVidu& c = e->Control();
  SetButtonEnabled(H::EditCutClick, c.GetSelLength() != 0);
  SetButtonEnabled(H::EditCopyClick, c.GetSelLength() != 0);
  editing_->SelectionChanged(&c);
  SetStatusPanel(0, "Line: " + std::to_string(CaretScriptLine(c)) + "; Col: " +
                        std::to_string(c.Caret().GetCharacterColumn()));
  // Undo and redo can bring the saved text back: the mark follows the text both ways.
  SetStatusPanel(1, c.GetModified() ? "MODIFIED" : "");
  s.modifiedShown = c.GetModified();
}

// The find commands keep no copy of the text (they search the editor itself), so a change
// has no copy to drop; nor need Replace All be told apart from typing.
void TIdeWindow::ScriptEditorChange(TScriptEditorWidget* editor, int32_t start, int32_t extent) {
  TIdeState& s = *state_;
  if (s.editorEventsSuppressed) return;
  // The record of the editor that changed, which need not be the active one (a tab
  // reloaded in the background).
  const int tab = pages_->ScriptIndexOfEditor(editor);
  editor_rec* rec = state_->documents.Record(tab);
  if (!rec) return;
  TVizodiVidu& c = editor->Control();
  // An edit of a script while it runs or waits ends the run. (The tab's copy is made again
  // at the next run: the run session keeps a copy only for the text it was made from.)
  if (run_->RunActive() && c.GetModified()) cgi_->StopReset();
  if (!s.modifiedShown && c.GetModified() && editor == pages_->ActiveScriptEditor()) {
    SetStatusPanel(1, "MODIFIED");
    s.modifiedShown = true;
  }
  // A Tab-key block indent moves no line.
  if (editing_->TabIndentRunning()) return;
  breaks_->TextChanged(c, tab, start, extent);
}
