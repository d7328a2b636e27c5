/*
 * Tests whether a target starts with a URL scheme, and opens any target by starting the qmbrowse
 * helper that FindHelperProgram locates, detached, with the target as its one argument.
 */
#include "ide/help/open_in_browser.h"

#include <string>

#include "platform/paths.h"

namespace {
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

bool IsWebAddress(std::string_view target) {
  if (target.empty() || !IsAsciiLetter(target[0])) return false;
  for (size_t i = 1; i < target.size(); ++i) {
    char c = target[i];
    // Example: "file:/x" reaches ':' at index 4 with only letters before it, so it is an address;
    // "/tmp/a" fails at its first character.
    if (c == ':') return true;
    if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

bool OpenInBrowser(TLauncher& launcher, std::string_view installFolder, std::string_view target) {
  std::string program = FindHelperProgram("qmbrowse", installFolder);
  if (program.empty()) return false;
  return launcher.StartDetached(program, {std::string(target)});
}
