#include "debugger/ui/evaluation.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <optional>

#include "debugger/inspect/debug_value.h"
#include "debugger/ui/form_eval.h"
#include "debugger/ui/form_inspect.h"
#include "debugger/ui/form_watch.h"
#include "debugger/ui/hint_panel.h"
#include "debugger/ui/run_controller.h"
#include "debugger/perl/variable_at_position.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "platform/prompter.h"
#include "platform/ui/text_codec.h"
#include "platform/ui/usable_beside_dialog.h"

const char* const kNoWatchOnArray = "You cannot set a watch on an array.";
const char* const kWaitsForInputNote = "The script is waiting for input: it will answer at its next stop.";
const char* const kRequestDroppedNote = "The run ended before the script's next stop: the request was dropped.";

std::string WaitsForInputNoteReplacing(const std::string& expr) {
  return std::string(kWaitsForInputNote) + " The request for " + expr + " was dropped for this one.";
}

namespace {

constexpr int kHintMove = 10;

// The value part of a found record "$name=value".
std::string ValueOf(const std::string& found) {
  size_t eq = found.find('=');
  return eq == std::string::npos ? "" : found.substr(eq + 1);
}

// A question whose answer the Evaluate window shows (a value hint's is the hint's).
bool ForWindow(int kind, int valueHint) {
  return !valueHint && (kind == ekEvaluate || kind == ekEvaluateWatch || kind == ekDumpList || kind == ekDumper);
}

// What the window says in place of a value about a request that has none yet, or never will.
bool IsNote(const std::string& value) {
  return value.rfind(kWaitsForInputNote, 0) == 0 || value == kRequestDroppedNote;
}

}  // namespace

TEvaluation::TEvaluation(IDebugHost& host, TEvaluationOwner owner, TRunController& run, TPrompter& prompter,
                         THelpService& help)
    : host_(host), owner_(std::move(owner)), run_(run), prompter_(prompter), help_(help), watches_(owner_.watches()) {
  standard_.SetExpressions(StandardVariables());
  formEval_ = std::make_unique<TFormEval>(*this, help_, host_.MainWindow());
  formWatch_ = std::make_unique<TFormWatch>(watches_, host_.MainWindow());
  formWatchStd_ = std::make_unique<TFormWatchStd>(standard_, host_.MainWindow());
  formInspect_ = std::make_unique<TFormInspect>(host_.MainWindow());
  hintPanel_ = new THintPanel(host_.MainWindow());
  for (TFormWatchBase* w : {static_cast<TFormWatchBase*>(formWatch_.get()), static_cast<TFormWatchBase*>(formWatchStd_.get())}) {
    w->onFocusEditor = [this] { FocusEditor(); };
    w->onInspect = [this](const std::string& text) {
      formInspect_->SetText(text);
      host_.ShowModal(*formInspect_);
    };
  }
  formWatch_->onAddWatch = [this] { ShowEvalWindow(); };
  formWatch_->onWatchesChanged = [this] { state_.watchesPresent = watches_.Count() > 0 ? 1 : 0; };
  formWatch_->onHidden = [this] {
    if (!QApplication::closingDown()) state_.watchShown = 0;
  };
  formWatchStd_->onShown = [this] { state_.stdActive = 1; };
  formWatchStd_->onHidden = [this] { state_.stdShown = 0; };
  reopen_ = new QTimer(this);
  reopen_->setSingleShot(true);
  connect(reopen_, &QTimer::timeout, this, [this] {
    if (formEval_->isVisible()) return;
    // Another dialog keeps the keys: the window comes once it has closed.
    if (QApplication::activeModalWidget()) {
      reopen_->start(100);
      return;
    }
    reopening_ = true;
    ShowEvalWindow();
    reopening_ = false;
  });
  connect(&run_, &TRunController::EvaluationAnswered, this, &TEvaluation::EvaluationAnswered);
  // The requests kept for the next stop go out from it.
  connect(&run_, &TRunController::RunPaused, this, [this] { SendWaiting(); });
  connect(&run_, &TRunController::RunStarted, this, [this] { dropUnseen_ = false; });
  // A request dropped at the script's end shows as dropped, in the window it was asked in.
  connect(&run_, &TRunController::RunFinished, this, [this] {
    if (!dropUnseen_) return;
    dropUnseen_ = false;
    ShowEvalWindowSoon();
  });
  connect(&run_, &TRunController::RunReset, this, &TEvaluation::RunWasReset);
}

