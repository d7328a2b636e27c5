#pragma once
// The main window as a run sees it, for the run controller's tests: tabs with texts and
// records, an output pane, two mail pages, an error list, a status line and the paused
// line, all as plain values the tests read. The panes take the controller's signals
// (Attach), as the main window's do; status and messages come through IRunHost. Runs use the real perl, the real debugger
// module (installed from share/QM2DB.pm into a fresh installation folder) and real files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debugger/ui/run_controller.h"
#include "ide/state/build_run_start.h"
#include "ide/state/ide_state.h"
#include "ide/state/settings_file.h"
#include "platform/paths.h"
#include "support/fake_tab_sheet.h"
#include "support/memory_script_editor.h"
#include "support/run_until.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

struct TTestSheets {
  TTestSheets() {
    for (size_t i = 0; i < sheets.size(); ++i) {
      sheets[i].editor = &editors[i];
      pointers[i] = &sheets[i];
    }
  }
  std::array<MemoryScriptEditor, kMaxDocuments> editors;  // the run engine compares the pointers only
  std::array<TFakeTabSheet, kMaxDocuments> sheets;
  std::array<ITabSheet*, kMaxDocuments> pointers{};
};

class TTestRunHost : public IRunHost {
 public:
  explicit TTestRunHost(const std::string& installFolder)
      : state(sheets.pointers), settingsFile(installFolder + "quillmate2.ini") {
    env.Set("QUILLMATE_INI", installFolder + "quillmate2.ini");
    std::filesystem::create_directories(installFolder);
    state.SetInstallFolder(installFolder);
    std::filesystem::copy_file(std::string(QM_SOURCE_DIR) + "/share/QM2DB.pm", installFolder + "QM2DB.pm",
                               std::filesystem::copy_options::overwrite_existing);
    state.documents.Sheet(0)->SetCaption("Main Script");
    texts.resize(kMaxDocuments);
  }

  // Opens a tab captioned CAPTION (a file PATH, may be empty) holding TEXT; returns its index.
  int AddTab(const std::string& caption, const std::string& text, const std::string& path = "") {
    int t = state.documents.DocumentCount();
    if (!firstTabUsed) {
      firstTabUsed = true;
      t = 0;
    } else {
      state.documents.PlaceNewRecord();
    }
    state.documents.Sheet(t)->SetCaption(caption);
    state.documents.Record(t)->path = path;
    texts[static_cast<size_t>(t)] = text;
    return t;
  }
  void SetText(int t, const std::string& text) {
    texts[static_cast<size_t>(t)] = text;
  }

