#pragma once
// The texts quilledit shows about its file: the window caption, the application title and
// what the POD viewer names the file after.
#include <string>
#include <string_view>

inline constexpr const char* kEditWindowCaption = "Quillmate Edit Window";

// "name - Quillmate Edit Window" with the file name of PATH (after its last "/").
std::string EditWindowCaption(std::string_view path);
// "name - QM".
std::string EditWindowAppTitle(std::string_view path);
// The caption cut before its first "-" ("pod: %s" of the POD viewer).
std::string CaptionBeforeDash(std::string_view caption);
