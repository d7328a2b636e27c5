/*
 * Shows and clears the paused line's marks inside a TKeepModified scope, so the editor's modified
 * state outlives them. On a breakpoint both glyphs go on the line, and clearing always takes both
 * off and resets the colour.
 */
#include "debugger/ui/paused_marks.h"

#include "debugger/inspect/breakpoint_list.h"
#include "debugger/inspect/debug_glyphs.h"
#include "debugger/ui/keep_modified.h"
#include "editor/control/script_lines.h"
#include "editor/ui/vizodi_vidu_widget.h"

namespace {
constexpr int32_t kPausedColor = 0x00FFFF;  // clYellow
}  // namespace

void ShowPausedMarks(TVizodiVidu& c, const TBreakpointList* breakpoints, int line) {
  TKeepModified keep(c);
  // A null list or a line that Find does not locate counts as no breakpoint.
  const bool onBreak = breakpoints && breakpoints->Find(line) >= 0;
  AddScriptLineGlyph(c, onBreak ? dgBreakOnPaused : dgPausedLine, line);
  if (onBreak) AddScriptLineGlyph(c, dgPausedLine, line);
  SetScriptLineColor(c, line, kPausedColor);
}

void ClearPausedMarks(TVizodiVidu& c, int line) {
  TKeepModified keep(c);
  RemoveScriptLineGlyph(c, dgPausedLine, line);
  RemoveScriptLineGlyph(c, dgBreakOnPaused, line);
  SetScriptLineColor(c, line, -1);
}
