#pragma once
// Runs and debug runs of the real perl: the run start, the poll timer V2Timer, the run
// commands, and the output, errors and input of a run. The handlers carry the main
// window's names; TMainForm forwards its menu items, buttons and timer to them and
// implements IRunHost for what they need of the window.
#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debugger/protocol/control_file.h"
#include "debugger/protocol/control_retry.h"
#include "debugger/protocol/debugger_state.h"
#include "debugger/perl/instrumenter.h"
#include "debugger/protocol/protocol_files.h"
#include "debugger/run/run_output.h"
#include "debugger/ui/run_host.h"

class QLockFile;
class TRunProcess;

class TRunController : public QObject {
  Q_OBJECT
 public:
  explicit TRunController(IRunHost& host, QObject* parent = nullptr);
  ~TRunController() override;

  TDebuggerState& State() { return state_; }
  QTimer& V2Timer() { return timer_; }
  TMailBlockNames& MailNames() { return mailNames_; }
  std::string DebugFolder() const;
  bool PerlRunning() const;

  // Run engine.
  void StartRun();
  void WriteBreakpointFile();
  void InstallDebuggerModule();

  // Poll timer.
  void V2TimerTimer();

  // Run commands.
  void RunButtonClick();
  void ButtonStepClick();
  void ButtonPauseClick();
  void SpeedButton10Click();
  void RuntoCursor1Click();
  void ButtonResetClick();
  // The debug folder is touched only by the window that holds its lock. HoldDebugFolder
  // takes the lock when no other window holds it and tells whether this one does now.
  bool HoldDebugFolder();
  bool HoldsDebugFolder() const { return lock_ != nullptr; }
  // Lets go of a lock held for a moment's work; one that a run of this window took stays.
  void LetGoOfDebugFolder();
  // At exit, once the debug folder's files are cleaned: the folder is no longer ours, and
  // nothing is written into it after.
  void ReleaseDebugFolder();
  void RunwithStrict1Click();
  void CheckSyntaxwithwFlag1Click();
  void RunandTimeScript1Click();

  // Output, errors and input.
  void ShowRunOutput();
  void ShowRunErrors();
  void ListBoxErrorsDblClick(const std::string& item);
  void ClearOutputWindow1Click();
  // The I/O window's Enter: TEXT and one LF to the script's standard input.
  void SendInputLine(const std::string& text);

  // An evaluation request: TEXT into the request file, then "2" (state 6 with the write).
  // False when the request file could not be written (nothing is asked).
  bool WriteEvalRequest(const std::string& text);
  // Codes waiting to be written, and whether a write is being retried.
  size_t QueuedCodes() const { return queue_.size(); }

 signals:
  // The run has ended (after "999" or the process's exit) and was reset.
  void RunFinished();
  // Stop/Reset (also at a run's end): the watch windows blank their values.
  void RunReset();
  // An evaluation answer arrived: the result file's text.
  void EvaluationAnswered(const std::string& result);

 private:
  enum class TCodeKind { Other, Step, Eval };
  struct TQueuedCode {
    std::string code;
    TControlWriteMode mode;
    TCodeKind kind;
    int newState;  // the debugger state set when the code is written, -1 none
  };
  // Shared by Run/Continue, Step Into and Step Over: COMMAND is a TPendingCommand.
  void RunOrStep(int command);
  void PollEvery(int ms);
  void Poll();
  void LookSoon();
  std::string ClaimDebugFolder();
  bool PrepareDebugFolder();
  void Queue(TQueuedCode code);
  void PumpQueue();
  void ClearQueue();
  bool WriteNow(const std::string& code, TControlWriteMode mode);
  void BeginDrain();
  void FinishRun();
  void FinalRead();
  void AbandonRun(const std::string& message);
  bool ResolvePerl(std::string& perl);
  void ClearPausedMarks(int tab);
  void OnStopped();

  IRunHost& host_;
  TDebuggerState state_;
  QTimer timer_;
  QTimer retryTimer_;
  std::unique_ptr<TRunProcess> process_;
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<TProtocolFiles> files_;
  std::unique_ptr<TControlFile> control_;
  std::deque<TQueuedCode> queue_;
  std::optional<TControlRetry> retry_;
  TMailBlockNames mailNames_;
  TMailSplitter splitter_;
  std::string errorsPending_;  // error bytes read but not yet listed
  std::vector<std::string> errorLines_;
  std::vector<std::string> copyPaths_;  // run copies written by the last run start
  std::string mainCopyName_;
  bool started_ = false;    // a perl was started and its end not yet handled
  bool ending_ = false;     // "999" came; the run ends when perl has gone
  bool draining_ = false;   // perl has gone; the files are read to their ends
  bool catchUp_ = false;    // a read cut at its bound has the next one queued
  bool evalStops_ = false;  // an evaluation request went out while the script ran
};