// No value of a run stays shown once it has been reset or has ended, and a request kept for a
// stop that will not come is told dropped.
void TEvaluation::RunWasReset() {
  formWatch_->ClearWatchValues();
  formWatchStd_->ClearWatchValues();
  std::optional<TEvalAsk> dropped;
  if (outstanding_ && asked_.kept) dropped = asked_;
  for (const TDeferred& d : waiting_)
    if (d.ask.kept) dropped = d.ask;
  outstanding_ = false;
  waiting_.clear();
  carryKept_ = false;
  if (!dropped) return;
  const bool shown = formEval_->isVisible();
  // Closed since, the window says it about the question asked in it; open, about the one it
  // shows, unless the user has moved on to another.
  if (!shown) window_.expr = dropped->exprBuffer;
  if (window_.expr != dropped->exprBuffer) return;
  if (shown && window_.arrayShown && state_.arrayView)
    window_.arrayText = kRequestDroppedNote;
  else
    window_.value = kRequestDroppedNote;
  emit EvalWindowChanged();
  dropUnseen_ = !shown;
}

TEvaluation::~TEvaluation() = default;

TEvaluation::TEvalAsk TEvaluation::Ask() const {
  return {state_.kind, state_.exprBuffer, state_.resultName, state_.valueHint};
}

void TEvaluation::Restore(const TEvalAsk& ask) {
  state_.kind = ask.kind;
  state_.exprBuffer = ask.exprBuffer;
  state_.resultName = ask.resultName;
  state_.valueHint = ask.valueHint;
}

bool TEvaluation::WriteEvalRequest(bool refresh) {
  lastFate_ = TFate::Refused;
  droppedFor_.clear();
  TDeferred request{Ask(), refresh};
  request.ask.kept = carryKept_;
  carryKept_ = false;
  if (!run_.Session().RunActive()) {
    outstanding_ = false;
    waiting_.clear();
    return false;
  }
  // A newer question for the window takes the place of one still waiting to go out.
  if (!refresh && ForWindow(request.ask.kind, request.ask.valueHint)) {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
      if (it->refresh || !ForWindow(it->ask.kind, it->ask.valueHint)) {
        ++it;
        continue;
      }
      if (it->ask.kept && it->ask.exprBuffer != request.ask.exprBuffer) droppedFor_ = it->ask.exprBuffer;
      it = waiting_.erase(it);
    }
  }
  // A script in a read of its standard input looks at nothing until the line has come: a
  // request would be answered at its next statement, a stop the user never asked for. It
  // waits for the next stop the run makes (a breakpoint, a step, Pause); the watches need
  // nothing kept, since every stop reads them.
  if (!run_.Session().Waiting() && run_.WaitsForInputNow()) {
    lastFate_ = TFate::Kept;
    if (refresh) return true;
    request.ask.kept = true;
    Wait(request);
    return true;
  }
  // One request at a time: a second one written now would replace the request file under
  // the module and its answer be read as the first one's. It goes out after that answer.
  if (outstanding_ && (run_.Session().Evaluating() || run_.QueuedCodes() > 0)) {
    lastFate_ = TFate::Waits;
    Wait(request);
    return true;
  }
  if (!Send(request)) return false;
  lastFate_ = TFate::Sent;
  return true;
}

// The same kind of request asked again while one waits: the newest is asked (an assignment
// always goes out).
void TEvaluation::Wait(const TDeferred& request) {
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    const bool same = (request.refresh && it->refresh) || (request.ask.valueHint && it->ask.valueHint);
    it = same ? waiting_.erase(it) : it + 1;
  }
  waiting_.push_back(request);
}

