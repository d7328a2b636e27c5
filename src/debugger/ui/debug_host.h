#pragma once
// What the breakpoint, evaluation and watch commands need of the main window beyond the run
// controller: the editors of the tabs, the window itself (parent of the hint panel and the
// tool windows) and how it shows a dialog modally. TIdeWindow implements it. What they read of
// the IDE's state comes from their owners (TBreakpointOwner, TEvaluationOwner), not from here.
#include <QDialog>

#include "debugger/inspect/debug_glyphs.h"

class TVizodiViduWidget;

class IDebugHost {
 public:
  virtual ~IDebugHost() = default;
  // The editor of tab TAB, null when there is no such tab.
  virtual TVizodiViduWidget* Editor(int tab) = 0;
  virtual QWidget* MainWindow() = 0;
  // A script tab is the active page (not the input or output pages).
  virtual bool ScriptTabShowing() = 0;
  // The bracket hint's marks, made by the editor's own bracket matching: the marks of the
  // previous call go; then, for a brace at character INDEX of the active editor (-1: none),
  // the brace and its partner are marked and the editor repainted at once.
  struct TBracketMatch {
    int row = 0;            // the partner's row (1-based), 0 when there is none
    bool onScreen = false;  // both marks were drawn: the partner is in view
  };
  virtual TBracketMatch MatchBracket(int index) = 0;
  // The bracket jump target of Ctrl+[ (a character position + 1; 0 none).
  virtual void SetBracketJump(int target) = 0;
  // Shows DIALOG modally; its modal result.
  virtual int ShowModal(QDialog& dialog) { return dialog.exec(); }
  // The interactive I/O window, null when there is none: it stays usable beside the
  // Evaluate window, so a script waiting for a line gets it while the window is open.
  virtual QWidget* InputWindow() { return nullptr; }
};
