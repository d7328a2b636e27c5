#pragma once
// The marks of the line a paused script waits at: glyph 13, or 14 on a breakpoint, and the
// yellow line colour, on every row of the line. The main window's pages draw them where they
// show a stop; the editor's modified state stays as it was, since marks are no change of the
// text.
class TBreakpointList;
class TVizodiVidu;

// Marks script line LINE of C; BREAKPOINTS: the tab's list (null: none), asked rather than the
// gutter, so a stray glyph makes no breakpoint.
void ShowPausedMarks(TVizodiVidu& c, const TBreakpointList* breakpoints, int line);
void ClearPausedMarks(TVizodiVidu& c, int line);
