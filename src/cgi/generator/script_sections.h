#pragma once
// The marked sections of a generated CGI script, and the two steps with which a second
// generation carries the user's own code over from the old text.
#include <string>
#include <string_view>

// The sections after the header, in the order they are written.
inline constexpr std::string_view kSectionNames[] = {"INPUT", "VALIDATE", "LOGFILE", "EMAIL",
                                                     "HTML",  "ERRPRINT", "PARSE"};

// "\r\n# ***AUTOGEN:NAME*** Do NOT modify ..." and "\r\n# ***ENDAUTOGEN:NAME*** ...\r\n\r\n".
std::string SectionStartLine(std::string_view name);
std::string SectionEndLine(std::string_view name);

// When MARKER occurs in OLDTEXT and a CR LF follows it, OLDTEXT continues after that CR LF.
void SkipPastMarkerLine(std::string_view marker, std::string_view& oldText);

// Appends to OUT the user's text that stands before MARKER's line in OLDTEXT (all that is
// left when MARKER is empty), less the line breaks next to the marker line (nothing when only
// line breaks are left), and moves
// OLDTEXT one character past the marker's start (to its end when MARKER is empty).
void KeepUserText(std::string_view marker, std::string_view& oldText, std::string& out);