bool TEvaluation::Send(const TDeferred& request) {
  Restore(request.ask);
  std::vector<std::string> items;
  if (!request.refresh && state_.exprBuffer.size() > 1) {
    const std::string& expr = state_.exprBuffer;
    switch (state_.kind) {
      case ekAssign: items.push_back(AssignItem(expr, state_.resultName)); break;
      case ekDumpList: items.push_back(DumpItem(expr)); break;
      case ekDumper: items.push_back(DumperItem(expr)); break;
      default: {
        std::string name = state_.resultName;
        if (!name.empty() && name[0] == '$') name.erase(0, 1);
        items.push_back(EvalItem(name, expr));
      }
    }
  }
  if (state_.kind < 70) {
    if (state_.watchesPresent)
      for (std::string& item : watches_.RequestItems(false)) items.push_back(std::move(item));
    if (state_.stdActive)
      for (std::string& item : standard_.RequestItems(true)) items.push_back(std::move(item));
  }
  // A request that could not be written gets no answer: nothing waits for one.
  if (!run_.WriteEvalRequest(JoinItems(items))) return false;
  asked_ = request.ask;
  outstanding_ = true;
  return true;
}

void TEvaluation::SendWaiting() {
  while (!outstanding_ && !waiting_.empty() && run_.Session().Waiting()) {
    const TDeferred next = waiting_.front();
    waiting_.pop_front();
    Send(next);
  }
}

bool TEvaluation::RefreshWatches() {
  if (!(state_.watchesPresent && watches_.Count() > 0) && !state_.stdActive) return false;
  state_.kind = ekWatch;
  state_.valueHint = 0;
  state_.resultName.clear();
  state_.exprBuffer.clear();
  return WriteEvalRequest(true);
}

void TEvaluation::EvaluationAnswered(const std::string& result) {
  // The answer is read as its request asked, whatever was asked since.
  outstanding_ = false;
  const TEvalAsk asked = asked_;
  Restore(asked);
  // Asked while the script waited for input, in a window closed since: the window shows
  // again with that question and its answer.
  const bool closed = !formEval_->isVisible();
  const bool windowAsk = ForWindow(asked.kind, asked.valueHint) || asked.kind == ekAssign;
  if (asked.kept && closed && windowAsk && window_.expr != asked.exprBuffer) {
    window_.expr = asked.exprBuffer;
    window_.value.clear();
  }
  // An assignment's answer asks for the value it left; that answer shows the window.
  carryKept_ = asked.kept && asked.kind == ekAssign;
  Dispatch(result);
  carryKept_ = false;
  if (asked.kept && closed && ForWindow(asked.kind, asked.valueHint)) ShowEvalWindowSoon();
  SendWaiting();
}

void TEvaluation::ShowEvalWindowSoon() { reopen_->start(0); }

void TEvaluation::Dispatch(const std::string& result) {
  const int kind = state_.kind;
  if (kind == ekWatch && (result.size() < 3 || result.find('=') == std::string::npos)) return;
  switch (kind) {
    case ekAssign: {
      state_.kind = ekWatch;
      if (result.compare(0, std::string(kAssignDoneRecord).size(), kAssignDoneRecord) != 0) {
        // The script's value stays; perl says why.
        prompter_.MessageBox({"Quillmate", result.empty() ? "The new value could not be set." : result, mbOKOnly, mtError});
        return;
      }
      // Show what the script now holds.
      state_.kind = ekEvaluate;
      state_.exprBuffer = window_.expr;
      state_.resultName = "$hgqm_eval";
      WriteEvalRequest(false);
      return;
    }
    case ekDumpList:
    case ekDumper:
      ShowArrayText(result);
      state_.kind = ekWatch;
      return;
    default:
      break;
  }
  if (state_.resultName.empty()) {
    // A refresh after a stop.
    if (state_.watchesPresent && watches_.Refresh(result)) formWatch_->Reload();
    if (state_.stdActive && standard_.Refresh(result)) formWatchStd_->Reload();
    return;
  }
  std::string found;
  const TLookupMode mode = state_.valueHint ? lmValueHint : lmEvaluation;
  // The Evaluate window takes the whole value: a long one shows in full in the array view.
  const bool whole = !state_.valueHint || state_.arrayView;
  if (!FindDebugValue(state_.resultName, result, mode, whole, found)) {
    state_.valueHint = 0;
    state_.exprBuffer.clear();
    state_.resultName.clear();
    state_.kind = ekWatch;
    return;
  }
  if (state_.valueHint) {
    ShowHint(found);
    state_.valueHint = 0;
    return;
  }
  // The expression was changed since it was asked for: the value is not the one shown.
  if (window_.expr != state_.exprBuffer) {
    state_.kind = ekWatch;
    return;
  }
  std::string value = ValueOf(found);
  if (value.size() > 255) {
    window_.arrayShown = true;
    window_.arrayText = value;
    value = value.substr(0, 250) + "...";
  }
  window_.value = value;
  emit EvalWindowChanged();
  if (kind == ekEvaluateWatch) {
    formWatch_->AddWatch(window_.expr, value);
    state_.watchesPresent = 1;
  }
  state_.kind = ekWatch;
}

