/*
 * Keeps each segment's track items as a doubly linked list appended at its tail, and the control's
 * map from every live ID to its item. Removing an item or destroying a list reports the ID through
 * OnFree before the item is freed. An unknown ID throws with the message below.
 */
#include "editor/document/line_tracks.h"

const char* const SInvalidTrackID = "Invalid track ID (%d)";

namespace {
[[noreturn]] void InvalidTrack(int32_t id) { throw EVizodiVidu(Format(SInvalidTrackID, id)); }
}  // namespace

// The walk runs back from last_, so OnFree hears the items in the reverse of the order they were
// added.
TLineTrack::~TLineTrack() {
  while (last_) {
    TTrackItem* item = last_;
    last_ = item->Prev;
    if (OnFree) OnFree(this, item->ID);
    delete item;
  }
  First = nullptr;
}

TTrackItem* TLineTrack::AddTrack(int32_t value, int32_t id) {
  auto* item = new TTrackItem{this, value, id, nullptr, last_};
  if (last_)
    last_->Next = item;
  else
    First = item;
  last_ = item;
  return item;
}

TTrackItem* TLineTrack::Find(int32_t id) const {
  for (TTrackItem* item = First; item; item = item->Next)
    if (item->ID == id) return item;
  return nullptr;
}

void TLineTrack::DoFreeTrackItem(int32_t id) {
  if (OnFree) OnFree(this, id);
}

void TLineTrack::RemoveTrack(int32_t id) {
  TTrackItem* item = Find(id);
  if (!item) InvalidTrack(id);
  // The callback fires before the unlink, so during it HasTrack(id) still answers true.
  DoFreeTrackItem(id);
  (item->Prev ? item->Prev->Next : First) = item->Next;
  (item->Next ? item->Next->Prev : last_) = item->Prev;
  delete item;
}

void TLineTrackManager::RemoveTrackID(int32_t id) {
  // erase answers how many entries went, and zero means the ID was never registered.
  if (!items_.erase(id)) InvalidTrack(id);
}

TTrackItem* TLineTrackManager::Item(int32_t id) const {
  auto it = items_.find(id);
  if (it == items_.end()) InvalidTrack(id);
  return it->second;
}
