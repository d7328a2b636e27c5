#pragma once
// The breakpoints of one script tab, as its record keeps them: the script lines (1-based,
// as perl and the step call number them, whatever rows word wrap shows) in the order they were set,
// each with the slot of its condition, and the condition texts. Every user of breakpoints
// goes through it: the breakpoint commands, the editing route that moves them with their
// lines, the breakpoint file and the gutter glyphs.
//
// A line carries at most one breakpoint: setting one where one is replaces it. A new
// condition always takes a new slot and a removed breakpoint leaves its slot used; only
// Clear frees the slots.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "debugger/inspect/debug_glyphs.h"

// "Too many breakpoints. You can have a maximum of 30 conditional breakpoints per file"
extern const char* const kTooManyConditions;
// The same for 300 breakpoints of any kind in one tab.
extern const char* const kTooManyBreakpoints;

class TBreakpointList {
 public:
  static constexpr int kMaxBreakpoints = 300;
  static constexpr int kMaxConditions = 30;
  static constexpr size_t kMaxConditionLength = 255;

  int Count() const { return static_cast<int>(entries_.size()); }
  // Condition slots in use.
  int ConditionCount() const { return static_cast<int>(cond_.size()); }
  // The line of breakpoint INDEX (0 to Count()-1).
  int Line(int index) const;
  // The lines of all breakpoints, in order.
  std::vector<int> Lines() const;
  // The condition of breakpoint INDEX, "" for a plain one.
  std::string Condition(int index) const;
  // The index of the breakpoint on LINE, -1 when none.
  int Find(int line) const;
  // The gutter glyph of LINE: dgConditional, dgBreakpoint, or 0 without a breakpoint.
  unsigned short GlyphAt(int line) const;

  // Sets a breakpoint on LINE with CONDITION ("" plain; cut to kMaxConditionLength). Answers
  // "" when it was set, else the message that refuses it (the list stays as it was).
  std::string Set(int line, const std::string& condition);
  void Remove(int index);
  // No breakpoints and every condition slot free again.
  void Clear();
  // Each breakpoint's line becomes WHERE(line); one for which WHERE answers nothing is
  // removed (its condition slot stays used).
  void Relocate(const std::function<std::optional<int>(int line)>& where);

  bool operator==(const TBreakpointList&) const = default;

 private:
  struct TEntry {
    int line = 0;
    int cond = -1;  // index into cond_, -1 for a plain breakpoint
    bool operator==(const TEntry&) const = default;
  };
  std::vector<TEntry> entries_;    // at most kMaxBreakpoints
  std::vector<std::string> cond_;  // at most kMaxConditions texts
};
