/*
 * Turns a 0-based TSymPosition into the 1-based error text the header gives, and raises that text
 * as ESYM_COMP_ERROR.
 */
#include "highlighter/script_position.h"

#include "platform/exceptions.h"

std::string FormatScriptError(const TSymPosition& at, const std::string& message) {
  if (at.File.empty()) return Format("** ERROR near line %d, Column %d: %s", at.Line + 1, at.Column + 1, message);
  return Format("** ERROR near line %d, Column %d in \"%s\": %s", at.Line + 1, at.Column + 1, at.File, message);
}

void RaiseScriptError(const TSymPosition& at, const std::string& message) {
  throw ESYM_COMP_ERROR(FormatScriptError(at, message));
}
