#pragma once
// The debugger's statement scanner. The debugger does not parse Perl: it cuts a script into
// statements and decides, statement by statement, whether a step call or a breakpoint may
// stand in front of it. A statement here starts at the beginning of a line whose first
// token begins a statement inside a code block (or at the top level); the step call goes
// at that line start, before the indentation, so line numbers never change.
//
// Where a statement starts is decided by TPerlLexer, which follows perl's own expectations:
// lines that continue an expression (after an operator, inside parentheses or a hash, a
// "? :" or "||" on the next line, a statement modifier, a for head's later lines), lines
// after a label, "else" and "continue" after a block, here-document bodies, POD, format
// pictures and everything after __END__ or __DATA__ are never statement starts. Of the
// statement starts, IsBreakableStatement then keeps those whose first line is worth a stop.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "debugger/perl/perl_lexer.h"

// Scanner state of one pass over a text. Reset it (or use a fresh one) before a pass.
struct ScanState {
  int forHeadOpen = 0;         // a "for(" head was left open by the statement tested last
  int endedWithSemicolon = 0;  // the statement being tested ended its first line with ";"
  int endSeen = 0;             // the code ended at __END__, __DATA__ or a NUL, ^D or ^Z byte

  // The pass in progress: the lexer stands where the previous NextStatement stopped.
  std::optional<TPerlLexer> lexer;
  size_t resumeAt = std::string::npos;

  void Reset() { *this = ScanState(); }
};

// Finds the next breakable statement at or after START, which is the text start or the
// NEXT of the previous call of the same pass (any other start begins a new pass there).
// Returns true with the start of the statement's line in STATEMENTSTART and, in NEXT, the
// line start where the scan goes on; false when no further statement exists (end of text,
// __END__, __DATA__), with NEXT set to std::string::npos. The text is never changed.
bool NextStatement(const std::string& text, size_t start, ScanState& state,
                   size_t& statementStart, size_t& next);

// 1 when a statement whose first line is STATEMENT may carry a step call or a breakpoint,
// else 0. Only the first line counts. Updates forHeadOpen and endedWithSemicolon (cleared
// after use) and may set endSeen.
int IsBreakableStatement(std::string_view statement, ScanState& state);

// True when TEXT holds at least one of ";", "'", '"', "$" or "(".
bool HasStatementCharacters(std::string_view text);
