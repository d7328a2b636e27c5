#include "ide/editing/text_change_upkeep.h"

namespace {
enum class TMove { Keep, Remove, Shift };

TMove MoveOf(int line, TChangeStart at, int d) {
  // The first row whose text the change touches beyond what stays on row r.
  const int first = at.beforeText ? at.row : at.row + 1;
  if (d < 0) {
    if (line >= first && line < first - d) return TMove::Remove;
    return line >= first - d ? TMove::Shift : TMove::Keep;
  }
  return line >= first ? TMove::Shift : TMove::Keep;
}
}  // namespace

TLineCountChange FollowLineCount(editor_rec& rec, int tab, TTimerMarks& marks, int& lastCount, int newCount,
                                 TChangeStart at) {
  TLineCountChange result;
  if (newCount == lastCount) return result;
  result.unchanged = false;
  result.clearAll = newCount == 0;
  const int d = newCount - lastCount;
  lastCount = newCount;

  // Each mark on its own: removing one must not skip the one that moves into its place.
  for (int i = 0; i < marks.count;) {
    TTimerMarkPlace& m = marks.mark[i];
    if (m.tab != tab) {
      ++i;
      continue;
    }
    switch (MoveOf(m.line, at, d)) {
      case TMove::Remove: marks.Remove(i); continue;
      case TMove::Shift: m.line += d; break;
      case TMove::Keep: break;
    }
    ++i;
  }

  for (int i = 0; i < rec.bpCount;) {
    switch (MoveOf(rec.bpLine[i], at, d)) {
      case TMove::Remove:
        for (int j = i; j + 1 < rec.bpCount; ++j) {
          rec.bpLine[j] = rec.bpLine[j + 1];
          rec.bpCond[j] = rec.bpCond[j + 1];
        }
        --rec.bpCount;
        continue;
      case TMove::Shift: rec.bpLine[i] += d; break;
      case TMove::Keep: break;
    }
    ++i;
  }
  return result;
}
