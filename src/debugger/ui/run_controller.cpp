#include "debugger/ui/run_controller.h"

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/with_lf_line_ends.h"
#include "debugger/protocol/control_codes.h"
#include "debugger/run/error_cleaner.h"
#include "debugger/run/kept_lines.h"
#include "debugger/run/perl_switches.h"
#include "debugger/run/poll_tick.h"
#include "debugger/run/request_code.h"
#include "debugger/run/run_copy.h"
#include "debugger/ui/run_process.h"
#include "platform/folder_lock.h"
#include "platform/folder_trust.h"
#include "platform/input_wait.h"
#include "platform/paths.h"
#include "platform/private_files.h"
#include "platform/ui/text_codec.h"

namespace {

constexpr int kPollMs = 100;
constexpr int kHoldBackMs = 500;
constexpr size_t kOutputChunk = 64u << 10;  // bytes of output per read
constexpr qint64 kOutputTurnMs = 8;         // reads in one turn of the event loop, about
constexpr size_t kErrorChunk = 64u << 10;   // bytes of errors per read
// What waits unread is passed over past these (the disk the files take stays within the sum
// and what perl writes between two looks): the output pane keeps 64 MB, the error list 4 MB.
constexpr long long kOutputBacklog = 96ll << 20, kOutputKept = 64ll << 20;
constexpr long long kErrorBacklog = 48ll << 20, kErrorKept = 16ll << 20;
constexpr int kDrainMs = 10;          // turns while the files of an ended run are read

const char* const kStatusRunning = "Debugger Status: RUNNING";
const char* const kStatusStopped = "Debugger Status: STOPPED";
const char* const kStatusReset = "Debugger Status: RESET/READY";
const char* const kStatusWaitingForInput = "Debugger Status: WAITING FOR INPUT";
const char* const kStatusPreparing = "Preparing to run. Please wait....";

bool IsUntitledCaption(const std::string& caption) {
  return caption == "Main Script" || caption.rfind("Untitled", 0) == 0 || caption.empty();
}

bool IsExecutableFile(const std::string& path) {
  return FileExists(path) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

TRunController::TRunController(IRunHost& host, TRunOwner owner, QObject* parent)
    : QObject(parent), host_(host), owner_(std::move(owner)) {
  timer_.setInterval(kPollMs);
  catchUp_.setSingleShot(true);
  catchUp_.setInterval(0);
  connect(&catchUp_, &QTimer::timeout, this, [this] {
    ShowRunOutput();
    ShowRunErrors();
  });
  connect(&timer_, &QTimer::timeout, this, &TRunController::PollTimerTimer);
  retryTimer_.setSingleShot(true);
  retryTimer_.setInterval(TControlRetry::kDelayMs);
  connect(&retryTimer_, &QTimer::timeout, this, &TRunController::PumpQueue);
  process_ = std::make_unique<TRunProcess>();
  connect(process_.get(), &TRunProcess::Exited, this, [this] {
    // The end of perl is the end of the run, "999" or not: its files are read to their ends
    // (a request held back is given at the tick, which resets the run anyway).
    QTimer::singleShot(0, this, [this] {
      if (BeginTick(session_.Phase(), session_.Held().has_value(), !process_->Running()) != TTickStart::Drain) return;
      if (session_.Phase() != TRunPhase::Draining) BeginDrain();
      Drain();
    });
  });
  timer_.start();
}

TRunController::~TRunController() {
  process_->Kill();
  // One try: the module of any perl still about hears that nothing runs.
  if (files_ && lock_) QueueReset(TControlWriteMode::InPlaceOrCreate, false);
}

std::string TRunController::DebugFolder() const { return ::DebugFolder(owner_.installFolder); }

bool TRunController::PerlRunning() const { return process_->Running(); }

bool TRunController::RunStopped() const {
  const TRunPhase phase = session_.Phase();
  return (phase == TRunPhase::Ready || phase == TRunPhase::Paused) && !PerlRunning();
}

// The debug folder is ours alone: a second IDE on the same installation folder must not
// write over this one's files. An empty answer when it is ready, else why it is not.
std::string TRunController::ClaimDebugFolder() {
  std::string folder = DebugFolder();
  // The module's template is read from the installation folder, the module and the copies
  // from this one: neither may be another user's to fill.
  if (std::string refused = FolderTrustProblem(owner_.installFolder); !refused.empty()) return refused;
  if (!MakePrivateFolder(folder)) return "Cannot create the folder " + folder + ".";
  if (std::string refused = FolderTrustProblem(folder); !refused.empty()) return refused;
  if (!HoldDebugFolder())
    return "Another Quillmate is running scripts in " + folder +
           ". Close it, or give this one another installation folder.";
  if (!files_ || files_->Folder() != folder) files_ = std::make_unique<TProtocolFiles>(folder);
  UseControlFileOf(folder);
  return {};
}

bool TRunController::HoldDebugFolder() {
  if (lock_) return true;
  if (!FolderTrustProblem(owner_.installFolder).empty() || !FolderTrustProblem(DebugFolder()).empty()) return false;
  lock_ = TFolderLock::TryHold(DebugFolder());
  return lock_ != nullptr;
}

void TRunController::LetGoOfDebugFolder() {
  if (!files_) lock_.reset();
}

void TRunController::ReleaseDebugFolder() {
  timer_.stop();
  ClearQueue();
  control_.reset();
  lock_.reset();
}

bool TRunController::PrepareDebugFolder() {
  std::string problem = ClaimDebugFolder();
  if (!problem.empty()) AbandonRun(problem);
  return problem.empty();
}

void TRunController::AbandonRun(const std::string& message) {
  host_.ShowMessage(message);
  session_.Reset();
  ClearQueue();
  host_.SetStatus(kStatusReset);
}

// Setting a QTimer's interval restarts it: a command given while the timer runs at the
// same pace leaves its phase alone, so a stop is seen within one interval of happening.
void TRunController::PollEvery(int ms) {
  if (timer_.isActive() && timer_.interval() == ms) return;
  timer_.start(ms);
}

// ---- control-file writes -----------------------------------------------------------------

// One control file object for the folder: what it knows of the file (the code last read or
// written, a parked code) is the one writer's.
void TRunController::UseControlFileOf(const std::string& folder) {
  const std::string path = TProtocolFiles(folder).Control();
  if (control_ && control_->Path() == path) return;
  ClearQueue();  // their retries name the file that goes
  control_ = std::make_unique<TControlFile>(path);
}

// A step usually ends within milliseconds: a few early looks after a run or step code has
// gone out show its stop without waiting for the next tick. They count no tick.
void TRunController::LookSoon() {
  for (int ms : {5, 15, 35, 60}) QTimer::singleShot(ms, this, &TRunController::Poll);
}

void TRunController::Queue(TQueuedCode code) {
  queue_.push_back(std::move(code));
  PumpQueue();
}

void TRunController::ClearQueue() {
  queue_.clear();
  retry_.reset();
  retryTimer_.stop();
}

// "-1" ends everything: what was queued before it no longer matters.
void TRunController::QueueReset(TControlWriteMode mode, bool borrowFolder) {
  ClearQueue();
  Queue({{TSendKind::Write, kCodeReset, mode}, TCodeKind::Other, std::nullopt, borrowFolder});
}

// Takes every queued send of KIND out of the queue; true when there was one.
bool TRunController::DropQueued(TSendKind kind) {
  bool dropped = false;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->send.kind != kind) {
      ++it;
      continue;
    }
    if (it == queue_.begin()) {
      retry_.reset();
      retryTimer_.stop();
    }
    it = queue_.erase(it);
    dropped = true;
  }
  if (dropped) PumpQueue();
  return dropped;
}