void TEvaluation::ShowArrayText(const std::string& text) {
  window_.arrayShown = true;
  window_.arrayText = text;
  emit EvalWindowChanged();
}

// ---- the Evaluate/Modify window ------------------------------------------------------------

void TEvaluation::ExpressionEdited(const std::string& text) {
  if (text == window_.expr) return;
  window_.expr = text;
  // The value shown was the old expression's.
  window_.value.clear();
  emit EvalWindowChanged();
}

void TEvaluation::NewValueEdited(const std::string& text) {
  if (text == window_.newValue) return;
  window_.newValue = text;
  emit EvalWindowChanged();
}

void TEvaluation::EvaluateExpression(bool dump) {
  state_.valueHint = 0;
  state_.arrayView = 0;
  // A shown array view closes; a dump opens it again.
  window_.arrayShown = false;
  state_.exprBuffer = window_.expr;
  state_.resultName = "$hgqm_eval";
  const std::string& expr = state_.exprBuffer;
  if (dump || (!expr.empty() && (expr[0] == '%' || expr[0] == '@'))) {
    state_.arrayView = 1;
    window_.arrayShown = true;
    window_.arrayText = "Evaluating...";
    state_.kind = dump ? ekDumper : ekDumpList;
  } else if (state_.kind != ekEvaluateWatch) {
    state_.kind = ekEvaluate;
  }
  emit EvalWindowChanged();
  if (WriteEvalRequest(false)) NoteInputWait();
}

void TEvaluation::SetNewValue() {
  state_.kind = ekAssign;
  state_.valueHint = 0;
  state_.exprBuffer = window_.expr;
  state_.resultName = window_.newValue;
  if (WriteEvalRequest(false)) NoteInputWait();
}

// A request kept for the next stop (the script waits for input): the window says so rather
// than showing nothing.
// A question that took the place of one still waiting says so too.
void TEvaluation::NoteInputWait() {
  std::string note;
  if (lastFate_ == TFate::Kept)
    note = droppedFor_.empty() ? kWaitsForInputNote : WaitsForInputNoteReplacing(droppedFor_);
  else if (!droppedFor_.empty())
    note = "The request for " + droppedFor_ + " was dropped for this one.";
  if (note.empty()) return;
  if (window_.arrayShown && state_.arrayView)
    window_.arrayText = note;
  else
    window_.value = note;
  emit EvalWindowChanged();
}

void TEvaluation::AddWatchFromWindow() {
  state_.kind = ekEvaluateWatch;
  // Without an evaluation under way no answer will reset the kind: do it here, or the
  // next Evaluate would add a watch too. A note is no value.
  const bool evaluating = window_.value.empty() || IsNote(window_.value);
  if (evaluating) EvaluateExpression(false);
  if (!evaluating) state_.kind = ekWatch;
  if (state_.arrayView) {
    prompter_.MessageBox({"Quillmate", kNoWatchOnArray, mbOKOnly, mtCustom});
    state_.arrayView = 0;
    state_.kind = ekWatch;
    return;
  }
  if (window_.expr.empty()) return;
  formWatch_->AddWatch(window_.expr, evaluating ? "" : window_.value);
  state_.watchesPresent = 1;
}

void TEvaluation::CloseArrayView() {
  state_.arrayView = 0;
  window_.arrayShown = false;
  emit EvalWindowChanged();
}

