#pragma once
// What the IDE hands the evaluation, once, where the parts are put together; the evaluation
// reads the IDE's state through these alone.
#include <functional>

class TWatchList;

struct TEvaluationOwner {
  std::function<int()> activeTab;      // the tab the user works in
  std::function<bool()> bracketHints;  // the setting `movbracks`: a brace under the mouse shows its partner
  // The watch list: the expressions the project keeps (their one owner is the IDE's), which the
  // Watch List window shows and each stop gives values.
  std::function<TWatchList&()> watches;
};