// Writes the queued codes in order. A code waits, spending no retries, while an evaluation
// answer is due, and a step while the previous step's stop is awaited; a Busy file is
// tried again from a timer, six times, and the code is then dropped.
void TRunController::PumpQueue() {
  while (!queue_.empty() && control_) {
    TQueuedCode& next = queue_.front();
    if (session_.Evaluating()) return;
    if (next.kind == TCodeKind::Step && session_.Phase() == TRunPhase::Stepping) return;
    if (retryTimer_.isActive()) return;
    const bool held = HoldsDebugFolder();
    if (next.borrowFolder && !HoldDebugFolder()) {
      // Another window runs scripts there: its file stays as it is.
      retry_.reset();
      queue_.pop_front();
      continue;
    }
    if (!retry_) retry_.emplace(RetrySend(*control_, next.send));
    const TControlRetry::TStep step = retry_->Attempt();
    if (next.borrowFolder && !held) LetGoOfDebugFolder();
    if (step == TControlRetry::TStep::Again) {
      retryTimer_.start();
      return;
    }
    if (step == TControlRetry::TStep::Done && next.next) {
      session_.CodeWritten(*next.next);
      if (next.kind != TCodeKind::Eval) LookSoon();
    }
    retry_.reset();
    queue_.pop_front();
  }
}

void TRunController::ResetControlFile(TControlWriteMode mode) {
  UseControlFileOf(DebugFolder());
  QueueReset(mode, true);
}

namespace {
// The parked code is written in place while a line is paused, else the file is made afresh.
TControlWriteMode ParkMode(const TRunSession& session) {
  return session.PausedLine() >= 0 ? TControlWriteMode::InPlace : TControlWriteMode::Create;
}
}  // namespace

void TRunController::ParkWaitingCode() {
  // Leaving again before the restore went out: the code is still parked.
  if (DropQueued(TSendKind::Restore) || !HoldsDebugFolder() || !control_) return;
  Queue({{TSendKind::Park, {}, ParkMode(session_)}});
}

