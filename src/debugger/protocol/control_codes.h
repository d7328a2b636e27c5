#pragma once
// The codes of the control file. The IDE writes commands; the debugger module answers with
// its own codes. A write in place leaves the tail of a longer code behind ("3" over "-1"
// reads "31"), so readers look only at the first characters.
#include <string>
#include <string_view>

extern const char* const kCodeReset;          // "-1": nothing to run; the module ends
extern const char* const kCodeEvaluate;       // "2": evaluate the request file
extern const char* const kCodeRun;            // "3": run on to the next breakpoint
extern const char* const kCodeStepIntoStart;  // "4": a new run stops at its first statement
extern const char* const kCodeStepInto;       // "5": step into from a paused line
extern const char* const kCodeStepOverStart;  // "6": a new run steps over from the start
extern const char* const kCodeStepOver;       // "7": step over from a paused line
extern const char* const kCodeInactive;       // "S": the IDE is in the background
extern const char* const kCodeOutput;         // "0": new output may be in the output file
extern const char* const kCodeWaiting;        // "1": stopped at a line, or evaluation answered
extern const char* const kCodeEnded;          // "999": the script has ended

// "3 >TAB-LINE": run on until the step call of that tab (0-based) and line.
std::string RunToCursorCode(int tab, int line);

// What the IDE reads in the control file: the first three characters against "999", else
// the first character against "0" and "1"; anything else means nothing.
enum class TModuleCode { None, Output, Waiting, Ended };
TModuleCode ModuleCodeOf(std::string_view controlText);

// True when TEXT begins with a command the module acts on ("2" to "7"); "-1" and "S" are
// not counted: the one ends everything, the other only parks a code.
bool IsModuleCommand(std::string_view controlText);
