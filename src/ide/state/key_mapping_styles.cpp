/*
 * Gives, for a keyboard style number, the debugger menu items with their shortcuts, the style's
 * label for the Options list, and a warning text for a stored style outside 0 to 2. One table row
 * pairs an action's Run/Debug menu item, and its pop-up item when it has one, with one key per
 * style, and the style number picks the column.
 */
#include "ide/state/key_mapping_styles.h"

#include "platform/key_codes.h"

std::vector<TKeyMappingItem> KeyMappingFor(int style) {
  if (style < 0 || style >= kKeyMappingStyles) return {};
  struct TRow {
    const char* items[2];
    TShortCut keys[kKeyMappingStyles];
  };
  static const TRow kRows[] = {
      {{"RunToggleBreakpoint", "PopupToggleBreakpoint"}, {VK_F5, VK_F9, VK_F9}},
      {{"RunEvaluateModify", "PopupEvaluateModify"}, {scCtrl | VK_F7, scShift | VK_F9, scShift | VK_F9}},
      {{"RunContinue", "PopupRunContinue"}, {VK_F9, VK_F5, VK_F5}},
      {{"RunStepInto", nullptr}, {VK_F7, VK_F11, VK_F8}},
      {{"RunStepOver", nullptr}, {VK_F8, VK_F10, scShift | VK_F8}},
      {{"RunStopReset", nullptr}, {scCtrl | VK_F2, scShift | VK_F5, scShift | VK_F6}},
      {{"RunToCursor", "PopupRunToCursor"}, {VK_F4, scCtrl | VK_F10, scCtrl | VK_F8}},
  };
  std::vector<TKeyMappingItem> out;
  // Both items of a row get the same key, and a null pop-up adds nothing; style 1 thus yields
  // eleven entries, Toggle Breakpoint getting VK_F9 on both menus.
  for (const TRow& row : kRows)
    for (const char* item : row.items)
      if (item) out.push_back({item, row.keys[style]});
  return out;
}

std::string KeyMappingStyleText(int style) {
  static const char* const kTexts[kKeyMappingStyles] = {
      "Run F9, step F7 and F8, breakpoint F5",
      "Run F5, step F11 and F10, breakpoint F9",
      "Run F5, step F8 and Shift+F8, breakpoint F9",
  };
  return style >= 0 && style < kKeyMappingStyles ? kTexts[style] : std::string();
}

std::string KeyMappingStyleProblem(int style, int defaultStyle, std::string_view file) {
  if (style >= 0 && style < kKeyMappingStyles) return {};
  return "The keyboard mapping style " + std::to_string(style) + " (keymap) in " + std::string(file) +
         " is not one of 0 to " + std::to_string(kKeyMappingStyles - 1) + "; Quillmate uses its default style " +
         std::to_string(defaultStyle) + ".";
}
