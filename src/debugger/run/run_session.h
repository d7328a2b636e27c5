#pragma once
// The run session: the one owner of a run's state. It holds the phase of the run, the request
// being carried out and the one held back, the poll's tick count, the paused line, the run
// copies of the tabs and what the run left in the debug folder. The run controller asks it
// what a request means now and tells it what happened; the others read its queries and are
// told of changes by the controller's signals.
#include <optional>
#include <string>
#include <vector>

#include "debugger/run/poll_tick.h"
#include "debugger/run/run_phase.h"

// What a request means in the phase it arrives in.
enum class TRunAction {
  Hold,       // within three ticks of the last run command: replayed whole at the next tick
  Continue,   // the script has stopped at a line in this run: the code goes in place
  Start,      // a new run: the old perl ends, the code is written afresh, the copies made
  Interrupt,  // Pause of a running script: a step code in place, the stop awaited
  Reset,      // Stop/Reset
};

// A tab's instrumented copy, kept for the next plain run with the inputs it was made from:
// it is used again only when they are all the same.
struct TRunCopyInputs {
  std::string source;  // the tab's text as the copy was made from it
  int tab = 0;         // its index then (step calls name it)
  bool stepCalls = false;
  bool operator==(const TRunCopyInputs&) const = default;
};

class TRunSession {
 public:
  // ---- Queries
  TRunPhase Phase() const { return phase_; }
  // A run has started and has not ended or been reset.
  bool RunActive() const;
  // The script waits at a line (an evaluation may be outstanding there).
  bool Waiting() const { return phase_ == TRunPhase::Paused || phase_ == TRunPhase::Evaluating; }
  // An evaluation request went out and its answer has not come.
  bool Evaluating() const { return phase_ == TRunPhase::Evaluating || phase_ == TRunPhase::Interrupting; }
  // The run has ended for the module ("999" or perl's exit) and is being wound up.
  bool Ending() const { return phase_ == TRunPhase::Ending || phase_ == TRunPhase::Draining; }
  // The request that started the run (or continued it last).
  TRunRequest Current() const { return current_; }
  std::optional<TRunRequest> Held() const { return held_; }
  // Ticks of the poll timer since the last run command; -1 after a reset.
  int Ticks() const { return ticks_; }
  // The line the script waits or last waited at in this run (numbered as its step calls),
  // -1 when none: while it is set, the run commands go on from it.
  int PausedLine() const { return pausedLine_; }
  int PausedTab() const { return pausedTab_; }
  // The paused line shown in TAB, -1 when none.
  int ExecLine(int tab) const;

  // ---- Requests
  // What REQUEST means now. Hold keeps it (a newer one replaces it) for the next tick.
  TRunAction Ask(const TRunRequest& request);
  // A new run for REQUEST: its code is about to be written afresh.
  void BeginRun(const TRunRequest& request);
  // A continue or step from the paused line: its code is queued.
  void Continue(const TRunRequest& request);
  // The command's tick: the tick count starts again.
  void CommandGiven() { ticks_ = 0; }

  // ---- What happened
  // A tick of the poll timer (PERLGONE: no perl runs), as BeginTick decides it. On Replay
  // the held request is in REPLAY and the tick count is -1; ticks of the drain are not
  // counted.
  TTickStart Tick(bool perlGone, TRunRequest& replay);
  // A queued code was written: the script now runs, steps or evaluates.
  void CodeWritten(TRunPhase next);
  // perl started on the copies: the script runs, or steps to its first stop.
  void Started();
  // The script waits at LINE of TAB (shown there).
  void Stopped(int tab, int line);
  // The paused line of TAB is no longer shown (the script goes on from it).
  void LineLeft(int tab);
  // The module answered an evaluation request; true when that answer is a stop (asked
  // while the script ran).
  bool Answered();
  // "999": the end is near.
  void EndSaid() { phase_ = TRunPhase::Ending; }
  // perl has gone: its files are read to their ends.
  void PerlGone() { phase_ = TRunPhase::Draining; }
  // The run could not start, has ended, or was reset. A reset by the user drops the held
  // request; a run's own end keeps it for the next tick.
  void Reset(bool dropHeld = true);

  // ---- The run copies of the tabs
  bool HasRunCopy(int tab) const;
  // The copy kept for TAB when it was made from INPUTS, else null.
  const std::string* RunCopy(int tab, const TRunCopyInputs& inputs) const;
  // Keeps TEXT as TAB's copy, made from INPUTS.
  void KeepRunCopy(int tab, TRunCopyInputs inputs, std::string text);
  // Every kept copy is dropped: the next run makes them all again.
  void DropRunCopies();

  // ---- What a run leaves in the debug folder, for Stop/Reset to remove
  void CopyWritten(const std::string& path) { copies_.push_back(path); }
  void CopyFolderMade(const std::string& folder) { copyFolders_.push_back(folder); }
  // The copies written since the last call, and the folders made for them, deepest last; the
  // session forgets them.
  std::vector<std::string> TakeCopies();
  std::vector<std::string> TakeCopyFolders();

 private:
  struct TTabRun {
    std::optional<TRunCopyInputs> inputs;
    std::string runText;  // the instrumented copy, valid with INPUTS
    int execLine = -1;
  };
  TTabRun& Tab(int tab);

  TRunPhase phase_ = TRunPhase::Ready;
  TRunRequest current_;
  std::optional<TRunRequest> held_;
  int ticks_ = -1;
  int pausedLine_ = -1;
  int pausedTab_ = 0;
  std::vector<TTabRun> tabs_;
  std::vector<std::string> copies_;
  std::vector<std::string> copyFolders_;
};

