#include "ide/ui/edit_selection.h"

#include <algorithm>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"

void SelectRange(TCustomVizodiVidu& c, int32_t anchor, int32_t caret) {
  TChRange range{anchor, caret};
  c.Perform(SM_SELECTION, smSet, reinterpret_cast<intptr_t>(&range));
}

int32_t SelFrom(TCustomVizodiVidu& c) { return std::min(c.Selection().Start, c.Selection().End); }
int32_t SelTo(TCustomVizodiVidu& c) { return std::max(c.Selection().Start, c.Selection().End); }

int32_t FindFrom(TCustomVizodiVidu& c, int32_t from, const std::string& text, uintptr_t flags) {
  TChRange saved = c.Selection();
  TChRange at{from, from};
  c.Perform(SM_SELECTION, smSet | smQuiet, reinterpret_cast<intptr_t>(&at));
  const auto hit = static_cast<int32_t>(c.Perform(SM_FINDTEXT, flags, reinterpret_cast<intptr_t>(text.c_str())));
  c.Perform(SM_SELECTION, smSet | smQuiet, reinterpret_cast<intptr_t>(&saved));
  return hit;
}
