// Line tracks of TCustomVizodiVidu: the control's API over the segments' track objects.
// Lookups go through the register of live IDs, never through a walk of the document.
#include <algorithm>
#include <vector>

#include "editor/control/custom_vizodi_vidu.h"

namespace {
// The first segment of the logical line of LINE when word wrap is on.
TLine* TrackLine(const TCustomVizodiVidu& c, TLine* line) {
  if (c.HasOption(smoWordWrap))
    while (line->IsContinuation() && line->Prev()) line = line->Prev();
  return line;
}
}  // namespace

int32_t TCustomVizodiVidu::AddLineTrack(int32_t row, int32_t value) {
  if (row <= 0 || row > FStore->NumLines) return -1;
  int32_t start;
  TLine* line = TrackLine(*this, FStore->LineAtRow(row - 1, start));
  TLineTrack* track = FStore->Track(line);
  if (!track) {
    track = new TLineTrack(line, [this](TLineTrack* sender, int32_t id) { DoTrackRemove(sender, id); });
    FStore->SetTrack(line, track);
  }
  int32_t id = FTrackManager.NewID();
  TTrackItem* item = track->AddTrack(value, id);
  FTrackManager.AddTrackID(id, item);
  DoTrackAdd(track, id);
  return id;
}

void TCustomVizodiVidu::DoTrackAdd(TObject*, int32_t id) {
  if (OnTrackAdd) OnTrackAdd(this, id);
}

void TCustomVizodiVidu::DoTrackRemove(TObject*, int32_t id) {
  if (OnTrackFree) OnTrackFree(this, id);
  if (FTrackManager.HasTrackID(id)) FTrackManager.RemoveTrackID(id);
}

void TCustomVizodiVidu::RemoveLineTrack(int32_t id) {
  TTrackItem* item = FTrackManager.Item(id);
  item->Owner->RemoveTrack(id);
}

bool TCustomVizodiVidu::IsLineTrackIDValid(int32_t id) const { return FTrackManager.HasTrackID(id); }

int32_t TCustomVizodiVidu::GetLineTrackData(int32_t id) const { return FTrackManager.Item(id)->Value; }

void TCustomVizodiVidu::SetLineTrackData(int32_t id, int32_t value) { FTrackManager.Item(id)->Value = value; }

namespace {
// The track object with the lowest row above AFTER_ROW among the live tracks.
TLineTrack* FirstTrackBelow(const TTextStore& store, const std::vector<TLineTrack*>& tracks, int32_t afterRow) {
  TLineTrack* best = nullptr;
  int32_t bestRow = 0;
  for (TLineTrack* track : tracks) {
    int32_t row = store.LineRow(track->Line);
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
  FTrackManager.ForEach([&](int32_t, TTrackItem* item) {
    if (item->Owner->First && std::find(tracks.begin(), tracks.end(), item->Owner) == tracks.end())
      tracks.push_back(item->Owner);
  });
  return tracks;
}

int32_t TCustomVizodiVidu::GetFirstLineTrackID() const {
  TLineTrack* track = FirstTrackBelow(*FStore, LiveTracks(), -1);
  return track ? track->First->ID : -1;
}

int32_t TCustomVizodiVidu::NextLineTrackID(int32_t id) const {
  TTrackItem* item = FTrackManager.Item(id);
  if (item->Next) return item->Next->ID;
  TLineTrack* track = FirstTrackBelow(*FStore, LiveTracks(), FStore->LineRow(item->Owner->Line));
  return track ? track->First->ID : -1;
}

int32_t TCustomVizodiVidu::GetFirstTrackIDOnLine(int32_t row) {
  if (row <= 0 || row > FStore->NumLines) return -1;
  int32_t start;
  TLine* line = TrackLine(*this, FStore->LineAtRow(row - 1, start));
  const TLineTrack* track = FStore->Track(line);
  return track && track->First ? track->First->ID : -1;
}

int32_t TCustomVizodiVidu::LineTrackIDToLineNo(int32_t id) const {
  return FStore->LineRow(FTrackManager.Item(id)->Owner->Line) + 1;
}

void TCustomVizodiVidu::ClearLineTracks() {
  for (TLineTrack* track : LiveTracks()) FStore->SetTrack(track->Line, nullptr);
}
