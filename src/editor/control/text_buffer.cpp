// The document a control shows, and its sharing: every control attached to a document owns it
// together with the others (the document's list of editors); the last one to leave frees it.
// A document's breakpoint marks and line tracks report to one control at a time, so when that
// control leaves, they report to one that stays. The control hears its document as its
// listener (TTextStoreListener, at the end).
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/breakpoints.h"
#include "editor/document/undo_stack.h"

void TCustomVizodiVidu::AttachTextBuffer(TTextStore* document) {
  FModel.SetStore(document);
  FModel.Store()->AttachEditor(this);
  FModel.Store()->ReportTo(this);
}

void TCustomVizodiVidu::LeaveTextBuffer() {
  TTextStore* old = FModel.Store();
  old->DetachEditor(this);
  // The line tracks this control registered leave with it.
  std::vector<int32_t> ids;
  FModel.TrackManager().ForEach([&ids](int32_t id, TTrackItem*) { ids.push_back(id); });
  if (old->EditorCount() > 0) {
    // Silently: the items are this control's, and their numbers mean nothing to the others.
    old->HandTracksTo(nullptr);
    for (int32_t id : ids) {
      TTrackItem* item = FModel.TrackManager().Item(id);
      FModel.TrackManager().RemoveTrackID(id);
      item->Owner->RemoveTrack(id);
    }
    TTextStoreListener* heir = old->FirstEditor();
    old->ReportTo(heir);
    old->HandTracksTo(heir);
    if (FPendingParseLine) FPendingParseLine = nullptr;
    return;
  }
  if (!FModel.Destroying()) DoUndoNotify(uoEmpty);
  delete old;  // frees the segments, whose tracks unregister here
}

void TCustomVizodiVidu::SetTextBuffer(TTextStore* document) {
  if (!document || document == FModel.Store()) return;
  const bool redraw = FView.Redraw();
  FView.SetRedraw(false);
  LeaveTextBuffer();
  AttachTextBuffer(document);
  FPendingParseLine = nullptr;
  // The streams over the text may hold segments of the old document.
  FModel.SearchStream().reset();
  FEdStream = std::make_unique<TEdStream>(FModel.Store());
  FModel.SetSelection({0, 0});
  FView.SetTopRow(0);
  FView.SetTopIndex(0);
  FView.SetLeftColumn(0);
  FModel.SetBeyondEOL(false);
  FModel.Store()->TopLine = nullptr;
  FView.SetRedraw(redraw);
  FView.InvalidateScreen();
  Invalidate();
}

// ---- What the document tells this control

void TCustomVizodiVidu::StoreMarksRepaint() { Invalidate(); }

int32_t TCustomVizodiVidu::StoreRowOfChar(int32_t index) {
  return static_cast<int32_t>(Perform(EM_LINEFROMCHAR, static_cast<uintptr_t>(index), 0));
}

int32_t TCustomVizodiVidu::StoreRowStart(int32_t row) {
  return static_cast<int32_t>(Perform(EM_LINEINDEX, static_cast<uintptr_t>(row), 0));
}

void TCustomVizodiVidu::StoreBreakpointFree(TSM_Breakpoints* sender, TSM_BreakpointData* data) {
  DoBreakpointFree(sender, data);
}

void TCustomVizodiVidu::StoreBreakpointChange(TSM_Breakpoints* sender, TSM_BreakpointData* data) {
  DoBreakpointStateChange(sender, data);
}

void TCustomVizodiVidu::StoreBookmarkFree(TObject* sender, const std::string& name) { DoBookmarkFree(sender, name); }

void TCustomVizodiVidu::StoreMarkFree(int32_t mark) { NewMarkFree(mark); }

void TCustomVizodiVidu::StoreMarkChange(int32_t mark) { NewMarkChange(mark); }

void TCustomVizodiVidu::StoreTrackFree(TLineTrack* sender, int32_t id) { DoTrackRemove(sender, id); }
