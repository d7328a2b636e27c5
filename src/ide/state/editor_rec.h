#pragma once
// The record of one open script tab: its file, breakpoints, paused line and run copy.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class IScriptEditor;
class ITabSheet;

// Last-write time of a file as the reload check compares it.
using TFileTime = std::filesystem::file_time_type;

struct editor_rec {
  static constexpr int kMaxBreakpoints = 300;
  static constexpr int kMaxConditions = 30;
  static constexpr size_t kMaxConditionLength = 255;

  // Line numbers of the breakpoints, entries 0 to bpCount-1 in use.
  std::array<int, kMaxBreakpoints> bpLine{};
  // For each breakpoint the index of its condition in `cond`, -1 for a plain breakpoint.
  std::array<int, kMaxBreakpoints> bpCond{};
  int condCount = 0;   // condition texts in use, at most kMaxConditions
  int bpCount = 0;     // breakpoints, at most kMaxBreakpoints
  int execLine = -1;   // line at which the script is paused in this tab, -1 for none
  // Condition texts of the conditional breakpoints, each at most kMaxConditionLength
  // characters (set them with SetCondition).
  std::array<std::string, kMaxConditions> cond;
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

  // Stores TEXT, cut to kMaxConditionLength characters, as condition INDEX; false (nothing
  // changed) when INDEX is outside 0 to kMaxConditions-1.
  bool SetCondition(int index, std::string_view text);
  void FreeRunText() { runText.reset(); }
};
