// Breakpoints, timer marks, evaluation and the watch windows in the main window: their
// commands, the editors' gutter clicks and mouse moves, the watch windows' page rules and
// the window's hooks for Stop/Reset, the end of the script's process and the hint panels.
#include <QEvent>

#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/form_eval.h"
#include "debugger/ui/hint_panel.h"
#include "debugger/ui/run_controller.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/main_window/main_form.h"

namespace {
class THintKeyFilter : public QObject {
 public:
  THintKeyFilter(QWidget& hint, QObject* parent) : QObject(parent), hint_(hint) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && hint_.isVisible()) hint_.hide();
    return false;
  }

 private:
  QWidget& hint_;
};

class TDebugHooks : public IMainWindowHooks {
 public:
  TDebugHooks(TRunController& run, TBreakpointCommands& breaks, TEvaluation& eval)
      : run_(run), breaks_(breaks), eval_(eval) {}
  void StopReset() override { run_.ButtonResetClick(); }
  // Reset ends perl's process group and reaps it.
  void EndScriptProcess() override { run_.ButtonResetClick(); }
  void ClearAllBreakpoints() override { breaks_.ClearallBreakpoints1Click(); }
  void ShowWatchWindows() override { eval_.ShowWatchWindows(); }
  void HideHintPanels() override { eval_.HintPanel().hide(); }

 private:
  TRunController& run_;
  TBreakpointCommands& breaks_;
  TEvaluation& eval_;
};
}  // namespace

void TMainForm::BuildDebugCommands() {
  breaks_ = std::make_unique<TBreakpointCommands>(static_cast<IDebugHost&>(*this), *run_, Prompter(), Help());
  eval_ = std::make_unique<TEvaluation>(static_cast<IDebugHost&>(*this), *run_, Prompter(), Help());
  TBreakpointCommands& b = *breaks_;
  TEvaluation& v = *eval_;
  TRunController& r = *run_;
  Bind("ToggleBreakButtonClick", [&b] { b.ToggleBreakButtonClick(); });
  Bind("SetConditionalBreakpoint1Click", [&b] { b.SetConditionalBreakpoint1Click(); });
  Bind("ClearallBreakpoints1Click", [&b] { b.ClearallBreakpoints1Click(); });
  Bind("ToggleTimer1Click", [&b] { b.ToggleTimer1Click(); });
  Bind("ClearTimers1Click", [&b] { b.ClearTimers1Click(); });
  Bind("EvalModClickClick", [&v] { v.EvalModClickClick(); });
  Bind("SetWatchClick", [&v] { v.SetWatchClick(); });
  Bind("ViewWatchClick", [&v] { v.ViewWatchClick(); });
  Bind("ViewStandardVariableWatch1Click", [&v] { v.ViewStandardVariableWatch1Click(); });
  for (TScriptEditorWidget* e : editors_) {
    e->Control().OnGutterClick = [this](TObject*, int32_t row) { breaks_->RichEdit0GutterClick(row); };
    e->Control().OnMouseMove = [this](TObject*, TShiftState, int32_t x, int32_t y) { eval_->RichEdit0MouseMove(x, y); };
    // Typing goes on where the hint stands: a key hides it.
    e->installEventFilter(new THintKeyFilter(v.HintPanel(), e));
  }
  // The array view shows values as Perl text, with the script tabs' highlighter.
  v.FormEval().RichEditArray->Control().InstallNewParser(1, &VizodiViduParser1);
  // The input page hides the watch windows for good, the output pages until a script tab
  // shows again (ScriptTabShow brings them back through the hooks).
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
    QWidget* page = PageControl1->currentWidget();
    if (page == TabSheet2) eval_->HideWatchWindows(true);
    else if (page == TabSheet3 || page == TabSheet4 || page == TabSheet5) eval_->HideWatchWindows(false);
  });
  debugHooks_ = std::make_unique<TDebugHooks>(r, b, v);
  if (hooks_ == &noHooks_) hooks_ = debugHooks_.get();
}

// The editor of the tab, wherever closing earlier tabs has moved it.
TVizodiViduWidget* TMainForm::Editor(int tab) {
  const editor_rec* rec = state_->documents.Record(tab);
  return rec ? dynamic_cast<TVizodiViduWidget*>(rec->editor) : nullptr;
}

bool TMainForm::ScriptTabShowing() { return !OutputPageActive(); }

int TMainForm::MarginStyle() { return state_->settings.marginstyle; }

// The editing components' bracket matching in hover mode: the same partner Ctrl+[ finds,
// marked with the same bars.
IDebugHost::TBracketMatch TMainForm::MatchBracket(int index) {
  TBracketMatch match;
  TScriptEditorWidget* e = ActiveEditorWidget();
  if (!e) return match;
  TEditComponents& components = Editing();
  TVizodiVidu& c = e->Control();
  const char bracket = index >= 0 ? c.CharAt(index) : 0;
  const bool brace = bracket == '{' || bracket == '}';
  // The mouse moves over text with no marks to take away: nothing to paint.
  if (!brace && !bracketHoverMark_ && !components.BracketMark) return match;
  // The marks go from the editor they were put on (the active tab may have changed since).
  if (TScriptEditorWidget* marked = bracketMarkEditor_) {
    if (bracketHoverMark_) marked->Control().RemoveMark(bracketHoverMark_);
    if (components.BracketMark) marked->Control().RemoveMark(components.BracketMark);
    if (marked != e) marked->viewport()->update();
  }
  bracketMarkEditor_ = e;
  bracketHoverMark_ = 0;
  components.BracketMark = 0;
  components.BracketBarsDrawn = 0;
  if (brace) {
    bracketHoverMark_ = c.AddMark(index, 1, 0);
    components.MatchBracket(1, bracket, index, 0);
  }
  // At once: the bars drawn tell whether the partner is in view.
  components.BracketBarsDrawn = 0;
  e->PaintBackBuffer();
  e->viewport()->update();
  int32_t row = 0, column = 0, endRow = 0, endColumn = 0;
  if (components.BracketMark && !components.BracketMismatch &&
      c.GetMarkExtents(components.BracketMark, row, column, endRow, endColumn)) {
    match.row = row;
    match.onScreen = components.BracketBarsDrawn > 1;
  }
  return match;
}

void TMainForm::SetBracketJump(int target) { Editing().BracketJumpTarget = target; }
