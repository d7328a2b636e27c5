/*
 * Setting the install folder recomputes the debug script's copy path and the Perl "use lib" line
 * built from it.
 */
#include "ide/ide_state.h"

#include "platform/paths.h"

void TIdeState::SetInstallFolder(std::string_view folder) {
  installFolder = IncludeTrailingPathDelimiter(folder);
  mainRunCopyPath = DebugFolder(installFolder) + "sqmdtest.cgi";
  debugUseLibLine = DebugUseLibLine(installFolder);
}

std::string DebugUseLibLine(std::string_view installFolder) {
  return "use lib '" + PerlSingleQuoted(installFolder) + "debug' ; ";
}

std::string PerlSingleQuoted(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // In Perl single quotes only backslash and quote need escaping: "/opt/o'k/" becomes
    // "/opt/o\'k/".
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out;
}
