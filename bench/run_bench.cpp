// What a run in the IDE costs against perl alone, measured in one go, like with like:
//   pause_ms   from the script's time stamp just before a breakpoint to the IDE marking the
//              paused line (the run controller with its 100 ms poll), mean of 50 stops;
//   floor_ms   the same stops seen by a fake IDE that polls the control file without pause;
//   pause_over_floor = (pause_ms - floor_ms) / 100, the share of a poll interval added;
//   plain_s    perl printing 50 MB of 80-column lines into a file by itself;
//   shown_s    Run in the IDE until the last byte is shown (10 MB and 50 MB);
//   shown_vs_plain, shown_50_vs_10 (how the shown time grows with the output);
//   run_vs_bare  perl's processor time under the IDE against the same copy run by a fake
//              IDE that only starts it;
//   max_stall_ms the longest the event loop went unserved during the output runs (the
//              run click included), with the output going into two real output panes;
//   idle_stall_ms the same while perl alone writes the file: what the machine's load adds.
//   line_s, lines_s  16 MB shown when printed on one line (one token: the hard case for the
//              highlighter) and in 80-byte lines; line_vs_lines their ratio (aim: at most 2);
//   err_stall_ms  the event loop's longest wait while one 5 MB and one 20 MB line arrive on
//              standard error, until the error list and the output pane show it (aim: 250);
//   warnings_200k_stall_ms, warnings_200k_idle_s  the same wait while 200,000 warnings of 130
//              bytes arrive, until the list shows the last and both panes took all (aim: 250),
//              and the time from the click until then;
//   disk_max_mb  the most disk (blocks, not sizes) the debug folder took during 20 s of
//              `1 while print "x" x 100, "\n"`, looked at every 10 ms by a thread of its own
//              (aim: at most 256), and disk_after_stop_mb;
//   rss_*_mb   the program's resident memory above its size at its start, during that loop
//              after 5, 10, 15 and 20 s (the panes are full after a few seconds, from then on
//              it stays flat: 20 s stand for the aim's 60 s), after Stop (aim: at most 300 MB
//              grown), and after Clear Output Windows (aim: at most 16 MB above the start).
// The output figures are the best of three runs each, interleaved.
// Exit status 1 when an aim is missed.
// Usage: run_bench [memory] [check] [output] [line] [err] [warnings] (all when none is named; from a
// Release build; the module template is share/QM2DB.pm of the source tree above the program).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QListWidget>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "debugger/protocol/control_codes.h"
#include "debugger/protocol/control_file.h"
#include "debugger/perl/instrumenter.h"
#include "debugger/protocol/protocol_files.h"
#include "debugger/run/run_copy.h"
#include "debugger/ui/error_output.h"
#include "debugger/ui/error_rows.h"
#include "debugger/ui/form_io.h"
#include "debugger/ui/output_pane.h"
#include "debugger/ui/run_controller.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "forms/stored_tables.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "ide/state/ide_state.h"
#include "platform/free_memory.h"
#include "platform/paths.h"
#include "platform/stream.h"
#include "support/fake_tab_sheet.h"

namespace fs = std::filesystem;
extern char** environ;

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

double OwnCpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

