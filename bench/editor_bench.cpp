// Editor benchmark over one file, in a Release build:
//   editor_bench FILE [NEEDLE [NEEDLE2 NEEDLE4]]
// prints one line, bytes=N lines=N load_ms=X lex_ms=X find_ms=X find2_ms=X find4_ms=X
// type1000_ms=X rss_delta_MB=X heap_delta_MB=X floor_load_ms=X floor_lex_ms=X:
//  - load: the file into a document through the control's whole-text load (LoadText and its
//    import message; line ends made CRs);
//  - lex: highlighting all of it with quillmate's stored Perl table (quote-like operators
//    through the IDE's handler);
//    both in a fresh control in each of three rounds after an untimed one, the best counting
//    (kTimedRounds; the searches, the typing and the memory use the last round's control);
//  - find, find2, find4: the find message for NEEDLE (default: a long text Perl does not
//    hold), NEEDLE2 and NEEDLE4 (absent texts of 2 and 4 characters) from the start, any
//    case, each the best of five;
//  - type1000: 1,000 characters typed one after the other, each followed by the
//    re-highlighting a view needs, the best of five such rounds at five places from character
//    1,000,000 on (in the middle of the 2 MB file, which is the first 2 MB of the 20 MB one,
//    so that both type into the same text) or from the middle of a shorter file: one round
//    takes a few milliseconds, which one busy moment of the machine can double;
//  - rss_delta_MB: the growth of resident memory from before the last load to the end of the first
//    round of typing, each time after the allocator gave back its free memory; heap_delta_MB:
//    the growth of the bytes held from the allocator and the document's own mappings
//    (editor_bench_line.h). Both editors run on the same fixed allocator settings
//    (FixAllocator);
//  - floor_load_ms, floor_lex_ms: the floors of the load and the highlight on this machine
//    (editor_floors.h), timed in the same rounds as the load and the highlight, before them in
//    one round and after them in the next, the best of the timed rounds.
// Without arguments it writes a 20 MB and a 2 MB Perl file (from the Perl library on this
// machine) and runs itself on both, and the reference editor (editor_bench_qsci: QScintilla
// with its Perl lexer, built when the library is installed) on the large one, each run in a
// process of its own, five times each (kProcesses), in rounds of one run each, best times
// kept: every side of a comparison has as many tries. Times are the processor time of the thread
// (ThreadMs), which a busy machine's waits leave out. It then checks the aims on the 20 MB
// file: the load in at most 2.5 times its floor and 0.5 of the reference's time, highlighting
// everything in at most 3.0 times its floor and 0.25 of the reference's time (the floors
// hold on any machine; the reference's times vary between machines by more than the
// editor's), the long needle in at most 0.25 of the reference's time, the 2-character needle
// in at most 0.15, the 4-character one in at most 0.1, resident and allocated memory at most
// 0.8 times its;
// and typing on 20 MB as quick as on 2 MB (within 20 %). A third file of 20 MB holds
// characters beyond ASCII in UTF-8 on every line (the large file with the first letter of
// each line replaced, WithUtf8OnEveryLine): it must load, highlight and type within 1.5 times
// the times of its ASCII twin (the same rows and tokens with ASCII letters in those places),
// which is run too. Each aim is printed with the two figures its ratio divides (the floors'
// times among them), so that a reader sees how fast the machine is.
// Exit status 1 when a run fails or an aim is missed.
//   editor_bench --keys
// types 1,000 characters as key presses (the keyboard's path: the key's character through
// KeyPressCharacter, with everything a key does after the change) into the middle of a 2 MB
// Perl file highlighted with the stored Perl table, in a control shown in a headless window of
// 800 by 600 pixels, the best of five rounds at five places; prints
// key1000_ms=X invalidations_per_key=N scrollbar_updates_per_key=N.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "aim_line.h"
#include "bench_support.h"
#include "child_run.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/line_pool.h"
#include "editor/editing/text_search.h"
#include "editor_bench_line.h"
#include "editor_floors.h"
#include "editor_typing.h"
#include "forms/stored_tables.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "ide/editing/quote_like_lexer.h"
#include "support/fake_editor_window.h"