  virtual TIdeState& State() { return state; }
  virtual std::string TabText(int tab) { return texts[static_cast<size_t>(tab)]; }
  // The value a run starts from, as the main window builds it.
  TRunStart RunStart() {
    ++runInputCalls;
    TRunStart in;
    for (int t = 0; t < state.documents.DocumentCount(); ++t) {
      const editor_rec& rec = *state.documents.Record(t);
      in.tabs.push_back({TabText(t), TabCaption(t), rec.path, rec.debugEnabled != 0, rec.breakpoints});
    }
    in.mainTab = std::max(0, state.documents.mainScriptDocument);
    in.place = {state.documents.activeDocument, caretRow};
    in.query = query;
    in.inputMode = inputMode;
    in.batchInput = batch;
    in.timerMarks = TimerMarks();
    in.perl = state.settings.perl;
    in.lowPriority = state.settings.lowprio != 0;
    in.arguments = state.project.scriptArguments;
    in.pathInfo = state.project.pathInfo;
    in.executionFolder = state.project.executionFolder;
    in.installFolder = state.installFolder;
    return in;
  }
  TRunOwner Owner() {
    TRunOwner owner;
    owner.runStart = [this] { return RunStart(); };
    owner.installFolder = state.installFolder;
    owner.place = [this] { return TRunPlace{state.documents.activeDocument, caretRow}; };
    owner.breakpoints = [this] {
      std::vector<TBreakpointList> lists;
      for (int t = 0; t < state.documents.DocumentCount(); ++t) lists.push_back(state.documents.Record(t)->breakpoints);
      return lists;
    };
    owner.timerMarks = [this] { return TimerMarks(); };
    SetBlockTimeSettings(owner, settingsFile);
    return owner;
  }
  std::string TabCaption(int tab) { return state.documents.Sheet(tab)->Caption(); }
  virtual std::vector<TTimerMark> TimerMarks() { return marks; }
  // The panes and the tabs take what RUN shows.
  void Attach(TRunController& run) {
    QObject::connect(&run, &TRunController::OutputCleared, [this] {
      output.clear();
      mail[0].clear();
      mail[1].clear();
    });
    QObject::connect(&run, &TRunController::OutputAppended, [this](const std::string& text) { output += text; });
    QObject::connect(&run, &TRunController::MailAppended, [this](int page, const std::string& name, const std::string& text) {
      mail[page] += text;
      mailCaption[page] = "Output: " + name;
    });
    QObject::connect(&run, &TRunController::ErrorsListed,
                     [this](const std::vector<std::string>& lines, size_t added, size_t) {
                       errors = lines;
                       for (size_t i = lines.size() - added; i < lines.size(); ++i) output += lines[i] + "\r\n";
                       errorsVisible = !errors.empty();
                     });
    QObject::connect(&run, &TRunController::ErrorsHidden, [this] { errorsVisible = false; });
    QObject::connect(&run, &TRunController::OutputPageWanted, [this] { outputPage = true; });
    QObject::connect(&run, &TRunController::PausedLineShown, [this](int tab, int line) { ShowPausedLine(tab, line); });
    QObject::connect(&run, &TRunController::PausedLineCleared, [this](int tab, int line) { ClearPausedLine(tab, line); });
    QObject::connect(&run, &TRunController::ErrorLineChosen, [this](int tab, int line) {
      state.documents.activeDocument = tab;
      gotoLine = line;
    });
    QObject::connect(&run, &TRunController::WatchesDue, [this] { RefreshWatches(); });
  }
  virtual void ShowPausedLine(int tab, int line) {
    if (!outputPage) state.documents.activeDocument = tab;
    pausedTab = tab;
    pausedLine = line;
    outputAtStop = output;
    ++stops;
  }
  virtual void ClearPausedLine(int, int) { pausedLine = -1; }
  virtual bool RefreshWatches() { return refresh ? refresh() : false; }

  // IRunHost
  void SetStatus(const std::string& text) override { status = text; }
  void BringToFront() override {}
  std::string ShowPerlNotFound() override {
    ++perlNotFound;
    return state.settings.perl;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  TTestSheets sheets;
  TIdeState state;
  TSettingsFile settingsFile;  // the timing program's settings, as the IDE keeps them
  ScopedEnv env;
  bool firstTabUsed = false;
  std::vector<std::string> texts;
  TRunQuery query;
  int caretRow = 1;
  int inputMode = imFormSimulation;
  std::string batch;
  std::vector<TTimerMark> marks;
  int runInputCalls = 0;
  std::string output;
  std::string outputAtStop;  // the output pane when the last paused line was shown
  std::string mail[2];
  std::string mailCaption[2];
  std::vector<std::string> errors;
  bool errorsVisible = false;
  std::string status;
  bool outputPage = false;
  int pausedTab = -1, pausedLine = -1, stops = 0, gotoLine = -1, perlNotFound = 0;
  std::vector<std::string> messages;
  std::function<bool()> refresh;  // the watch refresh after each stop, when set
};

// A fresh installation folder with a host and a controller on it.
struct TRunFixture {
  TRunFixture() : folder(dir.file("inst") + "/"), host(folder), run(host, host.Owner()) {
    host.Attach(run);
    QObject::connect(&run, &TRunController::RunFinished, [this] { ++finished; });
  }
  // Waits for the next end of a run.
  bool Finished(std::chrono::milliseconds patience = std::chrono::seconds(20)) {
    bool ok = RunUntil([&] { return finished > finishedSeen; }, patience);
    finishedSeen = finished;
    return ok;
  }
  bool Stopped(int stopsBefore, std::chrono::milliseconds patience = std::chrono::seconds(20)) {
    return RunUntil([&] { return host.stops > stopsBefore && !run.Session().Evaluating(); }, patience);
  }
  std::string Debug() const { return folder + "debug/"; }
  TempDir dir;
  int finished = 0, finishedSeen = 0;
  std::string folder;
  TTestRunHost host;
  TRunController run;
};
