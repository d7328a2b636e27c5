/*
 * Stores condition text INDEX, cut to kMaxConditionLength; false when INDEX is out of range.
 */
#include "ide/state/editor_rec.h"

bool editor_rec::SetCondition(int index, std::string_view text) {
  if (index < 0 || index >= kMaxConditions) return false;
  cond[static_cast<size_t>(index)] = std::string(text.substr(0, kMaxConditionLength));
  return true;
}
