#pragma once
// Runs and debug runs of the real perl: the run start, the poll timer PollTimer, the run
// commands, and the output, errors and input of a run. The handlers carry the main
// window's names, each a request to the run session (run_session.h), which owns the run's
// state; TIdeWindow forwards its menu items, buttons and timer to them. What a run shows
// (output, mail, errors, the paused line, an error line's target) leaves as signals, which
// the parts that show it take where the parts are put together; IRunHost is the window's
// messages, status and raise.
#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debugger/protocol/control_file.h"
#include "debugger/protocol/control_retry.h"
#include "debugger/perl/instrumenter.h"
#include "debugger/protocol/protocol_files.h"
#include "debugger/run/followed_file.h"
#include "debugger/run/run_output.h"
#include "debugger/run/run_session.h"
#include "debugger/run/run_start.h"
#include "debugger/ui/run_host.h"

class TFolderLock;
class TRunProcess;

class TRunController : public QObject {
  Q_OBJECT
 public:
  // OWNER: what the IDE hands out to runs, the timing program's settings among them.
  TRunController(IRunHost& host, TRunOwner owner, QObject* parent = nullptr);
  ~TRunController() override;

  // The run's state, to read; only the controller's requests change it.
  const TRunSession& Session() const { return session_; }
  // The poll timer, to look at: only the run commands and the session's phases set its pace.
  const QTimer& PollTimer() const { return timer_; }
  std::string DebugFolder() const;
  bool PerlRunning() const;
  // A run is going or waits at a line (an edit of a script ends it).
  bool RunActive() const { return session_.RunActive(); }
  // No run is going: the debugger is reset or waits at a line, and no perl runs.
  bool RunStopped() const;
  // The script sits in a read of its standard input (an interactive run), as the last tick saw.
  bool WaitsForInput() const { return waitsForInput_; }
  // The same, looked at now (a running script only; the status follows).
  bool WaitsForInputNow();

  // Run engine.
  void StartRun(const TRunStart& run);
  void WriteBreakpointFile();
  void InstallDebuggerModule();

  // Poll timer.
  void PollTimerTimer();

  // Run commands: each one a request to the session.
  void Request(const TRunRequest& request);
  void RunButtonClick();
  void ButtonStepClick();
  void ButtonPauseClick();
  void StepOverClick();
  void RunToCursorClick();
  void ButtonResetClick();
  // The debug folder is touched only by the window that holds its lock (the kernel's lock on
  // the folder, which no ended process keeps). HoldDebugFolder takes the lock when no other
  // window holds it and tells whether this one does now.
  bool HoldDebugFolder();
  bool HoldsDebugFolder() const { return lock_ != nullptr; }
  // Lets go of a lock held for a moment's work; one that a run of this window took stays.
  void LetGoOfDebugFolder();
  // At exit, once the debug folder's files are cleaned: the folder is no longer ours, and
  // nothing is written into it after.
  void ReleaseDebugFolder();

  // Every code the IDE writes into the control file goes through one queue, in order, with
  // one retry policy (TControlRetry). Besides the run commands:
  // "-1" ahead of anything queued (which it drops), each try only while no other window holds
  // the debug folder (a lock taken for the try is let go after): the first show's reset and
  // the last word at exit.
  void ResetControlFile(TControlWriteMode mode);
  // The window goes to the background: a script waiting at a line is told so ("S" in place
  // of its code, which is kept). Only in the debug folder this window holds: another window's
  // script is not this one's to park.
  void ParkWaitingCode();
  // The window is active again: the parked code is written back (dropped when the protocol has
  // moved past it).
  void RestoreParkedCode();
  void RunWithStrictClick();
  void CheckSyntaxClick();
  void ExecuteAndTimeClick();

  // Output, errors and input.
  void ShowRunOutput();
  void ShowRunErrors();
  void ListBoxErrorsDblClick(const std::string& item);
  // The user closed the error list: a run's end no longer leaves it in front.
  void ErrorListClosed();
  // The error lines the run keeps, as the error list shows them.
  const std::vector<std::string>& ErrorLines() const { return errorLines_; }
  void ClearOutputClick();
  // The tabs' instrumented copies are made again at the next run (the options changed).
  void DropRunCopies() { session_.DropRunCopies(); }
  // The I/O window's Enter: TEXT and one LF to the script's standard input.
  void SendInputLine(const std::string& text);

  // An evaluation request: TEXT into the request file, then "2" (state 6 with the write).
  // False when the request file could not be written (nothing is asked).
  bool WriteEvalRequest(const std::string& text);
  // Codes waiting to be written (a code being retried among them).
  size_t QueuedCodes() const { return queue_.size(); }
  // Bytes of the output file shown so far.
  long long OutputSeen() const { return output_.Seen(); }

 signals:
  // perl started on the copies of a run.
  void RunStarted();
  // The script waits at LINE of tab TAB: requests kept for the next stop go out.
  void RunPaused(int tab, int line);
  // The run has ended (after "999" or the process's exit) and was reset.
  void RunFinished();
  // Stop/Reset (also at a run's end): the watch windows blank their values.
  void RunReset();
  // An evaluation answer arrived: the result file's text.
  void EvaluationAnswered(const std::string& result);
  // WAITS: at each tick while the script waits for a line on its standard input (an
  // interactive run); then once when it no longer does (the line came, the run ended).
  void ScriptWaitsForInput(bool waits);