void TRunController::RestoreParkedCode() {
  // Back before the park went out: nothing was parked.
  if (DropQueued(TSendKind::Park) || !control_ || control_->Parked().empty()) return;
  Queue({{TSendKind::Restore, {}, ParkMode(session_)}});
}

// ---- run engine ----------------------------------------------------------------------------

void TRunController::WriteBreakpointFile() { WriteBreakpointFile(owner_.breakpoints()); }

void TRunController::WriteBreakpointFile(const std::vector<TBreakpointList>& lists) {
  // Before the first run too; a folder another IDE holds is left alone, without a word (the
  // next run says why).
  if (!ClaimDebugFolder().empty()) return;
  std::vector<const TBreakpointList*> tabs;
  for (const TBreakpointList& list : lists) tabs.push_back(&list);
  WriteProtocolFile(files_->Breakpoints(), BreakpointFileText(tabs));
}

void TRunController::InstallDebuggerModule() {
  if (InstallModule(owner_.installFolder, DebugFolder()) == TModuleInstall::TemplateMissing)
    host_.ShowMessage("Unable to locate QM2DB.pm. Please reinstall the Quillmate software.");
}

bool TRunController::ResolvePerl(const TRunStart& run, std::string& perl) {
  perl = run.perl;
  if (perl.empty() || !ContainsText(ExtractFileName(perl), "perl") || ContainsText(perl, "quillmate"))
    perl = FindPerl();
  if (IsExecutableFile(perl)) return true;
  perl = host_.ShowPerlNotFound();
  if (perl.empty() || !ContainsText(ExtractFileName(perl), "perl")) perl = FindPerl();
  if (IsExecutableFile(perl)) return true;
  AbandonRun("Cannot run perl: " + perl + " is not an executable file.");
  return false;
}

// The run start for the session's current request: the old perl ends, the debug folder and
// the counters are made ready, the copies written, then perl starts on the main copy.
void TRunController::StartRun(const TRunStart& run) {
  if (!PrepareDebugFolder()) return;
  PollEvery(kPollMs);
  InputWaitEnded();
  process_->Kill();
  ResetRunFiles(run);
  ClearPausedMarks(run.place.tab);
  std::string perl;
  if (!ResolvePerl(run, perl)) return;
  ClearOutput();
  splitter_.Reset();
  TCopies copies;
  if (!WriteCopies(run, copies)) return;
  if (!Launch(run, perl, copies)) return;
  session_.Started();
  emit RunStarted();
  PollEvery(kPollMs);
}

// The counters, the error list, the breakpoint file and the module (Start has reset the timing
// program's settings).
void TRunController::ResetRunFiles(const TRunStart& run) {
  output_.Follow(files_->Output());
  errors_.Follow(files_->Errors());
  errorsShown_ = false;
  emit ErrorsHidden();
  errorLines_.clear();
  errorsPending_.clear();
  pendingLines_ = 0;
  pendingPath_ = false;
  errorsPassedOver_ = false;
  std::vector<TBreakpointList> lists;
  for (const TRunStartTab& tab : run.tabs) lists.push_back(tab.breakpoints);
  WriteBreakpointFile(lists);
  InstallDebuggerModule();
}

// The instrumented text of TAB's SOURCE for the current request. A plain run keeps it for
// the next one; the variants make their own each time.
std::string TRunController::CopyText(int tab, const std::string& source, const TRunStart& run) {
  const TRunVariant variant = session_.Current().variant;
  const bool check = variant == TRunVariant::SyntaxCheck;
  const TRunStartTab& rec = run.tabs[static_cast<size_t>(tab)];
  TRunCopyInputs inputs;
  inputs.source = source;
  inputs.tab = tab;
  inputs.stepCalls = run.integratedDebugging && rec.debugEnabled && !check && variant != TRunVariant::Strict;
  if (variant == TRunVariant::Plain)
    if (const std::string* kept = session_.RunCopy(tab, inputs)) return *kept;
  host_.SetStatus(kStatusPreparing);
  // The text ends as the script's does: a line added here would be read by <DATA>.
  std::string text = source;
  // No use-lib line: the module's hook loads the copies of the tabs, not a lookup by name.
  if (!check) RewriteRunCopy(text, "", mailNames_);
  if (inputs.stepCalls) {
    TStepCallOptions options;
    options.tab = tab;
    options.timedRun = variant == TRunVariant::Timed;
    for (size_t m = 0; m < run.timerMarks.size() && m < 2; ++m) options.timerMarks[m] = run.timerMarks[m];
    options.timerProgram = FindHelperProgram("qmpro", run.installFolder);
    if (options.timerProgram.empty()) options.timerProgram = "qmpro";
    InsertStepCalls(text, options);
  }
  if (variant == TRunVariant::Plain) session_.KeepRunCopy(tab, std::move(inputs), text);
  return text;
}

