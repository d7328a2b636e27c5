/*
 * Holds the control file's code strings and reads them by their first characters only, because
 * in-place writes can leave the tail of an older, longer code behind.
 */
#include "debugger/protocol/control_codes.h"

const char* const kCodeReset = "-1";
const char* const kCodeEvaluate = "2";
const char* const kCodeRun = "3";
const char* const kCodeStepIntoStart = "4";
const char* const kCodeStepInto = "5";
const char* const kCodeStepOverStart = "6";
const char* const kCodeStepOver = "7";
const char* const kCodeInactive = "S";
const char* const kCodeOutput = "0";
const char* const kCodeWaiting = "1";
const char* const kCodeEnded = "999";

std::string RunToCursorCode(int tab, int line) {
  return "3 >" + std::to_string(tab) + "-" + std::to_string(line);
}

TModuleCode ModuleCodeOf(std::string_view controlText) {
  // "999" is tested on three characters. Shorter or empty text cannot match, so the empty check
  // can follow.
  if (controlText.substr(0, 3) == kCodeEnded) return TModuleCode::Ended;
  if (controlText.empty()) return TModuleCode::None;
  if (controlText[0] == '0') return TModuleCode::Output;
  if (controlText[0] == '1') return TModuleCode::Waiting;
  return TModuleCode::None;
}

bool IsModuleCommand(std::string_view controlText) {
  // Also true for run-to-cursor codes, which begin with "3".
  return !controlText.empty() && controlText[0] >= '2' && controlText[0] <= '7';
}
