// The window's side of breakpoints, timer marks, evaluation and the watch windows
// (IDebugHost): the editors of the tabs and the bracket hint's marks.
#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/evaluation.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/main_window/ide_window.h"

// The editor of the tab, wherever closing earlier tabs has moved it.
TVizodiViduWidget* TIdeWindow::Editor(int tab) {
  const editor_rec* rec = state_->documents.Record(tab);
  return rec ? dynamic_cast<TVizodiViduWidget*>(rec->editor) : nullptr;
}

bool TIdeWindow::ScriptTabShowing() { return !OutputPageShown(); }

// The editing components' bracket matching in hover mode: the same partner Ctrl+[ finds,
// marked with the same bars.
IDebugHost::TBracketMatch TIdeWindow::MatchBracket(int index) {
  TBracketMatch match;
  TScriptEditorWidget* e = ActiveScriptEditor();
  if (!e) return match;
  const char bracket = index >= 0 ? e->Control().CharAt(index) : 0;
  const bool brace = bracket == '{' || bracket == '}';
  // The mouse moves over text with no marks to take away: nothing to paint.
  if (!brace && !editing_->HoverMark() && !editing_->BracketMark()) return match;
  const TEditComponents::THoverBracket hover = editing_->MarkHoverBracket(*e, brace ? index : -1, bracket);
  match.row = hover.row;
  match.onScreen = hover.onScreen;
  return match;
}

void TIdeWindow::SetBracketJump(int target) { editing_->SetBracketJumpTarget(target); }