// Where TAB's copy goes: the main tab's as "sqmdtest.cgi" when untitled, else under its
// caption; any other in a folder of its own, which no lookup by name reaches: the module's
// hook loads it where perl finds the tab's file.
std::string TRunController::CopyPath(int tab, const TRunStart& run) {
  const std::string debug = DebugFolder();
  const std::string caption = ExtractFileName(run.tabs[static_cast<size_t>(tab)].caption);
  if (tab == run.mainTab) return IsUntitledCaption(caption) ? debug + "sqmdtest.cgi" : debug + caption;
  const std::string path = TabCopyPath(debug, tab, caption.empty() ? "tab" : caption);
  const std::string folder = ExtractFilePath(path);
  MakePrivateFolder(folder);
  // Deepest last, for Stop/Reset to remove.
  session_.CopyFolderMade(ExtractFilePath(folder.substr(0, folder.size() - 1)));
  session_.CopyFolderMade(folder);
  return path;
}

// Steps 7 and 8: a copy of every open tab, the main one with the prologue that loads the
// module and sets the CGI environment.
bool TRunController::WriteCopies(const TRunStart& run, TCopies& copies) {
  const TRunRequest request = session_.Current();
  const int count = static_cast<int>(run.tabs.size());
  const int mainTab = run.mainTab;
  copies.query = run.query;
  copies.inputMode = run.inputMode;
  // Nothing an earlier run wrote is left for this one to load.
  for (const std::string& p : session_.TakeCopies()) ::unlink(p.c_str());
  std::vector<std::string> folders = session_.TakeCopyFolders();
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) QDir().rmdir(DecodePath(*it));
  if (request.variant != TRunVariant::Plain) session_.DropRunCopies();
  std::vector<TTabCopy> served;
  for (int t = 0; t < count; ++t) {
    const TRunStartTab& tab = run.tabs[static_cast<size_t>(t)];
    std::string source = WithLfLineEnds(tab.text);
    if (t == mainTab) {
      copies.switches = ShebangSwitches(source);
      // The command line carries the -I folders: read in the copy, perl would put them
      // before the module's hook, and the tabs would no longer serve what they hold.
      source = WithoutShebangIncludes(source);
    }
    const std::string text = CopyText(t, source, run);
    host_.SetStatus(kStatusRunning);
    TPrologueInput in;
    in.debugFolder = DebugFolder();
    in.formSimulation = run.inputMode == imFormSimulation;
    // A Run enters the module once before the first statement; a step or Run to Cursor does
    // not.
    in.moduleFirstCall = request.kind == TRunKind::Run && request.variant != TRunVariant::SyntaxCheck;
    in.syntaxCheck = request.variant == TRunVariant::SyntaxCheck;
    in.strictRun = request.variant == TRunVariant::Strict;
    in.query = run.query;
    in.pathInfo = run.pathInfo;
    in.autoflush = run.inputMode == imInteractive;
    const std::string path = CopyPath(t, run);
    std::string prologue;
    if (t == mainTab) {
      in.scriptFolder = ExtractFilePath(tab.path);
      prologue = MainCopyPrologue(in, tab.path);
      copies.main = path;
    } else {
      prologue = OtherCopyPrologue(in, tab.path);
      if (!tab.path.empty()) served.push_back({tab.path, path});
    }
    if (!WriteProtocolFile(path, prologue + text)) {
      AbandonRun("Cannot write the run copy " + path + ".");
      return false;
    }
    session_.CopyWritten(path);
  }
  if (request.variant != TRunVariant::Plain) session_.DropRunCopies();
  // Written for every run, so the module never reads an earlier run's list.
  const std::string& mainPath = run.tabs[static_cast<size_t>(mainTab)].path;
  if (!WriteProtocolFile(files_->Tabs(), TabListText(ExtractFilePath(mainPath), served))) {
    AbandonRun("Cannot write " + files_->Tabs() + ".");
    return false;
  }
  mainCopyName_ = ExtractFileName(copies.main);
  return true;
}

// Steps 11 to 15: the working folder, perl's command line and its standard input.
bool TRunController::Launch(const TRunStart& run, const std::string& perl, const TCopies& copies) {
  std::string work = run.executionFolder;
  if (!work.empty() && !DirectoryExists(work)) {
    AbandonRun("The execution folder " + work + " does not exist.");
    return false;
  }
  if (work.empty() && !run.tabs.empty()) work = ExtractFilePath(run.tabs[static_cast<size_t>(run.mainTab)].path);
  if (work.empty() || !DirectoryExists(work)) work = run.installFolder;
  TRunProcess::TStart start;
  start.program = DecodePath(perl);
  for (const std::string& s : copies.switches) start.arguments << DecodePath(s);
  if (session_.Current().variant == TRunVariant::SyntaxCheck) start.arguments << "-wc";
  start.arguments << DecodePath(copies.main);
  start.arguments << QProcess::splitCommand(DecodePath(run.arguments));
  start.workingFolder = DecodePath(work);
  start.outputFile = DecodePath(files_->Output());
  start.errorFile = DecodePath(files_->Errors());
  start.lowPriority = run.lowPriority;
  QString error;
  if (!process_->Start(start, &error)) {
    AbandonRun(EncodeText(error));
    return false;
  }
  // Standard input, never blocking the window.
  const int mode = copies.inputMode;
  if (mode == imFormSimulation) {
    process_->Write(QByteArray::fromStdString(copies.query.raw));
    process_->CloseInput();
  } else if (mode == imBatch) {
    process_->Write(QByteArray::fromStdString(WithLfLineEnds(run.batchInput)));
    process_->CloseInput();
  }
  return true;
}

