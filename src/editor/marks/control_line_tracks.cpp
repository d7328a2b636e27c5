// Line tracks of TCustomVizodiVidu: the control's API over the segments' track objects.
// Lookups go through the register of live IDs, never through a walk of the document.
#include <algorithm>
#include <vector>

#include "editor/control/custom_vizodi_vidu.h"

namespace {
// The first segment of the logical line of LINE when word wrap is on.
TLine* TrackLine(const TCustomVizodiVidu& c, TLine* line) {
  // Walks back over continuation segments, so a track made from any wrapped row lands on the first
  // segment of its logical line; without word wrap the segment is used as it is.
  if (c.HasOption(smoWordWrap))
    while (line->IsContinuation() && line->Prev()) line = line->Prev();
  return line;
}
}  // namespace

int32_t TCustomVizodiVidu::AddLineTrack(int32_t row, int32_t value) {
  // Rows are 1-based; a row outside 1..NumLines gives -1 and creates nothing.
  if (row <= 0 || row > FModel.Store()->NumLines) return -1;
  int32_t start;
  TLine* line = TrackLine(*this, FModel.Store()->LineAtRow(row - 1, start));
  TLineTrack* track = FModel.Store()->Track(line);
  // One track object per segment, made on its first track; its callback sends removals to
  // DoTrackRemove.
  if (!track) {
    track = new TLineTrack(line, [this](TLineTrack* sender, int32_t id) { DoTrackRemove(sender, id); });
    FModel.Store()->SetTrack(line, track);
  }
  // The new ID is registered with its item so later calls find it without walking the document.
  int32_t id = FModel.TrackManager().NewID();
  TTrackItem* item = track->AddTrack(value, id);
  FModel.TrackManager().AddTrackID(id, item);
  DoTrackAdd(track, id);
  return id;
}

void TCustomVizodiVidu::DoTrackAdd(TObject*, int32_t id) {
  if (OnTrackAdd) OnTrackAdd(this, id);
}

void TCustomVizodiVidu::DoTrackRemove(TObject*, int32_t id) {
  if (OnTrackFree) OnTrackFree(this, id);
  // The check keeps an ID that is already gone from the register from being removed again.
  if (FModel.TrackManager().HasTrackID(id)) FModel.TrackManager().RemoveTrackID(id);
}

void TCustomVizodiVidu::RemoveLineTrack(int32_t id) {
  TTrackItem* item = FModel.TrackManager().Item(id);
  // Removal goes through the owning track object, which was built with DoTrackRemove as its
  // callback.
  item->Owner->RemoveTrack(id);
}

bool TCustomVizodiVidu::IsLineTrackIDValid(int32_t id) const { return FModel.TrackManager().HasTrackID(id); }

int32_t TCustomVizodiVidu::GetLineTrackData(int32_t id) const { return FModel.TrackManager().Item(id)->Value; }

void TCustomVizodiVidu::SetLineTrackData(int32_t id, int32_t value) { FModel.TrackManager().Item(id)->Value = value; }

namespace {
// The track object with the lowest row above AFTER_ROW among the live tracks.
TLineTrack* FirstTrackBelow(const TTextStore& store, const std::vector<TLineTrack*>& tracks, int32_t afterRow) {
  TLineTrack* best = nullptr;
  int32_t bestRow = 0;
  for (TLineTrack* track : tracks) {
    int32_t row = store.LineRow(track->Line);
    // Only rows strictly below AFTER_ROW count, so -1 takes the topmost track; equal rows keep the
    // one met first.
    if (row > afterRow && (!best || row < bestRow)) {
      best = track;
      bestRow = row;
    }
  }
  return best;
}
}  // namespace

std::vector<TLineTrack*> TCustomVizodiVidu::LiveTracks() const {
  std::vector<TLineTrack*> tracks;
  FModel.TrackManager().ForEach([&](int32_t, TTrackItem* item) {
    // Several IDs share one track object, so each is collected once, and a track whose First is
    // null is left out.
    if (item->Owner->First && std::find(tracks.begin(), tracks.end(), item->Owner) == tracks.end())
      tracks.push_back(item->Owner);
  });
  return tracks;
}

int32_t TCustomVizodiVidu::GetFirstLineTrackID() const {
  TLineTrack* track = FirstTrackBelow(*FModel.Store(), LiveTracks(), -1);
  return track ? track->First->ID : -1;
}

int32_t TCustomVizodiVidu::NextLineTrackID(int32_t id) const {
  TTrackItem* item = FModel.TrackManager().Item(id);
  // Within a row the item chain is followed; after its last item the walk jumps to the next track
  // below. With IDs 1 and 2 on row 3 and ID 5 on row 7, the ID after 2 is 5.
  if (item->Next) return item->Next->ID;
  TLineTrack* track = FirstTrackBelow(*FModel.Store(), LiveTracks(), FModel.Store()->LineRow(item->Owner->Line));
  return track ? track->First->ID : -1;
}

int32_t TCustomVizodiVidu::GetFirstTrackIDOnLine(int32_t row) {
  if (row <= 0 || row > FModel.Store()->NumLines) return -1;
  int32_t start;
  TLine* line = TrackLine(*this, FModel.Store()->LineAtRow(row - 1, start));
  const TLineTrack* track = FModel.Store()->Track(line);
  // -1 when the row has no track object or its track holds no items.
  return track && track->First ? track->First->ID : -1;
}

int32_t TCustomVizodiVidu::LineTrackIDToLineNo(int32_t id) const {
  return FModel.Store()->LineRow(FModel.TrackManager().Item(id)->Owner->Line) + 1;
}

void TCustomVizodiVidu::ClearLineTracks() {
  for (TLineTrack* track : LiveTracks()) FModel.Store()->SetTrack(track->Line, nullptr);
}
