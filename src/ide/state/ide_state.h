#pragma once
// The state of the main window's unit that the IDE's documents, runs and CGI tools share:
// the script records, the shared paths and texts, the coordinating flags, and the values
// of the settings file.
//
// The texts are growable; where a longer input is cut, the cut is kept at the same length
// (the command line, condition texts, the parked control code, and every value read from
// the settings or project file, which the ini engine cuts to its buffer). Paths are not
// cut: a cut path would name another file.
#include <array>
#include <string>
#include <string_view>

#include "base/perl_literal.h"  // PerlSingleQuoted, DebugUseLibLine

#include "ide/state/document_table.h"
#include "ide/state/timer_marks.h"
#include "ide/state/settings_keys.h"

inline constexpr size_t kCommandLineMax = 299;
inline constexpr size_t kParkedControlCodeMax = 3;
inline constexpr size_t kConditionBufferMax = 255;

struct TIdeState {
  explicit TIdeState(const std::array<ITabSheet*, kMaxDocuments>& sheets) : documents(sheets) {}

  // The records, document count, active and main script document, ActiveEditor.
  TDocumentTable documents;
  std::string CurrentFileName;  // the path in the window caption, "Untitled" for none

  // The values of section `Settings`. They hold the shared texts that are settings: the
  // perl path (`Perl`), Perl documentation folder (`docsdir`), default folder (`defdir`),
  // text editor (`editor`), external editor (`exteditor`), browser path (`browser`),
  // header line (`header_line`) and mail program (`mail prog`).
  TSettings settings;

  std::string installFolder;    // ends in "/"; set at start, never changed (SetInstallFolder)
  std::string mainScriptPath;   // empty when untitled; project key `script`
  std::string projectFilePath;  // empty after New
  std::string scriptArguments;  // project key `args`
  std::string pathInfo;         // PATH_INFO of a run, project key `pathinfo`
  std::string executionFolder;  // empty: the script's folder; project key `exec_dir`
  std::string conditionBuffer;  // the condition being set in the conditional-breakpoint dialog
  std::string mainRunCopyPath;  // install folder + "debug/sqmdtest.cgi"
  std::string debugUseLibLine;  // "use lib '<install folder>debug' ; "
  std::string commandLine;      // as the program got it, at most kCommandLineMax characters
  std::string openRequestPath;  // opened without showing the open dialog
  std::string parkedControlCode;  // up to three characters of the control file while inactive

  bool openWithoutDialog = false;        // Open takes openRequestPath; cleared after use
  bool closeCancelled = false;           // the user answered Cancel to a save question
  bool editorEventsSuppressed = false;   // change and selection handlers do nothing
  bool scriptGenerationRunning = false;  // the CGI wizard is replacing the script text
  bool modifiedShown = false;            // "MODIFIED" is in status panel 1
  bool fileTimeUnavailable = false;      // the last file-time query could not open the file
  int lineCountAtLastChange = 0;         // the active editor's line count after its last change
  bool replaceRunning = false;    // Replace All, the expression tester or an editor script replaces
  bool tabIndentRunning = false;  // a Tab-key block indent or outdent is under way
  bool runActive = false;         // a run of the script is active
  bool doubleClicked = false;     // the last selection was made by a double-click

  // The two timer marks and their count.
  TTimerMarks timerMarks;

  // Sets the install folder and the paths made from it: the main run copy path and the
  // debug use-lib line (the folder escaped for Perl's single quotes).
  void SetInstallFolder(std::string_view folder);
  void SetCommandLine(std::string_view text) { commandLine = std::string(text.substr(0, kCommandLineMax)); }
  void SetParkedControlCode(std::string_view text) {
    parkedControlCode = std::string(text.substr(0, kParkedControlCodeMax));
  }
  void SetConditionBuffer(std::string_view text) {
    conditionBuffer = std::string(text.substr(0, kConditionBufferMax));
  }
};
