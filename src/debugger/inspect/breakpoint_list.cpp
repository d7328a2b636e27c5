/*
 * Keeps a tab's breakpoints as entries of a line and a condition slot, with the condition texts in
 * a vector that only grows until Clear. Set replaces an entry or appends one. Remove and Relocate
 * drop entries without touching cond_. The lookups map an index to its line or, through its slot,
 * to its text.
 */
#include "debugger/inspect/breakpoint_list.h"

#include <utility>

namespace {
// The messages are built from the limits, so they follow the constants; the exported message
// pointers below point into these strings.
const std::string kConditionsText = "Too many breakpoints. You can have a maximum of " +
                                    std::to_string(TBreakpointList::kMaxConditions) +
                                    " conditional breakpoints per file";
const std::string kBreakpointsText = "Too many breakpoints. You can have a maximum of " +
                                     std::to_string(TBreakpointList::kMaxBreakpoints) + " breakpoints per file";
}  // namespace

const char* const kTooManyConditions = kConditionsText.c_str();
const char* const kTooManyBreakpoints = kBreakpointsText.c_str();

int TBreakpointList::Line(int index) const {
  return index >= 0 && index < Count() ? entries_[static_cast<size_t>(index)].line : 0;
}

std::vector<int> TBreakpointList::Lines() const {
  std::vector<int> lines;
  for (const TEntry& e : entries_) lines.push_back(e.line);
  return lines;
}

std::string TBreakpointList::Condition(int index) const {
  if (index < 0 || index >= Count()) return "";
  const int c = entries_[static_cast<size_t>(index)].cond;
  return c >= 0 ? cond_[static_cast<size_t>(c)] : "";
}

int TBreakpointList::Find(int line) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].line == line) return static_cast<int>(i);
  return -1;
}

unsigned short TBreakpointList::GlyphAt(int line) const {
  const int index = Find(line);
  if (index < 0) return 0;
  return Condition(index).empty() ? dgBreakpoint : dgConditional;
}

std::string TBreakpointList::Set(int line, const std::string& condition) {
  int index = Find(line);
  // Only a new line is refused at 300; replacing the breakpoint on a line already set is still
  // allowed.
  if (index < 0 && Count() >= kMaxBreakpoints) return kTooManyBreakpoints;
  int slot = -1;
  if (!condition.empty()) {
    const std::string text = condition.substr(0, kMaxConditionLength);
    // The comparison uses the text cut to 255 characters. The same condition on the same line
    // changes nothing and takes no slot.
    if (index >= 0 && Condition(index) == text) return "";
    // The slot limit applies to replacements too: with 30 slots used, changing an existing
    // breakpoint's condition is refused. Setting a plain breakpoint on a conditional line makes it
    // plain, and the old slot stays used.
    if (ConditionCount() >= kMaxConditions) return kTooManyConditions;
    slot = ConditionCount();
    cond_.push_back(text);
  }
  if (index < 0) {
    index = Count();
    entries_.emplace_back();
  }
  // Both fields are overwritten; the slot is -1 for a plain breakpoint.
  entries_[static_cast<size_t>(index)] = {line, slot};
  return "";
}

void TBreakpointList::Remove(int index) {
  if (index < 0 || index >= Count()) return;
  entries_.erase(entries_.begin() + index);
}

void TBreakpointList::Clear() {
  entries_.clear();
  cond_.clear();
}

void TBreakpointList::Relocate(const std::function<std::optional<int>(int line)>& where) {
  std::vector<TEntry> kept;
  // The surviving entries keep their order; each entry is a copy, so a dropped one leaves the list
  // untouched until the final move.
  for (TEntry e : entries_) {
    const std::optional<int> line = where(e.line);
    if (!line) continue;
    e.line = *line;
    kept.push_back(e);
  }
  entries_ = std::move(kept);
}
