/*
 * Gives the install folder its final delimiter, then builds the use-lib line.
 */
#include "ide/state/ide_state.h"

#include "platform/paths.h"

void TIdeState::SetInstallFolder(std::string_view folder) {
  installFolder = IncludeTrailingPathDelimiter(folder);
  debugUseLibLine = DebugUseLibLine(installFolder);
}