double ChildCpu() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// The window's side: the output goes, as in the main window, into the output page's editor
// and the I/O window's (both with the output highlighter, shown on the offscreen screen).
class TBenchHost : public IRunHost {
 public:
  explicit TBenchHost(std::array<ITabSheet*, kMaxDocuments> sheets) : state(sheets) {
    TReadOnlyMemoryStream stream(HtmlParser());
    parser.LoadFromForm(stream);
    pane.Control().InstallNewParser(1, &parser);
    io.SetParser(&parser);
    pane.resize(800, 500);
    pane.show();
    io.show();
    SetUpErrorList(errors);
    errors.resize(800, 120);
    errors.show();
  }
  // What the IDE hands the run: one tab, the settings of the state.
  TRunOwner Owner() {
    TRunOwner owner;
    owner.runStart = [this] {
      TRunStart in;
      const editor_rec& rec = *state.documents.Record(0);
      in.tabs.push_back({text, "Main Script", rec.path, rec.debugEnabled != 0, rec.breakpoints});
      in.perl = state.settings.perl;
      in.lowPriority = state.settings.lowprio != 0;
      in.arguments = state.project.scriptArguments;
      in.pathInfo = state.project.pathInfo;
      in.executionFolder = state.project.executionFolder;
      in.installFolder = state.installFolder;
      return in;
    };
    owner.installFolder = state.installFolder;
    owner.place = [] { return TRunPlace{}; };
    owner.breakpoints = [this] { return std::vector<TBreakpointList>{state.documents.Record(0)->breakpoints}; };
    owner.timerMarks = [] { return std::vector<TTimerMark>{}; };
    return owner;
  }
  // As the main window: the panes take what the run shows; the error list's rows, and the
  // new lines in the output pane.
  void Attach(TRunController& run) {
    QObject::connect(&run, &TRunController::OutputCleared, [this] {
      shown = 0;
      out.Clear();
      io.ClearOutput();
    });
    QObject::connect(&run, &TRunController::OutputAppended, [this](const std::string& t) {
      out.Append(t);
      io.AppendOutput(t);
      shown += t.size();
    });
    QObject::connect(&run, &TRunController::ErrorsListed,
                     [this](const std::vector<std::string>& lines, size_t added, size_t dropped) {
                       ShowErrorRows(errors, lines, added, dropped);
                       AppendErrorOutput(lines, added, {&out, &io.Output()});
                     });
    QObject::connect(&run, &TRunController::PausedLineShown, [this] { marks.push_back(Now()); });
  }
  void SetStatus(const std::string&) override {}
  void BringToFront() override {}
  std::string ShowPerlNotFound() override { return state.settings.perl; }
  void ShowMessage(const std::string& m) override { std::fprintf(stderr, "message: %s\n", m.c_str()); }

  TIdeState state;
  TVizodiViduParser parser;
  TVizodiViduWidget pane;
  TOutputPane out{pane.Control()};
  TFormIO io;
  QListWidget errors;
  std::string text;
  size_t shown = 0;
  std::vector<double> marks;
};

// Starts perl on COPY with its output in OUT; the process id.
pid_t Spawn(const std::string& copy, const std::string& out, const std::string& work) {
  std::vector<std::string> args = {"perl", copy};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "perl", &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start perl\n");
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The main copy of TEXT as a Run writes it.
std::string MainCopy(const std::string& debug, std::string text) {
  TMailBlockNames names;
  RewriteRunCopy(text, "", names);
  InsertStepCalls(text, TStepCallOptions{});
  TPrologueInput in;
  in.debugFolder = debug;
  in.moduleFirstCall = true;
  return MainCopyPrologue(in, "") + text + "\n\n";
}

std::vector<double> Stamps(const std::string& log) {
  std::vector<double> out;
  std::string text = ReadProtocolFile(log).value_or("");
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    out.push_back(std::stod(text.substr(at, end - at)));
    at = end + 1;
  }
  return out;
}

double MeanDelay(const std::vector<double>& from, const std::vector<double>& to) {
  size_t n = std::min(from.size(), to.size());
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += to[i] - from[i];
  return n ? sum / static_cast<double>(n) * 1000 : -1;
}

double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Bytes of disk the files under FOLDER take (their blocks, not their sizes: a file with
// holes takes less than its size).
long long DiskTaken(const std::string& folder) {
  long long sum = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st{};
    if (::lstat(it->path().c_str(), &st) == 0) sum += static_cast<long long>(st.st_blocks) * 512;
  }
  return sum;
}

