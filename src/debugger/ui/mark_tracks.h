#pragma once
// The breakpoints and timer marks of one editor follow their lines' text through every edit:
// each marked line carries a line track in the editor, and after an edit the tracks tell the
// marks' owners (the tab's breakpoint list, the IDE's timer marks) where the lines went. The
// owners keep the lines; a tag only remembers the line it was last seen on.
#include <cstdint>
#include <vector>

#include "debugger/inspect/breakpoint_list.h"
#include "debugger/inspect/timer_marks.h"

class TCustomVizodiVidu;

enum class TMarkKind { Breakpoint, Timer };

class TMarkTracks {
 public:
  // Tags script line LINE of C for a mark of KIND.
  void Add(TCustomVizodiVidu& c, TMarkKind kind, int line);
  // Drops the tag of KIND on LINE.
  void Remove(TCustomVizodiVidu& c, TMarkKind kind, int line);
  // Drops every tag of KIND.
  void Clear(TCustomVizodiVidu& c, TMarkKind kind);
  bool Empty() const { return tags_.empty(); }

  // After an edit of C (the editor of tab TAB): every breakpoint of LIST and every timer mark
  // of the tab moves to its tag's line; a mark whose line the edit took goes with it.
  void Follow(TCustomVizodiVidu& c, TBreakpointList& list, int tab, TTimerMarks& marks);

 private:
  struct TTag {
    int32_t id;
    TMarkKind kind;
    int line;  // where the tag was after the last edit
  };
  std::vector<TTag> tags_;
};
