// The reference editor of editor_bench: QScintilla with its Perl lexer, doing what
// editor_bench does with the same file, and printing the same line.
//   editor_bench_qsci FILE [NEEDLE [NEEDLE2 NEEDLE4]]
//  - load: the bytes into the editor (single-byte text), the undo buffer emptied;
//  - lex: the Perl lexer set and the whole text styled;
//    both in a fresh editor in each of three rounds after an untimed one, the best counting
//    (as editor_bench times its own);
//  - find, find2, find4: a search for NEEDLE, NEEDLE2 and NEEDLE4 over the whole text (case
//    ignored, as editor_bench's), each the best of five;
//  - type1000: 1,000 characters inserted one after the other at the middle (at most at
//    character 1,000,000, where editor_bench types), each followed by
//    the styling a view needs (from the line of the change to a screenful below it);
//  - rss_delta_MB, heap_delta_MB: what editor_bench measures (editor_bench_line.h), from before
//    the last round's load to the end.
// Runs on Qt's offscreen platform; the editor is never shown.
#include <Qsci/qscilexerperl.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <algorithm>
#include <memory>
#include <utility>
#include <cstring>

#include "editor_bench_line.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 5 || argc == 4) {
    std::fprintf(stderr, "usage: editor_bench_qsci FILE [NEEDLE [NEEDLE2 NEEDLE4]]\n");
    return 2;
  }
  FixAllocator();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::string bytes;
  if (!ReadWholeFile(argv[1], bytes)) {
    std::fprintf(stderr, "editor_bench_qsci: cannot read %s\n", argv[1]);
    return 1;
  }
  const char* needle = argc >= 3 ? argv[2] : kMissingNeedle;
  TEditorBenchLine r;
  r.bytes = bytes.size();
  r.lines = CountLines(bytes);

  using S = QsciScintillaBase;
  // As editor_bench does: one untimed round, then kTimedRounds, each in a fresh editor; the
  // best of the timed rounds counts, and the editor of the last one stays.
  constexpr int kTimedRounds = 3;
  r.loadMs = r.lexMs = 1e9;
  std::unique_ptr<QsciScintilla> editor;
  std::unique_ptr<QsciLexerPerl> lexer;
  double rss0 = 0, heap0 = 0;
  for (int round = 0; round <= kTimedRounds; ++round) {
    editor.reset();
    lexer.reset();
    editor = std::make_unique<QsciScintilla>();
    editor->setUtf8(false);
    lexer = std::make_unique<QsciLexerPerl>();
    rss0 = HeldResidentMB();
    heap0 = AllocatedMB();
    const double loadMs = ThreadMsOf([&] {
      editor->SendScintilla(S::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.data());
      editor->SendScintilla(S::SCI_EMPTYUNDOBUFFER);
    });
    const double lexMs = ThreadMsOf([&] {
      editor->setLexer(lexer.get());
      editor->SendScintilla(S::SCI_COLOURISE, 0UL, -1L);
    });
    if (round == 0) continue;
    r.loadMs = std::min(r.loadMs, loadMs);
    r.lexMs = std::min(r.lexMs, lexMs);
  }
  QsciScintilla& sci = *editor;
  const long length = sci.SendScintilla(S::SCI_GETLENGTH);
  auto find = [&](const char* key) {
    double best = 1e9;
    long hit = -1;
    for (int i = 0; i < 5; ++i) {
      best = std::min(best, ThreadMsOf([&] {
        sci.SendScintilla(S::SCI_SETSEARCHFLAGS, 0UL);
        sci.SendScintilla(S::SCI_SETTARGETSTART, 0UL);
        sci.SendScintilla(S::SCI_SETTARGETEND, static_cast<unsigned long>(length));
        hit = sci.SendScintilla(S::SCI_SEARCHINTARGET, static_cast<unsigned long>(std::strlen(key)), key);
      }));
    }
    if (hit >= 0 && std::strcmp(key, needle) != 0) std::fprintf(stderr, "editor_bench_qsci: %s occurs\n", key);
    return std::pair{best, hit};
  };
  const auto [findMs, hit] = find(needle);
  r.findMs = findMs;
  if (argc == 5) {
    r.find2Ms = find(argv[3]).first;
    r.find4Ms = find(argv[4]).first;
  }
  const long middle = std::min(length / 2, 1'000'000L);
  r.type1000Ms = ThreadMsOf([&] {
    for (long i = 0; i < 1000; ++i) {
      const long at = middle + i;
      sci.SendScintilla(S::SCI_INSERTTEXT, static_cast<unsigned long>(at), "x");
      const long line = sci.SendScintilla(S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(at));
      const long from = sci.SendScintilla(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
      const long to = sci.SendScintilla(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 60));
      sci.SendScintilla(S::SCI_COLOURISE, static_cast<unsigned long>(from), to < 0 ? -1L : to);
    }
  });
  r.rssDeltaMB = HeldResidentMB() - rss0;
  r.heapDeltaMB = AllocatedMB() - heap0;
  r.Print();
  if (hit < 0 && std::strcmp(needle, kMissingNeedle) != 0) std::fprintf(stderr, "editor_bench_qsci: needle not found\n");
  return 0;
}
