#pragma once
// What an editor's text change does to the marks kept by line number: the breakpoints of
// the changed editor's record and the timer marks of its tab follow the lines as lines are
// inserted or removed.
//
// The line count is kept per editor (LASTCOUNT belongs to the changed editor), so a change
// in one tab is never measured against another tab's count.
#include "ide/editor_rec.h"
#include "ide/timer_marks.h"

struct TLineCountChange {
  bool unchanged = true;      // the line count is what it was: nothing moved
  bool clearAll = false;      // the text is empty: every breakpoint of every tab goes
};

// The editor of tab TAB (record REC) now has NEWCOUNT lines, the caret on row CARETROW
// (the numbering of bpLine); LASTCOUNT is its count after its previous change and becomes
// NEWCOUNT. With d = NEWCOUNT - LASTCOUNT:
//  - d < 0: a mark on CARETROW or inside the removed block (up to CARETROW - d - 1) is
//    removed; a mark after the block moves up by -d;
//  - d > 0: a mark after CARETROW moves down by d.
TLineCountChange FollowLineCount(editor_rec& rec, int tab, TTimerMarks& marks, int& lastCount, int newCount,
                                 int caretRow);
