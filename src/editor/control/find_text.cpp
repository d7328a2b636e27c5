// The find message (SM_FINDTEXT): the control reads the request and searches its model from
// the selection's start, with its own word characters; it moves no selection and repaints
// nothing, and the caller shows the find.
#include <cstring>
#include <string_view>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/editing/text_search.h"

int32_t TCustomVizodiVidu::DoFindText(uintptr_t flags, const char* text) {
  // The control has no find dialog of its own to fall back on, and an empty text has no
  // place to be found at.
  if ((flags & smfSearchText) == 0 || !text || !*text) return -1;
  // Searched from the selection's start even when its end reaches the end of the text:
  // a hit inside the selection is still a hit at or after its start.
  return FindInText(FModel, std::string_view(text, std::strlen(text)), Normalise(FModel.Selection()).Start,
                    (flags & smfMatchCase) != 0, (flags & smfWholeWord) != 0,
                    [this](char c) { return IsWordChar(c) || IsWordStart(c); });
}