// ---- poll timer ----------------------------------------------------------------------------

void TRunController::PollTimerTimer() {
  // The end of perl ends the run, whether "999" came or not: after "999" perl still runs its
  // global destruction, whose output belongs to the run. Its group is ended, then both files
  // are read to their ends, a bounded piece per turn, and only then is the run reset.
  TRunRequest replay;
  switch (session_.Tick(!process_->Running(), replay)) {
    case TTickStart::Replay:
      ResetRun(false);
      TellLostOutput();
      Request(replay);
      return;
    case TTickStart::Drain:
      if (session_.Phase() != TRunPhase::Draining) BeginDrain();
      Drain();
      return;
    case TTickStart::Follow:
      ShowRunOutput();
      ShowRunErrors();
      LookForInputWait();
      return;
    case TTickStart::Idle:
      PumpQueue();
      return;
    case TTickStart::Poll:
      // First: a stop that this tick finds says so after it.
      LookForInputWait();
      Poll();
      return;
  }
}

// Only a run whose input stays open can wait for a line: an interactive one.
void TRunController::LookForInputWait() {
  const bool waits = process_->InputOpen() && WaitsOnStandardInput(process_->Pid());
  if (waits) {
    if (!waitsForInput_) host_.SetStatus(kStatusWaitingForInput);
    waitsForInput_ = true;
    emit ScriptWaitsForInput(true);
    return;
  }
  if (!waitsForInput_) return;
  host_.SetStatus(kStatusRunning);
  InputWaitEnded();
}

bool TRunController::WaitsForInputNow() {
  const TRunPhase phase = session_.Phase();
  if (process_->Running() && (phase == TRunPhase::Running || phase == TRunPhase::Stepping)) LookForInputWait();
  return waitsForInput_;
}

void TRunController::InputWaitEnded() {
  if (!waitsForInput_) return;
  waitsForInput_ = false;
  emit ScriptWaitsForInput(false);
}

// Steps 5 to 12 of a tick: the error file, then the control file.
void TRunController::Poll() {
  // Also called for the early looks after a code went out: only in a phase that polls.
  if (BeginTick(session_.Phase(), false, false) != TTickStart::Poll) return;
  ShowRunErrors();
  // The output is followed whatever the module says, as the errors are: what perl prints
  // before the module first reports (a syntax check's BEGIN block, which is all that runs)
  // keeps the run's ceiling on disk too.
  if (output_.Grew()) ShowRunOutput();
  if (!control_) return;
  TControlRead read = control_->Read();
  if (!read.Opened) return;
  switch (OnControlCode(session_.Phase(), read.Code)) {
    case TTickEvent::Ended:
      ShowRunOutput();
      session_.EndSaid();
      if (!process_->Running()) BeginDrain();
      return;
    case TTickEvent::Output:
      if (output_.Grew()) ShowRunOutput();
      break;
    case TTickEvent::Stopped:
      OnStopped();
      break;
    case TTickEvent::Answered: {
      // Asked while the script ran, the module answered at the statement it had reached
      // and waits there: that is a stop, so Run goes on from it.
      const bool stop = session_.Answered();
      const std::string result = ReadProtocolFile(files_->Result()).value_or("");
      // The stop is the session's before the answer is handed on: a request made meanwhile
      // (several during a wait for input) goes out from the paused line, and its answer is
      // awaited, not taken for the next stop. The watches are asked for after it.
      if (stop) OnStopped(false);
      emit EvaluationAnswered(result);
      if (stop) emit WatchesDue();
      break;
    }
    case TTickEvent::Waiting:
    case TTickEvent::None:
      break;
  }
  PumpQueue();
}

// Perl has gone: its group is ended, and the ticks that follow read both files to their ends
// before the run is reset.
void TRunController::BeginDrain() {
  process_->Kill();
  session_.PerlGone();
  PollEvery(kDrainMs);
}

void TRunController::Drain() {
  ShowRunOutput();
  ShowRunErrors();
  if (!files_ || (!output_.Grew() && !errors_.Grew())) FinishRun();
}

