#pragma once
// The rules of the `edscripts` entries behind the Editor-scripts menu: which entry a file or
// a menu caption belongs to, where a saved script's entry goes, and what the fifteen menu
// items show.
#include <string>
#include <string_view>
#include <vector>

#include "ide/state/settings_file.h"

inline constexpr int kEdScriptMenuItems = 15;

// The entry of FILENAME, or nullptr.
const TEdScriptSlot* FindEdScriptByFile(const std::vector<TEdScriptSlot>& entries, std::string_view fileName);
// The first entry whose menu text is CAPTION, or nullptr.
const TEdScriptSlot* FindEdScriptByMenuText(const std::vector<TEdScriptSlot>& entries, std::string_view caption);

struct TEdScriptSavePlan {
  int key = -1;
  TEdScriptEntry entry;
  bool menuFull = false;  // the menu text was dropped: fifteen other entries have one
};
// Where the entry of a saved script goes: the key of the entry for the same file, else
// FREEKEY. With ADDTOMENU it carries MENUTEXT and SHORTCUT, unless fifteen other entries
// already carry a menu text.
TEdScriptSavePlan PlanEdScriptSave(const std::vector<TEdScriptSlot>& entries, int freeKey,
                                   std::string_view fileName, bool addToMenu, std::string_view menuText,
                                   std::string_view shortCut);

struct TEdScriptMenuItem {
  std::string caption;
  std::string shortCut;  // empty: none
  bool operator==(const TEdScriptMenuItem&) const = default;
};
// The menu items, in key order, of the entries with a menu text (at most fifteen). A
// shortcut without Ctrl or Alt that is no function key is left off (it would take a key that
// types or edits text), and so is one that one of WINDOWSHORTCUTS (texts as ShortCutToText
// gives them) or an earlier item already has: of two equal shortcuts, neither would work.
std::vector<TEdScriptMenuItem> EdScriptMenuItems(const std::vector<TEdScriptSlot>& entries,
                                                 const std::vector<std::string>& windowShortcuts);
