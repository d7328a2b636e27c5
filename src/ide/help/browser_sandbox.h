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

inline constexpr const char* kHtmlType = "text/html";

// The MIME type whose default handler opens TARGET: "x-scheme-handler/" and the lower-case
// scheme of a web address; kHtmlType for a file (a path or a "file:" address) named NAME.htm
// or NAME.html in any case, whatever it holds; empty for another file (its type is what it
// holds).
std::string HandlerType(std::string_view target);
