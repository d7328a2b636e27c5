#pragma once
// What the tool windows ask of the main window (TToolsHost) and of its pages (TToolsPages);
// what they want of the other parts are their signals, connected where the parts are put
// together. The main window and its pages implement them; tests use a small fake that
// records what was asked.
#include <functional>
#include <string>
#include <vector>

#include "ide/tools/ed_script_menu.h"
#include "ide/ui/active_editor_host.h"
#include "platform/help_service.h"
#include "platform/launcher.h"
#include "platform/prompter.h"

// With ActiveEditor() (IActiveEditorHost): the editor of the active page.
class TToolsPages : public virtual IActiveEditorHost {
 public:
  // False while "Input Values", "Output: HTML/Text" or a mail page is the active page.
  virtual bool ScriptPageActive() = 0;
  // Empties the output pane, gives it TEXT and shows the page "Output: HTML/Text".
  virtual void ShowReport(const std::string& text) = 0;
};

class TToolsHost {
 public:
  virtual ~TToolsHost() = default;
  // The perl path after the perl check (the perl-not-found window when the setting names no
  // file); empty when there is still no perl.
  virtual std::string CheckedPerlPath() = 0;
  // The shortcut texts of the main window's commands ("Ctrl+F", ...), the editor-script
  // items' own left out.
  virtual std::vector<std::string> CommandShortcuts() = 0;
  // The Editor-scripts menu: items s1 to s15 show ITEMS in order, the rest are hidden.
  virtual void SetScriptMenu(const std::vector<TEdScriptMenuItem>& items) = 0;
  // Gives EDITOR the main window's Perl highlighter.
  virtual void AttachPerlHighlighter(TVizodiViduWidget& editor) = 0;
};

// The main script's run arguments (Set Arguments): its command line and PATH_INFO.
struct TRunArguments {
  std::string arguments;
  std::string pathInfo;
};

// What the IDE hands the tool windows of its state, once, where the parts are put together;
// they read the IDE's state through these alone.
struct TToolsOwner {
  std::string installFolder;                // known before the parts are made
  std::function<std::string()> docsdir;     // `docsdir`
  std::function<bool()> ownRunner;          // `flag1`: a tool's run starts the install folder's "quillmate2"
  std::function<std::string()> activeScriptPath;  // the active tab's file; empty when untitled
  std::function<void(bool)> holdEditorEvents;     // the editors' events wait while a tool's perl runs
  // Sets the debug switch of the open script whose file is PATH; false when no tab holds it.
  // The next run makes the tab's copy again with or without step calls.
  std::function<bool(const std::string& path, bool on)> setDebugEnabled;
  std::function<TRunArguments()> runArguments;
  std::function<void(const TRunArguments&)> setRunArguments;
  // The main script's execution folder; a project that names none is given its default first.
  std::function<std::string()> executionFolder;
  std::function<void(const std::string&)> setExecutionFolder;
};

// Everything a tool window works with; the main window owns all of it.
struct TToolsContext {
  TToolsOwner owner;
  IEdScriptStore& edScripts;  // the settings file's `edscripts`
  TPrompter& prompter;
  THelpService& help;
  TLauncher& launcher;
  TToolsHost& host;
  TToolsPages& pages;
};
