#include "debugger/ui/run_controller.h"

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include "base/with_lf_line_ends.h"
#include "debugger/protocol/control_codes.h"
#include "debugger/run/error_cleaner.h"
#include "debugger/run/kept_lines.h"
#include "debugger/run/perl_switches.h"
#include "debugger/protocol/poll_tick.h"
#include "debugger/run/run_copy.h"
#include "debugger/ui/run_process.h"
#include "ide/state/ide_state.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/text_codec.h"

namespace {

constexpr int kPollMs = 100;
constexpr int kHoldBackMs = 500;
constexpr size_t kOutputChunk = 64u << 10;  // bytes of output per read
constexpr qint64 kOutputTurnMs = 8;         // reads in one turn of the event loop, about
constexpr size_t kErrorsPerTick = 256u << 10;
constexpr int kDrainMs = 10;          // turns while the files of an ended run are read

const char* const kStatusRunning = "Debugger Status: RUNNING";
const char* const kStatusStopped = "Debugger Status: STOPPED";
const char* const kStatusReset = "Debugger Status: RESET/READY";
const char* const kStatusPreparing = "Preparing to run. Please wait....";

bool IsUntitledCaption(const std::string& caption) {
  return caption == "Main Script" || caption.rfind("Untitled", 0) == 0 || caption.empty();
}

bool IsExecutableFile(const std::string& path) {
  return FileExists(path) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

TRunController::TRunController(IRunHost& host, QObject* parent) : QObject(parent), host_(host) {
  timer_.setInterval(kPollMs);
  connect(&timer_, &QTimer::timeout, this, &TRunController::V2TimerTimer);
  retryTimer_.setSingleShot(true);
  retryTimer_.setInterval(TControlRetry::kDelayMs);
  connect(&retryTimer_, &QTimer::timeout, this, &TRunController::PumpQueue);
  process_ = std::make_unique<TRunProcess>();
  connect(process_.get(), &TRunProcess::Exited, this, [this] {
    // The end of perl is the end of the run, "999" or not: the next tick handles it.
    QTimer::singleShot(0, this, &TRunController::V2TimerTimer);
  });
  timer_.start();
}

TRunController::~TRunController() {
  process_->Kill();
  if (control_) control_->Write(kCodeReset, TControlWriteMode::InPlaceOrCreate);
}

std::string TRunController::DebugFolder() const { return ::DebugFolder(host_.State().installFolder); }

bool TRunController::PerlRunning() const { return process_->Running(); }

// The debug folder is ours alone: a second IDE on the same installation folder must not
// write over this one's files. An empty answer when it is ready, else why it is not.
std::string TRunController::ClaimDebugFolder() {
  std::string folder = DebugFolder();
  if (!ForceDirectories(folder)) return "Cannot create the folder " + folder + ".";
  if (!HoldDebugFolder())
    return "Another Quillmate is running scripts in " + folder +
           ". Close it, or give this one another installation folder.";
  if (!files_ || files_->Folder() != folder) {
    files_ = std::make_unique<TProtocolFiles>(folder);
    control_ = std::make_unique<TControlFile>(files_->Control());
  }
  return {};
}

bool TRunController::HoldDebugFolder() {
  if (lock_) return true;
  auto lock = std::make_unique<QLockFile>(DecodePath(TProtocolFiles(DebugFolder()).Lock()));
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  lock_ = std::move(lock);
  return true;
}

void TRunController::LetGoOfDebugFolder() {
  if (!control_) lock_.reset();
}

void TRunController::ReleaseDebugFolder() {
  timer_.stop();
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
  state_.runActive = 0;
  state_.pausedLine = -1;
  state_.debuggerState = dsReset;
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

bool TRunController::WriteNow(const std::string& code, TControlWriteMode mode) {
  return control_ && control_->Write(code, mode) == TControlOutcome::Done;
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

// Writes the queued codes in order. A code waits, spending no retries, while an evaluation
// answer is due, and a step while the previous step's stop is awaited; a Busy file is
// tried again from a timer, six times, and the code is then dropped.
void TRunController::PumpQueue() {
  while (!queue_.empty() && control_) {
    TQueuedCode& next = queue_.front();
    if (state_.debuggerState == dsEvaluating) return;
    if (next.kind == TCodeKind::Step && state_.debuggerState == dsStepping) return;
    if (!retry_) {
      std::string code = next.code;
      TControlWriteMode mode = next.mode;
      TControlFile* file = control_.get();
      retry_.emplace([file, code, mode] { return file->Write(code, mode); });
    }
    if (retryTimer_.isActive()) return;
    TControlRetry::TStep step = retry_->Attempt();
    if (step == TControlRetry::TStep::Again) {
      retryTimer_.start();
      return;
    }
    if (step == TControlRetry::TStep::Done && next.newState >= 0) state_.debuggerState = next.newState;
    if (step == TControlRetry::TStep::Done && next.kind != TCodeKind::Eval && next.newState >= 0) LookSoon();
    retry_.reset();
    queue_.pop_front();
  }
}

// ---- run engine ----------------------------------------------------------------------------

void TRunController::WriteBreakpointFile() {
  // Before the first run too; a folder another IDE holds is left alone, without a word (the
  // next run says why).
  if (!ClaimDebugFolder().empty()) return;
  TIdeState& ide = host_.State();
  std::vector<const TBreakpointList*> tabs;
  for (int t = 0; t < ide.documents.DocumentCount(); ++t) tabs.push_back(&ide.documents.Record(t)->breakpoints);
  WriteProtocolFile(files_->Breakpoints(), BreakpointFileText(tabs));
}

void TRunController::InstallDebuggerModule() {
  if (InstallModule(host_.State().installFolder, DebugFolder()) == TModuleInstall::TemplateMissing)
    host_.ShowMessage("Unable to locate qm2.dll. Please reinstall the Quillmate software.");
}

bool TRunController::ResolvePerl(std::string& perl) {
  const std::string& setting = host_.State().settings.perl;
  perl = setting;
  if (perl.empty() || !ContainsText(ExtractFileName(perl), "perl") || ContainsText(perl, "quillmate"))
    perl = FindPerl();
  if (IsExecutableFile(perl)) return true;
  host_.ShowPerlNotFound();
  perl = host_.State().settings.perl;
  if (perl.empty() || !ContainsText(ExtractFileName(perl), "perl")) perl = FindPerl();
  if (IsExecutableFile(perl)) return true;
  state_.pausedLine = -1;
  state_.perlMissing = 1;
  AbandonRun("Cannot run perl: " + perl + " is not an executable file.");
  state_.perlMissing = 1;
  return false;
}

void TRunController::StartRun() {
  if (!PrepareDebugFolder()) return;
  TIdeState& ide = host_.State();
  const std::string debug = DebugFolder();
  // 1-2
  state_.previousPausedTab = 0;
  state_.pausedLine = 0;
  PollEvery(kPollMs);
  process_->Kill();
  started_ = false;
  ending_ = false;
  {
    TProfileFile settings(SettingsFilePath());
    settings.WriteString(kSettingsSection, "lsttick", "0");
    settings.WriteString(kSettingsSection, "telapse", "0");
  }
  state_.outputSeen = 0;
  state_.errorSeen = 0;
  // 3
  host_.HideErrors();
  errorLines_.clear();
  errorsPending_.clear();
  WriteBreakpointFile();
  InstallDebuggerModule();
  ClearPausedMarks(ide.documents.activeDocument);
  // 4-5
  std::string perl;
  if (!ResolvePerl(perl)) return;
  state_.perlMissing = 0;
  // 6
  host_.ClearOutput();
  state_.shownOutputLength = 0;
  splitter_.Reset();
  // 7-8: the copies
  const int count = ide.documents.DocumentCount();
  const int mainTab = ide.documents.mainScriptDocument < 0 ? 0 : ide.documents.mainScriptDocument;
  for (const std::string& f : state_.packageFolders) QDir().rmdir(DecodePath(f));
  state_.packageFolders.clear();
  copyPaths_.clear();
  std::string mainCopy;
  TRunQuery mainQuery;
  std::vector<std::string> switches;
  std::vector<TTimerMark> marks = host_.TimerMarks();
  std::string timer = FindHelperProgram("qmpro", ide.installFolder);
  if (timer.empty()) timer = "qmpro";
  for (int t = 0; t < count; ++t) {
    editor_rec& rec = *ide.documents.Record(t);
    std::string source = WithLfLineEnds(host_.TabText(t));
    if (t == mainTab) switches = ShebangSwitches(source);
    if (!state_.evaluationUsed && rec.dirty) rec.FreeRunText();
    if (!rec.runText) {
      host_.SetStatus(kStatusPreparing);
      // The text ends as the script's does: a line added here would be read by <DATA>.
      std::string text = source;
      if (!state_.syntaxCheck) RewriteRunCopy(text, count > 1 ? ide.debugUseLibLine : "", mailNames_);
      if (host_.IntegratedDebugging() && rec.debugEnabled && !state_.syntaxCheck && !state_.strictRun) {
        TStepCallOptions options;
        options.tab = t;
        options.timedRun = state_.timedRun != 0;
        for (size_t m = 0; m < marks.size() && m < 2; ++m) options.timerMarks[m] = marks[m];
        options.timerProgram = timer;
        InsertStepCalls(text, options);
      }
      rec.runText = text;
    }
    host_.SetStatus(kStatusRunning);
    TRunQuery query = host_.SimulatedQuery(t);
    std::string caption = ExtractFileName(host_.TabCaption(t));
    std::string path;
    TPrologueInput in;
    in.debugFolder = debug;
    in.debugUseLib = count > 1 ? ide.debugUseLibLine : "";
    in.formSimulation = host_.InputMode() == imFormSimulation;
    in.moduleFirstCall = state_.debuggerState == dsRunning && !state_.syntaxCheck;
    in.syntaxCheck = state_.syntaxCheck != 0;
    in.strictRun = state_.strictRun != 0;
    in.query = query;
    in.pathInfo = ide.pathInfo;
    in.autoflush = host_.InputMode() == imInteractive;
    std::string prologue;
    if (t == mainTab) {
      path = IsUntitledCaption(caption) ? debug + "sqmdtest.cgi" : debug + caption;
      if (!IsUntitledCaption(caption)) rec.runCopyPath = path;
      in.scriptFolder = ExtractFilePath(rec.path);
      prologue = MainCopyPrologue(in, rec.path);
      mainCopy = path;
      mainQuery = query;
    } else {
      std::string folder = PackageFolderOf(*rec.runText);
      if (!folder.empty()) {
        std::string full = debug + folder;
        ForceDirectories(full);
        // Each folder of the path, deepest last, for Stop/Reset to remove.
        for (size_t at = 0; (at = folder.find('/', at)) != std::string::npos; ++at)
          state_.packageFolders.push_back(debug + folder.substr(0, at));
        state_.packageFolders.push_back(full);
        path = full + "/" + caption;
      } else {
        path = debug + caption;
      }
      rec.runCopyPath = path;
      prologue = OtherCopyPrologue(in, rec.path);
    }
    if (!WriteProtocolFile(path, prologue + *rec.runText)) {
      AbandonRun("Cannot write the run copy " + path + ".");
      return;
    }
    copyPaths_.push_back(path);
    if (!state_.evaluationUsed) rec.dirty = 0;
  }
  mainCopyName_ = ExtractFileName(mainCopy);
  // 11: the working folder
  std::string work = ide.executionFolder;
  if (!work.empty() && !DirectoryExists(work)) {
    AbandonRun("The execution folder " + work + " does not exist.");
    return;
  }
  if (work.empty()) work = ExtractFilePath(ide.documents.Record(mainTab)->path);
  if (work.empty() || !DirectoryExists(work)) work = ide.installFolder;
  // 12-13
  TRunProcess::TStart start;
  start.program = DecodePath(perl);
  for (const std::string& s : switches) start.arguments << DecodePath(s);
  if (state_.syntaxCheck) start.arguments << "-wc";
  start.arguments << DecodePath(mainCopy);
  start.arguments << QProcess::splitCommand(DecodePath(ide.scriptArguments));
  start.workingFolder = DecodePath(work);
  start.outputFile = DecodePath(files_->Output());
  start.errorFile = DecodePath(files_->Errors());
  start.lowPriority = ide.settings.lowprio != 0;
  QString error;
  if (!process_->Start(start, &error)) {
    AbandonRun(EncodeText(error));
    return;
  }
  started_ = true;
  // 14: standard input, never blocking the window
  int mode = host_.InputMode();
  if (mode == imFormSimulation) {
    process_->Write(QByteArray::fromStdString(mainQuery.raw));
    process_->CloseInput();
  } else if (mode == imBatch) {
    process_->Write(QByteArray::fromStdString(WithLfLineEnds(host_.BatchInput())));
    process_->CloseInput();
  }
  // 15
  PollEvery(kPollMs);
  state_.pausedLine = -1;
}

// ---- poll timer ----------------------------------------------------------------------------

void TRunController::V2TimerTimer() {
  // The end of perl ends the run, whether "999" came or not: after "999" perl still runs its
  // global destruction, whose output belongs to the run. Its group is ended, then both files
  // are read to their ends, a bounded piece per turn, and only then is the run reset.
  if (started_ && !draining_ && !process_->Running()) BeginDrain();
  if (draining_) {
    ShowRunOutput();
    ShowRunErrors();
    if (!files_ || (FileSizeOf(files_->Output()) <= state_.outputSeen && FileSizeOf(files_->Errors()) <= state_.errorSeen))
      FinishRun();
    return;
  }
  int replay = pcNone;
  TTickStart start = BeginTick(state_, replay);
  if (start == TTickStart::Replay) {
    ButtonResetClick();
    state_.pollTickCount = -1;
    timer_.stop();
    if (replay == pcRun) RunButtonClick();
    if (replay == pcStepInto) ButtonStepClick();
    if (replay == pcStepOver) SpeedButton10Click();
    return;
  }
  if (ending_) {
    ShowRunOutput();
    ShowRunErrors();
    return;
  }
  if (start == TTickStart::Idle) {
    PumpQueue();
    return;
  }
  Poll();
}

// Steps 5 to 12 of a tick: the error file, then the control file.
void TRunController::Poll() {
  if (state_.debuggerState == dsIdle || ending_ || draining_) return;
  ShowRunErrors();
  if (!control_) return;
  TControlRead read = control_->Read();
  if (!read.Opened) return;
  switch (OnControlCode(state_, read.Code)) {
    case TTickEvent::Ended:
      ShowRunOutput();
      if (!started_) {
        FinishRun();
      } else if (!process_->Running()) {
        BeginDrain();
      } else {
        ending_ = true;
      }
      return;
    case TTickEvent::Output:
      if (FileSizeOf(files_->Output()) > state_.outputSeen) ShowRunOutput();
      break;
    case TTickEvent::Stopped:
      OnStopped();
      break;
    case TTickEvent::Answered:
      emit EvaluationAnswered(ReadProtocolFile(files_->Result()).value_or(""));
      // Asked while the script ran, the module answered at the statement it had reached
      // and waits there: that is a stop, so Run goes on from it.
      if (evalStops_) {
        evalStops_ = false;
        OnStopped();
      }
      break;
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
  draining_ = true;
  ending_ = false;
  PollEvery(kDrainMs);
}

void TRunController::OnStopped() {
  // What the script printed before the stop shows before its line is marked.
  if (FileSizeOf(files_->Output()) > state_.outputSeen) ShowRunOutput();
  TIdeState& ide = host_.State();
  std::string position = ReadProtocolFile(files_->Position(), kPositionReadSize).value_or("");
  TPausePosition at = ParsePausePosition(position);
  state_.pausedLine = at.line;
  ClearPausedMarks(state_.previousPausedTab);
  int tab = ide.documents.DocumentCount() == 1 ? 0 : at.tab;
  if (tab >= 0 && tab < ide.documents.DocumentCount()) {
    host_.ShowPausedLine(tab, at.line);
    if (editor_rec* rec = ide.documents.Record(tab)) rec->execLine = at.line;
    state_.previousPausedTab = tab;
  }
  host_.SetStatus(kStatusStopped);
  host_.BringToFront();
  host_.RefreshWatches();
}

void TRunController::ClearPausedMarks(int tab) {
  TIdeState& ide = host_.State();
  editor_rec* rec = ide.documents.Record(tab);
  if (!rec) return;
  if (rec->execLine > 0) host_.ClearPausedLine(tab, rec->execLine);
  rec->execLine = -1;
}

void TRunController::FinalRead() {
  TSplitOutput rest = splitter_.Finish();
  if (!rest.output.empty()) {
    host_.AppendOutput(rest.output);
    state_.shownOutputLength += static_cast<long long>(rest.output.size());
  }
}

void TRunController::FinishRun() {

  started_ = false;
  ending_ = false;
  draining_ = false;
  state_.runActive = 0;
  process_->Kill();
  FinalRead();
  ButtonResetClick();
  ShowRunErrors();  // what waited for the reset: messages without a path
  if (host_.OutputHasText() && !host_.IOWindowVisible() && !host_.ErrorsVisible()) host_.ShowOutputPage();
  TProfileFile settings(SettingsFilePath());
  int elapsed = settings.ReadInt(kSettingsSection, "telapse", 0);
  if (elapsed != 0) host_.SetStatus("Execution time of specified code block: " + std::to_string(elapsed) + " ms");
  emit RunFinished();
}

// ---- run commands --------------------------------------------------------------------------

void TRunController::RunOrStep(int command) {
  if (!PrepareDebugFolder()) return;
  if (!state_.runActive) WriteBreakpointFile();
  const bool paused = state_.pausedLine >= 0 && started_;
  std::string code;
  TCodeKind kind = TCodeKind::Other;
  int newState = dsRunning;
  if (command == pcRun) {
    code = kCodeRun;
    state_.runActive = 1;
  } else if (command == pcStepInto) {
    code = paused ? kCodeStepInto : kCodeStepIntoStart;
    kind = TCodeKind::Step;
    newState = dsStepping;
  } else {
    code = paused ? kCodeStepOver : kCodeStepOverStart;
    kind = TCodeKind::Step;
    newState = dsStepping;
  }
  if (paused) {
    state_.runActive = 1;
    if (command == pcRun) ClearPausedMarks(host_.State().documents.activeDocument);
    Queue({code, TControlWriteMode::InPlace, kind, newState});
    host_.SetStatus(kStatusRunning);
  } else if (state_.pollTickCount >= 0 && state_.pollTickCount <= 2) {
    // A second command within three ticks: the next tick resets and replays it.
    state_.pendingCommand = command;
    PollEvery(kHoldBackMs);
    return;
  } else {
    // A new run: the earlier perl is ended and reaped before the new code is written, so
    // it can never take that code. (After a start that found no perl, too: the file is
    // made afresh rather than written in place, since no module took the last code.)
    process_->Kill();
    started_ = false;
    ClearQueue();
    state_.debuggerState = newState;
    state_.runActive = 1;
    if (!WriteNow(code, TControlWriteMode::Create)) {
      AbandonRun("Cannot write " + files_->Control() + ".");
      return;
    }
    if (command == pcRun) ClearPausedMarks(host_.State().documents.activeDocument);
    StartRun();
  }
  PollEvery(kPollMs);
  state_.pollTickCount = 0;
}

void TRunController::RunButtonClick() { RunOrStep(pcRun); }
void TRunController::ButtonStepClick() { RunOrStep(pcStepInto); }
void TRunController::SpeedButton10Click() { RunOrStep(pcStepOver); }

// Pause stops a running script where it is: "5" in place, without starting anew.
void TRunController::ButtonPauseClick() {
  if (started_ && state_.pausedLine < 0 && state_.debuggerState == dsRunning && process_->Running()) {
    Queue({kCodeStepInto, TControlWriteMode::InPlace, TCodeKind::Other, dsStepping});
    return;
  }
  ButtonStepClick();
}

void TRunController::RuntoCursor1Click() {
  if (!PrepareDebugFolder()) return;
  if (!state_.runActive) WriteBreakpointFile();
  TIdeState& ide = host_.State();
  const bool paused = state_.pausedLine >= 0 && started_;
  std::string code = RunToCursorCode(ide.documents.activeDocument, host_.CaretRow());
  state_.runActive = 1;
  ClearPausedMarks(ide.documents.activeDocument);
  if (paused) {
    Queue({code, TControlWriteMode::InPlace, TCodeKind::Other, dsRunning});
  } else {
    process_->Kill();
    started_ = false;
    ClearQueue();
    state_.debuggerState = dsRunning;
    if (!WriteNow(code, TControlWriteMode::Create)) {
      AbandonRun("Cannot write " + files_->Control() + ".");
      return;
    }
    // A Run to Cursor has no first module call: the prologue is that of a step.
    state_.debuggerState = dsStepping;
    StartRun();
    state_.debuggerState = dsRunning;
  }
  PollEvery(kPollMs);
}

void TRunController::ButtonResetClick() {
  TIdeState& ide = host_.State();
  state_.runActive = 0;
  state_.pendingCommand = pcNone;
  state_.pollTickCount = -1;
  state_.previousPausedTab = 0;
  host_.SetStatus(kStatusReset);
  for (int t = 0; t < ide.documents.DocumentCount(); ++t) {
    editor_rec* rec = ide.documents.Record(t);
    if (rec && rec->execLine >= 0) {
      if (rec->execLine > 0) host_.ClearPausedLine(t, rec->execLine);
      rec->execLine = -1;
    }
  }
  emit RunReset();
  process_->Kill();
  state_.debuggerState = dsReset;
  evalStops_ = false;
  ClearQueue();
  if (control_) {
    started_ = false;
    ending_ = false;
    draining_ = false;
    Queue({kCodeReset, TControlWriteMode::InPlaceOrCreate, TCodeKind::Other, -1});
  }
  state_.pausedLine = -1;
  // The debug folder's copies and modules go; the next run installs the module again.
  if (files_) {
    for (const std::string& p : copyPaths_) ::unlink(p.c_str());
    copyPaths_.clear();
    ::unlink((files_->Folder() + "sqmdtest.cgi").c_str());
    for (int t = 0; t < ide.documents.DocumentCount(); ++t) {
      editor_rec* rec = ide.documents.Record(t);
      if (rec && !rec->runCopyPath.empty()) ::unlink(rec->runCopyPath.c_str());
    }
    QDir dir(DecodePath(files_->Folder()));
    for (const QString& f : dir.entryList({"*.pl"}, QDir::Files)) dir.remove(f);
    for (auto it = state_.packageFolders.rbegin(); it != state_.packageFolders.rend(); ++it)
      QDir().rmdir(DecodePath(*it));
    state_.packageFolders.clear();
  }
  timer_.stop();
}

namespace {
void FreeRunTexts(TIdeState& ide) {
  for (int t = 0; t < ide.documents.DocumentCount(); ++t) ide.documents.Record(t)->FreeRunText();
}
}  // namespace

void TRunController::RunwithStrict1Click() {
  TIdeState& ide = host_.State();
  state_.evaluationUsed = 0;
  state_.strictRun = 1;
  FreeRunTexts(ide);
  RunButtonClick();
  FreeRunTexts(ide);
  state_.strictRun = 0;
}

void TRunController::CheckSyntaxwithwFlag1Click() {
  TIdeState& ide = host_.State();
  state_.evaluationUsed = 0;
  state_.syntaxCheck = 1;
  FreeRunTexts(ide);
  RunButtonClick();
  state_.syntaxCheck = 0;
  FreeRunTexts(ide);
}

void TRunController::RunandTimeScript1Click() {
  ButtonResetClick();
  if (host_.TimerMarks().size() < 2) {
    host_.ShowMessage(
        "You must set two timers to define the start and ending points of the portion of your code you "
        "want to time. Use the \"Toggle Timer at Cursor\"command under the Tools menu or the pop-up context "
        "menu.");
    return;
  }
  TIdeState& ide = host_.State();
  FreeRunTexts(ide);
  state_.timedRun = 1;
  RunButtonClick();
  state_.timedRun = 0;
  FreeRunTexts(ide);
}

bool TRunController::WriteEvalRequest(const std::string& text) {
  if (!files_ || !WriteRequestFile(*files_, text)) return false;
  if (state_.debuggerState == dsRunning || state_.debuggerState == dsStepping) evalStops_ = true;
  Queue({kCodeEvaluate, TControlWriteMode::InPlace, TCodeKind::Eval, dsEvaluating});
  return true;
}

// ---- output, errors, input -------------------------------------------------------------------

void TRunController::ShowRunOutput() {
  if (!files_) return;
  splitter_.SetNames(mailNames_.Names());
  // Small reads, each appended at once, for a few milliseconds at most: the panes take
  // their time per byte, and a script printing without pause must not hold the window.
  QElapsedTimer spent;
  spent.start();
  for (;;) {
    std::string bytes = ReadAddedBytes(files_->Output(), state_.outputSeen, kOutputChunk);
    if (bytes.empty()) return;
    TSplitOutput split = splitter_.Feed(bytes);
    for (const TMailBlock& b : split.blocks) host_.AppendMail(b.page, b.name, b.text);
    if (!split.output.empty()) {
      host_.AppendOutput(split.output);
      state_.shownOutputLength += static_cast<long long>(split.output.size());
    }
    if (bytes.size() < kOutputChunk) return;
    if (spent.elapsed() >= kOutputTurnMs) break;
  }
  // More is waiting: read on after the events that came meanwhile, not at the next tick.
  if (!catchUp_) {
    catchUp_ = true;
    QTimer::singleShot(0, this, [this] {
      catchUp_ = false;
      ShowRunOutput();
    });
  }
}

void TRunController::ShowRunErrors() {
  if (!files_) return;
  errorsPending_ += ReadAddedBytes(files_->Errors(), state_.errorSeen, kErrorsPerTick);
  if (errorsPending_.empty()) return;
  // A message with a path is listed at once; others wait for the end of the run.
  if (state_.debuggerState != dsReset && errorsPending_.find('/') == std::string::npos) return;
  // Whole lines only while perl may still be writing.
  size_t cut = errorsPending_.size();
  if (state_.debuggerState != dsReset) {
    size_t lf = errorsPending_.find_last_of('\n');
    // A line that never ends is listed when it reaches what the list keeps.
    if (lf == std::string::npos && errorsPending_.size() < kMaxErrorLine) return;
    cut = lf == std::string::npos ? errorsPending_.size() : lf + 1;
  }
  std::string text = errorsPending_.substr(0, cut);
  errorsPending_.erase(0, cut);
  if (text.find("aborted") != std::string::npos) {
    host_.SetStatus(kStatusReset);
    state_.runActive = 0;
  }
  std::vector<std::string> lines = CleanRunErrors(text, {DebugFolder(), mainCopyName_});
  errorLines_.insert(errorLines_.end(), lines.begin(), lines.end());
  DropOldestLines(errorLines_);
  // Lines dropped at once again are no longer new.
  if (lines.size() > errorLines_.size()) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(errorLines_.size()));
  host_.SetErrors(errorLines_, lines);
}

void TRunController::ListBoxErrorsDblClick(const std::string& item) {
  int line = 0;
  if (!ErrorLineTarget(item, line)) {
    host_.ShowMessage("You must double click a line which contains a line number.");
    return;
  }
  TIdeState& ide = host_.State();
  int tab = ide.documents.mainScriptDocument < 0 ? 0 : ide.documents.mainScriptDocument;
  if (ide.documents.DocumentCount() > 1) {
    for (int t = 0; t < ide.documents.DocumentCount(); ++t) {
      std::string caption = host_.TabCaption(t);
      if (!caption.empty() && item.find(caption) != std::string::npos) {
        tab = t;
        break;
      }
    }
  }
  host_.GoToLine(tab, line);
}

void TRunController::ClearOutputWindow1Click() {
  host_.ClearOutput();
  state_.shownOutputLength = 0;
}

void TRunController::SendInputLine(const std::string& text) {
  if (started_) process_->Write(QByteArray::fromStdString(text + "\n"));
}
