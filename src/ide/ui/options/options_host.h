#pragma once
// What the Options dialog asks of the main window (its tool-bar button for the external
// editor, its menu items' shortcuts, its help) and of its pages (the active tab's editor).
#include <functional>
#include <string>
#include <vector>

#include "ide/state/settings_keys.h"
#include "platform/shortcut.h"

class TVizodiViduWidget;

class TOptionsHost {
 public:
  virtual ~TOptionsHost() = default;
  // Shows or hides the tool-bar button of the external editor (SpeedButtonExtEdit).
  virtual void ShowExtEditButton(bool shown) = 0;
  // Gives the menu item ITEMNAME the shortcut KEY (the key routing follows it).
  virtual void SetMenuShortCut(const std::string& itemName, TShortCut key) = 0;
  // Opens the help page of CONTEXT.
  virtual void ShowHelp(int context) = 0;
};

class TOptionsPages {
 public:
  virtual ~TOptionsPages() = default;
  // The active script tab's editor, or null: the one the editor settings and the Tab key's
  // option go to, whichever page shows (never the output pane).
  virtual TVizodiViduWidget* ActiveTabEditor() = 0;
};

// What the IDE hands the Options dialog of its state, once, where the parts are put together:
// a copy of the settings to show and the keeping of the changed ones; the dialog never holds
// the state or the settings file.
struct TOptionsOwner {
  std::function<std::string()> installFolder;  // where the edit window is looked for
  std::function<TSettings()> settings;     // as they stand
  // Makes VALUES the settings and writes their keys KEYS, in order, to the settings file; the
  // message to show when the file refused any of them, empty when all were written.
  std::function<std::string(TSettings values, const std::vector<TSetting>& keys)> store;
  std::function<bool()> integratedDebugging;  // the Run menu's integrated debugging
  std::function<void(bool)> setIntegratedDebugging;
};
