/*
 * Finds `edscripts` entries by file or by caption, plans where a saved script's entry goes, and
 * builds the menu items. Entries are scanned in the order given. The save plan and the menu share
 * the limit of kEdScriptMenuItems items. Shortcuts are compared as TShortCut values after
 * TextToShortCut, so two texts that name the same key collide.
 */
#include "ide/tools/ed_script_menu.h"

#include <algorithm>

#include "platform/shortcut.h"

namespace {
// A key a menu script may have: one with Ctrl or Alt, or a function key. Any other key types
// or edits text in the editors, which a settings file must not take from them.
bool IsScriptShortCut(TShortCut sc) {
  // The key code sits in the low byte and the modifier flags sit above it, so the F-key test
  // ignores modifiers.
  const unsigned key = sc & 0xFF;
  return (sc & (scCtrl | scAlt)) != 0 || (key >= VK_F1 && key <= VK_F24);
}
}  // namespace

const TEdScriptSlot* FindEdScriptByFile(const std::vector<TEdScriptSlot>& entries, std::string_view fileName) {
  for (const TEdScriptSlot& slot : entries)
    if (slot.entry.fileName == fileName) return &slot;
  return nullptr;
}

// Entries with an empty menu text are skipped, so an empty caption never matches an entry that has
// no menu item.
const TEdScriptSlot* FindEdScriptByMenuText(const std::vector<TEdScriptSlot>& entries, std::string_view caption) {
  for (const TEdScriptSlot& slot : entries)
    if (!slot.entry.menuText.empty() && slot.entry.menuText == caption) return &slot;
  return nullptr;
}

TEdScriptSavePlan PlanEdScriptSave(const std::vector<TEdScriptSlot>& entries, int freeKey,
                                   std::string_view fileName, bool addToMenu, std::string_view menuText,
                                   std::string_view shortCut) {
  TEdScriptSavePlan plan;
  const TEdScriptSlot* same = FindEdScriptByFile(entries, fileName);
  plan.key = same ? same->key : freeKey;
  plan.entry.fileName = std::string(fileName);
  if (!addToMenu) return plan;
  int withMenu = 0;
  // The entry that will be overwritten (same key) is not counted. If fifteen entries have menu
  // text and one of them is plan.key, withMenu is 14, so re-saving that script keeps its item.
  for (const TEdScriptSlot& slot : entries)
    if (slot.key != plan.key && !slot.entry.menuText.empty()) ++withMenu;
  // A full plan carries only the file name, so the saved entry gets no menu text; menuFull tells
  // the caller why.
  if (withMenu >= kEdScriptMenuItems) {
    plan.menuFull = true;
    return plan;
  }
  plan.entry.menuText = std::string(menuText);
  plan.entry.shortCut = std::string(shortCut);
  return plan;
}

std::vector<TEdScriptMenuItem> EdScriptMenuItems(const std::vector<TEdScriptSlot>& entries,
                                                 const std::vector<std::string>& windowShortcuts) {
  std::vector<TShortCut> taken;
  for (const std::string& text : windowShortcuts)
    if (TShortCut sc = TextToShortCut(text)) taken.push_back(sc);
  std::vector<TEdScriptMenuItem> items;
  for (const TEdScriptSlot& slot : entries) {
    if (slot.entry.menuText.empty()) continue;
    if (static_cast<int>(items.size()) == kEdScriptMenuItems) break;
    TEdScriptMenuItem item{slot.entry.menuText, {}};
    TShortCut sc = TextToShortCut(slot.entry.shortCut);
    // Because taken grows item by item, the earliest entry keeps a duplicated shortcut and later
    // ones lose it; the caption stays either way. The text is rewritten through ShortCutToText.
    if (sc && IsScriptShortCut(sc) && std::find(taken.begin(), taken.end(), sc) == taken.end()) {
      item.shortCut = ShortCutToText(sc);
      taken.push_back(sc);
    }
    items.push_back(std::move(item));
  }
  return items;
}
