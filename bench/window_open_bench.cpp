// Opening a 20 MB Perl file in the main window (Release, Qt's offscreen platform), against the
// editor core's load and highlight of the same file in the same run:
//  - command line: the window started with the file's path; the clock starts when the start
//    timer fires (its 250 ms wait is left out) and stops when the script editor has painted
//    with the caption naming the file;
//  - File > Open: in a window that is up and idle, the open dialog answered with the file (as
//    the window tests answer it); from the menu item to the painted editor, as above;
//  - core: a control without a window reads the file (LoadFromFile) and highlights all of it
//    with the window's Perl table (InstallNewParser).
// Each runs in a process of its own that first loads and highlights the file once, untimed
// (OpenOnceUntimed), nine rounds of core, command line, core, File > Open:
// every window run has a core run just before it, so that a busy spell of the machine falls
// on both sides alike; the best times count, a window's against the best of the core runs
// that came just before its kind of run (as many tries on each side). The memory each holds
// for the file is the growth of its resident memory from just before the open to the end
// (each time after free memory went back to the system), printed with the process's resident
// memory at the end; the allocator runs on fixed settings. Aim: each window open within 1.5 times the core's load
// and highlight, in the processor time of the thread that does the work (the best of the runs
// each: the wall clock of a busy machine also counts the waits for a processor, and the
// process's time the helper threads of the window system); exit status 1 when an aim is
// missed or a run fails.
//   window_open_bench                      the comparison, on a 20 MB file it writes
//   window_open_bench core|cmdline|menu FILE   one run, one line: open_ms=X cpu_ms=X grown_MB=X
//                                              resident_MB=X lex_ms=X
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "aim_line.h"
#include "bench_support.h"
#include "child_run.h"
#include "editor_bench_line.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/document/line_pool.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "forms/stored_tables.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "ide/editing/quote_like_lexer.h"
#include "ide/ui/main_window/ide_window.h"
#include "platform/help_service.h"
#include "platform/recording_launcher.h"
#include "platform/scripted_prompter.h"
#include "platform/stream.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Wall and processor time from when it was started.
struct TStopwatch {
  Clock::time_point wall0 = Clock::now();
  double cpu0 = ThreadMs();
  void Start() {
    wall0 = Clock::now();
    cpu0 = ThreadMs();
  }
  double Ms() const { return MsSince(wall0); }
  // The processor time of this thread, which does all of the work of an open: on a busy
  // machine the wall clock also counts the time others had the processor.
  double Cpu() const { return ThreadMs() - cpu0; }
};

struct TResult {
  double ms = 0, cpuMs = 0, grownMB = 0, residentMB = 0, lexMs = 0;
  void Print() const {
    std::printf("open_ms=%.1f cpu_ms=%.1f grown_MB=%.1f resident_MB=%.1f lex_ms=%.1f\n", ms, cpuMs, grownMB, residentMB,
                lexMs);
  }
  bool Parse(const std::string& text) {
    return std::sscanf(text.c_str(), "open_ms=%lf cpu_ms=%lf grown_MB=%lf resident_MB=%lf lex_ms=%lf", &ms, &cpuMs,
                       &grownMB, &residentMB, &lexMs) == 5;
  }
};

// The window's Perl table, as the core runs highlight with it.
void LoadPerlTable(TVizodiViduParser& parser) {
  TReadOnlyMemoryStream property(PerlQuillmateParser());
  parser.LoadFromForm(property);
  InstallQuoteLikeLexing(parser);
}

// What every run does first, untimed: the file loaded and highlighted once and thrown away.
// The memory a process takes first may have gone back to the host of a virtual machine,
// whose page faults then count in the first open's system time (the most for the huge pages
// of a document's slabs); after this the timed open, of the window or of the core alike, takes
// memory freed just before, and reads the file from the page cache.
void OpenOnceUntimed(const std::string& path) {
  TVizodiViduParser parser;
  LoadPerlTable(parser);
  {
    TCustomVizodiVidu c;
    c.LoadFromFile(path);
    c.InstallNewParser(1, &parser);
  }
  TLinePool::ReturnCachedSlabs();
  malloc_trim(0);
}

