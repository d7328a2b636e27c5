#pragma once
// The one way the program shows a web page or a local HTML file: the browser launcher
// qmbrowse, started detached with the target as its single argument.
#include <string_view>

#include "platform/launcher.h"

// True when TARGET starts with a URL scheme ("https:", "http:", "file:", "mailto:" ...): a
// letter, then letters, digits, "+", "-" or ".", then ":". A path never does here.
bool IsWebAddress(std::string_view target);

// Starts INSTALLFOLDER's qmbrowse (else the one beside the program, else on PATH) with
// TARGET. False when the launcher is nowhere or could not be started.
bool OpenInBrowser(TLauncher& launcher, std::string_view installFolder, std::string_view target);
