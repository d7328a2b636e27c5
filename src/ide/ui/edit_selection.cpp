/*
 * Thin wrappers over the control for selecting a range, reading the selection's ends in order, and
 * searching from a position, so callers need not order Start and End themselves.
 */
#include "ide/ui/edit_selection.h"

#include <algorithm>

#include "editor/control/custom_vizodi_vidu.h"

void SelectRange(TCustomVizodiVidu& c, int32_t anchor, int32_t caret) { c.Select({anchor, caret}); }

int32_t SelFrom(TCustomVizodiVidu& c) { return std::min(c.Selection().Start, c.Selection().End); }
int32_t SelTo(TCustomVizodiVidu& c) { return std::max(c.Selection().Start, c.Selection().End); }

int32_t FindFrom(TCustomVizodiVidu& c, int32_t from, const std::string& text, uintptr_t flags) {
  return c.FindFrom(from, text, flags);
}
