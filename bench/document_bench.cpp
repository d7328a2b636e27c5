// Document benchmark: builds a 20 MB Perl text (the Perl library files on this machine,
// repeated) and measures, in a Release build:
//  - building the document through the mutation core, as a load does, against a baseline
//    measured in the same run (splitting the text into a vector of line strings);
//  - 1,000 typed characters in the middle of a 2 MB and of a 20 MB document, typed at one
//    place and at random places (the per-character cost must not grow with the document);
//  - memory per stored character and per row.
// Usage: document_bench [target-megabytes]
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/undo_stack.h"
#include "editor_typing.h"

namespace {
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

size_t HeapInUse() { return mallinfo2().uordblks; }

void Load(TCustomVizodiVidu& c, const std::string& text) {
  // As a load does: select everything, replace it in loading mode, empty the undo log.
  TChRange all{0, c.Document().NumChars};
  c.SetSelectionRange(all, true);
  c.BeginLoading();
  c.DoReplaceSel(text);
  c.EndLoading();
  c.EmptyUndo();
}

double LoadMs(const std::string& text) {
  auto c = std::make_unique<TCustomVizodiVidu>();
  auto t0 = Clock::now();
  Load(*c, text);
  return Ms(Clock::now() - t0);
}

double BaselineMs(const std::string& text) {
  auto t0 = Clock::now();
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < text.size()) {
    size_t nl = text.find('\n', from);
    size_t end = nl == std::string::npos ? text.size() : nl + 1;
    lines.emplace_back(text, from, end - from);
    from = end;
  }
  double ms = Ms(Clock::now() - t0);
  if (lines.empty()) std::puts("");
  return ms;
}

double TypingRunUs(TCustomVizodiVidu& c, bool randomPlaces, int run) {
  std::mt19937 rng(7 + run);
  int32_t at = c.Document().NumChars / 2 + run * 20000;
  auto t0 = Clock::now();
  for (int i = 0; i < 1000; ++i)
    TypeAt(c, randomPlaces ? std::uniform_int_distribution<int32_t>(0, c.Document().NumChars)(rng) : at + i);
  return Ms(Clock::now() - t0) * 1000.0 / 1000;
}

// Microseconds per typed character: 1,000 characters, each its own undo step as typing
// (the median of five such runs at different places). With UNDO false the document has
// no undo log.
double TypingUs(const std::string& text, bool randomPlaces, bool undo) {
  TCustomVizodiVidu c;
  Load(c, text);
  if (!undo) c.Perform(SM_UNDOSTACK, smSet, 0);
  {
    // Both documents start typing with the same warm heap (a few megabytes of small
    // blocks freed), as in an editor that has been running for a while; the undo log's
    // first-touch page faults would otherwise depend on what the process did before.
    std::vector<std::unique_ptr<char[]>> warm;
    for (int i = 0; i < 300000; ++i) warm.emplace_back(new char[40]);
  }
  std::vector<double> runs;
  for (int run = 0; run < 5; ++run) runs.push_back(TypingRunUs(c, randomPlaces, run));
  return Median(runs);
}
}  // namespace

int main(int argc, char** argv) {
  size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
  std::string big = PerlText(megabytes * 1000 * 1000);
  std::string small = big.substr(0, big.size() / 10);
  size_t lines = std::count(big.begin(), big.end(), '\n');
  std::printf("text: %zu bytes, %zu lines of Perl\n", big.size(), lines);

  // A long-running editor keeps the memory it freed; without this, every run would pay
  // the system's first-touch page faults for memory the previous document gave back,
  // which says nothing about the document.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);

  std::vector<double> load, base;
  for (int i = 0; i < 5; ++i) {
    load.push_back(LoadMs(big));
    base.push_back(BaselineMs(big));
  }
  double loadMs = Median(load), baseMs = Median(base);
  std::printf("build through the mutation core: %.1f ms (median of 5)\n", loadMs);
  std::printf("baseline, split into a vector of line strings: %.1f ms; ratio %.2f\n", baseMs, loadMs / baseMs);

  size_t before = HeapInUse();
  {
    auto c = std::make_unique<TCustomVizodiVidu>();
    Load(*c, big);
    // Long documents keep their rows in slabs mapped outside the heap.
    size_t used = HeapInUse() - before + c->Document().MappedBytes();
    std::printf("memory: %zu bytes for %d characters in %d rows: %.2f bytes per character, %.1f bytes per row\n", used,
                c->Document().NumChars, c->Document().NumLines, double(used) / c->Document().NumChars,
                double(used) / c->Document().NumLines);
  }

  for (bool undo : {true, false}) {
    for (bool random : {false, true}) {
      double smallUs = TypingUs(small, random, undo), bigUs = TypingUs(big, random, undo);
      std::printf("1,000 typed characters %s%s: %.2f us each in %zu MB, %.2f us each in %zu MB; ratio %.2f\n",
                  random ? "at random places" : "in the middle", undo ? "" : " (no undo log)", smallUs,
                  small.size() / 1000000, bigUs, big.size() / 1000000, bigUs / smallUs);
    }
  }
  return 0;
}