namespace {
namespace fs = std::filesystem;

// Timed rounds of a process, after one untimed round that does the same work: the first load
// in a process takes memory the system has not handed out for a while, which a virtual
// machine may have given back to its host (free page reporting), so that its first touch
// costs the host's page faults too, in the thread's system time and for the huge pages of
// the document's slabs (not the floor's small ones) above all: after a build or a few quiet
// seconds such a first load took 72-108 ms here where the next took 48-51 (none of that on a
// machine without a host). The rounds after it take what the round before gave back, as a
// program that has been running does.
constexpr int kTimedRounds = 3;
// Processes for each file and for the reference, run in rounds (BestOfInTurn).
constexpr int kProcesses = 5;

int RunOne(const char* path, const char* needle, const char* needle2, const char* needle4) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    std::fprintf(stderr, "editor_bench: cannot read %s\n", path);
    return 1;
  }
  TEditorBenchLine r;
  r.bytes = bytes.size();
  r.lines = CountLines(bytes);
  TVizodiViduParser parser;
  TReadOnlyMemoryStream property(PerlQuillmateParser());
  parser.LoadFromForm(property);
  InstallQuoteLikeLexing(parser);

  // Each round loads and highlights the file in a fresh control, each beside its floor, the
  // floor first in one round and second in the next; the best of the timed rounds counts on
  // each side. The control of the last round stays for the searches, the typing and the memory.
  r.floorLoadMs = r.floorLexMs = r.loadMs = r.lexMs = 1e9;
  std::unique_ptr<TCustomVizodiVidu> c;
  double rss0 = 0, heap0 = 0;
  for (int round = 0; round <= kTimedRounds; ++round) {
    if (c) {
      c.reset();
      // Slabs kept for the next document would spare the next load its page faults.
      TLinePool::ReturnCachedSlabs();
    }
    const bool floorFirst = round % 2 == 1;
    double floorLoadMs = 0, floorLexMs = 0;
    if (floorFirst) floorLoadMs = editor_floors::LoadMs(bytes);
    rss0 = HeldResidentMB();
    heap0 = AllocatedMB();
    c = std::make_unique<TCustomVizodiVidu>();
    const double loadMs = ThreadMsOf([&] { c->LoadText(bytes); });
    if (!floorFirst) floorLoadMs = editor_floors::LoadMs(bytes);
    if (floorFirst) floorLexMs = editor_floors::LexMs(bytes);
    const double lexMs = ThreadMsOf([&] { c->InstallNewParser(1, &parser); });
    if (!floorFirst) floorLexMs = editor_floors::LexMs(bytes);
    if (round == 0) continue;
    r.loadMs = std::min(r.loadMs, loadMs);
    r.lexMs = std::min(r.lexMs, lexMs);
    r.floorLoadMs = std::min(r.floorLoadMs, floorLoadMs);
    r.floorLexMs = std::min(r.floorLexMs, floorLexMs);
  }
  c->Select({0, 0});
  auto find = [&](const char* key, double& ms) {
    intptr_t hit = -1;
    ms = 1e9;
    for (int i = 0; i < 5; ++i)
      ms = std::min(ms, ThreadMsOf([&] { hit = c->DoFindText(smfSearchText, key); }));
    return hit;
  };
  const intptr_t hit = find(needle, r.findMs);
  if (needle2 && find(needle2, r.find2Ms) >= 0) std::fprintf(stderr, "editor_bench: %s occurs\n", needle2);
  if (needle4 && find(needle4, r.find4Ms) >= 0) std::fprintf(stderr, "editor_bench: %s occurs\n", needle4);
  // The same text in the 2 MB and the 20 MB file: only the size of the document differs.
  const int32_t middle = std::min(c->Document().NumChars / 2, int32_t{1'000'000});
  r.type1000Ms = 1e9;
  for (int32_t round = 0; round < 5; ++round) {
    int32_t at = std::min(middle + round * 20'000, c->Document().NumChars);
    // Typed at the start of a character, not into one.
    while (at < c->Document().NumChars && (static_cast<unsigned char>(c->CharAt(at)) & 0xC0) == 0x80) ++at;
    r.type1000Ms = std::min(r.type1000Ms, ThreadMsOf([&] {
                              for (int32_t i = 0; i < 1000; ++i) TypeAt(*c, at + i);
                            }));
    // Memory after the first 1,000 characters, as the reference types them.
    if (round == 0) {
      r.rssDeltaMB = HeldResidentMB() - rss0;
      r.heapDeltaMB = AllocatedMB(c->Document().MappedBytes()) - heap0;
    }
  }
  r.Print();
  if (hit < 0 && needle != std::string(kMissingNeedle)) std::fprintf(stderr, "editor_bench: needle not found\n");
  return 0;
}

// Runs PROGRAM on FILE and reads its line; false when it fails.
bool RunProgram(const std::string& program, const std::vector<std::string>& args, TEditorBenchLine& line) {
  std::string text;
  return RunChild(program, args, text) && line.Parse(text);
}

// A program run RUNS times on its arguments, and its best times field by field: a load or a
// highlight is timed once in a process (a second would find the first one's memory in place),
// and the best of several leaves out what other work on the machine added to a run.
struct TBestOf {
  std::string program;
  std::vector<std::string> args;
  int runs = 0;
  TEditorBenchLine best;
};