int RunCore(const std::string& path) {
  OpenOnceUntimed(path);
  TVizodiViduParser parser;
  LoadPerlTable(parser);
  const double held0 = HeldResidentMB();
  TCustomVizodiVidu c;
  TResult r;
  TStopwatch clock;
  c.LoadFromFile(path);
  const double loadMs = clock.Ms();
  c.InstallNewParser(1, &parser);
  r.ms = clock.Ms();
  r.cpuMs = clock.Cpu();
  r.lexMs = r.ms - loadMs;
  r.residentMB = HeldResidentMB();
  r.grownMB = r.residentMB - held0;
  r.Print();
  return 0;
}

// Starts the clock when the start timer fires and stops it at the first paint of the script
// editor once the caption names the file.
class TPaintWatch : public QObject {
 public:
  TPaintWatch(TIdeWindow& form, QString caption)
      : form_(form), timer_(form.findChild<QTimer*>("StartTimer")), caption_(std::move(caption)) {
    if (timer_) timer_->installEventFilter(this);
    form.ScriptEditor(0)->viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Timer && watched == timer_ && !started) Start();
    if (event->type() == QEvent::Paint && !inPaint_ && !done && form_.windowTitle() == caption_) {
      // The paint itself counts: it is handed on here and the clock read after it.
      inPaint_ = true;
      QApplication::sendEvent(watched, event);
      inPaint_ = false;
      ms = clock.Ms();
      cpuMs = clock.Cpu();
      done = true;
      return true;
    }
    return false;
  }
  void Start() {
    started = true;
    heldBefore = HeldResidentMB();
    clock.Start();
  }
  bool started = false, done = false;
  TStopwatch clock;
  double ms = 0, cpuMs = 0, heldBefore = 0;

 private:
  TIdeWindow& form_;
  QTimer* timer_;  // the start timer
  QString caption_;
  bool inPaint_ = false;
};

