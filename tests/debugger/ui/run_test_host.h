#pragma once
// The main window as a run sees it, for the run controller's tests: tabs with texts and
// records, an output pane, two mail pages, an error list, a status line and the paused
// line, all as plain values the tests read. The panes take the controller's signals
// (Attach), as the main window's do; status and messages come through IRunHost. A run starts
// from the value the IDE builds (MakeRunOwner, BuildRunStart) out of the host's state, its
// tabs' editors, the form simulation's query and the batch input. Runs use the real perl, the
// real debugger module (installed from share/QM2DB.pm into a fresh installation folder) and
// real files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>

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

// The ten script sheets, each with its editor: one of EDITORS, else one kept in memory.
struct TTestSheets {
  explicit TTestSheets(const std::array<IScriptEditor*, kMaxDocuments>& given = {}) {
    for (size_t i = 0; i < sheets.size(); ++i) {
      sheets[i].editor = given[i] ? given[i] : &editors[i];
      pointers[i] = &sheets[i];
    }
  }
  std::array<MemoryScriptEditor, kMaxDocuments> editors;
  std::array<TFakeTabSheet, kMaxDocuments> sheets;
  std::array<ITabSheet*, kMaxDocuments> pointers{};
};

class TTestRunHost : public IRunHost {
 public:
  // EDITORS: the tabs' editors, when the test brings its own (else they keep their texts in memory).
  explicit TTestRunHost(const std::string& installFolder, const std::array<IScriptEditor*, kMaxDocuments>& editors = {})
      : sheets(editors), state(sheets.pointers), settingsFile(installFolder + "quillmate2.ini") {
    env.Set("QUILLMATE_INI", installFolder + "quillmate2.ini");
    std::filesystem::create_directories(installFolder);
    state.SetInstallFolder(installFolder);
    std::filesystem::copy_file(std::string(QM_SOURCE_DIR) + "/share/QM2DB.pm", installFolder + "QM2DB.pm",
                               std::filesystem::copy_options::overwrite_existing);
    state.documents.Sheet(0)->SetCaption("Main Script");
  }

  // Opens a tab captioned CAPTION (a file PATH, may be empty) holding TEXT and makes it the
  // active one; returns its index.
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
    SetText(t, text);
    return t;
  }
  // Tab T's text, when its editor is kept in memory (a test that brings its editors fills them).
  void SetText(int t, const std::string& text) {
    if (auto* e = dynamic_cast<MemoryScriptEditor*>(state.documents.Record(t)->editor)) e->text = text;
  }
  // The caret of the active tab's editor goes to script line LINE (an editor kept in memory).
  void CaretTo(int line) {
    if (auto* e = dynamic_cast<MemoryScriptEditor*>(state.documents.ActiveEditor)) e->caretLine = line;
  }
  // Tab TAB becomes the active one, as the main window's page change makes it.
  void Activate(int tab) {
    state.documents.activeDocument = tab;
    state.documents.ActiveEditor = state.documents.Record(tab)->editor;
  }

  virtual TIdeState& State() { return state; }
  // What the IDE hands a run controller: the owner built from the state, the form
  // simulation's query and the input page's batch text, as the main window builds it.
  TRunOwner Owner() {
    TRunStartSources from;
    from.documents = &state.documents;
    from.settings = &state.settings;
    from.project = &state.project;
    from.timerMarks = &state.timerMarks;
    from.choices = &state.runChoices;
    from.query = [this] { return query; };
    from.batchInput = [this] { return batch; };
    from.installFolder = state.installFolder;
    from.settingsFile = &settingsFile;
    TRunOwner owner = MakeRunOwner(std::move(from));
    owner.runStart = [this, build = owner.runStart] {
      ++runInputCalls;
      return build();
    };
    return owner;
  }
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
      Activate(tab);
      gotoLine = line;
    });
    QObject::connect(&run, &TRunController::WatchesDue, [this] { RefreshWatches(); });
  }
  virtual void ShowPausedLine(int tab, int line) {
    if (!outputPage) Activate(tab);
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
  TRunQuery query;    // the form simulation's query
  std::string batch;  // the Input Values page's batch text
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
  // A run is under way: its session is active or its perl still runs. Waits for a run's end
  // or stop last while it is, however slow the machine.
  bool Underway() const { return run.Session().RunActive() || run.PerlRunning(); }
  // Waits for the next end of a run (RunFinished).
  bool Finished() {
    bool ok = RunUntilWhile([&] { return finished > finishedSeen; }, [&] { return Underway(); });
    finishedSeen = finished;
    return ok;
  }
  bool Stopped(int stopsBefore) {
    return RunUntilWhile([&] { return host.stops > stopsBefore && !run.Session().Evaluating(); },
                         [&] { return Underway(); });
  }
  std::string Debug() const { return folder + "debug/"; }
  TempDir dir;
  int finished = 0, finishedSeen = 0;
  std::string folder;
  TTestRunHost host;
  TRunController run;
};
