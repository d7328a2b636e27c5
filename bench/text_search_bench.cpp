// Text search: the find message for a text that does not occur, over a 20 MB Perl
// document (the whole document is scanned), for keys of several lengths, any case, match
// case and whole word. Baselines measured in the same run on a flat copy of the same text
// (which the control never makes): the standard library's Boyer-Moore-Horspool searcher
// and memmem; and a walk over the segments that reads one character of each, what any scan
// of the document pays at least. Reports the heap allocations made by repeated searches, which must be none.
//   text_search_bench [megabytes]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "bench_support.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"

namespace {

// The document holds the text as an editor does after a load: CR line ends.
std::string EditorText(std::string text) {
  std::replace(text.begin(), text.end(), '\n', '\r');
  return text;
}

constexpr int kReps = 15;

}  // namespace

int main(int argc, char** argv) {
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
  const std::string text = EditorText(PerlText(megabytes * 1000 * 1000));
  TCustomVizodiVidu c;
  c.LoadText(text);
  std::printf("document: %d characters in %d segments\n", c.FStore->NumChars, c.FStore->NumLines);
  // What any scan over the segments pays at least: reaching each one and reading from it.
  volatile unsigned sink = 0;
  const double walkMs = 1000 * Best(kReps, [&] {
    unsigned sum = 0;
    for (const TLine* l = c.FStore->Buffer; l; l = l->Next) sum += static_cast<uint8_t>(l->Data[l->Len / 2]);
    sink = sum;
  });
  std::printf("walking the segments, one character read from each: %.2f ms\n", walkMs);

  // Keys that do not occur. The short one is made of characters Perl text is full of, so
  // the scan often stops to compare; the longest spans lines and is longer than 256.
  const std::vector<std::string> keys = {"$zq;", "NotInText", "process_no_request",
                                         "my $not_in_this_text = shift;",
                                         std::string("sub no_such_routine {\r") + std::string(280, '#') + "\r}\r"};
  struct Mode {
    const char* name;
    uintptr_t flags;
  } modes[] = {{"any case", smfSearchText},
               {"match case", smfSearchText | smfMatchCase},
               {"whole word", smfSearchText | smfWholeWord}};

  std::printf("%-34s %-11s %9s %9s %9s %7s\n", "key (does not occur)", "mode", "find ms", "bmh ms", "memmem ms",
              "find/bmh");
  size_t allocated = 0;
  double worst = 0;
  for (const auto& key : keys) {
    if (text.find(key) != std::string::npos) {
      std::fprintf(stderr, "the key occurs in the text\n");
      return 1;
    }
    const std::boyer_moore_horspool_searcher bmh(key.begin(), key.end());
    const double bmhMs = 1000 * Best(kReps, [&] {
      if (std::search(text.begin(), text.end(), bmh) != text.end()) std::abort();
    });
    const double memmemMs = 1000 * Best(kReps, [&] {
      if (memmem(text.data(), text.size(), key.data(), key.size())) std::abort();
    });
    for (const auto& mode : modes) {
      // The first search builds the skip tables; the timed ones reuse them.
      if (c.Perform(SM_FINDTEXT, mode.flags, reinterpret_cast<intptr_t>(key.c_str())) != -1) std::abort();
      allocations = 0;
      const double findMs = 1000 * Best(kReps, [&] {
        counting = true;
        const intptr_t hit = c.Perform(SM_FINDTEXT, mode.flags, reinterpret_cast<intptr_t>(key.c_str()));
        counting = false;
        if (hit != -1) std::abort();
      });
      allocated += allocations;
      worst = std::max(worst, findMs);
      std::string shown = std::to_string(key.size()) + " chars: ";
      for (char ch : key.substr(0, 20)) shown += ch == '\r' ? std::string("\\r") : std::string(1, ch);
      std::printf("%-34s %-11s %9.2f %9.2f %9.2f %7.2f\n", shown.c_str(), mode.name, findMs, bmhMs, memmemMs,
                  findMs / bmhMs);
    }
  }
  std::printf("slowest find: %.2f ms (aim: 18.5 ms, a quarter of the reference editor's 74 ms)\n", worst);
  std::printf("heap allocations during repeated searches: %zu\n", allocated);
  return allocated == 0 ? 0 : 1;
}
