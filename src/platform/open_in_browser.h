#pragma once
// The one way the program shows a web page or a local HTML file: the browser launcher
// qmbrowse, started with the target as its single argument and watched, so that a browser
// that could not show the target is reported.
#include <functional>
#include <string>
#include <string_view>

#include "platform/launcher.h"

// True when TARGET starts with a URL scheme ("https:", "http:", "file:", "mailto:" ...): a
// letter, then letters, digits, "+", "-" or ".", then ":". A path never does here.
bool IsWebAddress(std::string_view target);

// Starts INSTALLFOLDER's qmbrowse (else the one beside the program, else on PATH) with
// TARGET. When the launcher is nowhere, cannot be started or ends with a failure, FAILED gets
// the message that says so (BrowserFailureMessage). ENDED, if given, is called once the
// launcher has ended: it stays while the browser it started runs, so that is the browser's end.
void OpenInBrowser(TLauncher& launcher, std::string_view installFolder, std::string_view target,
                   const std::function<void(const std::string& message)>& failed,
                   std::function<void()> ended = {});

// The message for TARGET that qmbrowse could not show as FAILURE tells; null FAILURE:
// qmbrowse was not found.
std::string BrowserFailureMessage(std::string_view target, const TLaunchFailure* failure);
