#pragma once
// What the tool windows ask of the main window (TToolsHost) and of its pages (TToolsPages);
// what they want of the other parts are their signals, connected where the parts are put
// together. The main window and its pages implement them; tests use a small fake that
// records what was asked.
#include <string>
#include <vector>

#include "ide/state/ide_state.h"
#include "ide/tools/ed_script_menu.h"
#include "ide/state/settings_file.h"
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

// Everything a tool window works with; the main window owns all of it.
struct TToolsContext {
  TIdeState& state;
  TSettingsFile& settings;
  TPrompter& prompter;
  THelpService& help;
  TLauncher& launcher;
  TToolsHost& host;
  TToolsPages& pages;
};
