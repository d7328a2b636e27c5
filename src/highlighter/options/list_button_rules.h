#pragma once
// What the Add and Replace/Delete buttons of the Auto Correct and Code Templates pages offer
// for the texts being edited. List items are "name" + tab + "text" with the name lower-cased.
#include <string>
#include <vector>

struct TListButtons {
  bool AddEnabled = false;
  bool SecondEnabled = false;
  std::string SecondCaption;  // "Replace" or "Delete" (empty while it is disabled)
  int SelectItem = -1;        // an item the rule chooses in the list, or -1
};

// The list-box text of a word or template name with its replacement or description.
std::string ListItemText(const std::string& name, const std::string& text);
// Splits an item at its first tab (no tab: the whole item is the name).
void SplitListItem(const std::string& item, std::string& name, std::string& text);

// Auto Correct: WORD and REPLACEMENT as edited, WORDS the known words, ITEMS the list box.
TListButtons AutoReplButtons(const std::string& word, const std::string& replacement,
                             const std::vector<std::string>& words, const std::vector<std::string>& items);
// Code Templates: NAME and DESCRIPTION as edited, BODYCHANGED whether the body differs from
// the stored one.
TListButtons TemplateButtons(const std::string& name, const std::string& description, bool bodyChanged,
                             const std::vector<std::string>& names, const std::vector<std::string>& items);
