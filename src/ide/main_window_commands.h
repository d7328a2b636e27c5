#pragma once
// The commands of the main window as one table: the main menu, the editors' pop-up menu and
// the tool bar, in the order the user sees them. Each row names its object, caption (a
// button's hint), shortcut text, and the handler it runs; the window builds its menus and
// buttons from the table and runs a handler by its name, so a part of the IDE adds a
// command by binding a handler name (and, for a new command, a row here).
#include <span>
#include <string>

#include "platform/shortcut.h"

enum class TCommandPlace { MainMenu, PopupMenu, SpeedBar };

enum class TCommandKind {
  Menu,     // a menu or sub-menu; its handler runs when it opens (enabling)
  Item,     // a menu item
  Button,   // a tool-bar button
};

struct TCommandRow {
  TCommandPlace place;
  TCommandKind kind;
  std::string parent;   // object name of the menu holding the row; "" at the top
  std::string name;     // object name
  std::string caption;  // as shown ("&" before the access key); for a button its hint
  std::string shortCut; // shortcut text ("Ctrl+N"), "" for none
  std::string handler;  // handler name ("FileNewClick"); "" for none
  bool visible = true;
  bool groupStart = false;  // a separator (a thin panel on the tool bar) stands before it

  TShortCut ShortCutValue() const { return TextToShortCut(shortCut); }
};

// Every row, menus before their items, in the order shown.
std::span<const TCommandRow> MainWindowCommands();
// The row of object NAME in PLACE; nullptr when there is none.
const TCommandRow* FindCommand(TCommandPlace place, const std::string& name);
// The caption without "&" access markers ("&&" stays one "&") and trailing blanks kept.
std::string StripAccessKey(const std::string& caption);
// A hint "Cut|status text" shows "Cut" as its tooltip.
std::string HintTooltip(const std::string& hint);
