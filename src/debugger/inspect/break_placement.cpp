/*
 * Finds the place for a breakpoint or timer mark by running the Perl statement scanner from the
 * start of a copy of the text and taking the first statement at or after the caret's line.
 */
#include "debugger/inspect/break_placement.h"

#include "debugger/perl/statement_scanner.h"

const char* const kCannotBreak = "Cannot break on this line";
const char* const kTwoTimersSet =
    "You have already set two timers. You must clear at least one before setting another.";

bool FindBreakStatement(const std::string& text, size_t caretOffset, size_t& statementOffset) {
  // The scanner wants LF line ends; the editor's CR count the same.
  std::string scan = text;
  for (char& c : scan)
    if (c == '\r') c = '\n';
  // The extra line ends let the scanner close a last statement. The check against text.size()
  // below keeps a statement that starts in this padding from being answered.
  scan += "\n\n\n";
  // A caret past the end is clamped, then moved back to the start of its line.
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
