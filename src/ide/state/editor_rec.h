#pragma once
// The record of one open script tab: its file and breakpoints. (What a run keeps of the tab,
// its copy and paused line, the run session holds.)
#include <filesystem>
#include <optional>
#include <string>

#include "debugger/inspect/breakpoint_list.h"
#include "platform/file_stamp.h"

class IScriptEditor;
class ITabSheet;

// Last-write time of a file as the reload check compares it.
using TFileTime = std::filesystem::file_time_type;

struct editor_rec {
  TBreakpointList breakpoints;  // the tab's breakpoints: their rows and conditions
  int isScript = 0;      // 1: may become the main script; 0: a module or library
  int highlightAll = 0;  // Highlight All Found: 0 off, 1 marking hits, 2 all hits marked
  IScriptEditor* editor = nullptr;  // the tab's editor (not owned)
  int shown = 0;         // 1 once one of the tabs 2 to 10 has been shown
  int debugEnabled = 1;  // 1 when step calls go into this tab's run copy
  ITabSheet* tab = nullptr;  // the sheet showing the tab (not owned)
  std::string path;      // the file, empty for an untitled tab
  TFileTime lastWrite{};    // write time of the file when last loaded, saved or reloaded
  // The file as it was when last loaded, saved or reloaded; nothing while the tab has no file
  // it read or wrote. A save asks before it writes over a file that no longer matches.
  std::optional<TFileStamp> stamp;
  // The file as it was when the user last declined to reload it: not asked again until it
  // changes once more.
  std::optional<TFileStamp> declined;

  editor_rec() = default;
  editor_rec(const editor_rec&) = delete;
  editor_rec& operator=(const editor_rec&) = delete;
};