void TEvaluation::EvalWindowShown() {
  if (reopening_) {
    // What it holds shows as it is, the array view too.
    reopening_ = false;
    if (window_.arrayShown) emit EvalWindowChanged();
    return;
  }
  CloseArrayView();
  if (!window_.expr.empty() && window_.value.empty()) EvaluateExpression(false);
}

void TEvaluation::EvalWindowHidden() { CloseArrayView(); }

void TEvaluation::ShowEvalWindow() {
  // Asked from the I/O window while the script waits for input: the keys go back there, so
  // the next line typed is the script's answer, not text in the editor.
  QPointer<QWidget> before = QApplication::activeWindow();
  {
    // The I/O window stays usable meanwhile: the line a script waits for can be typed there.
    const TUsableBesideDialog beside(host_.InputWindow(), *formEval_);
    host_.ShowModal(*formEval_);
  }
  QWidget* editorWindow = host_.Editor(owner_.activeTab()) ? host_.Editor(owner_.activeTab())->window() : nullptr;
  if (before && before != editorWindow && before->isVisible() && run_.WaitsForInput()) {
    before->activateWindow();
    return;
  }
  if (host_.ScriptTabShowing()) FocusEditor();
}

void TEvaluation::EvalModClickClick() {
  TVizodiViduWidget* editor = host_.Editor(owner_.activeTab());
  window_.expr.clear();
  window_.value.clear();
  window_.newValue.clear();
  if (editor) {
    TVizodiVidu& c = editor->Control();
    std::string sel = c.GetSelText();
    if (sel.size() >= 3 && sel.size() <= 299 && sel.find('\n') == std::string::npos &&
        sel.find('\r') == std::string::npos && sel.find_first_of("$@%") != std::string::npos) {
      window_.expr = sel;
    } else {
      const int32_t caret = c.GetSelStart();
      const int32_t from = std::max(0, caret - 30);
      std::string around = c.TextRange(from, std::min(c.GetTextLen(), caret + 40));
      size_t pos = static_cast<size_t>(caret - from);
      std::string name;
      if (around.find_first_of("$@%") != std::string::npos &&
          GetVariableAtPosition(around, pos, name, true) != vkNone && !name.empty() &&
          (name[0] == '$' || name[0] == '@' || name[0] == '%'))
        window_.expr = name;
    }
  }
  emit EvalWindowChanged();
  ShowEvalWindow();
}

void TEvaluation::SetWatchClick() {
  state_.kind = ekWatch;
  TVizodiViduWidget* editor = host_.Editor(owner_.activeTab());
  std::string name;
  if (editor) {
    TVizodiVidu& c = editor->Control();
    const int32_t caret = c.GetSelStart();
    const int32_t from = std::max(0, caret - 30);
    std::string around = c.TextRange(from, std::min(c.GetTextLen(), caret + 40));
    size_t pos = static_cast<size_t>(caret - from);
    if (around.find('$') == std::string::npos || GetVariableAtPosition(around, pos, name) == vkNone ||
        name.empty() || name[0] != '$')
      name.clear();
  }
  if (name.empty()) {
    EvalModClickClick();
    return;
  }
  // The item shows at once; its value comes with the refresh (at once when the script
  // waits, at its next statement when it runs).
  formWatch_->AddWatch(name, "");
  state_.watchesPresent = 1;
  state_.watchShown = 1;
  if (run_.Session().RunActive()) RefreshWatches();
}

// Chosen while its window shows, a View command closes it: the windows take no keys, so with
// no window manager this is the keyboard's way to close them.
void TEvaluation::ViewWatchClick() {
  if (formWatch_->isVisible()) {
    formWatch_->hide();
    FocusEditor();
    return;
  }
  state_.watchShown = 1;
  formWatch_->show();
  formWatch_->raise();
  FocusEditor();
}

void TEvaluation::StandardVariableWatchClick() {
  if (formWatchStd_->isVisible()) {
    formWatchStd_->hide();
    FocusEditor();
    return;
  }
  state_.stdShown = 1;
  formWatchStd_->show();
  formWatchStd_->raise();
  FocusEditor();
}

