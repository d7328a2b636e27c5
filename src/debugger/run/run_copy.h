#pragma once
// The run copies: the prologue that loads the debugger module and sets the CGI
// environment, where each copy goes in the debug folder, the breakpoint file's text and
// the installation of the module from its template.
//
// Copy layout (LF line ends):
//   main copy   line 1: [push (@INC, 'FOLDER'); ]BEGIN { $::hgqm_lno = 0 ; ...
//                       $0 = 'ORIGINAL'; require('DEBUG/QM2DB.pm'); [QM2DB::qmstep88(0);]
//               line 2: [$ENV{'PATH_INFO'}="..."; ]$ENV{'CONTENT_LENGTH'}=N;
//                       $ENV{'QUERY_STRING'}="..."; }[use strict;]
//   other copy  line 1: BEGIN {require('DEBUG/QM2DB.pm'); } [ use strict;]
//   then        #line 1 "ORIGINAL" and the tab's instrumented text, ending as the tab's text
//               does (so a script's __DATA__ or __END__ section reads as in the script).
// The #line directive makes perl name the original file and its own line numbers in
// warnings, errors, __FILE__, __LINE__ and caller.
// The copies of the other tabs are not found by name: the module's @INC hook loads a tab's
// copy wherever perl finds the tab's file, from the list TabListText makes.
#include <string>
#include <string_view>
#include <vector>

#include "debugger/inspect/breakpoint_list.h"

// The parts of the simulated form submission a run copy needs.
struct TRunQuery {
  std::string query;  // escaped for a double-quoted Perl string
  std::string raw;    // what the script reads as its input
};

struct TPrologueInput {
  std::string debugFolder;   // ends in "/"
  std::string scriptFolder;  // the main script's folder, empty when untitled
  bool formSimulation = true;   // REQUEST_METHOD GET, else POST
  bool moduleFirstCall = false;  // a Run: the module is entered before the first statement
  bool syntaxCheck = false;
  bool strictRun = false;
  bool autoflush = false;  // interactive input: a prompt must show before the read
  TRunQuery query;
  std::string pathInfo;
};

inline constexpr int kMainPrologueLines = 2;   // lines before the text in the main copy,
inline constexpr int kOtherPrologueLines = 1;  // and in any other, the #line not counted

// The name perl reports for a copy's text: the original path, or "script" for an untitled
// tab (and for a path perl's #line cannot carry).
std::string ReportedName(std::string_view originalPath);

// The first lines of the main copy, and of any other copy, each ending with the #line
// directive naming ORIGINAL_PATH.
std::string MainCopyPrologue(const TPrologueInput& in, std::string_view originalPath);
std::string OtherCopyPrologue(const TPrologueInput& in, std::string_view originalPath);

// Where the copy of tab TAB (not the main one) goes in DEBUG_FOLDER: "tabs/TAB/" and the
// caption, a place no `use` or `require` looks up by name.
std::string TabCopyPath(const std::string& debugFolder, int tab, const std::string& caption);

// A tab with a file and the copy that serves it.
struct TTabCopy {
  std::string path;  // the tab's file
  std::string copy;  // its run copy
};
// The text of the tab list the module reads ("qmtabs.qmt"): the script's folder, then each
// tab's file and copy, every field ended by a NUL (no path holds one).
std::string TabListText(const std::string& scriptFolder, const std::vector<TTabCopy>& tabs);

// The breakpoint file's text for the breakpoints of the open tabs, in order: "T-L " entries
// (0-based tab, 1-based line), a condition after " >", joined by ";,;".
std::string BreakpointFileText(const std::vector<const TBreakpointList*>& tabs);

enum class TModuleInstall { Installed, AlreadyThere, TemplateMissing, WriteFailed };
// Installs the debugger module into DEBUG_FOLDER from the template "QM2DB.pm" of
// INSTALL_FOLDER, with its first "<<>>" replaced by the debug folder. An existing module is
// left alone.
TModuleInstall InstallModule(const std::string& installFolder, const std::string& debugFolder);
