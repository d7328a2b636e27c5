#include "debugger/run/run_session.h"

#include "debugger/run/request_code.h"

const char* PhaseName(TRunPhase phase) {
  switch (phase) {
    case TRunPhase::Ready: return "Ready";
    case TRunPhase::Starting: return "Starting";
    case TRunPhase::Running: return "Running";
    case TRunPhase::Stepping: return "Stepping";
    case TRunPhase::Paused: return "Paused";
    case TRunPhase::Evaluating: return "Evaluating";
    case TRunPhase::Interrupting: return "Interrupting";
    case TRunPhase::Ending: return "Ending";
    case TRunPhase::Draining: return "Draining";
  }
  return "?";
}

bool TRunSession::RunActive() const { return phase_ != TRunPhase::Ready && !Ending(); }

int TRunSession::ExecLine(int tab) const {
  return tab >= 0 && static_cast<size_t>(tab) < tabs_.size() ? tabs_[static_cast<size_t>(tab)].execLine : -1;
}

TRunSession::TTabRun& TRunSession::Tab(int tab) {
  if (static_cast<size_t>(tab) >= tabs_.size()) tabs_.resize(static_cast<size_t>(tab) + 1);
  return tabs_[static_cast<size_t>(tab)];
}

TRunAction TRunSession::Ask(const TRunRequest& request) {
  if (request.kind == TRunKind::Reset) {
    held_.reset();
    return TRunAction::Reset;
  }
  // Once the script has stopped at a line, the commands go on from where it is (a step
  // queued behind the one still under way, too) until the run ends.
  const bool fromLine = pausedLine_ >= 0 && RunActive();
  if (request.kind == TRunKind::Pause && phase_ == TRunPhase::Running && !fromLine) return TRunAction::Interrupt;
  // A strict run, a syntax check or a timed run cannot go on from a paused line: its copies
  // differ. It starts afresh, as when no line is paused.
  const bool plain = request.variant == TRunVariant::Plain;
  if (fromLine && plain) return TRunAction::Continue;
  if (request.kind == TRunKind::RunToCursor) return TRunAction::Start;
  // Within three ticks of the last run command the request waits for the next tick, which
  // resets the run and gives it, as it was asked.
  if (ticks_ >= 0 && ticks_ <= 2) {
    held_ = request;
    return TRunAction::Hold;
  }
  return TRunAction::Start;
}

void TRunSession::BeginRun(const TRunRequest& request) {
  current_ = request;
  if (current_.kind == TRunKind::Pause) current_.kind = TRunKind::StepInto;
  phase_ = TRunPhase::Starting;
  pausedTab_ = 0;
  pausedLine_ = -1;
}

void TRunSession::Started() {
  phase_ = IsStep(current_.kind) ? TRunPhase::Stepping : TRunPhase::Running;
  pausedLine_ = -1;
}

void TRunSession::Continue(const TRunRequest& request) {
  current_.kind = request.kind == TRunKind::Pause ? TRunKind::StepInto : request.kind;
}

TTickStart TRunSession::Tick(bool perlGone, TRunRequest& replay) {
  const TTickStart start = BeginTick(phase_, held_.has_value(), perlGone);
  switch (start) {
    case TTickStart::Replay:
      replay = *held_;
      held_.reset();
      ticks_ = -1;
      break;
    case TTickStart::Drain: break;
    case TTickStart::Follow:
    case TTickStart::Idle:
    case TTickStart::Poll: ++ticks_; break;
  }
  return start;
}

void TRunSession::CodeWritten(TRunPhase next) {
  // A run or step code may come after "999" was read: the run is ending all the same.
  if (Ending() || phase_ == TRunPhase::Ready) return;
  if (next == TRunPhase::Evaluating &&
      (phase_ == TRunPhase::Running || phase_ == TRunPhase::Stepping || phase_ == TRunPhase::Starting))
    next = TRunPhase::Interrupting;
  phase_ = next;
}

void TRunSession::Stopped(int tab, int line) {
  phase_ = TRunPhase::Paused;
  if (pausedTab_ != tab) Tab(pausedTab_).execLine = -1;
  pausedTab_ = tab;
  pausedLine_ = line;
  Tab(tab).execLine = line;
}

void TRunSession::LineLeft(int tab) {
  if (tab >= 0) Tab(tab).execLine = -1;
}

bool TRunSession::Answered() {
  const bool stop = phase_ == TRunPhase::Interrupting;
  if (Evaluating()) phase_ = TRunPhase::Paused;
  return stop;
}

void TRunSession::Reset(bool dropHeld) {
  phase_ = TRunPhase::Ready;
  if (dropHeld) held_.reset();
  ticks_ = -1;
  pausedLine_ = -1;
  pausedTab_ = 0;
  for (TTabRun& t : tabs_) t.execLine = -1;
}

const std::string* TRunSession::RunCopy(int tab, const TRunCopyInputs& inputs) const {
  if (tab < 0 || static_cast<size_t>(tab) >= tabs_.size()) return nullptr;
  const TTabRun& t = tabs_[static_cast<size_t>(tab)];
  return t.inputs && *t.inputs == inputs ? &t.runText : nullptr;
}

bool TRunSession::HasRunCopy(int tab) const {
  return tab >= 0 && static_cast<size_t>(tab) < tabs_.size() && tabs_[static_cast<size_t>(tab)].inputs.has_value();
}

void TRunSession::KeepRunCopy(int tab, TRunCopyInputs inputs, std::string text) {
  TTabRun& t = Tab(tab);
  t.inputs = std::move(inputs);
  t.runText = std::move(text);
}

void TRunSession::DropRunCopies() {
  for (TTabRun& t : tabs_) {
    t.inputs.reset();
    t.runText.clear();
  }
}

std::vector<std::string> TRunSession::TakeCopies() {
  std::vector<std::string> copies = std::move(copies_);
  copies_.clear();
  return copies;
}

std::vector<std::string> TRunSession::TakeCopyFolders() {
  std::vector<std::string> folders = std::move(copyFolders_);
  copyFolders_.clear();
  return folders;
}
