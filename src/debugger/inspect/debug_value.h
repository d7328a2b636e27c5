#pragma once
// Looking a variable up in the debugger's answer text: the records ">name=value" that the
// module writes into the position and evaluation result files, one after another, a value
// running to the next line break that is followed by ">".
#include <string>
#include <string_view>

enum TLookupMode : int {
  lmWatch = 0,       // $name=value, the whole result cut to 290 characters
  lmValueHint = 1,   // $name="value"
  lmEvaluation = 2,  // $name=value
};

// Looks NAME (with its sigil) up in ANSWER. Found: true, RESULT holds the sigil, the name,
// "=" and the value; a record longer than 290 characters is cut there and "..." added,
// unless ARRAY_VIEW (the evaluation window's array view) is open. Not found: false, RESULT
// holds the sigil, the name and "=".
bool FindDebugValue(std::string_view name, std::string_view answer, TLookupMode mode,
                    bool arrayView, std::string& result);
