#pragma once
// Editor scripts: small Perl programs fed the selected lines one by one in $_, whose output
// replaces the selection, is inserted at the caret, or is shown as a report.
//
// The run file wraps the script's loop body in a loop over the input file. It is built line
// by line so that a line number in perl's error message maps back to the script's own line.
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kEdScriptLoopStart = "#LOOPSTART";
inline constexpr const char* kEdScriptLoopEnd = "#LOOPEND";
inline constexpr const char* kEdScriptReport = "#DOREPORT";
inline constexpr const char* kEdScriptInsert = "#DOINSERT";

// The text of a new script.
extern const char* const kNewEdScriptText;

struct TEdScriptRunFile {
  std::string text;  // lines end with LF
  bool report = false;
  bool insert = false;
  // For each line of TEXT (index 0 is line 1): the 0-based script line it came from, or -1
  // for a line the wrapper added.
  std::vector<int> scriptLine;
};

// The run file for SCRIPT (lines ending in CR LF, CR or LF) as perl gets it: first the
// script path and the opened input file, both as escaped single-quoted Perl literals; then
// the lines before "#LOOPSTART" (run once), the loop over the input file around the lines up
// to "#LOOPEND", and the lines from "#LOOPEND" on (run once). Without "#LOOPSTART" the whole
// script up to "#LOOPEND" is the loop body.
TEdScriptRunFile BuildEdScriptRunFile(std::string_view script, std::string_view documentPath,
                                      std::string_view textPath);

// The input file's text: the selection with LF line ends, or " \n" when there is none.
std::string EdScriptInput(std::string_view selection);

// Perl's error output as the error list shows it: one item per line (CR LF, CR or LF end a
// line), each path that ends in "qmtemp.pl" (from the last blank before it) read "script".
std::vector<std::string> EdScriptErrorLines(std::string_view output);

// The line number an error line names (after " line " or "line "); -1 when it names none.
int ErrorLineNumber(std::string_view errorLine);

// The 0-based script line that run-file line LINE (1-based) came from, at most LASTINDEX. A
// line the wrapper added maps to the script line after it (the loop head to the body's first
// line), or to LASTINDEX when none follows. -1 when LINE is out of the file or the script is
// empty.
int ScriptLineForRunLine(const TEdScriptRunFile& run, int line, int lastIndex);

// A script's file name from the name the user typed: cut at the last "." of the name, then
// ".pl" added.
std::string EdScriptFileName(std::string_view name);