void KeepBest(TEditorBenchLine& best, const TEditorBenchLine& line) {
  best.loadMs = std::min(best.loadMs, line.loadMs);
  best.lexMs = std::min(best.lexMs, line.lexMs);
  best.findMs = std::min(best.findMs, line.findMs);
  best.find2Ms = std::min(best.find2Ms, line.find2Ms);
  best.find4Ms = std::min(best.find4Ms, line.find4Ms);
  best.type1000Ms = std::min(best.type1000Ms, line.type1000Ms);
  best.rssDeltaMB = std::min(best.rssDeltaMB, line.rssDeltaMB);
  best.heapDeltaMB = std::min(best.heapDeltaMB, line.heapDeltaMB);
  best.floorLoadMs = std::min(best.floorLoadMs, line.floorLoadMs);
  best.floorLexMs = std::min(best.floorLexMs, line.floorLexMs);
}

// Runs JOBS in rounds, one run of each in a round, so that a slow spell of the machine falls
// on all of them alike instead of on the few that ran in it (the files that are compared with
// each other are then timed side by side).
bool BestOfInTurn(std::vector<TBestOf*> jobs) {
  int rounds = 0;
  for (const TBestOf* job : jobs) rounds = std::max(rounds, job->runs);
  for (int round = 0; round < rounds; ++round) {
    for (TBestOf* job : jobs) {
      if (round >= job->runs) continue;
      TEditorBenchLine line;
      if (!RunProgram(job->program, job->args, line)) return false;
      if (round == 0) job->best = line;
      else KeepBest(job->best, line);
    }
  }
  return true;
}

