#pragma once
// Line ends the editor cannot hold as they were. The editor makes every line end one CR and a
// save writes LF (or CR LF) for each, so two kinds a file may have would change at a save: a
// lone CR (a carriage return inside a line, as in progress output) and LF CR (a CR right after
// a line end). A save puts them back where the user did not edit them.
#include <string>
#include <string_view>

// Whether BYTES end a line with a lone CR or with LF CR (the pairs are read as the editor reads
// them when it loads: CR LF and LF CR are one line end each).
bool HasOwnLineEnds(std::string_view bytes);

// WRITTEN (the text as a save writes it) with the line ends of ORIGINAL (the file as loaded or
// last saved) put back where ORIGINAL ends a line with a lone CR or LF CR and that line is in
// WRITTEN, unchanged or edited in place, and still ends there. Lines are matched by a line diff
// (common lines kept in order; between two of them, as many changed lines on either side pair
// up as edited in place). Everything else is as WRITTEN has it. A diff of more than a few
// thousand changed lines keeps only the unchanged lines before and after the changes.
std::string KeepOwnLineEnds(std::string_view original, std::string_view written);
