#pragma once
// Evaluation in the paused script: the request builder and the answer dispatch, the
// Evaluate/Modify window, Set Watch at Cursor, the two watch windows and value hints. The
// handlers carry the main window's names; TIdeWindow forwards its menu items and the editors'
// mouse moves to them, and the run controller's WatchesDue reaches RefreshWatches.
#include <QObject>

#include <deque>
#include <memory>
#include <string>

#include "debugger/inspect/eval_request.h"
#include "debugger/ui/debug_host.h"
#include "debugger/ui/evaluation_owner.h"
#include "debugger/inspect/watch_list.h"

class TFormEval;
class TFormInspect;
class TFormWatch;
class TFormWatchStd;
class QTimer;
class THelpService;
class THintPanel;
class TPrompter;
class TRunController;
class TVizodiViduWidget;

// What the Evaluate/Modify window shows. The evaluation owns it; the window mirrors it
// (TEvaluation::EvalWindowChanged) and reports what the user does through TEvaluation's
// window calls, never writing it itself.
struct TEvalWindowContents {
  std::string expr;          // "Variable or Expresson"
  std::string value;         // "Current Value", as perl answered it
  std::string newValue;      // "New Value"
  bool arrayShown = false;   // the array view (a dump or a long value) is open
  std::string arrayText;     // what it shows

  bool operator==(const TEvalWindowContents&) const = default;
};

// The evaluation state of the main window.
struct TEvalState {
  int kind = ekWatch;
  std::string exprBuffer;
  std::string resultName;  // the record looked up; for an assignment, the new value
  int valueHint = 0;
  int watchesPresent = 0;
  int stdActive = 0;
  int arrayView = 0;
  int watchShown = 0;
  int stdShown = 0;
  std::string lastHinted;
  int hintX = -1000, hintY = -1000;
  int moveCount = 0;
  int bracketHint = 0;  // the panel shows the bracket jump hint
  int bracketAt = -1;   // for the brace at this character
};

class TEvaluation : public QObject {
  Q_OBJECT
 public:
  TEvaluation(IDebugHost& host, TEvaluationOwner owner, TRunController& run, TPrompter& prompter, THelpService& help);
  ~TEvaluation() override;

  TEvalState& State() { return state_; }
  TFormEval& FormEval() { return *formEval_; }
  TFormWatch& FormWatch() { return *formWatch_; }
  TFormWatchStd& FormWatchStd() { return *formWatchStd_; }
  TFormInspect& FormInspect() { return *formInspect_; }
  THintPanel& HintPanel() { return *hintPanel_; }
  TWatchList& Watches() { return watches_; }
  TWatchList& StandardWatches() { return standard_; }
  TPrompter& Prompter() { return prompter_; }

  // Writes the request for the current kind (without REFRESH: the expression buffer's item
  // first) and "2". Answers whether a request went out or waits to go (only while a run is
  // active). While the script waits for input, it waits for the next stop the run makes.
  bool WriteEvalRequest(bool refresh);
  // After every stop (TRunController::WatchesDue): the watches and standard variables, when
  // there are any to show.
  bool RefreshWatches();
  // The answer of the module (TRunController::EvaluationAnswered).
  void EvaluationAnswered(const std::string& result);

  // The Evaluate/Modify window's contents, and what the user does in it.
  const TEvalWindowContents& EvalWindow() const { return window_; }
  void ExpressionEdited(const std::string& text);  // the expression's text changed
  void NewValueEdited(const std::string& text);
  void EvaluateExpression(bool dump);              // Evaluate, or Dump with DUMP
  void SetNewValue();
  void AddWatchFromWindow();
  void CloseArrayView();
  void EvalWindowShown();
  void EvalWindowHidden();

  // Menu commands.
  void EvalModClickClick();                  // Evaluate/Modify..., Ctrl+F7
  void SetWatchClick();                      // Set Watch at Cursor, Ctrl+F5
  void ViewWatchClick();                     // View Watch List (closes it when it shows)
  void StandardVariableWatchClick();    // View Standard Variable Watch (the same)
  // OnMouseMove of every script editor: X, Y in the editor's viewport.
  void ScriptEditorMouseMove(int x, int y);
  // Page rules: the output pages hide the watch windows (keeping whether they showed), the
  // input page hides them for good, a script tab brings back the ones that showed.
  void HideWatchWindows(bool forget);
  // A new main script: the watch list is emptied and the standard variables lose their values.
  void ClearWatches();
  void ShowWatchWindows();
  void FocusEditor();

 signals:
  // The Evaluate window's contents changed.
  void EvalWindowChanged();

 private:
  // What a request asked: the dispatch of its answer reads it.
  struct TEvalAsk {
    int kind = ekWatch;
    std::string exprBuffer, resultName;
    int valueHint = 0;
    bool kept = false;  // asked while the script waited for input: the window said so
  };
  struct TDeferred {
    TEvalAsk ask;
    bool refresh = false;
  };
  TEvalAsk Ask() const;
  void Restore(const TEvalAsk& ask);
  bool Send(const TDeferred& request);
  void Wait(const TDeferred& request);
  // The first request waiting, when the script can answer it now.
  void SendWaiting();
  void Dispatch(const std::string& result);
  void ShowEvalWindow();
  // Shows the Evaluate window with what it holds (an answer or a drop asked while it was
  // closed), once no other dialog is open.
  void ShowEvalWindowSoon();
  void NoteInputWait();
  void RunWasReset();
  // The array view shows TEXT.
  void ShowArrayText(const std::string& text);
  void ShowHint(const std::string& found);
  void BracketHint(TVizodiViduWidget& editor, int x, int y);

  IDebugHost& host_;
  const TEvaluationOwner owner_;
  TRunController& run_;
  TPrompter& prompter_;
  THelpService& help_;
  TEvalState state_;
  TEvalWindowContents window_;
  TWatchList& watches_;  // its owner's (TEvaluationOwner::watches)
  TWatchList standard_{"hgqm_w", true};
  std::unique_ptr<TFormEval> formEval_;
  std::unique_ptr<TFormWatch> formWatch_;
  std::unique_ptr<TFormWatchStd> formWatchStd_;
  std::unique_ptr<TFormInspect> formInspect_;
  THintPanel* hintPanel_;  // a child of the main window
  bool outstanding_ = false;            // a request's answer is awaited
  TEvalAsk asked_;                      // what it asked
  // Requests to go out, in order, after the awaited answer or at the next stop.
  std::deque<TDeferred> waiting_;
  enum class TFate { Refused, Sent, Waits, Kept };
  TFate lastFate_ = TFate::Refused;     // of the last request
  std::string droppedFor_;              // the expression the last request took the place of
  bool carryKept_ = false;              // the next request follows up a kept one
  bool reopening_ = false;              // the window shows again with what it holds
  bool dropUnseen_ = false;             // a kept request was dropped while the window was closed
  QTimer* reopen_;                      // shows the window once no dialog is open
};

// "You cannot set a watch on an array."
extern const char* const kNoWatchOnArray;
// What the Evaluate/Modify window shows for a request made while the script waits for input.
extern const char* const kWaitsForInputNote;
// ... when that request took the place of one for EXPR still waiting.
std::string WaitsForInputNoteReplacing(const std::string& expr);
// ... when the run ended (or was reset) before it could be answered.
extern const char* const kRequestDroppedNote;