int RunWindow(const std::string& mode, const std::string& path, int argc, char** argv) {
  OpenOnceUntimed(path);
  // A window on settings of its own: no tutorial, no recent file to open at the start.
  const fs::path home = fs::temp_directory_path() / ("window_open_bench_" + std::to_string(getpid()));
  fs::create_directories(home / "config");
  fs::create_directories(home / "inst");
  setenv("QUILLMATE_INI", (home / "config/quillmate2.ini").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
  fs::permissions(home, fs::perms::owner_all, fs::perm_options::replace);
  {
    std::ofstream ini(home / "config/quillmate2.ini");
    ini << "[Settings]\nmain dir=" << (home / "inst").string() << "/\ntutor=1\nkeymap=0\nautolastscr=0\n";
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // What the offscreen platform says of window geometry it does without is no news here.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && !message.contains("propagateSizeHints")) std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  int result = 1;
  {
    QApplication app(argc, argv);
    TScriptedPrompter prompter;
    TRecordingLauncher launcher;
    TRecordingHelpService help;
    TIdeWindowServices services;
    services.prompter = &prompter;
    services.launcher = &launcher;
    services.help = &help;
    services.settingsPath = (home / "config/quillmate2.ini").string();
    services.registryPath = (home / "config/registry.reg").string();
    const bool fromCommandLine = mode == "cmdline";
    if (fromCommandLine) services.commandLine = path;
    TIdeWindow form(services);
    TPaintWatch watch(form, QString::fromStdString(fs::path(path).filename().string()) + " - Quillmate");
    form.show();
    QApplication::setActiveWindow(&form);
    if (!fromCommandLine) {
      // The window is up and idle before the user opens the file.
      for (int i = 0; i < 20; ++i) QApplication::processEvents();
      prompter.AnswerOpen(path);
      watch.Start();
      QTimer::singleShot(0, &form, [&form] { form.MenuItem("FileOpen")->trigger(); });
    }
    const auto limit = Clock::now() + std::chrono::seconds(60);
    while (!watch.done && Clock::now() < limit) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (watch.done) {
      TResult r;
      r.ms = watch.ms;
      r.cpuMs = watch.cpuMs;
      r.residentMB = HeldResidentMB();
      r.grownMB = r.residentMB - watch.heldBefore;
      r.Print();
      result = 0;
    } else {
      std::fprintf(stderr, "window_open_bench: the window did not paint the file within a minute\n");
    }
    for (int i = 0; i < kMaxDocuments; ++i) form.ScriptEditor(i)->SetModified(false);
    form.close();
  }
  fs::remove_all(home);
  return result;
}

// Rounds of the runs below, taking turns: the machine may be busy, and the best run counts.
constexpr int kRounds = 9;
// One round: the core beside each window run.
constexpr int kRoundModes[] = {0, 1, 0, 2};

int Compare(const char* self) {
  const fs::path folder = fs::temp_directory_path() / ("window_open_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string file = (folder / "big.pl").string();
  size_t lines = 0;
  {
    const std::string text = PerlText(20'000'000);
    lines = CountLines(text);
    std::ofstream out(file, std::ios::binary);
    out << text;
  }
  const std::string program = fs::absolute(self).string();
  const char* modes[] = {"core", "cmdline", "menu"};
  TResult best[3];
  std::vector<double> times[3];
  double bestCpu[3] = {0, 0, 0};
  // The best of the core runs just before each kind of window run: as many as the window's own,
  // so that neither side has more tries at a quiet moment than the other.
  double coreBefore[3] = {0, 0, 0}, lastCore = 0;
  bool ran = true;
  for (int round = 0; round < kRounds && ran; ++round) {
    for (const int m : kRoundModes) {
      if (!ran) break;
      TResult r;
      std::string output;
      ran = RunChild(program, {modes[m], file}, output) && r.Parse(output);
      if (!ran) std::fprintf(stderr, "window_open_bench: the %s run failed\n", modes[m]);
      times[m].push_back(r.ms);
      if (times[m].size() == 1 || r.ms < best[m].ms) best[m] = r;
      if (times[m].size() == 1 || r.cpuMs < bestCpu[m]) bestCpu[m] = r.cpuMs;
      if (m == 0)
        lastCore = r.cpuMs;
      else if (times[m].size() == 1 || lastCore < coreBefore[m])
        coreBefore[m] = lastCore;
    }
  }
  fs::remove_all(folder);
  if (!ran) return 1;
  std::printf("20 MB of Perl (%zu lines); %d rounds of core, command line, core, File > Open, every run in a\n"
              "process of its own that first loads and highlights the file once, untimed; the best run of\n"
              "each counts; time to the painted window (its range over the runs; the processor time of the\n"
              "best run), the memory held for the file (resident growth from just before the open) and the\n"
              "process's resident memory at the end (allocator settings fixed as in editor_bench)\n",
              lines, kRounds);
  const char* what[] = {"core: load from the file, highlight all of it", "window, command line (start timer left out)",
                        "window, File > Open"};
  for (int m = 0; m < 3; ++m) {
    const auto [lo, hi] = std::minmax_element(times[m].begin(), times[m].end());
    std::printf("  %-46s %7.1f ms (%.0f-%.0f; processor %.0f ms), %+.1f MB, resident %.1f MB\n", what[m], best[m].ms,
                *lo, *hi, best[m].cpuMs, best[m].grownMB, best[m].residentMB);
  }
  // The aims compare processor times, the best of the runs: a busy machine makes a wall clock
  // wait for a processor, in one run more than in another.
  std::printf("  processor time of the working thread, the best of the runs: command line %.0f ms against the\n"
              "  core runs just before them %.0f ms, File > Open %.0f ms against %.0f ms\n",
              bestCpu[1], coreBefore[1], bestCpu[2], coreBefore[2]);
  bool met = AimLine("window open from the command line against the core", bestCpu[1], coreBefore[1], 1.5);
  met &= AimLine("window open through File > Open against the core", bestCpu[2], coreBefore[2], 1.5);
  return met ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  FixAllocator();
  if (argc == 1) return Compare(argv[0]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_open_bench [core|cmdline|menu FILE]\n");
    return 2;
  }
  const std::string mode = argv[1];
  if (mode == "core") return RunCore(argv[2]);
  if (mode == "cmdline" || mode == "menu") return RunWindow(mode, argv[2], argc, argv);
  std::fprintf(stderr, "window_open_bench: unknown mode %s\n", argv[1]);
  return 2;
}
