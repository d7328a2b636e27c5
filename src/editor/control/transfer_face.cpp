// The control's face over its transfer services and printing: the clipboard commands travel
// as their messages, and what the services ask of the view.
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"

void TCustomVizodiVidu::CutToClipboard() { Perform(WM_CUT, 0, 0); }

void TCustomVizodiVidu::CopyToClipboard() { Perform(WM_COPY, 0, 0); }

void TCustomVizodiVidu::PasteFromClipboard() { Perform(WM_PASTE, 0, 0); }

void TCustomVizodiVidu::RepaintEveryRow() {
  for (TLine* line = FModel.Store()->FirstLine(); line; line = line->Next()) line->Flags |= lfRepaint;
  FView.InvalidateScreen();
}
