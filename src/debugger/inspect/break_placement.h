#pragma once
// Where Toggle Breakpoint, Set Conditional Breakpoint and Toggle Timer at Cursor put their
// mark: on the first line of a breakable statement, at or after the caret's line.
#include <cstddef>
#include <string>

extern const char* const kCannotBreak;   // "Cannot break on this line"
extern const char* const kTwoTimersSet;  // a third timer mark is refused

// Where a mark for a caret at CARET_OFFSET goes: the start of the first breakable statement
// whose line starts at or after the caret's line. TEXT has one character per line end (as
// the editor counts). False when there is none.
bool FindBreakStatement(const std::string& text, size_t caretOffset, size_t& statementOffset);
