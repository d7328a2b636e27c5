#pragma once
// The state of the main window's unit that the IDE's documents, runs and CGI tools share:
// the script records, the main script's project, the shared paths and texts, the
// coordinating flags, and the values of the settings file.
//
// The texts are growable; where a longer input is cut, the cut is kept at the same length
// (the command line, and every value read from the settings or project file, which the ini
// engine cuts to its buffer). Paths are not
// cut: a cut path would name another file.
#include <array>
#include <string>
#include <string_view>

#include "base/perl_literal.h"  // PerlSingleQuoted, DebugUseLibLine

#include "ide/state/document_table.h"
#include "ide/state/project.h"
#include "ide/state/project_sections.h"
#include "ide/state/run_choices.h"
#include "debugger/inspect/timer_marks.h"
#include "ide/state/settings_keys.h"

inline constexpr size_t kCommandLineMax = 299;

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

  // The main script's project: its path, its project file's path and every value that file
  // holds; its form fields, mails and watch expressions beside it.
  TProject project;
  TProjectSections sections;

  std::string installFolder;    // ends in "/"; set at start, never changed (SetInstallFolder)
  std::string debugUseLibLine;  // "use lib '<install folder>debug' ; "
  std::string commandLine;      // as the program got it, at most kCommandLineMax characters

  // What coordinates the handlers here. The rest has one owner each: a path to open and a
  // close's answer are the arguments and results of the document commands; the flag of an
  // active run, the run copies' paths and a parked control code are the run controller's;
  // the condition being typed is the breakpoint commands'; whether the editing components
  // are indenting a block with Tab, and the double-click mark, are theirs; each editor's line
  // count at its last change is the main window's; a file time that cannot be read is the
  // file-time query's answer.
  bool editorEventsSuppressed = false;   // change and selection handlers do nothing
  bool scriptGenerationRunning = false;  // the CGI wizard is replacing the script text
  bool modifiedShown = false;            // "MODIFIED" is in status panel 1

  // The two timer marks and their count.
  TTimerMarks timerMarks;

  // The Debug box: what its widget shows and sets.
  TRunChoices runChoices;

  // Sets the install folder and the debug use-lib line made from it (the folder escaped for
  // Perl's single quotes). The run copies' paths are the run controller's.
  void SetInstallFolder(std::string_view folder);
  void SetCommandLine(std::string_view text) { commandLine = std::string(text.substr(0, kCommandLineMax)); }
};