  // What a run shows. The output panes empty: the output page's, both mail pages and the I/O
  // window's.
  void OutputCleared();
  // TEXT (never empty) goes at the end of the output page's pane and the I/O window's.
  void OutputAppended(const std::string& text);
  // A mail block for mail page PAGE (0 or 1), captioned "Output: " + NAME.
  void MailAppended(int page, const std::string& name, const std::string& text);
  // The error list's items; the list and its close button show when there are any. LINES is
  // the whole list; its last ADDED are new, to append to the output pane; DROPPED lines went
  // meanwhile (the list keeps the last ones).
  void ErrorsListed(const std::vector<std::string>& lines, size_t added, size_t dropped);
  // A new run hides the error list.
  void ErrorsHidden();
  // The script waits at LINE of tab TAB, one of the run's tabs: the tab comes forward (unless
  // an output page shows), the line is marked and scrolled into view.
  void PausedLineShown(int tab, int line);
  // The paused-line marks of LINE in tab TAB go.
  void PausedLineCleared(int tab, int line);
  // An error list line's target: tab TAB with the caret on LINE.
  void ErrorLineChosen(int tab, int line);
  // A run ended having shown output, with no error list in front: the output page comes
  // forward, unless the I/O window shows that output already.
  void OutputPageWanted();
  // After each stop, once the paused line shows: the watch windows read their values again.
  void WatchesDue();

 private:
  // What a queued code waits for: an evaluation answer (all of them), the last step's stop
  // (a step).
  enum class TCodeKind { Other, Step, Eval };
  struct TQueuedCode {
    TControlSend send;
    TCodeKind kind = TCodeKind::Other;
    std::optional<TRunPhase> next = std::nullopt;  // the phase the written code brings
    bool borrowFolder = false;      // each try only while no other window holds the folder
  };
  void Start(const TRunRequest& request);
  void Continue(const TRunRequest& request);
  void ResetRun(bool dropHeld);
  // Says, once, that the last run's output could not be kept whole (lostOutput_).
  void TellLostOutput();
  // The parts of the run start.
  void ResetRunFiles(const TRunStart& run);
  struct TCopies {
    std::string main;
    TRunQuery query;
    int inputMode = imFormSimulation;
    std::vector<std::string> switches;
  };
  bool WriteCopies(const TRunStart& run, TCopies& copies);
  std::string CopyText(int tab, const std::string& source, const TRunStart& run);
  std::string CopyPath(int tab, const TRunStart& run);
  bool Launch(const TRunStart& run, const std::string& perl, const TCopies& copies);
  void WriteBreakpointFile(const std::vector<TBreakpointList>& tabs);
  void PollEvery(int ms);
  void ReadOnSoon();
  void ListPendingErrors();
  void Poll();
  void LookSoon();
  std::string ClaimDebugFolder();
  bool PrepareDebugFolder();
  void UseControlFileOf(const std::string& folder);
  void Queue(TQueuedCode code);
  void PumpQueue();
  void ClearQueue();
  void QueueReset(TControlWriteMode mode, bool borrowFolder);
  bool DropQueued(TSendKind kind);
  void BeginDrain();
  void FinishRun();
  void Drain();
  void FinalRead();
  void AbandonRun(const std::string& message);
  bool ResolvePerl(const TRunStart& run, std::string& perl);
  void ClearPausedMarks(int tab);
  // A stop at a line; WATCHES: the watch windows are asked to read their values.
  void OnStopped(bool watches = true);
  // Whether the script now waits for a line typed by the user; the status says so.
  void LookForInputWait();
  void InputWaitEnded();
  void ClearOutput();
  void AppendOutput(const std::string& text);

  IRunHost& host_;
  const TRunOwner owner_;
  // The value the current (or last) run started from.
  std::shared_ptr<const TRunStart> run_;
  TRunSession session_;
  QTimer timer_;
  QTimer catchUp_;  // reads on after a read cut at its bound, once the events are in
  QTimer retryTimer_;
  std::unique_ptr<TRunProcess> process_;
  std::unique_ptr<TFolderLock> lock_;
  std::unique_ptr<TProtocolFiles> files_;
  std::unique_ptr<TControlFile> control_;
  std::deque<TQueuedCode> queue_;
  std::optional<TControlRetry> retry_;
  TMailBlockNames mailNames_;
  TMailSplitter splitter_;
  std::string errorsPending_;  // error bytes read but not yet listed
  std::vector<std::string> errorLines_;
  std::string mainCopyName_;
  TFollowedFile output_;  // the output file, as far as it was read
  TFollowedFile errors_;  // the error file, as far as it was read
  bool errorsPassedOver_ = false;  // error lines went unread since the last listing
  std::string lostOutput_;         // why the ended run's output is not whole, still to be said
  size_t pendingLines_ = 0;        // errorsPending_ up to here was looked at: it ends there
  bool pendingPath_ = false;       // errorsPending_ holds a "/"
  bool waitsForInput_ = false;     // the script was last seen reading its standard input
  // What the window shows, as this controller made it: output appended since the panes were
  // last emptied (run output or new error lines), and the error list shown since a run last
  // hid it or the user closed it.
  bool outputShown_ = false;
  bool errorsShown_ = false;
};
