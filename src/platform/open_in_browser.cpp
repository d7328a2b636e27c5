/*
 * Finds the qmbrowse helper and starts it through TLauncher under watch, and turns each way that
 * launch can fail into one sentence for the user. IsWebAddress is a separate test of whether a
 * target starts with a scheme.
 */
#include "platform/open_in_browser.h"

#include <string>
#include <utility>

#include "platform/paths.h"

namespace {
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

bool IsWebAddress(std::string_view target) {
  if (target.empty() || !IsAsciiLetter(target[0])) return false;
  for (size_t i = 1; i < target.size(); ++i) {
    char c = target[i];
    if (c == ':') return true;
    if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  // Scheme characters with no colon at all, as in "index", are not a web address.
  return false;
}

void OpenInBrowser(TLauncher& launcher, std::string_view installFolder, std::string_view target,
                   const std::function<void(const std::string& message)>& failed, std::function<void()> ended) {
  const std::string program = FindHelperProgram("qmbrowse", installFolder);
  if (program.empty()) {
    failed(BrowserFailureMessage(target, nullptr));
    return;
  }
  launcher.StartWatched(program, {std::string(target)},
                        [target = std::string(target), failed](const TLaunchFailure& failure) {
                          failed(BrowserFailureMessage(target, &failure));
                        },
                        std::move(ended));
}

std::string BrowserFailureMessage(std::string_view target, const TLaunchFailure* failure) {
  std::string text = "Cannot show \"" + std::string(target) + "\" in the browser: the browser launcher qmbrowse ";
  if (!failure) return text + "was not found.";
  switch (failure->Kind) {
    case TLaunchFailure::NotStarted:
      text += "could not be started";
      break;
    case TLaunchFailure::ExitStatus:
      text += "ended with exit status " + std::to_string(failure->Status);
      break;
    case TLaunchFailure::Crashed:
      text += "crashed";
      break;
  }
  // Example: ExitStatus 2 with an empty Detail gives "... qmbrowse ended with exit status 2."; a
  // Detail follows after a colon and a blank line.
  return failure->Detail.empty() ? text + "." : text + ":\n\n" + failure->Detail;
}
