#pragma once
// The record of one open script tab: its file, breakpoints, paused line and run copy.
#include <filesystem>
#include <optional>
#include <string>

#include "debugger/inspect/breakpoint_list.h"

class IScriptEditor;
class ITabSheet;

// Last-write time of a file as the reload check compares it.
using TFileTime = std::filesystem::file_time_type;

struct editor_rec {
  TBreakpointList breakpoints;  // the tab's breakpoints: their rows and conditions
  int execLine = -1;   // line at which the script is paused in this tab, -1 for none
  int isScript = 0;      // 1: may become the main script; 0: a module or library
  int highlightAll = 0;  // Highlight All Found: 0 off, 1 marking hits, 2 all hits marked
  IScriptEditor* editor = nullptr;  // the tab's editor (not owned)
  // The cached instrumented copy of the tab for the next run; empty optional when none.
  std::optional<std::string> runText;
  int shown = 0;         // 1 once one of the tabs 2 to 10 has been shown
  int debugEnabled = 1;  // 1 when step calls go into this tab's run copy
  ITabSheet* tab = nullptr;  // the sheet showing the tab (not owned)
  int dirty = 0;         // 1 when the text changed since runText was built
  std::string path;      // the file, empty for an untitled tab
  std::string runCopyPath;  // the tab's run copy in the debug folder
  TFileTime lastWrite{};    // write time of the file when last loaded, saved or reloaded

  editor_rec() = default;
  editor_rec(const editor_rec&) = delete;
  editor_rec& operator=(const editor_rec&) = delete;
  void FreeRunText() { runText.reset(); }
};
