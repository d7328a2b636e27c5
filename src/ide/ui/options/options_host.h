#pragma once
// What the Options dialog asks of the main window (its tool-bar button for the external
// editor, its menu items' shortcuts, its help) and of its pages (the active tab's editor).
#include <string>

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