void TRunController::OnStopped(bool watches) {
  // What the script printed before the stop shows before its line is marked.
  if (output_.Grew()) ShowRunOutput();
  const int count = run_ ? static_cast<int>(run_->tabs.size()) : 0;
  std::string position = ReadProtocolFile(files_->Position(), kPositionReadSize).value_or("");
  TPausePosition at = ParsePausePosition(position);
  ClearPausedMarks(session_.PausedTab());
  int tab = count == 1 ? 0 : at.tab;
  if (tab >= 0 && tab < count) {
    emit PausedLineShown(tab, at.line);
    session_.Stopped(tab, at.line);
  } else {
    session_.Stopped(session_.PausedTab(), at.line);
    session_.LineLeft(session_.PausedTab());
  }
  host_.SetStatus(kStatusStopped);
  host_.BringToFront();
  emit RunPaused(tab, at.line);
  if (watches) emit WatchesDue();
}

void TRunController::ClearPausedMarks(int tab) {
  const int line = session_.ExecLine(tab);
  if (line > 0) emit PausedLineCleared(tab, line);
  session_.LineLeft(tab);
}

void TRunController::FinalRead() {
  TSplitOutput rest = splitter_.Finish();
  for (const TMailBlock& b : rest.blocks) emit MailAppended(b.page, b.name, b.text);
  AppendOutput(rest.output);
}

void TRunController::FinishRun() {
  process_->Kill();
  FinalRead();
  ResetRun(false);
  ShowRunErrors();  // what waited for the reset: messages without a path
  if (outputShown_ && !errorsShown_) emit OutputPageWanted();
  const int elapsed = owner_.blockTime ? owner_.blockTime() : 0;
  if (elapsed != 0) host_.SetStatus("Execution time of specified code block: " + std::to_string(elapsed) + " ms");
  TellLostOutput();
  emit RunFinished();
  // A request held back while the run wound up is given at the next tick.
  if (session_.Held()) PollEvery(kHoldBackMs);
}

// ---- run commands --------------------------------------------------------------------------

void TRunController::Request(const TRunRequest& request) {
  switch (session_.Ask(request)) {
    case TRunAction::Reset:
      ResetRun(true);
      TellLostOutput();
      return;
    case TRunAction::Hold:
      // The next tick resets the run and gives the request as it was asked. A new interval
      // restarts the timer: that tick comes 500 ms from now.
      PollEvery(kHoldBackMs);
      return;
    case TRunAction::Interrupt:
      // Pause stops a running script where it is: "5" in place, without starting anew.
      Queue({{TSendKind::Write, kCodeStepInto, TControlWriteMode::InPlace}, TCodeKind::Other, TRunPhase::Stepping});
      return;
    case TRunAction::Continue:
      Continue(request);
      return;
    case TRunAction::Start:
      Start(request);
      return;
  }
}

// A continue or step from the paused line: its code in place, after what is queued.
void TRunController::Continue(const TRunRequest& request) {
  if (!PrepareDebugFolder()) return;
  const TRunPlace place = owner_.place();
  const int tab = place.tab;
  const bool step = IsStep(request.kind);
  const std::string code = RequestCode(request.kind, true, tab, place.line);
  session_.Continue(request);
  if (!step) ClearPausedMarks(tab);
  Queue({{TSendKind::Write, code, TControlWriteMode::InPlace}, step ? TCodeKind::Step : TCodeKind::Other,
         step ? TRunPhase::Stepping : TRunPhase::Running});
  // The status stays while Run to Cursor goes on from a paused line.
  if (request.kind != TRunKind::RunToCursor) host_.SetStatus(kStatusRunning);
  PollEvery(kPollMs);
  if (request.kind != TRunKind::RunToCursor) session_.CommandGiven();
}

// A new run. The earlier perl is ended and reaped before the new code is written, so it can
// never take that code. (After a start that found no perl, too: the file is made afresh
// rather than written in place, since no module took the last code.)
void TRunController::Start(const TRunRequest& request) {
  if (!PrepareDebugFolder()) return;
  // The one value this run reads of the IDE, from here to its end.
  auto run = std::make_shared<const TRunStart>(owner_.runStart());
  const std::string code = RequestCode(request.kind, false, run->place.tab, run->place.line);
  if (!session_.RunActive()) {
    std::vector<TBreakpointList> lists;
    for (const TRunStartTab& tab : run->tabs) lists.push_back(tab.breakpoints);
    WriteBreakpointFile(lists);
  }
  process_->Kill();
  ClearQueue();
  session_.BeginRun(request);
  // The first code of the run, tried once: a run that cannot be told to start does not.
  Queue({{TSendKind::Write, code, TControlWriteMode::Create}});
  if (!queue_.empty()) {
    AbandonRun("Cannot write " + files_->Control() + ".");
    return;
  }
  run_ = run;
  // The timing program's settings start from 0 with every run; the IDE's settings file keeps them.
  if (owner_.resetBlockTime) owner_.resetBlockTime();
  StartRun(*run_);
  PollEvery(kPollMs);
  // Run to Cursor leaves the tick count alone: it is never held back, nor holds others.
  if (request.kind != TRunKind::RunToCursor) session_.CommandGiven();
}

