#include "ide/editing/text_change_upkeep.h"

#include <optional>

namespace {
// Where a mark on LINE goes: its new line, nothing when its line is gone.
std::optional<int> Follow(int line, TChangeStart at, int d) {
  // The first row whose text the change touches beyond what stays on row r.
  const int first = at.beforeText ? at.row : at.row + 1;
  if (d < 0) {
    if (line >= first && line < first - d) return std::nullopt;
    return line >= first - d ? line + d : line;
  }
  return line >= first ? line + d : line;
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
    } else if (const std::optional<int> line = Follow(m.line, at, d)) {
      m.line = *line;
      ++i;
    } else {
      marks.Remove(i);
    }
  }
  rec.breakpoints.Relocate([&](int line) { return Follow(line, at, d); });
  return result;
}
