#pragma once
// What the IDE hands the evaluation, once, where the parts are put together; the evaluation
// reads the IDE's state through these alone.
#include <functional>

struct TEvaluationOwner {
  std::function<int()> activeTab;      // the tab the user works in
  std::function<bool()> bracketHints;  // the setting `movbracks`: a brace under the mouse shows its partner
};
