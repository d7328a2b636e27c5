// The document a control shows, and its sharing: every control attached to a document owns it
// together with the others (the document's list of editors); the last one to leave frees it.
// A document's breakpoint marks and line tracks report to one control at a time, so when that
// control leaves, they report to one that stays.
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/breakpoints.h"
#include "editor/document/undo_stack.h"

namespace {
// Points the document's notifications at CONTROL.
void BindDocument(TCustomVizodiVidu* control, TTextStore* store) {
  store->Breakpoints->EditControl = control;
  store->CodeBreak->EditControl = control;
  store->Breakpoints->OnItemFree = [control](TSM_Breakpoints* sender, TSM_BreakpointData* data) {
    control->DoBreakpointFree(sender, data);
  };
  store->Breakpoints->OnItemChange = [control](TSM_Breakpoints* sender, TSM_BreakpointData* data) {
    control->DoBreakpointStateChange(sender, data);
  };
  store->CustomBookmarks->OnFree = [control](TObject* sender, const std::string& name) {
    control->DoBookmarkFree(sender, name);
  };
  control->BindMarkReports();
}

// Every track of the document reports to HEIR (null: to nobody).
void HandOverTracks(TTextStore* store, TCustomVizodiVidu* heir) {
  store->ForEachTrack([heir](const TLine*, TLineTrack* track) {
    if (heir)
      track->OnFree = [heir](TLineTrack* sender, int32_t id) { heir->DoTrackRemove(sender, id); };
    else
      track->OnFree = nullptr;
  });
}
}  // namespace

void TCustomVizodiVidu::AttachTextBuffer(TTextStore* document) {
  FStore = document;
  FStore->AttachEditor(this);
  BindDocument(this, FStore);
}

void TCustomVizodiVidu::LeaveTextBuffer() {
  TTextStore* old = FStore;
  old->DetachEditor(this);
  // The line tracks this control registered leave with it.
  std::vector<int32_t> ids;
  FTrackManager.ForEach([&ids](int32_t id, TTrackItem*) { ids.push_back(id); });
  if (!old->Editors.empty()) {
    // Silently: the items are this control's, and their numbers mean nothing to the others.
    HandOverTracks(old, nullptr);
    for (int32_t id : ids) {
      TTrackItem* item = FTrackManager.Item(id);
      FTrackManager.RemoveTrackID(id);
      item->Owner->RemoveTrack(id);
    }
    TCustomVizodiVidu* heir = old->Editors.front();
    BindDocument(heir, old);
    HandOverTracks(old, heir);
    if (FPendingParseLine) FPendingParseLine = nullptr;
    return;
  }
  if (!FDestroying) DoUndoNotify(uoEmpty);
  delete old;  // frees the segments, whose tracks unregister here
}

void TCustomVizodiVidu::SetTextBuffer(TTextStore* document) {
  if (!document || document == FStore) return;
  const bool redraw = FView.Redraw();
  FView.SetRedraw(false);
  LeaveTextBuffer();
  AttachTextBuffer(document);
  FPendingParseLine = nullptr;
  // The streams over the text may hold segments of the old document.
  FSearchStream.reset();
  FEdStream = std::make_unique<TEdStream>(this);
  FSelection = {0, 0};
  FView.SetTopRow(0);
  FView.SetTopIndex(0);
  FView.SetLeftColumn(0);
  FBeyondEOL = false;
  FStore->TopLine = nullptr;
  FView.SetRedraw(redraw);
  FView.InvalidateScreen();
  Invalidate();
}
