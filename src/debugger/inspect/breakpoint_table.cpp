/*
 * Applies the breakpoint rules to fixed arrays owned by the tab's record, reached through
 * references, and defines the messages and the caret placement. bpCount and condCount say how much
 * of each array is in use. Set writes only after every limit check has passed, so a refused call
 * leaves the arrays unchanged.
 */
#include "debugger/inspect/breakpoint_table.h"

#include "debugger/perl/statement_scanner.h"

const char* const kTooManyConditions =
    "Too many breakpoints. You can have a maximum of 30 conditional breakpoints per file";
const char* const kTooManyBreakpoints =
    "Too many breakpoints. You can have a maximum of 300 breakpoints per file";
const char* const kCannotBreak = "Cannot break on this line";
const char* const kTwoTimersSet =
    "You have already set two timers. You must clear at least one before setting another.";

int TBreakpointTable::Find(int row) const {
  // The loop also stops at kMaxTabBreakpoints, so a count above 300 cannot read past the arrays.
  for (int i = 0; i < bpCount && i < kMaxTabBreakpoints; ++i)
    if (bpLine[static_cast<size_t>(i)] == row) return i;
  return -1;
}

std::string TBreakpointTable::Condition(int index) const {
  if (index < 0 || index >= bpCount) return "";
  int c = bpCond[static_cast<size_t>(index)];
  // A slot outside the cond array answers "" as a plain breakpoint would.
  return c >= 0 && c < kMaxTabConditions ? cond[static_cast<size_t>(c)] : "";
}

std::string TBreakpointTable::Set(int row, const std::string& condition) {
  int index = Find(row);
  if (index < 0 && bpCount >= kMaxTabBreakpoints) return kTooManyBreakpoints;
  int condIndex = -1;
  if (!condition.empty()) {
    // The same text on the same row changes nothing and takes no slot.
    if (index >= 0 && Condition(index) == condition) return "";
    if (condCount >= kMaxTabConditions) return kTooManyConditions;
    // The next free slot is taken: with condCount 3 the condition goes to slot 3 and condCount
    // becomes 4.
    condIndex = condCount++;
    cond[static_cast<size_t>(condIndex)] = condition.substr(0, kMaxConditionText);
  }
  // A new breakpoint is appended after the ones in use.
  if (index < 0) index = bpCount++;
  bpLine[static_cast<size_t>(index)] = row;
  bpCond[static_cast<size_t>(index)] = condIndex;
  return "";
}

void TBreakpointTable::Remove(int index) {
  if (index < 0 || index >= bpCount) return;
  // Later entries shift down one place, which keeps the set order; the removed breakpoint's
  // condition slot is not freed.
  for (int i = index; i + 1 < bpCount; ++i) {
    bpLine[static_cast<size_t>(i)] = bpLine[static_cast<size_t>(i + 1)];
    bpCond[static_cast<size_t>(i)] = bpCond[static_cast<size_t>(i + 1)];
  }
  --bpCount;
}

void TBreakpointTable::Clear() {
  // Only the counters are reset; old values stay in the arrays, but the lookups stop at bpCount.
  bpCount = 0;
  condCount = 0;
}

// Pads a CR-to-LF copy with three line ends for the scanner and answers only statements that start
// inside the original text.
bool FindBreakStatement(const std::string& text, size_t caretOffset, size_t& statementOffset) {
  // The scanner wants LF line ends; the editor's CR count the same.
  std::string scan = text;
  for (char& c : scan)
    if (c == '\r') c = '\n';
  scan += "\n\n\n";
  size_t lineStart = caretOffset > scan.size() ? scan.size() : caretOffset;
  while (lineStart > 0 && scan[lineStart - 1] != '\n') --lineStart;
  ScanState state;
  size_t at = 0, statement = 0, next = 0;
  while (NextStatement(scan, at, state, statement, next)) {
    if (statement >= lineStart && statement < text.size()) {
      statementOffset = statement;
      return true;
    }
    if (next == std::string::npos) break;
    at = next;
  }
  return false;
}
