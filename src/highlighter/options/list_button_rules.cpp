/*
 * Decides the button states from what is typed. A name not yet known, compared without case,
 * enables only Add. A known name enables the second button, whose caption depends on whether that
 * exact list item exists. Items are built by ListItemText, so lookups match only texts made the
 * same way.
 */
#include "highlighter/options/list_button_rules.h"

#include <algorithm>

#include "base/string_scanner.h"
#include "platform/string_table.h"

namespace {
bool Holds(const std::vector<std::string>& list, const std::string& text, bool ignoreCase) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& s) {
    return ignoreCase ? TSM_Lowered(s) == TSM_Lowered(text) : s == text;
  });
}

int IndexOf(const std::vector<std::string>& list, const std::string& text) {
  auto it = std::find(list.begin(), list.end(), text);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
}  // namespace

std::string ListItemText(const std::string& name, const std::string& text) { return TSM_Lowered(name) + "\t" + text; }

void SplitListItem(const std::string& item, std::string& name, std::string& text) {
  const size_t tab = item.find('\t');
  name = item.substr(0, tab);
  text = tab == std::string::npos ? std::string() : item.substr(tab + 1);
}

TListButtons AutoReplButtons(const std::string& word, const std::string& replacement,
                             const std::vector<std::string>& words, const std::vector<std::string>& items) {
  TListButtons b;
  // With nothing typed, both buttons stay disabled and no caption is set.
  if (word.empty() && replacement.empty()) return b;
  if (!Holds(words, word, true)) {
    b.AddEnabled = true;
    return b;
  }
  b.SecondEnabled = true;
  std::string with = replacement;
  // An empty replacement selects the first item with that name.
  if (with.empty()) {
    const std::string prefix = TSM_Lowered(word) + "\t";
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].compare(0, prefix.size(), prefix) == 0) {
        b.SelectItem = static_cast<int>(i);
        break;
      }
  }
  // Example: the word "Teh" with an empty replacement and an item "teh\t" in the list gives
  // Delete; any other text gives Replace.
  b.SecondCaption = IndexOf(items, ListItemText(word, with)) >= 0 ? LoadStr(SDeleteCaption) : LoadStr(SReplaceCaption);
  return b;
}

TListButtons TemplateButtons(const std::string& name, const std::string& description, bool bodyChanged,
                             const std::vector<std::string>& names, const std::vector<std::string>& items) {
  TListButtons b;
  if (name.empty()) return b;
  if (!Holds(names, name, true)) {
    b.AddEnabled = true;
    return b;
  }
  b.SecondEnabled = true;
  // A changed body forces Replace even when the name and description match.
  b.SecondCaption = IndexOf(items, ListItemText(name, description)) < 0 || bodyChanged ? "Replace" : "Delete";
  return b;
}
