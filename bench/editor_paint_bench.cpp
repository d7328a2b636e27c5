// Editor painting benchmark (Release), against QScintilla measured in the same run on the same
// text, font and view size (QScintilla is linked into this benchmark only):
//  - a full repaint of an 80 by 50 view of highlighted, tab-heavy Perl;
//  - PageDown through a 20 MB Perl file, each page painted.
// Both again on the same text with characters beyond ASCII in UTF-8 on every line (our
// control only), against its ASCII twin (WithUtf8OnEveryLine): the aim is at most 1.5 times
// the twin's times. The two take turns (the repaints nine times each, the best counting; the
// PageDown in sixteen stretches of the same pages each), so that neither meets a busy spell
// of the machine alone.
// Both widgets paint on Qt's offscreen platform, and both start with the whole text
// highlighted, so that the times are painting alone: our control takes its highlight codes
// before the timing (SM_SETFORMATS), QScintilla styles the whole text (SCI_COLOURISE) before it.
// Usage: editor_paint_bench [megabytes]
#include <QApplication>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/support/perl_demo_highlight.h"
#include "bench_support.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "platform/ui/text_codec.h"

#ifdef QM_HAVE_QSCINTILLA
#include <Qsci/qscilexerperl.h>
#include <Qsci/qsciscintilla.h>
#endif

