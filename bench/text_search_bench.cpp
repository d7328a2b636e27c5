// Text search: the find message for a text that does not occur, over a 20 MB Perl
// document (the whole document is scanned), for keys of several lengths, any case, match
// case and whole word. Baselines measured in the same run on a flat copy of the same text
// (which the control never makes): the standard library's Boyer-Moore-Horspool searcher
// and memmem; and a walk over the segments that reads one character of each, what any scan
// of the document pays at least. The reference editor, QScintilla (when built in), searches
// the same text for the same keys in the same modes in the same run. Reports the heap
// allocations made by repeated searches, which must be none (exit status 1 otherwise).
//   text_search_bench [megabytes]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#ifdef QM_HAVE_QSCINTILLA
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#endif

#include "allocation_count.h"
#include "bench_support.h"
#include "editor_bench_line.h"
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
  std::printf("document: %d characters in %d segments\n", c.Document().NumChars, c.Document().NumLines);
#ifdef QM_HAVE_QSCINTILLA
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QsciScintilla sci;
  sci.setUtf8(false);
  sci.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.data());
  // Scintilla's flags for the three modes: none (any case), 4 (match case), 2 (whole word).
  auto referenceFind = [&](const std::string& key, unsigned long flags) {
    using S = QsciScintillaBase;
    sci.SendScintilla(S::SCI_SETSEARCHFLAGS, flags);
    sci.SendScintilla(S::SCI_SETTARGETSTART, 0UL);
    sci.SendScintilla(S::SCI_SETTARGETEND, static_cast<unsigned long>(text.size()));
    return sci.SendScintilla(S::SCI_SEARCHINTARGET, static_cast<unsigned long>(key.size()), key.c_str());
  };
  std::printf("the reference editor, QScintilla, holds the same text and searches it in the same modes\n");
#endif
  // What any scan over the segments pays at least: reaching each one and reading from it.
  volatile unsigned sink = 0;
  const double walkMs = 1000 * Best(kReps, [&] {
    unsigned sum = 0;
    for (const TLine* l = c.Document().FirstLine(); l; l = l->Next()) sum += static_cast<uint8_t>(l->Data()[l->Len / 2]);
    sink = sum;
  });
  std::printf("walking the segments, one character read from each: %.2f ms\n", walkMs);

  // Keys that do not occur. The short ones are made of characters Perl text is full of, so
  // the scan often stops to compare and skips little; the longest spans lines and is longer than 256.
  const std::string two = AbsentNeedle(text, 2);
  if (two.empty()) return 1;
  const std::vector<std::string> keys = {two, "$zq;", "NotInText", "process_no_request",
                                         "my $not_in_this_text = shift;",
                                         std::string("sub no_such_routine {\r") + std::string(280, '#') + "\r}\r"};
  struct Mode {
    const char* name;
    uintptr_t flags;
    unsigned long referenceFlags;
  } modes[] = {{"any case", smfSearchText, 0},
               {"match case", smfSearchText | smfMatchCase, 4},
               {"whole word", smfSearchText | smfWholeWord, 2}};

  std::printf("%-34s %-11s %9s %9s %9s %7s %9s %9s\n", "key (does not occur)", "mode", "find ms", "bmh ms",
              "memmem ms", "find/bmh", "qsci ms", "find/qsci");
  size_t allocated = 0;
  double worst = 0, worstRatio = 0;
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
      if (c.DoFindText(mode.flags, key.c_str()) != -1) std::abort();
      allocations = 0;
      const double findMs = 1000 * Best(kReps, [&] {
        counting = true;
        const int32_t hit = c.DoFindText(mode.flags, key.c_str());
        counting = false;
        if (hit != -1) std::abort();
      });
      allocated += allocations;
      worst = std::max(worst, findMs);
      std::string shown = std::to_string(key.size()) + " chars: ";
      for (char ch : key.substr(0, 20)) shown += ch == '\r' ? std::string("\\r") : std::string(1, ch);
      double referenceMs = 0;
#ifdef QM_HAVE_QSCINTILLA
      referenceMs = 1000 * Best(5, [&] {
        if (referenceFind(key, mode.referenceFlags) != -1) std::abort();
      });
#endif
      (void)mode.referenceFlags;
      std::printf("%-34s %-11s %9.2f %9.2f %9.2f %7.2f", shown.c_str(), mode.name, findMs, bmhMs, memmemMs,
                  findMs / bmhMs);
      if (referenceMs > 0) {
        std::printf(" %9.2f %9.2f\n", referenceMs, findMs / referenceMs);
        worstRatio = std::max(worstRatio, findMs / referenceMs);
      } else {
        std::printf(" %9s %9s\n", "-", "-");
      }
    }
  }
  std::printf("slowest find: %.2f ms\n", worst);
  if (worstRatio > 0)
    std::printf("highest find/qsci ratio: %.2f (aim: at most 0.25)\n", worstRatio);
  else
    std::printf("no reference editor (QScintilla is linked in when libqscintilla2-qt6-dev is installed)\n");
  std::printf("heap allocations during repeated searches: %zu\n", allocated);
  return allocated == 0 ? 0 : 1;
}