void TEvaluation::HideWatchWindows(bool forget) {
  const int watch = state_.watchShown, std = state_.stdShown;
  formWatch_->hide();
  formWatchStd_->hide();
  hintPanel_->hide();
  state_.watchShown = forget ? 0 : watch;
  state_.stdShown = forget ? 0 : std;
}

void TEvaluation::ClearWatches() {
  watches_.SetExpressions({});
  formWatch_->Reload();
  state_.watchesPresent = 0;
  formWatchStd_->ClearWatchValues();
}

void TEvaluation::ShowWatchWindows() {
  if (state_.watchShown) formWatch_->show();
  if (state_.stdShown) formWatchStd_->show();
}

void TEvaluation::FocusEditor() {
  TVizodiViduWidget* e = host_.Editor(owner_.activeTab());
  if (!e) return;
  // A window manager may still have handed the activation to a watch window.
  if (!e->window()->isActiveWindow() && !QApplication::activeModalWidget()) e->window()->activateWindow();
  e->setFocus();
}

void TEvaluation::ScriptEditorMouseMove(int x, int y) {
  if (std::abs(x - state_.hintX) > kHintMove || std::abs(y - state_.hintY) > kHintMove) {
    state_.hintX = x;
    state_.hintY = y;
    return;
  }
  TVizodiViduWidget* editor = host_.Editor(owner_.activeTab());
  if (!editor) return;
  // Values only while the script waits at a line: a request while it runs would stop it.
  const TRunSession& rs = run_.Session();
  const bool waits = rs.Waiting() && rs.PausedLine() > 0;
  if (!waits) {
    if (owner_.bracketHints()) BracketHint(*editor, x, y);
    return;
  }
  if (++state_.moveCount % 2) return;
  TVizodiVidu& c = editor->Control();
  const int32_t at = c.IndexFromPos({x, y});
  int32_t from = at;
  while (from > 0 && at - from < 5 && c.CharAt(from) != '$') --from;
  std::string name;
  size_t pos = 0;
  int kind = vkNone;
  if (c.CharAt(from) == '$') {
    std::string around = c.TextRange(from, std::min(c.GetTextLen(), from + 40));
    kind = GetVariableAtPosition(around, pos, name);
  }
  if (kind == vkNone || name.empty() || name[0] != '$') {
    state_.lastHinted.clear();
    hintPanel_->hide();
    return;
  }
  if (name == state_.lastHinted) return;
  state_.exprBuffer = name;
  state_.resultName = name;
  QPoint p = editor->viewport()->mapTo(host_.MainWindow(), QPoint(x - 10, y + 10));
  hintPanel_->ShowText(p, "Evaluating...", false);
  state_.valueHint = 1;
  state_.kind = ekWatch;
  WriteEvalRequest(false);
}

void TEvaluation::ShowHint(const std::string& found) {
  hintPanel_->ShowText(hintPanel_->pos(), found, true);
  size_t eq = found.find('=');
  state_.lastHinted = found.substr(0, eq);
}

void TEvaluation::BracketHint(TVizodiViduWidget& editor, int x, int y) {
  TVizodiVidu& c = editor.Control();
  const int32_t at = c.CharIndexAtPos({x, y});
  // The brace under the mouse (its token holds it, so asking the token adds nothing).
  const char ch = at >= 0 ? c.CharAt(at) : 0;
  const bool brace = ch == '{' || ch == '}';
  const IDebugHost::TBracketMatch match = host_.MatchBracket(brace ? at : -1);
  // A partner in view needs no hint; one out of view is named with its line.
  if (match.row > 0 && !match.onScreen) {
    if (state_.bracketHint && hintPanel_->isVisible() && state_.bracketAt == at) return;
    QPoint p = editor.viewport()->mapTo(host_.MainWindow(), QPoint(x + 30, y));
    hintPanel_->ShowText(p, "Press Ctrl + [ to jump to \nmatching bracket at line " + std::to_string(match.row) + ".", true);
    state_.bracketHint = 1;
    state_.bracketAt = at;
    host_.SetBracketJump(at + 1);
    return;
  }
  if (state_.bracketHint) {
    hintPanel_->hide();
    state_.bracketHint = 0;
    host_.SetBracketJump(0);
  }
}