void TRunController::RunButtonClick() { Request({TRunKind::Run, TRunVariant::Plain}); }
void TRunController::ButtonStepClick() { Request({TRunKind::StepInto, TRunVariant::Plain}); }
void TRunController::ButtonPauseClick() { Request({TRunKind::Pause, TRunVariant::Plain}); }
void TRunController::StepOverClick() { Request({TRunKind::StepOver, TRunVariant::Plain}); }
void TRunController::RunToCursorClick() { Request({TRunKind::RunToCursor, TRunVariant::Plain}); }
void TRunController::ButtonResetClick() { Request({TRunKind::Reset, TRunVariant::Plain}); }
void TRunController::RunWithStrictClick() { Request({TRunKind::Run, TRunVariant::Strict}); }
void TRunController::CheckSyntaxClick() { Request({TRunKind::Run, TRunVariant::SyntaxCheck}); }

// Execute and Time resets first, so it is never held back; without two marks it ends there.
void TRunController::ExecuteAndTimeClick() {
  ButtonResetClick();
  if (owner_.timerMarks().size() < 2) {
    host_.ShowMessage(
        "You must set two timers to define the start and ending points of the portion of your code you "
        "want to time. Use the \"Toggle Timer at Cursor\"command under the Tools menu or the pop-up context "
        "menu.");
    return;
  }
  Request({TRunKind::Run, TRunVariant::Timed});
}

// Stop/Reset, and the reset at a run's end and before a held-back request (which DROPHELD
// keeps).
void TRunController::ResetRun(bool dropHeld) {
  const int count = run_ ? static_cast<int>(run_->tabs.size()) : 0;
  InputWaitEnded();
  host_.SetStatus(kStatusReset);
  for (int t = 0; t < count; ++t) {
    const int line = session_.ExecLine(t);
    if (line > 0) emit PausedLineCleared(t, line);
  }
  session_.Reset(dropHeld);
  emit RunReset();
  process_->Kill();
  // perl has gone: what its files hold was read, or is no longer wanted. Whether they took
  // all perl wrote is seen from outside only (perl's own complaint went into a full file too).
  for (TFollowedFile* file : {&output_, &errors_}) file->LookForRefusal();
  for (TFollowedFile* file : {&output_, &errors_}) {
    file->ReleaseAll();
    if (const std::string why = file->TakeRefusal(); !why.empty())
      lostOutput_ += "Cannot write file \"" + file->Path() + "\". " + why + "\n";
  }
  // Before any run the first show's reset may still be retried: it stays.
  if (files_) QueueReset(TControlWriteMode::InPlaceOrCreate, false);
  // The debug folder's copies and modules go; the next run installs the module again.
  if (files_) {
    for (const std::string& p : session_.TakeCopies()) ::unlink(p.c_str());
    ::unlink((files_->Folder() + "sqmdtest.cgi").c_str());
    QDir dir(DecodePath(files_->Folder()));
    for (const QString& f : dir.entryList({"*.pl"}, QDir::Files)) dir.remove(f);
    ::unlink(files_->Module().c_str());
    std::vector<std::string> folders = session_.TakeCopyFolders();
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) QDir().rmdir(DecodePath(*it));
  }
  timer_.stop();
}

void TRunController::TellLostOutput() {
  if (lostOutput_.empty()) return;
  const std::string files = std::exchange(lostOutput_, {});
  host_.ShowMessage(files + "\nThe output of the run could not be kept whole: some of what the script wrote is missing.");
}

bool TRunController::WriteEvalRequest(const std::string& text) {
  if (!session_.RunActive() || !files_ || !WriteRequestFile(*files_, text)) return false;
  Queue({{TSendKind::Write, kCodeEvaluate, TControlWriteMode::InPlace}, TCodeKind::Eval, TRunPhase::Evaluating});
  return true;
}

// ---- output, errors, input -------------------------------------------------------------------

void TRunController::ShowRunOutput() {
  if (!files_) return;
  splitter_.SetNames(mailNames_.Names());
  // Output that comes faster than the panes take it: the oldest of what waits goes unread,
  // as the panes would drop it, and a mail block it cut goes with it.
  if (output_.PassOverOldest(kOutputBacklog, kOutputKept) > 0) splitter_.Reset();
  // Small reads, each appended at once, for a few milliseconds at most: the panes take
  // their time per byte, and a script printing without pause must not hold the window.
  QElapsedTimer spent;
  spent.start();
  for (;;) {
    std::string bytes = output_.Read(kOutputChunk);
    if (bytes.empty()) break;
    TSplitOutput split = splitter_.Feed(bytes);
    for (const TMailBlock& b : split.blocks) emit MailAppended(b.page, b.name, b.text);
    AppendOutput(split.output);
    if (bytes.size() < kOutputChunk) break;
    if (spent.elapsed() >= kOutputTurnMs) {
      ReadOnSoon();
      break;
    }
  }
  output_.ReleaseRead();
}

// More is waiting: read on after the events that came meanwhile, not at the next tick.
void TRunController::ReadOnSoon() {
  if (!catchUp_.isActive()) catchUp_.start();
}

