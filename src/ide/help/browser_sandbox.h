#pragma once
// chromium and its kin refuse to start for root unless their sandbox is switched off: the
// browser launcher gives them --no-sandbox when it runs as root, as the browser test does.
#include <string>
#include <string_view>

// True when PROGRAM (a path or a bare name) is a chromium-family browser.
bool RefusesRootWithSandbox(std::string_view program);

// The program the Exec key of a desktop entry's [Desktop Entry] group starts (its first word,
// quotes removed); empty when there is none.
std::string DesktopEntryProgram(std::string_view entry);

// The MIME type whose default handler opens TARGET: "x-scheme-handler/" and the lower-case
// scheme of a web address; empty for a file or a "file:" address (its type is the file's own).
std::string SchemeHandlerType(std::string_view target);
