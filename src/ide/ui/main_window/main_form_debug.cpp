// Breakpoints, timer marks, evaluation and the watch windows in the main window: their
// commands, the editors' gutter clicks and mouse moves, the watch windows' page rules and
// the window's hooks for Stop/Reset, the end of the script's process and the hint panels.
#include <algorithm>

#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/hint_panel.h"
#include "debugger/ui/run_controller.h"
#include "ide/ui/main_window/main_form.h"

namespace {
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
  connect(&r, &TRunController::EvaluationAnswered, &v, &TEvaluation::EvaluationAnswered);
  // Timer marks are toggled in the commands; the window keeps its copy that text changes move.
  auto syncTimers = [this] {
    TTimerMarks& m = state_->timerMarks;
    m.Clear();
    for (const TTimerMark& t : breaks_->TimerMarks()) m.mark[static_cast<size_t>(m.count++)] = {t.tab, t.line};
  };
  Bind("ToggleBreakButtonClick", [&b] { b.ToggleBreakButtonClick(); });
  Bind("SetConditionalBreakpoint1Click", [&b] { b.SetConditionalBreakpoint1Click(); });
  Bind("ClearallBreakpoints1Click", [&b] { b.ClearallBreakpoints1Click(); });
  Bind("ToggleTimer1Click", [&b, syncTimers] {
    b.ToggleTimer1Click();
    syncTimers();
  });
  Bind("ClearTimers1Click", [&b, syncTimers] {
    b.ClearTimers1Click();
    syncTimers();
  });
  Bind("EvalModClickClick", [&v] { v.EvalModClickClick(); });
  Bind("SetWatchClick", [&v] { v.SetWatchClick(); });
  Bind("ViewWatchClick", [&v] { v.ViewWatchClick(); });
  Bind("ViewStandardVariableWatch1Click", [&v] { v.ViewStandardVariableWatch1Click(); });
  for (TScriptEditorWidget* e : editors_) {
    e->Control().OnGutterClick = [this](TObject*, int32_t row) { breaks_->RichEdit0GutterClick(row); };
    e->Control().OnMouseMove = [this](TObject*, TShiftState, int32_t x, int32_t y) { eval_->RichEdit0MouseMove(x, y); };
  }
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

TVizodiViduWidget* TMainForm::Editor(int tab) {
  return tab >= 0 && tab < state_->documents.DocumentCount() ? editors_[static_cast<size_t>(tab)] : nullptr;
}

bool TMainForm::ScriptTabShowing() { return !OutputPageActive(); }

int TMainForm::MarginStyle() { return state_->settings.marginstyle; }

int TMainForm::MatchBracket(int index) {
  TScriptEditorWidget* e = ActiveEditorWidget();
  if (!e) return 0;
  const std::string text = e->Control().Text();
  if (index < 0 || index >= static_cast<int>(text.size())) return 0;
  const char open = text[static_cast<size_t>(index)];
  if (open != '{' && open != '}') return 0;
  const int step = open == '{' ? 1 : -1;
  int depth = 0;
  for (int i = index; i >= 0 && i < static_cast<int>(text.size()); i += step) {
    if (text[static_cast<size_t>(i)] == '{') ++depth;
    if (text[static_cast<size_t>(i)] == '}') --depth;
    if (depth == 0) return 1 + static_cast<int>(std::count(text.begin(), text.begin() + i, '\r'));
  }
  return 0;
}
