// The model's side of a load: the whole text replaced by the bytes the transfer services read,
// quietly and without undo, with the caret and the view at the start. A failure leaves the
// text empty and goes on to the caller.
#include "base/fast_memory_stream.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/undo_stack.h"
#include "platform/stream.h"

void TCustomVizodiVidu::TakeLoadedText(std::string_view bytes) {
  const bool redraw = FView.Redraw();
  if (redraw) Perform(WM_SETREDRAW, 0, 0);
  TChRange all{0, FModel.Store()->NumChars};
  SetSelectionRange(all, true);
  TFastMemoryStream stream(bytes);
  // The highlighter stays out of the load; it sees the whole text afterwards.
  const int32_t activeParser = FActiveParser;
  FActiveParser = 0;
  BeginLoading();
  try {
    ImportMessage(stream, true);
  } catch (...) {
    FActiveParser = activeParser;
    // What was read so far must not pass for the file: the control is left empty.
    try {
      all = {0, FModel.Store()->NumChars};
      SetSelectionRange(all, true);
      DoReplaceSel({});
    } catch (...) {
    }
    EndLoading();
    DoUndoNotify(uoEmpty);
    FModel.SetCaretColumn(0);
    FModel.SetBeyondEOL(false);
    if (redraw) Perform(WM_SETREDRAW, 1, 0);
    throw;
  }
  EndLoading();
  FModel.Store()->LoadEnded();
  // Every row is new (the load replaced the whole text): none has codes or an end context, and
  // each is flagged for highlighting, so nothing needs invalidating.
  FModel.AddChangeReasons(smrcTEXT);
  FPendingParseLine = FModel.Store()->FirstLine();
  FActiveParser = activeParser;
  if (GetCurrentParser()) Perform(SM_APPLYSETTINGS, 0, 0);
  TChRange start{0, 0};
  SetSelectionRange(start, true);
  FModel.SetBeyondEOL(false);
  FModel.SetCaretColumn(0);
  FModel.SetTrackColumn(0);
  NewScrollPos(0, 0, false, false);
  if (redraw) Perform(WM_SETREDRAW, 1, 0);
  DoUndoNotify(uoEmpty);
  UpdateScrollBars();
}

