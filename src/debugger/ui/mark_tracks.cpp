#include "debugger/ui/mark_tracks.h"

#include <algorithm>
#include <map>
#include <optional>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/script_lines.h"

void TMarkTracks::Add(TCustomVizodiVidu& c, TMarkKind kind, int line) {
  Remove(c, kind, line);
  const int32_t id = c.AddLineTrack(FirstRowOfScriptLine(c, line), line);
  if (id >= 0) tags_.push_back({id, kind, line});
}

void TMarkTracks::Remove(TCustomVizodiVidu& c, TMarkKind kind, int line) {
  // A tag whose line went while nobody followed (a text replaced whole) goes too.
  std::erase_if(tags_, [&](const TTag& t) {
    const bool valid = c.IsLineTrackIDValid(t.id);
    const bool match = t.kind == kind && t.line == line;
    if (valid && match) c.RemoveLineTrack(t.id);
    return !valid || match;
  });
}

void TMarkTracks::Clear(TCustomVizodiVidu& c, TMarkKind kind) {
  std::erase_if(tags_, [&](const TTag& t) {
    if (t.kind != kind) return false;
    if (c.IsLineTrackIDValid(t.id)) c.RemoveLineTrack(t.id);
    return true;
  });
}

void TMarkTracks::Follow(TCustomVizodiVidu& c, TBreakpointList& list, int tab, TTimerMarks& marks) {
  if (tags_.empty()) return;
  // Old line -> new line (nothing: gone), per kind. A line whose tag lives wins over a stale
  // tag of the same line.
  std::map<int, std::optional<int>> moved[2];
  for (const TTag& t : tags_) {
    auto& m = moved[static_cast<int>(t.kind)];
    if (c.IsLineTrackIDValid(t.id)) {
      m[t.line] = ScriptLineOfRow(c, c.LineTrackIDToLineNo(t.id));
    } else {
      m.try_emplace(t.line, std::nullopt);
    }
  }
  std::erase_if(tags_, [&](TTag& t) {
    if (!c.IsLineTrackIDValid(t.id)) return true;
    t.line = *moved[static_cast<int>(t.kind)][t.line];
    c.SetLineTrackData(t.id, t.line);
    return false;
  });
  auto where = [](const std::map<int, std::optional<int>>& m, int line) -> std::optional<int> {
    auto it = m.find(line);
    return it == m.end() ? std::optional<int>(line) : it->second;
  };
  const auto& breaks = moved[static_cast<int>(TMarkKind::Breakpoint)];
  if (!breaks.empty()) list.Relocate([&](int line) { return where(breaks, line); });
  const auto& timers = moved[static_cast<int>(TMarkKind::Timer)];
  if (timers.empty()) return;
  // Each mark on its own: removing one must not skip the one that moves into its place.
  for (int i = 0; i < marks.count;) {
    TTimerMarkPlace& m = marks.mark[static_cast<size_t>(i)];
    if (m.tab != tab) {
      ++i;
    } else if (const std::optional<int> line = where(timers, m.line)) {
      m.line = *line;
      ++i;
    } else {
      marks.Remove(i);
    }
  }
}
