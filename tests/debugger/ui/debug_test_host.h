#pragma once
// The main window as the breakpoint, evaluation and watch commands see it: real editor
// widgets for the tabs (their texts are what a run copies), a main window widget, the run
// controller with the real perl and debugger module, a scripted prompter and a recording
// help service. Modal dialogs are driven by the test's ON_MODAL.
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/form_break.h"
#include "debugger/ui/paused_marks.h"
#include "debugger/ui/run_test_host.h"
#include "ide/ui/documents/vizodi_script_editor.h"
#include "ide/ui/main_window/part_owners.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "platform/help_service.h"
#include "platform/scripted_prompter.h"
#include "support/user_input.h"

// The tabs' editor widgets and the script editors over them, made before the host's tab
// sheets, which start with them: a run copies what these editors hold, as in the main window.
struct TDebugTestEditors {
  TDebugTestEditors() {
    window.resize(800, 600);
    for (size_t i = 0; i < editors.size(); ++i) {
      editors[i] = std::make_unique<TVizodiViduWidget>(&window);
      editors[i]->setGeometry(0, 0, 800, 600);
      editors[i]->hide();
      scriptEditors[i] = std::make_unique<TVizodiScriptEditor>(editors[i].get());
      pointers[i] = scriptEditors[i].get();
    }
  }
  QWidget window;
  std::array<std::unique_ptr<TVizodiViduWidget>, kMaxDocuments> editors;
  std::array<std::unique_ptr<TVizodiScriptEditor>, kMaxDocuments> scriptEditors;
  std::array<IScriptEditor*, kMaxDocuments> pointers{};
};

class TDebugTestHost : public TDebugTestEditors, public TTestRunHost, public IDebugHost {
 public:
  explicit TDebugTestHost(const std::string& folder) : TTestRunHost(folder, pointers) {}
  // A tab whose editor holds TEXT.
  int AddEditorTab(const std::string& caption, const std::string& text, const std::string& path = "") {
    int t = AddTab(caption, text, path);
    editors[static_cast<size_t>(t)]->Control().LoadText(text);
    editors[static_cast<size_t>(t)]->Control().SetModified(false);
    return t;
  }
  void Activate(int tab) {
    TTestRunHost::Activate(tab);
    for (size_t i = 0; i < editors.size(); ++i) editors[i]->setVisible(static_cast<int>(i) == tab);
  }
  TVizodiVidu& Ctl(int tab) { return editors[static_cast<size_t>(tab)]->Control(); }
  void CaretTo(int tab, int row, int column = 1);

  // The panes a run's signals reach and IRunHost
  TIdeState& State() override { return state; }
  void ShowPausedLine(int tab, int line) override {
    TTestRunHost::ShowPausedLine(tab, line);
    if (TVizodiViduWidget* e = Editor(tab)) ShowPausedMarks(e->Control(), BreakpointOwnerOf(state).breakpoints(tab), line);
  }
  void ClearPausedLine(int tab, int line) override {
    TTestRunHost::ClearPausedLine(tab, line);
    if (TVizodiViduWidget* e = Editor(tab)) ClearPausedMarks(e->Control(), line);
  }
  void ShowMessage(const std::string& text) override { TTestRunHost::ShowMessage(text); }
  bool RefreshWatches() override { return eval ? eval->RefreshWatches() : false; }

  // IDebugHost
  TVizodiViduWidget* Editor(int tab) override {
    return tab >= 0 && tab < state.documents.DocumentCount() ? editors[static_cast<size_t>(tab)].get() : nullptr;
  }
  QWidget* MainWindow() override { return &window; }
  bool ScriptTabShowing() override { return true; }
  // A plain brace match standing in for the main window's: marks nothing, answers the row
  // (the partner counts as out of view).
  TBracketMatch MatchBracket(int index) override {
    if (index < 0) return {};
    std::string text = Ctl(state.documents.activeDocument).Text();
    const int step = text[static_cast<size_t>(index)] == '{' ? 1 : -1;
    int depth = 0;
    for (int i = index; i >= 0 && i < static_cast<int>(text.size()); i += step) {
      if (text[static_cast<size_t>(i)] == '{') depth += 1;
      if (text[static_cast<size_t>(i)] == '}') depth -= 1;
      if (depth == 0) return {1 + static_cast<int>(std::count(text.begin(), text.begin() + i, '\r')), false};
    }
    return {};
  }
  void SetBracketJump(int target) override { bracketJump = target; }
  int ShowModal(QDialog& dialog) override {
    ++modals;
    dialog.show();
    int result = onModal ? onModal(dialog) : 0;
    dialog.hide();
    return result;
  }

  TBreakpointCommands* breaks = nullptr;
  TEvaluation* eval = nullptr;
  int modals = 0;
  int bracketJump = 0;
  std::function<int(QDialog&)> onModal;
};

inline void TDebugTestHost::CaretTo(int tab, int row, int column) {
  Activate(tab);
  TVizodiVidu& c = Ctl(tab);
  int32_t start = 0, reached = 0;
  c.LineFromLineIndex(row - 1, start, reached);
  c.SetSelectionRange({start + column - 1, start + column - 1}, false);
}

// Answers the conditional-breakpoint dialog with CONDITION and Set.
inline std::function<int(QDialog&)> SetCondition(const std::string& condition) {
  return [condition](QDialog& d) {
    auto& f = static_cast<TFormBreak&>(d);
    TypeInto(f.EditCondition, condition);
    Click(f.ButtonSet);
    return d.result();
  };
}

// Host, run controller and the commands on a fresh installation folder.
struct TDebugFixture {
  TDebugFixture()
      : folder(dir.file("inst") + "/"),
        host(folder),
        run(host, host.Owner()),
        breaks(host, BreakpointOwnerOf(host.state), run, prompter, help),
        eval(host, EvaluationOwnerOf(host.state), run, prompter, help) {
    host.breaks = &breaks;
    host.eval = &eval;
    host.Attach(run);
    QObject::connect(&run, &TRunController::RunFinished, [this] { ++finished; });
  }
  // A run is under way: its session is active or its perl still runs; a wait for a stop lasts
  // while it is.
  bool Underway() const { return run.Session().RunActive() || run.PerlRunning(); }
  bool Stopped(int stopsBefore) {
    return RunUntilWhile([&] { return host.stops > stopsBefore && run.Session().Phase() == TRunPhase::Paused; },
                         [&] { return Underway(); });
  }
  // Runs until the next stop; false when none came.
  bool RunToStop() {
    int before = host.stops;
    run.RunButtonClick();
    return Stopped(before);
  }
  bool StepToStop() {
    int before = host.stops;
    run.ButtonStepClick();
    return Stopped(before);
  }
  // Waits until no evaluation answer is outstanding.
  bool Answered() {
    return RunUntil([&] { return !run.Session().Evaluating() && run.QueuedCodes() == 0; });
  }
  std::string Debug() const { return folder + "debug/"; }
  TempDir dir;
  std::string folder;
  TDebugTestHost host;
  TRunController run;
  TScriptedPrompter prompter;
  TRecordingHelpService help;
  TBreakpointCommands breaks;
  TEvaluation eval;
  int finished = 0;
};
