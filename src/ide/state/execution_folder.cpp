/*
 * Picks the folder a run starts in from three candidates in order, trimming a final slash from the
 * two derived ones.
 */
#include "ide/state/execution_folder.h"

#include "platform/paths.h"

namespace {
std::string WithoutFinalSlash(std::string folder) {
  // A size above 1 keeps the root "/" intact.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}
}  // namespace

std::string DefaultExecutionFolder(std::string_view executionFolder, std::string_view mainScriptPath,
                                   std::string_view installFolder) {
  if (!executionFolder.empty()) return std::string(executionFolder);
  std::string folder = ExtractFilePath(mainScriptPath);
  if (!folder.empty()) return WithoutFinalSlash(folder);
  return WithoutFinalSlash(std::string(installFolder));
}
