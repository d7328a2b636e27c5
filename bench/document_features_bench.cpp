// Document features benchmark (Release build):
//  - re-wrapping documents of 20,000 and 200,000 lines of 200 characters: word wrap turned
//    on at column 80, the column changed to 60, word wrap turned off; against a baseline
//    measured in the same run: building the same document through the mutation core, as a
//    load does. The first round pays for fresh memory (page faults), which is reported on its
//    own; the figures are the best of three rounds on the same document. The time must grow
//    no faster than the text: the 200,000-line figures are about ten times the 20,000-line
//    ones.
//  - custom marks: 1,000, 10,000 and 100,000 marks added in ascending order, then one
//    character typed near the start of the document that holds them (which moves every mark),
//    against the same keystroke in the document without marks.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"

namespace {
// LINES lines of 200 characters: words of 1 to 12 letters between single blanks.
std::string Lines(int lines) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> wordLength(1, 12);
  std::string text;
  text.reserve(static_cast<size_t>(lines) * 201);
  for (int i = 0; i < lines; ++i) {
    std::string line;
    while (line.size() < 200) {
      if (!line.empty()) line += ' ';
      line.append(static_cast<size_t>(wordLength(rng)), static_cast<char>('a' + line.size() % 26));
    }
    line.resize(200);
    if (line.back() == ' ') line.back() = 'z';
    text += line;
    text += '\r';
  }
  return text;
}

void SetWrap(TCustomVizodiVidu& c, bool on) {
  uint32_t options = c.Settings().Options;
  c.SetOptionBits(on ? (options | smoWordWrap) : (options & ~smoWordWrap), false);
}

struct TWrapTimes {
  double baseline, firstOn, on, column, off;
  int rows;
};

TWrapTimes Rewrap(int lines) {
  const std::string text = Lines(lines);
  TWrapTimes t{1e9, 0, 1e9, 1e9, 1e9, 0};
  for (int round = 0; round < 3; ++round) {
    TCustomVizodiVidu fresh;
    t.baseline = std::min(t.baseline, Best(1, [&] { fresh.LoadText(text); }));
  }
  TCustomVizodiVidu c;
  c.LoadText(text);
  for (int round = 0; round < 3; ++round) {
    c.SetWrapColumn(80);
    double on = Best(1, [&] { SetWrap(c, true); });
    if (round == 0) t.firstOn = on;
    t.on = std::min(t.on, on);
    t.rows = c.Document().NumLines;
    t.column = std::min(t.column, Best(1, [&] { c.SetWrapColumn(60); }));
    t.off = std::min(t.off, Best(1, [&] { SetWrap(c, false); }));
    if (c.Document().NumLines != lines) std::printf("unexpected row count %d\n", c.Document().NumLines);
  }
  return t;
}

// Adds COUNT marks in ascending order to a document of 100 characters a mark and types one
// character near its start; answers the times in milliseconds.
void Marks(int count) {
  const std::string text = Lines(count / 2 + 1);
  TCustomVizodiVidu plain;
  plain.LoadText(text);
  auto type = [](TCustomVizodiVidu& c) {
    c.Select({5, 5});
    c.SetSelText("x");
  };
  double keyPlain = Best(1, [&] { type(plain); });

  TCustomVizodiVidu c;
  c.LoadText(text);
  double add = Best(1, [&] {
    for (int i = 0; i < count; ++i) c.AddMark(i * 100 + 10, 5, i);
  });
  double key = Best(1, [&] { type(c); });
  int notified = 0;
  c.OnMarkChange = [&](TObject*, int32_t) { ++notified; };
  double keyNotified = Best(1, [&] { type(c); });
  std::printf("%7d marks: added in %8.2f ms (%5.3f us a mark); a keystroke near the start %7.3f ms "
              "(%7.3f ms with a change handler, %d calls), without marks %6.3f ms\n",
              count, add * 1e3, add * 1e6 / count, key * 1e3, keyNotified * 1e3, notified, keyPlain * 1e3);
}
}  // namespace

int main() {
  std::printf("Re-wrapping lines of 200 characters (ms)\n");
  TWrapTimes small = Rewrap(20000), large = Rewrap(200000);
  for (const auto& [lines, t] : {std::pair{20000, small}, std::pair{200000, large}}) {
    std::printf("%7d lines, %7d rows at column 80: wrap on %8.2f (first time %8.2f), column 60 %8.2f, "
                "wrap off %8.2f; building the document %8.2f (wrap on / building %.2f)\n",
                lines, t.rows, t.on * 1e3, t.firstOn * 1e3, t.column * 1e3, t.off * 1e3, t.baseline * 1e3,
                t.on / t.baseline);
  }
  std::printf("growth for ten times the text: wrap on x%.1f (first time x%.1f), column 60 x%.1f, wrap off x%.1f "
              "(building x%.1f)\n",
              large.on / small.on, large.firstOn / small.firstOn, large.column / small.column, large.off / small.off,
              large.baseline / small.baseline);
  std::printf("\nCustom marks\n");
  for (int count : {1000, 10000, 100000}) Marks(count);
  return 0;
}