namespace {
// Perl text whose indentation is tabs: every four leading blanks become one tab.
std::string TabbedPerl(size_t size) {
  const std::string text = PerlText(size);
  std::string out;
  out.reserve(text.size());
  bool lineStart = true;
  int blanks = 0;
  for (char ch : text) {
    if (lineStart && ch == ' ') {
      if (++blanks == 4) {
        out += '\t';
        blanks = 0;
      }
      continue;
    }
    if (lineStart) out.append(static_cast<size_t>(blanks), ' ');
    blanks = 0;
    lineStart = ch == '\n';
    out += ch;
  }
  return out;
}

constexpr int kColumns = 80;
constexpr int kRows = 50;

struct TOurs {
  TVizodiViduWidget w;
  TVizodiVidu& c = w.Control();
  explicit TOurs(const std::string& text) {
    c.SetFont({"Courier New", 10, 1, clWindowText, 0});
    c.Settings().TabDefault = 4;
    DemoPerlFormats(c.Settings());
    c.Settings().Options |= smoLineNumbers;
    w.show();
    w.resize(800, 600);
    c.LoadText(text);
    const std::vector<uint8_t> codes = DemoPerlTokens(c.Text());
    c.Perform(SM_SETFORMATS, 0, reinterpret_cast<intptr_t>(codes.data()));
    w.PaintBackBuffer();
    // The frame around the viewport, then exactly 80 by 50 cells.
    const QSize frame = w.size() - w.viewport()->size();
    w.resize(frame + QSize(c.LeftRefPoint() + kColumns * c.GetCharWidth(), kRows * c.GetLineHeight()));
    QApplication::processEvents();
  }
  void FullRepaint() {
    c.Perform(WM_PAINT, 0, 0);  // every row is drawn afresh
    w.viewport()->repaint();
  }
  void PageDown() {
    c.Perform(WM_VSCROLL, 3, 0);
    w.viewport()->repaint();
  }
};

#ifdef QM_HAVE_QSCINTILLA
struct TTheirs {
  QsciScintilla e;
  QsciLexerPerl lexer;
  TTheirs(const std::string& text, const QSize& viewport) {
    QFont font = TQtFontCache::MakeFont({"Courier New", 10, 1, clWindowText, 0});
    lexer.setDefaultFont(font);
    lexer.setFont(font);
    e.setLexer(&lexer);
    e.setTabWidth(4);
    e.setMarginLineNumbers(0, true);
    e.setMarginWidth(0, 34);
    e.setText(DecodeText(text));
    e.SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
    e.show();
    e.resize(800, 600);
    QApplication::processEvents();
    const QSize frame = e.size() - e.viewport()->size();
    e.resize(frame + viewport);
    QApplication::processEvents();
  }
  void FullRepaint() { e.viewport()->repaint(); }
  void PageDown() {
    e.SendScintilla(QsciScintilla::SCI_PAGEDOWN);
    e.viewport()->repaint();
  }
};
#endif

// The UTF-8 text's time against its ASCII twin's; false when the aim of 1.5 is missed.
bool Utf8Aim(const char* what, double utf8, double ascii) {
  const double ratio = utf8 / ascii;
  std::printf("%-44s %9.3f ms  against its ASCII twin %9.3f ms %6.2f (aim <= 1.50) %s\n", what, utf8 * 1e3,
              ascii * 1e3, ratio, ratio <= 1.5 ? "met" : "MISSED");
  return ratio <= 1.5;
}

void Report(const char* what, double ours, double theirs) {
  if (theirs > 0)
    std::printf("%-44s %9.3f ms  QScintilla %9.3f ms  ratio %.2f\n", what, ours * 1e3, theirs * 1e3, ours / theirs);
  else
    std::printf("%-44s %9.3f ms  (QScintilla not built in)\n", what, ours * 1e3);
}
}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
  std::printf("both editors hold the whole text highlighted before any timing: painting alone is timed\n");

  bool met = true;
  // A full repaint of 80 by 50 cells, from a place in the middle of the text.
  {
    const std::string text = TabbedPerl(400 * 1024);
    // 50 repaints of the view from row 3,000, painted once before.
    auto repaints = [](TOurs& ours) {
      ours.c.NewScrollPos(0, 3000, false, true);
      ours.w.PaintBackBuffer();
      return [&ours] {
        for (int i = 0; i < 50; ++i) ours.FullRepaint();
      };
    };
    TOurs ours(text);
    const auto oursRepaints = repaints(ours);
    std::printf("view: %d columns, %d rows; %d tabs in the text\n", ours.c.VisibleColumns(), ours.c.VisibleRows(),
                static_cast<int>(std::count(text.begin(), text.end(), '\t')));
    const double us = Best(5, oursRepaints) / 50;
    {
      // The UTF-8 text and its twin take turns, as a view's repaint takes about a millisecond.
      TOurs utf8(WithUtf8OnEveryLine(text)), twin(WithUtf8OnEveryLine(text, true));
      const auto [utf8Time, twinTime] = BestInTurn(9, repaints(utf8), repaints(twin));
      met &= Utf8Aim("full repaint, UTF-8 on every line", utf8Time / 50, twinTime / 50);
    }
    double them = 0;
#ifdef QM_HAVE_QSCINTILLA
    TTheirs theirs(text, ours.w.viewport()->size());
    theirs.e.setFirstVisibleLine(3000);
    theirs.FullRepaint();
    them = Best(5, [&] {
      for (int i = 0; i < 50; ++i) theirs.FullRepaint();
    }) / 50;
#endif
    Report("full repaint, 80 x 50 highlighted Perl", us, them);
  }

  // PageDown through the whole file, every page painted.
  {
    const std::string text = TabbedPerl(megabytes * 1024 * 1024);
    TOurs ours(text);
    const int pages = ours.c.Document().NumLines / std::max(ours.c.VisibleRows(), 1);
    const int steps = std::min(pages, 4000);
    const double us = Best(1, [&] {
      for (int i = 0; i < steps; ++i) ours.PageDown();
    }) / steps;
    {
      // Both documents at once, paging in turns through the same stretch of pages, the one
      // first in a turn second in the next: a busy spell of the machine falls on both alike.
      TOurs utf8(WithUtf8OnEveryLine(text)), twin(WithUtf8OnEveryLine(text, true));
      constexpr int kTurns = 16;
      double utf8Time = 0, twinTime = 0;
      for (int turn = 0; turn < kTurns; ++turn) {
        const int pagesNow = steps * (turn + 1) / kTurns - steps * turn / kTurns;
        auto pages = [pagesNow](TOurs& doc) {
          return Best(1, [&] {
            for (int i = 0; i < pagesNow; ++i) doc.PageDown();
          });
        };
        if (turn % 2 == 0) {
          utf8Time += pages(utf8);
          twinTime += pages(twin);
        } else {
          twinTime += pages(twin);
          utf8Time += pages(utf8);
        }
      }
      met &= Utf8Aim("PageDown, UTF-8 on every line, per page", utf8Time / steps, twinTime / steps);
    }
    double them = 0;
#ifdef QM_HAVE_QSCINTILLA
    TTheirs theirs(text, ours.w.viewport()->size());
    them = Best(1, [&] {
      for (int i = 0; i < steps; ++i) theirs.PageDown();
    }) / steps;
#endif
    char what[80];
    std::snprintf(what, sizeof what, "PageDown, %zu MB, per page (%d pages)", megabytes, steps);
    Report(what, us, them);
  }
  return met ? 0 : 1;
}