long long FileSize(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// What the emptied window may hold above its size at the start: the allocators' own pools.
constexpr double kClearSlackMb = 16;

bool Wait(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 120000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  fs::path dir = fs::temp_directory_path() / ("qm-run-bench-" + std::to_string(getpid()));
  std::string inst = (dir / "inst").string() + "/";
  fs::create_directories(inst);
  setenv("QUILLMATE_INI", (inst + "quillmate2.ini").c_str(), 1);
  std::error_code ec;
  fs::path templ;
  for (fs::path d = fs::canonical("/proc/self/exe", ec).parent_path(); !d.empty(); d = d.parent_path()) {
    if (fs::exists(d / "share/QM2DB.pm")) {
      templ = d / "share/QM2DB.pm";
      break;
    }
    if (d == d.root_path()) break;
  }
  if (templ.empty()) {
    std::fprintf(stderr, "share/QM2DB.pm not found\n");
    return 1;
  }
  fs::copy_file(templ, inst + "QM2DB.pm");
  std::array<TFakeTabSheet, kMaxDocuments> sheetObjects;
  std::array<ITabSheet*, kMaxDocuments> sheets{};
  for (size_t i = 0; i < sheets.size(); ++i) sheets[i] = &sheetObjects[i];
  TBenchHost host(sheets);
  host.state.SetInstallFolder(inst);
  host.state.documents.Sheet(0)->SetCaption("Main Script");
  auto controller = std::make_unique<TRunController>(host, host.Owner());
  TRunController& run = *controller;
  host.Attach(run);
  const std::string debug = DebugFolder(inst);
  const std::string log = (dir / "stamps").string();
  setenv("QM_STAMPS", log.c_str(), 1);

  editor_rec& rec = *host.state.documents.Record(0);
  int finished = 0;
  QObject::connect(&run, &TRunController::RunFinished, [&] { ++finished; });
  auto script = [](size_t megabytes) {
    return "my $l = ('x' x 79) . \"\\n\";\nprint $l for 1 .. " + std::to_string(megabytes * 1000000 / 80) + ";\n";
  };
  // The event loop's longest wait for a 5 ms timer while RUNNING, from the first turn.
  auto heartbeat = [&](const std::function<bool()>& running) {
    double stall = 0;
    QElapsedTimer beat;
    QTimer heart;
    heart.setTimerType(Qt::PreciseTimer);
    heart.setInterval(5);
    QObject::connect(&heart, &QTimer::timeout, [&] {
      stall = std::max(stall, static_cast<double>(beat.elapsed() - 5));
      beat.restart();
    });
    heart.start();
    beat.start();
    Wait([&] { return !running(); });
    heart.stop();
    return stall;
  };
  double idleStall = 0;
  bool met = true;
  char memory[800] = "";
  char check[300] = "";
  // With names of sections (memory, check, output, line, err, warnings) only those run.
  auto wanted = [&](const char* section) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
      if (std::string(argv[i]) == section) return true;
    return false;
  };
  // The most disk the debug folder takes while the run commands GO, looked at every 10 ms by a
  // thread of its own (a look from the event loop would miss what grows while the loop is
  // held), until DONE.
  auto diskMaxDuring = [&](const std::function<void()>& go, const std::function<void()>& done) {
    std::atomic<bool> sampling{true};
    std::atomic<long long> most{0};
    std::thread sampler([&] {
      while (sampling) {
        most = std::max(most.load(), DiskTaken(debug));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    go();
    done();
    sampling = false;
    sampler.join();
    return static_cast<double>(most.load()) / (1 << 20);
  };
  // ---- memory and disk under a print loop (printed at the end) ------------------------------
  if (wanted("memory")) {
  // First, from the program's size at its start: what the panes cost is not hidden in memory
  // that earlier runs left to the allocator.
  ReturnFreeMemory();
  const double rss0 = ResidentMb();
  host.text = "1 while print \"x\" x 100, \"\\n\";\n";
  std::vector<double> grown;
  long long printed = 0;
  const double diskMb = diskMaxDuring([&] { run.RunButtonClick(); },
                                      [&] {
                                        QElapsedTimer loop;
                                        loop.start();
                                        for (int step = 1; step <= 4; ++step) {
                                          Wait([&] { return loop.elapsed() >= step * 5000; });
                                          grown.push_back(ResidentMb() - rss0);
                                        }
                                        printed = FileSize(debug + kOutputFileName);
                                      });
  run.ButtonResetClick();
  QCoreApplication::processEvents();
  const double diskAfterStop = static_cast<double>(DiskTaken(debug)) / (1 << 20);
  const double afterStop = ResidentMb() - rss0;
  run.ClearOutputClick();
  const double afterClear = ResidentMb() - rss0;
  std::snprintf(memory, sizeof memory,
                "print loop `1 while print \"x\" x 100, \"\\n\"` for 20 s, %.0f MB printed: disk_max_mb=%.0f (aim: at "
                "most 256) disk_after_stop_mb=%.0f\n"
                "rss_5s_mb=%.0f rss_10s_mb=%.0f rss_15s_mb=%.0f rss_20s_mb=%.0f rss_after_stop_mb=%.0f "
                "rss_after_clear_mb=%.0f above the start's %.0f MB (aims: at most 300 grown, 20 s standing for 60 "
                "as it stays flat; after Clear at most %.0f, the empty window's start)\n",
                static_cast<double>(printed) / (1 << 20), diskMb, diskAfterStop, grown[0], grown[1], grown[2], grown[3],
                afterStop, afterClear, rss0, kClearSlackMb);
  met = met && *std::max_element(grown.begin(), grown.end()) <= 300 && afterStop <= 300 && diskMb <= 256 &&
        afterClear <= kClearSlackMb;
  }

  // ---- disk under a print loop that runs while perl compiles (printed at the end) ----------
  if (wanted("check")) {
    host.text = "BEGIN { $| = 1; print \"x\" x 100, \"\\n\" while 1 }\n";
    long long printed = 0;
    const double diskMb = diskMaxDuring([&] { run.CheckSyntaxClick(); },
                                        [&] {
                                          QElapsedTimer loop;
                                          loop.start();
                                          Wait([&] { return loop.elapsed() >= 20000; });
                                          printed = FileSize(debug + kOutputFileName);
                                        });
    run.ButtonResetClick();
    QCoreApplication::processEvents();
    run.ClearOutputClick();
    std::snprintf(check, sizeof check,
                  "Check Syntax of `BEGIN { $| = 1; print \"x\" x 100, \"\\n\" while 1 }` for 20 s, %.0f MB printed: "
                  "check_disk_max_mb=%.0f (aim: at most 256)\n",
                  static_cast<double>(printed) / (1 << 20), diskMb);
    met = met && diskMb <= 256;
  }

  // ---- pauses and output -------------------------------------------------------------------
  if (wanted("output")) {
  const int kStops = 50;
  host.text = "use Time::HiRes ();\nopen(my $log, '>>', $ENV{QM_STAMPS}) or die;\nmy $x = 0;\n"
              "for my $i (1 .. " + std::to_string(kStops) + ") {\n"
              "  syswrite($log, sprintf(\"%.6f\\n\", Time::HiRes::time()));\n"
              "  $x++;\n"
              "}\n";
  rec.breakpoints.Set(6, "");
  const int pausedBefore = finished;
  run.RunButtonClick();
  size_t seen = 0;
  if (!Wait([&] {
        if (host.marks.size() > seen && run.Session().Phase() == TRunPhase::Paused) {
          seen = host.marks.size();
          run.RunButtonClick();
        }
        return finished == pausedBefore + 1;
      })) {
    std::fprintf(stderr, "the paused run did not end\n");
    return 1;
  }
  double pauseMs = MeanDelay(Stamps(log), host.marks);
  // The floor: the same copy, its stops taken by a fake IDE polling without pause.
  fs::remove(log);
  rec.breakpoints.Clear();
  fs::create_directories(debug);
  InstallModule(inst, debug);
  WriteProtocolFile(debug + kBreakpointFileName, "0-6 ");
  std::string copy = debug + "floor.pl";
  WriteProtocolFile(copy, MainCopy(debug, host.text));
  TControlFile control(debug + kControlFileName);
  control.Write(kCodeRun, TControlWriteMode::Create);
  pid_t pid = Spawn(copy, (dir / "floor.out").string(), dir.string());
  std::vector<double> floorMarks;
  for (;;) {
    TControlRead r = control.Read();
    if (r.Code == TModuleCode::Ended) break;
    if (r.Code == TModuleCode::Waiting) {
      floorMarks.push_back(Now());
      while (control.Write(kCodeRun, TControlWriteMode::InPlace) == TControlOutcome::Busy) control.Read();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  waitpid(pid, nullptr, 0);
  double floorMs = MeanDelay(Stamps(log), floorMarks);
  WriteProtocolFile(debug + kBreakpointFileName, "");

  // ---- output ------------------------------------------------------------------------------
  // Perl alone; the event loop meanwhile only waits for it: the stalls the machine itself
  // causes, the baseline of max_stall_ms.
  auto plain = [&](size_t mb) {
    std::string p = (dir / "plain.pl").string();
    WriteProtocolFile(p, script(mb));
    double t0 = Now();
    pid_t id = Spawn(p, (dir / "plain.out").string(), dir.string());
    double took = 0;
    idleStall = std::max(idleStall, heartbeat([&] {
      if (waitpid(id, nullptr, WNOHANG) != id) return true;
      took = Now() - t0;
      return false;
    }));
    return took;
  };
  auto bare = [&](size_t mb) {  // processor seconds of perl on the run copy, nobody polling
    InstallModule(inst, debug);  // the IDE's resets remove it
    WriteProtocolFile(copy, MainCopy(debug, script(mb)));
    control.Write(kCodeRun, TControlWriteMode::Create);
    double c0 = ChildCpu();
    pid_t id = Spawn(copy, (dir / "bare.out").string(), dir.string());
    waitpid(id, nullptr, 0);
    return ChildCpu() - c0;
  };
  double maxStall = 0;
  auto shown = [&](size_t mb, double* cpu) {
    host.text = script(mb);
    size_t expected = mb * 1000000 / 80 * 80;
    double c0 = ChildCpu();
    double t0 = Now();
    int before = finished;
    run.RunButtonClick();
    double took = 0;
    maxStall = std::max(maxStall, heartbeat([&] {
      if (host.shown >= expected && took == 0) took = Now() - t0;
      return finished == before;
    }));
    if (host.shown < expected) std::fprintf(stderr, "not all output was shown\n");
    if (cpu) *cpu = ChildCpu() - c0;
    return took;
  };
  // Best of three of each, interleaved.
  double plain50 = 1e9, bare50 = 1e9, shown10 = 1e9, shown50 = 1e9, runCpu = 1e9;
  for (int round = 0; round < 3; ++round) {
    plain50 = std::min(plain50, plain(50));
    bare50 = std::min(bare50, bare(50));
    shown10 = std::min(shown10, shown(10, nullptr));
    double cpu = 0;
    shown50 = std::min(shown50, shown(50, &cpu));
    runCpu = std::min(runCpu, cpu);
  }
  std::printf("pause_ms=%.1f floor_ms=%.2f pause_over_floor=%.3f plain_s=%.3f shown_10_s=%.3f shown_s=%.3f "
              "shown_vs_plain=%.2f shown_50_vs_10=%.2f run_vs_bare=%.3f max_stall_ms=%.0f idle_stall_ms=%.0f\n",
              pauseMs, floorMs, (pauseMs - floorMs) / 100, plain50, shown10, shown50, shown50 / plain50,
              shown50 / shown10, runCpu / bare50, maxStall, idleStall);

  }

  // ---- one long line against many lines ------------------------------------------------------
  if (wanted("line")) {
  const size_t kLineMb = 16;
  auto shownText = [&](const std::string& text, size_t expected) {
    host.text = text;
    double t0 = Now();
    int before = finished;
    run.RunButtonClick();
    double took = 0;
    Wait([&] {
      if (host.shown >= expected && took == 0) took = Now() - t0;
      return finished != before;
    });
    if (host.shown < expected) std::fprintf(stderr, "not all output was shown\n");
    return took;
  };
  const size_t records = kLineMb * 1000000 / 80;
  double oneLine = 1e9, manyLines = 1e9;
  for (int round = 0; round < 3; ++round) {
    manyLines = std::min(manyLines, shownText(script(kLineMb), records * 80));
    oneLine = std::min(oneLine, shownText("my $l = 'x' x 80;\nprint $l for 1 .. " + std::to_string(records) + ";\n",
                                          records * 80));
  }
  met = met && oneLine / manyLines <= 2;
  std::printf("line_s=%.3f lines_s=%.3f line_vs_lines=%.2f (aim: at most 2)\n", oneLine, manyLines,
              oneLine / manyLines);

  }

  // ---- one long line on standard error -------------------------------------------------------
  if (wanted("err")) {
  double errStall[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const int mb = i == 0 ? 5 : 20;
    host.text = "print STDERR 'x' x " + std::to_string(mb * 1000000) + ", \" at /elsewhere/a.pl line 1.\\n\";\n";
    host.errors.clear();
    int before = finished;
    bool clicked = false;
    // Until the list and both panes show it, and 300 ms more for the paints that follow.
    QElapsedTimer shownFor;
    errStall[i] = heartbeat([&] {
      if (!clicked) {
        clicked = true;
        run.RunButtonClick();
      }
      const bool showing = finished != before && host.out.Waiting() == 0 && host.io.Output().Waiting() == 0 &&
                           host.errors.count() > 0;
      if (!showing) return true;
      if (!shownFor.isValid()) shownFor.start();
      return shownFor.elapsed() < 300;
    });
  }
  std::printf("err_5mb_stall_ms=%.0f err_20mb_stall_ms=%.0f (aim: at most 250; idle_stall_ms=%.0f)\n", errStall[0],
              errStall[1], idleStall);

  met = met && errStall[0] <= 250 && errStall[1] <= 250;
  }

  // ---- a flood of warnings -------------------------------------------------------------------
  // 200,000 warnings of 130 bytes (26 MB, printed in about a second): the event loop's longest
  // wait from the click until the list shows the last one and both panes have taken all, and
  // 300 ms of paints after; and the time until then.
  if (wanted("warnings")) {
    const std::string flood = "warn \"line $_ \" . (\"b\" x 100) . \" at /elsewhere/e3.pl line 2.\\n\" for 1 .. 200000;\n";
    // The machine's own share: the same warnings from perl alone, into a file.
    const std::string alone = (dir / "flood.pl").string();
    WriteProtocolFile(alone, "open(STDERR, '>', '" + (dir / "flood.err").string() + "') or die;\n" + flood);
    const pid_t floodPid = Spawn(alone, (dir / "flood.out").string(), dir.string());
    const double floodIdle = heartbeat([&] { return waitpid(floodPid, nullptr, WNOHANG) != floodPid; });
    host.text = flood;
    host.errors.clear();
    int before = finished;
    bool clicked = false;
    QElapsedTimer sinceClick, shownFor;
    double idleS = 0, cpuS = 0;
    const double cpu0 = OwnCpu();
    auto lastShown = [&] {
      return host.errors.count() > 0 && host.errors.item(host.errors.count() - 1)->text().startsWith("line 200000 ");
    };
    const double floodStall = heartbeat([&] {
      if (!clicked) {
        clicked = true;
        sinceClick.start();
        run.RunButtonClick();
      }
      const bool showing =
          finished != before && host.out.Waiting() == 0 && host.io.Output().Waiting() == 0 && lastShown();
      if (!showing) return true;
      if (!shownFor.isValid()) {
        shownFor.start();
        idleS = static_cast<double>(sinceClick.elapsed()) / 1000;
        cpuS = OwnCpu() - cpu0;
      }
      return shownFor.elapsed() < 300;
    });
    std::printf("warnings_200k_stall_ms=%.0f (aim: at most 250; perl alone: %.0f) warnings_200k_idle_s=%.2f (from the "
                "click until all is shown; the window's processor time meanwhile %.2f s; rows=%d)\n",
                floodStall, floodIdle, idleS, cpuS, host.errors.count());
    met = met && floodStall <= 250;
  }
  std::printf("%s", memory);
  std::printf("%s", check);
  if (!met) std::printf("an aim was missed\n");
  controller.reset();
  fs::remove_all(dir);
  return met ? 0 : 1;
}