int Compare(const char* self) {
  const fs::path folder = fs::temp_directory_path() / ("editor_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string big = (folder / "big.pl").string(), small = (folder / "small.pl").string();
  const std::string utf8 = (folder / "utf8.pl").string(), twin = (folder / "twin.pl").string();
  std::string needle2, needle4;
  for (const auto& [file, size] : {std::pair{big, size_t{20'000'000}}, std::pair{small, size_t{2'000'000}}}) {
    const std::string text = PerlText(size);
    if (file == big) {
      needle2 = AbsentNeedle(text, 2);
      needle4 = AbsentNeedle(text, 4);
      std::ofstream(utf8, std::ios::binary) << WithUtf8OnEveryLine(text);
      std::ofstream(twin, std::ios::binary) << WithUtf8OnEveryLine(text, true);
    }
    std::ofstream out(file, std::ios::binary);
    out << text;
  }
  if (needle2.empty() || needle4.empty()) {
    std::fprintf(stderr, "editor_bench: no short needle is absent from the text\n");
    return 1;
  }
  const std::string program = fs::absolute(self).string();
  const std::string reference = (fs::path(program).parent_path() / "editor_bench_qsci").string();
  const std::vector<std::string> bigArgs = {big, kMissingNeedle, needle2, needle4};
  // As many processes for each file and for the reference: every side of a comparison has as
  // many tries.
  TBestOf bigRuns{program, bigArgs, kProcesses, {}}, smallRuns{program, {small}, kProcesses, {}};
  TBestOf utf8Runs{program, {utf8, kMissingNeedle, needle2, needle4}, kProcesses, {}};
  TBestOf twinRuns{program, {twin, kMissingNeedle, needle2, needle4}, kProcesses, {}};
  TBestOf referenceRuns{reference, bigArgs, kProcesses, {}};
  std::vector<TBestOf*> jobs = {&bigRuns, &smallRuns, &utf8Runs, &twinRuns};
  const bool haveReference = fs::exists(reference);
  if (haveReference) jobs.push_back(&referenceRuns);
  const bool ran = BestOfInTurn(jobs);
  const TEditorBenchLine &ours = bigRuns.best, &oursSmall = smallRuns.best, &oursUtf8 = utf8Runs.best,
                         &oursTwin = twinRuns.best, &theirs = referenceRuns.best;
  fs::remove_all(folder);
  if (!ran) {
    std::fprintf(stderr, "editor_bench: a run failed\n");
    return 1;
  }
  std::printf("needles that do not occur: \"%s\" (%zu characters), \"%s\", \"%s\"; searched any case from the start\n",
              kMissingNeedle, std::strlen(kMissingNeedle), needle2.c_str(), needle4.c_str());
  std::printf("both editors load the file through their whole-text load, then highlight all of it, in a fresh editor\n"
              "in each of %d rounds after an untimed one, in each of %d processes a file, taking turns; the floors\n"
              "beside them in the same rounds (before the editor's work in one round, after it in the next);\n"
              "every time below is the best of those %d rounds\n",
              kTimedRounds, kProcesses, kTimedRounds * kProcesses);
  std::printf("quillmate 20 MB: ");
  ours.Print();
  std::printf("quillmate  2 MB: ");
  oursSmall.Print();
  std::printf("quillmate 20 MB, characters beyond ASCII on every line: ");
  oursUtf8.Print();
  std::printf("quillmate 20 MB, its ASCII twin: ");
  oursTwin.Print();
  std::printf("floors 20 MB: copying the bytes and finding the line starts %.1f ms, a table lexer's pass %.1f ms\n",
              ours.floorLoadMs, ours.floorLexMs);
  // Where the system gives no huge pages, the document's slabs take small pages as the floor's
  // copy does, and its load pays a page fault per 4 KB as the floor does.
  std::string hugePages = "unknown";
  if (std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled"); in) std::getline(in, hugePages);
  std::printf("the document's large slabs ask for huge pages, the floor's copy takes small pages; transparent huge\n"
              "pages on this system: %s\n",
              hugePages.c_str());
  bool met = AimLine("load against its floor", ours.loadMs, ours.floorLoadMs, 2.5);
  met &= AimLine("highlighting everything against its floor", ours.lexMs, ours.floorLexMs, 3.0);
  met &= AimLine("typing on 20 MB against 2 MB", ours.type1000Ms, oursSmall.type1000Ms, 1.2);
  met &= AimLine("UTF-8 text against its ASCII twin: load", oursUtf8.loadMs, oursTwin.loadMs, 1.5);
  met &= AimLine("UTF-8 text against its ASCII twin: highlighting", oursUtf8.lexMs, oursTwin.lexMs, 1.5);
  met &= AimLine("UTF-8 text against its ASCII twin: typing", oursUtf8.type1000Ms, oursTwin.type1000Ms, 1.5);
  if (!haveReference) {
    std::printf("no reference editor (editor_bench_qsci is built when libqscintilla2-qt6-dev is installed)\n");
    return met ? 0 : 1;
  }
  std::printf("QScintilla 20 MB: ");
  theirs.Print();
  met &= AimLine("load against QScintilla", ours.loadMs, theirs.loadMs, 0.5);
  met &= AimLine("highlighting everything against QScintilla", ours.lexMs, theirs.lexMs, 0.25);
  met &= AimLine("search, long needle, against QScintilla", ours.findMs, theirs.findMs, 0.25);
  met &= AimLine("search, 2-character needle, against QScintilla", ours.find2Ms, theirs.find2Ms, 0.15);
  met &= AimLine("search, 4-character needle, against QScintilla", ours.find4Ms, theirs.find4Ms, 0.1);
  std::printf("  memory: both from before the load to after 1,000 typed characters, on the same allocator settings;\n"
              "  resident after free memory went back to the system, and allocated (in use + mapped)\n");
  met &= AimLine("resident memory against QScintilla", ours.rssDeltaMB, theirs.rssDeltaMB, 0.8, "MB");
  met &= AimLine("allocated memory against QScintilla", ours.heapDeltaMB, theirs.heapDeltaMB, 0.8, "MB");
  std::printf("  (typing 1,000 characters: %.1f ms here, the best of five rounds a process; %.1f ms in QScintilla, one round a process)\n",
              ours.type1000Ms, theirs.type1000Ms);
  return met ? 0 : 1;
}

int TypeKeys() {
  TVizodiViduParser parser;
  TReadOnlyMemoryStream property(PerlQuillmateParser());
  parser.LoadFromForm(property);
  InstallQuoteLikeLexing(parser);
  TCustomVizodiVidu c;
  TFakeEditorWindow window;
  window.Host(c, 800, 600);
  c.LoadText(PerlText(2'000'000));
  c.InstallNewParser(1, &parser);
  const int32_t middle = c.GetNumChars() / 2;
  double best = 1e9;
  int64_t invalidations = 0, updates = 0;
  for (int32_t round = 0; round < 5; ++round) {
    const int32_t at = middle + round * 20'000;
    c.SetSelectionRange({at, at}, false);
    const int64_t invalidated = window.Invalidations, updated = window.ScrollBarUpdates;
    best = std::min(best, ThreadMsOf([&] {
                      for (int32_t i = 0; i < 1000; ++i) c.KeyPressCharacter("x");
                    }));
    invalidations = window.Invalidations - invalidated;
    updates = window.ScrollBarUpdates - updated;
  }
  std::printf("key1000_ms=%.2f invalidations_per_key=%.1f scrollbar_updates_per_key=%.1f\n", best,
              invalidations / 1000.0, updates / 1000.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  FixAllocator();
  if (argc == 2 && std::strcmp(argv[1], "--keys") == 0) return TypeKeys();
  if (argc > 5 || argc == 4) {
    std::fprintf(stderr, "usage: editor_bench [FILE [NEEDLE [NEEDLE2 NEEDLE4]]]\n");
    return 2;
  }
  if (argc == 1) return Compare(argv[0]);
  return RunOne(argv[1], argc >= 3 ? argv[2] : kMissingNeedle, argc == 5 ? argv[3] : nullptr,
                argc == 5 ? argv[4] : nullptr);
}
