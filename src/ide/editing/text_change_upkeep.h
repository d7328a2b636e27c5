#pragma once
// What an editor's text change does to the marks kept by line number: the breakpoints of
// the changed editor's record and the timer marks of its tab follow the lines as lines are
// inserted or removed.
//
// The line count is kept per editor (LASTCOUNT belongs to the changed editor), so a change
// in one tab is never measured against another tab's count.
#include "ide/state/editor_rec.h"
#include "ide/state/timer_marks.h"

struct TLineCountChange {
  bool unchanged = true;      // the line count is what it was: nothing moved
  bool clearAll = false;      // the text is empty: every breakpoint of every tab goes
};

// Where a change that added or removed lines started, in the numbering of the breakpoints' rows.
struct TChangeStart {
  int row = 1;
  // Only blanks lay before the change on its row: the row's own text is moved by an
  // insertion (it follows the new lines) and gone after a removal (the row then shows what
  // followed the removed text, the last removed row's remainder).
  bool beforeText = false;
};

// The editor of tab TAB (record REC) now has NEWCOUNT lines after a change that started at
// AT; LASTCOUNT is its count after its previous change and becomes NEWCOUNT. Each mark
// follows its line's text, so it stays with the statement it was set on. With
// d = NEWCOUNT - LASTCOUNT and r = AT.row:
//  - d > 0: a mark after r moves down by d, and one on r too when AT.beforeText;
//  - d < 0, AT.beforeText: rows r to r - d - 1 are gone, a mark there is removed and a mark
//    from row r - d on moves up by -d;
//  - d < 0 otherwise: row r keeps its mark, the rows joined into it (r + 1 to r - d) lose
//    theirs, later marks move up by -d.
// The rows r to r + max(d, 0) afterwards are the ones whose glyphs the editor may have left
// elsewhere; the caller paints them again from the marks.
TLineCountChange FollowLineCount(editor_rec& rec, int tab, TTimerMarks& marks, int& lastCount, int newCount,
                                 TChangeStart at);
