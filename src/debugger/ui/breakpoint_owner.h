#pragma once
// What the IDE hands the breakpoint commands, once, where the parts are put together; the
// commands read the IDE's state through these alone.
#include <functional>

#include "debugger/inspect/breakpoint_list.h"
#include "debugger/inspect/timer_marks.h"

struct TBreakpointOwner {
  std::function<int()> activeTab;                        // the tab the user works in
  std::function<int()> tabCount;                         // the open tabs
  std::function<TBreakpointList*(int tab)> breakpoints;  // tab TAB's list, null when there is no such tab
  std::function<TTimerMarks&()> timerMarks;              // the two marks of Execute and Time
  std::function<int()> marginStyle;                      // the setting `marginstyle`
};
