#pragma once
// The breakpoints of one tab as the commands change them: rows (1-based), a condition index
// per breakpoint (-1 plain) and the condition texts used. The fields belong to the tab's
// record; the table only refers to them, so the debugger core needs no IDE types.
// A row carries at most one breakpoint: setting one where one is replaces it.
#include <array>
#include <string>

constexpr int kMaxTabBreakpoints = 300;
constexpr int kMaxTabConditions = 30;
constexpr size_t kMaxConditionText = 255;

extern const char* const kTooManyConditions;
extern const char* const kTooManyBreakpoints;
extern const char* const kCannotBreak;
extern const char* const kTwoTimersSet;

struct TBreakpointTable {
  std::array<int, kMaxTabBreakpoints>& bpLine;
  std::array<int, kMaxTabBreakpoints>& bpCond;
  int& bpCount;
  int& condCount;
  std::array<std::string, kMaxTabConditions>& cond;

  // The index of the breakpoint on ROW, -1 when none.
  int Find(int row) const;
  // The condition of breakpoint INDEX, "" for a plain one.
  std::string Condition(int index) const;
  // Sets a breakpoint on ROW with CONDITION ("" plain). Answers "" when it was set, else the
  // message that refuses it (the table stays as it was). A new condition always takes a new
  // slot; slots are freed only by Clear.
  std::string Set(int row, const std::string& condition);
  void Remove(int index);
  void Clear();
};

// Where a breakpoint for a caret at CARET_OFFSET goes: the start of the first breakable
// statement whose line starts at or after the caret's line. TEXT has one character per line
// end (as the editor counts). False when there is none.
bool FindBreakStatement(const std::string& text, size_t caretOffset, size_t& statementOffset);