void TRunController::ShowRunErrors() {
  if (!files_) return;
  if (errors_.PassOverOldest(kErrorBacklog, kErrorKept) > 0) {
    // What waited unlisted is older than what is read next.
    errorsPending_.clear();
    pendingLines_ = 0;
    pendingPath_ = false;
    errorsPassedOver_ = true;
  }
  // A line of megabytes under way is read into room made for all that waits, not moved at
  // every doubling of its string.
  if (errorsPending_.size() >= kErrorChunk)
    errorsPending_.reserve(std::min<size_t>(errorsPending_.size() + static_cast<size_t>(errors_.Unread()),
                                            kMaxErrorLine + kErrorChunk));
  QElapsedTimer spent;
  spent.start();
  for (;;) {
    // Read into what waits: a line of megabytes grows where it stands.
    const size_t from = errorsPending_.size();
    const size_t got = errors_.ReadInto(errorsPending_, kErrorChunk);
    if (errorsPending_.find('/', from) != std::string::npos) pendingPath_ = true;
    ListPendingErrors();
    if (got < kErrorChunk) break;
    if (spent.elapsed() >= kOutputTurnMs) {
      ReadOnSoon();
      break;
    }
  }
  errors_.ReleaseRead();
}

void TRunController::ListPendingErrors() {
  if (errorsPending_.empty()) return;
  // A message with a path is listed at once; others wait for the end of the run, unless more
  // waits than the list keeps: a script that writes to standard error without end must not
  // fill the memory.
  const bool reset = session_.Phase() == TRunPhase::Ready;
  if (!reset && errorsPending_.size() <= kMaxErrorBytes && !pendingPath_) return;
  // Whole lines only while perl may still be writing. What was looked at before holds no
  // line end: a line of megabytes is searched once, not at every read.
  size_t cut = errorsPending_.size();
  if (!reset) {
    const size_t from = pendingLines_;
    const size_t lf = std::string_view(errorsPending_).substr(from).find_last_of('\n');
    pendingLines_ = errorsPending_.size();
    // A line that never ends is listed when it reaches what the list keeps.
    if (lf == std::string::npos && errorsPending_.size() < kMaxErrorLine) return;
    cut = lf == std::string::npos ? errorsPending_.size() : from + lf + 1;
  }
  std::string text;
  if (cut == errorsPending_.size()) {
    text.swap(errorsPending_);
  } else {
    text = errorsPending_.substr(0, cut);
    errorsPending_.erase(0, cut);
  }
  pendingLines_ = 0;
  pendingPath_ = errorsPending_.find('/') != std::string::npos;
  // perl gave up on the script: it is about to exit, and the run ends with it.
  if (text.find("aborted") != std::string::npos) host_.SetStatus(kStatusReset);
  std::vector<std::string> lines = CleanRunErrors(std::move(text), {DebugFolder(), mainCopyName_});
  errorLines_.insert(errorLines_.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
  // Lines passed over unread count as dropped: the list says that it keeps the last ones.
  const size_t dropped = DropOldestLines(errorLines_) + (errorsPassedOver_ ? 1 : 0);
  errorsPassedOver_ = false;
  // Lines dropped at once again are no longer new.
  const size_t added = std::min(lines.size(), errorLines_.size());
  // The new lines go into the output pane too.
  if (added > 0) outputShown_ = true;
  errorsShown_ = !errorLines_.empty();
  emit ErrorsListed(errorLines_, added, dropped);
}

void TRunController::ListBoxErrorsDblClick(const std::string& item) {
  int line = 0;
  if (!ErrorLineTarget(item, line)) {
    host_.ShowMessage("You must double click a line which contains a line number.");
    return;
  }
  // The tabs of the run whose errors these are.
  const int count = run_ ? static_cast<int>(run_->tabs.size()) : 0;
  int tab = run_ ? run_->mainTab : 0;
  if (count > 1) {
    for (int t = 0; t < count; ++t) {
      const std::string& caption = run_->tabs[static_cast<size_t>(t)].caption;
      if (!caption.empty() && item.find(caption) != std::string::npos) {
        tab = t;
        break;
      }
    }
  }
  emit ErrorLineChosen(tab, line);
}

void TRunController::ClearOutputClick() { ClearOutput(); }

void TRunController::ClearOutput() {
  outputShown_ = false;
  emit OutputCleared();
}

void TRunController::AppendOutput(const std::string& text) {
  if (text.empty()) return;
  outputShown_ = true;
  emit OutputAppended(text);
}

void TRunController::ErrorListClosed() { errorsShown_ = false; }

void TRunController::SendInputLine(const std::string& text) {
  if (!process_->Running()) return;
  process_->Write(QByteArray::fromStdString(text + "\n"));
  // The line answers this wait; a read that follows is the next one, even when no tick saw
  // the script between the two.
  if (waitsForInput_) {
    host_.SetStatus(kStatusRunning);
    InputWaitEnded();
  }
}
