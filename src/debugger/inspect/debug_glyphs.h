#pragma once
// The user glyphs the debugger puts into an editor's gutter (numbers of the main window's
// glyph image list).
enum TDebugGlyph : unsigned short {
  dgTimerMark = 10,
  dgBreakpoint = 11,
  dgConditional = 12,
  dgPausedLine = 13,
  dgBreakOnPaused = 14,
};
