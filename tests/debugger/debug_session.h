#pragma once
// A fake IDE for the debugger module's tests: a debug folder with the module installed from
// its template, run copies made the way the run engine makes them (the prologue, then the
// script with a step call before each breakable statement), the real perl started on the
// main copy with its output in qm_out.qmt and qm_err.qmt, and the IDE's side of the
// protocol through the real control file.
//
// In a script given to a session, a line that begins with "@ " is a breakable statement:
// the instrumenter puts a step call there, and the session checks that it puts them there
// and nowhere else, so that each test shows where the script can stop.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "debugger/protocol/control_codes.h"
#include "debugger/protocol/control_file.h"
#include "debugger/perl/instrumenter.h"
#include "debugger/protocol/protocol_files.h"
#include "support/run_until.h"
#include "support/temp_dir.h"

extern char** environ;

// SOURCE without its "@ " marks, and the lines that had them.
struct TMarkedScript {
  std::string text;
  std::vector<int> lines;
};
inline TMarkedScript Unmark(const std::string& source) {
  TMarkedScript out;
  int line = 1;
  for (size_t start = 0; start < source.size(); ++line) {
    size_t end = source.find('\n', start);
    end = end == std::string::npos ? source.size() : end + 1;
    bool marked = source.compare(start, 2, "@ ") == 0;
    if (marked) out.lines.push_back(line);
    out.text.append(source, start + (marked ? 2 : 0), end - start - (marked ? 2 : 0));
    start = end;
  }
  return out;
}

// TEXT with the step call of TAB at the start of each of LINES.
inline std::string WithStepCalls(const std::string& text, int tab, const std::vector<int>& lines) {
  std::string out;
  size_t next = 0;
  int line = 1;
  for (size_t start = 0; start < text.size(); ++line) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    if (next < lines.size() && lines[next] == line) {
      out += StepCallText(tab, line);
      ++next;
    }
    out.append(text, start, end - start);
    start = end;
  }
  return out;
}

// The copy's text of SOURCE for TAB, made by the instrumenter (after the run-copy rewrite
// with DEBUG_USE_LIB, when that is given); the "@ " marks must stand exactly where it puts
// its step calls.
inline std::string Instrument(const std::string& source, int tab, const std::string& debugUseLib = "") {
  TMarkedScript marked = Unmark(source);
  std::string text = marked.text;
  if (!debugUseLib.empty()) {
    TMailBlockNames names;
    RewriteRunCopy(text, debugUseLib, names);
  }
  std::string expected = WithStepCalls(text, tab, marked.lines);
  TStepCallOptions options;
  options.tab = tab;
  InsertStepCalls(text, options);
  EXPECT_EQ(text, expected) << "the test's marks are not where the instrumenter puts step calls";
  return text;
}

// Every "{DEBUG}" in TEXT replaced by FOLDER.
inline std::string WithFolder(std::string text, const std::string& folder) {
  for (size_t at; (at = text.find("{DEBUG}")) != std::string::npos;) text.replace(at, 7, folder);
  return text;
}

// Who looks at and writes a file from now on, as the kernel reports it (inotify): a test
// can wait until the module has looked at the control file, instead of waiting a while.
class TFileWatch {
 public:
  explicit TFileWatch(const std::string& path)
      : fd_(inotify_init1(IN_NONBLOCK)), wd_(inotify_add_watch(fd_, path.c_str(), IN_MODIFY | IN_CLOSE)) {}
  ~TFileWatch() { close(fd_); }
  TFileWatch(const TFileWatch&) = delete;
  TFileWatch& operator=(const TFileWatch&) = delete;

  bool Watching() const { return fd_ >= 0 && wd_ >= 0; }
  // Waits until the file has been closed COUNT times (each look ends so, and with it its
  // lock); false on time-out.
  bool WaitForLooks(int count, std::chrono::milliseconds patience) {
    return WaitUntil([&] { return Drain(), closes_ >= count; }, patience);
  }
  int Writes() {
    Drain();
    return writes_;
  }

 private:
  void Drain() {
    alignas(inotify_event) char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->mask & IN_CLOSE) ++closes_;
        if (event->mask & IN_MODIFY) ++writes_;
        p += sizeof(inotify_event) + event->len;
      }
    }
  }
  int fd_;
  int wd_;
  int closes_ = 0;
  int writes_ = 0;
};

class TDebugSession {
 public:
  static constexpr auto kPatience = std::chrono::seconds(10);
  // How often the session looks at the control file: faster than the IDE's poll.
  static constexpr std::chrono::microseconds kPoll{20};

  TDebugSession() : files_(dir_.file("debug")), control_(files_.Control()) {
    std::filesystem::create_directories(files_.Folder());
    std::string module = ReadFileBytes(std::string(QM_SOURCE_DIR) + "/share/QM2DB.pm");
    size_t marker = module.find("<<>>");
    module.replace(marker, 4, files_.Folder());
    WriteFileBytes(files_.Module(), module);
    WriteFileBytes(files_.Breakpoints(), "");
  }
  ~TDebugSession() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  TDebugSession(const TDebugSession&) = delete;
  TDebugSession& operator=(const TDebugSession&) = delete;

  const TProtocolFiles& Files() const { return files_; }
  TControlFile& Control() { return control_; }
  std::string Folder() const { return files_.Folder(); }

