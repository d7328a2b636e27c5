#pragma once
// Where the highlighter script compiler stands, and how its errors name that place.
#include <string>

struct TSymPosition {
  int Line = 0;      // counted from 0
  int Column = 0;    // counted from 0; a tab counts as one column
  std::string File;  // the #include file read there; empty for the script itself
};

// "** ERROR near line %d, Column %d: %s" with the position counted from 1; a position in an
// included file names that file after the column.
std::string FormatScriptError(const TSymPosition& at, const std::string& message);

// Raises ESYM_COMP_ERROR with FormatScriptError's text.
[[noreturn]] void RaiseScriptError(const TSymPosition& at, const std::string& message);
