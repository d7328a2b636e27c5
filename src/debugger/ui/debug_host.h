#pragma once
// What the breakpoint, evaluation and watch commands need of the main window beyond the run
// controller: the editors of the tabs, the window itself (parent of the hint panel and the
// tool windows) and how it shows a dialog modally. TMainForm implements it.
#include <QDialog>

struct TIdeState;
class TVizodiViduWidget;

class IDebugHost {
 public:
  virtual ~IDebugHost() = default;
  virtual TIdeState& State() = 0;
  // The editor of tab TAB, null when there is no such tab.
  virtual TVizodiViduWidget* Editor(int tab) = 0;
  virtual QWidget* MainWindow() = 0;
  // A script tab is the active page (not the input or output pages).
  virtual bool ScriptTabShowing() = 0;
  // The setting `marginstyle`.
  virtual int MarginStyle() = 0;
  // TMainForm::MatchBracket for the brace at character INDEX of the active editor: marks
  // the matching bracket and answers its row (1-based), 0 when there is none.
  virtual int MatchBracket(int index) = 0;
  // The bracket jump target of Ctrl+[ (a character position + 1; 0 none).
  virtual void SetBracketJump(int target) = 0;
  // Shows DIALOG modally; its modal result.
  virtual int ShowModal(QDialog& dialog) { return dialog.exec(); }
};

// The user glyphs the debugger puts into an editor's gutter.
enum TDebugGlyph : unsigned short {
  dgTimerMark = 10,
  dgBreakpoint = 11,
  dgConditional = 12,
  dgPausedLine = 13,
  dgBreakOnPaused = 14,
};