  // The main copy: the prologue of a run (with the module's first call when RUN_STEP), then
  // the instrumented script. Returns its path.
  // With REWRITE the script goes through the run-copy rewrite first, as a Run's copies do
  // (the first "use strict" and "use warnings" become comments, mail prints go to standard
  // output, $0 is read from the module).
  std::string MainCopy(const std::string& source, bool runStep = true, const std::string& name = "sqmdtest.cgi",
                       bool rewrite = false) {
    std::string prologue = "BEGIN {  $::hgqm_lno = 0 ; $::QUILLMATE=1; $::QMEVAL_H88 = 'QMEVAL88'; "
                           "$::QUILLMATE=1; $ENV{'REQUEST_METHOD'}=\"POST\"; require('" +
                           files_.Module() + "'); " + (runStep ? "QM2DB::qmstep88(0);" : "") +
                           " \n$ENV{'CONTENT_LENGTH'}=0;$ENV{'QUERY_STRING'}=\"\"; }\n";
    std::string useLib = rewrite ? "use lib '" + Folder() + "' ; " : "";
    return Copy(name, prologue + Instrument(WithFolder(source, Folder()), 0, useLib));
  }
  // The main copy of a syntax check: the module is loaded, the script is not instrumented.
  std::string SyntaxCopy(const std::string& source) {
    return Copy("sqmdtest.cgi", "BEGIN {  require('" + files_.Module() + "'); \n}\n" + WithFolder(source, Folder()));
  }
  // The copy of another tab, loaded by the main script.
  std::string TabCopy(int tab, const std::string& name, const std::string& source) {
    return Copy(name, "BEGIN {require('" + files_.Module() + "'); } \n" + Instrument(WithFolder(source, Folder()), tab));
  }
  void Breakpoints(const std::string& text) { ASSERT_TRUE(WriteProtocolFile(files_.Breakpoints(), text)); }

  // A new run: CODE is written into a fresh control file (unless empty), then perl starts
  // on COPY with PERL_ARGS before it and ENV added to its environment.
  void Start(const std::string& code, const std::string& copy, const std::vector<std::string>& perlArgs = {},
             const std::vector<std::string>& env = {}) {
    if (!code.empty()) {
      ASSERT_EQ(control_.Write(code, TControlWriteMode::Create), TControlOutcome::Done);
    }
    std::vector<std::string> args = {"perl"};
    args.insert(args.end(), perlArgs.begin(), perlArgs.end());
    args.push_back(copy);
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.push_back(*e);
    envs.insert(envs.end(), env.begin(), env.end());
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.path().c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, files_.Output().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, files_.Errors().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ(posix_spawnp(&pid_, "perl", &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
  }

  // Polls like the IDE (faster) until the module says "1" or "999"; None on time-out.
  TModuleCode Answer(std::chrono::milliseconds patience = kPatience) {
    TModuleCode code = TModuleCode::None;
    const bool answered = WaitUntil(
        [&] {
          code = control_.Read().Code;
          return code == TModuleCode::Waiting || code == TModuleCode::Ended;
        },
        patience, kPoll);
    return answered ? code : TModuleCode::None;
  }
  // Writes CODE in place, as the IDE does while a line is paused; a Busy file is read (as
  // the poll would) and tried again.
  void Send(const std::string& code) {
    const bool taken = WaitUntil(
        [&] {
          if (control_.Write(code, TControlWriteMode::InPlace) != TControlOutcome::Busy) return true;
          control_.Read();
          return false;
        },
        kPatience, kPoll);
    ASSERT_TRUE(taken) << "the control file never took " << code;
  }
  // Sends CODE and waits for the stop; the position it stopped at ("T-L"), or what came.
  std::string Step(const std::string& code) {
    Send(code);
    return StopPosition();
  }
  // Waits until the module has taken the run command and the script runs (the module says
  // "0" when it starts running); false on time-out.
  bool Running(std::chrono::milliseconds patience = kPatience) {
    return WaitUntil([&] { return control_.Read().Code == TModuleCode::Output; }, patience, kPoll);
  }
  std::string StopPosition() {
    TModuleCode c = Answer();
    if (c == TModuleCode::Ended) return "ended";
    if (c != TModuleCode::Waiting) return "no answer";
    return Position();
  }
  std::string Position() {
    std::string text = ReadProtocolFile(files_.Position(), kPositionReadSize).value_or("");
    size_t at = text.find(">hgqm_lno=");
    if (at == std::string::npos) return "no record";
    size_t end = text.find_first_of("\r\n", at);
    return text.substr(at + 10, end == std::string::npos ? std::string::npos : end - at - 10);
  }
  // An evaluation request while the script waits; the result file's text.
  std::string Evaluate(const std::string& request) {
    EXPECT_TRUE(WriteRequestFile(files_, request));
    Send(kCodeEvaluate);
    EXPECT_EQ(Answer(), TModuleCode::Waiting) << request;
    return ReadProtocolFile(files_.Result()).value_or("(no result file)");
  }

  // Waits for perl to end; its exit code (128 + signal), or -1 when it had to be killed.
  int Wait(std::chrono::milliseconds patience = kPatience) {
    int status = 0;
    if (WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, patience, std::chrono::milliseconds(2))) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
  }
  // The run has ended: "999" came, perl left with code 0, printed OUT and no error.
  void ExpectCleanEnd(const std::string& out) {
    EXPECT_EQ(Answer(), TModuleCode::Ended);
    EXPECT_EQ(Wait(), 0);
    EXPECT_EQ(Out(), out);
    EXPECT_EQ(Err(), "");
  }
  std::string Out() const { return ReadProtocolFile(files_.Output()).value_or(""); }
  std::string Err() const { return ReadProtocolFile(files_.Errors()).value_or(""); }
  std::string ControlText() const { return ReadProtocolFile(files_.Control()).value_or("(missing)"); }

 private:
  std::string Copy(const std::string& name, const std::string& text) {
    std::string path = files_.Folder() + name;
    WriteFileBytes(path, text);
    return path;
  }

  TempDir dir_;
  TProtocolFiles files_;
  TControlFile control_;
  pid_t pid_ = -1;
};
