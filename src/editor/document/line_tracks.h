#pragma once
// Line tracks: numbered tags attached to a segment that travel with it through edits.
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/exceptions.h"

struct TLine;
class TLineTrack;

struct TTrackItem {
  TLineTrack* Owner = nullptr;
  int32_t Value = 0;
  int32_t ID = -1;
  TTrackItem* Next = nullptr;
  TTrackItem* Prev = nullptr;
};

// The items of one segment. Freeing it fires the free callback for each item.
class TLineTrack : public TObject {
 public:
  using TFreeCallback = std::function<void(TLineTrack* sender, int32_t trackID)>;

  explicit TLineTrack(TLine* line, TFreeCallback onFree) : Line(line), OnFree(std::move(onFree)) {}
  ~TLineTrack() override;
  TLineTrack(const TLineTrack&) = delete;
  TLineTrack& operator=(const TLineTrack&) = delete;
  const char* ClassName() const override { return "TLineTrack"; }

  // Appends an item with VALUE under the identifier ID and answers it.
  TTrackItem* AddTrack(int32_t value, int32_t id);
  // Fires the free callback, unlinks and frees the item; "Invalid track ID (%d)" when
  // the item is not in this list.
  void RemoveTrack(int32_t id);
  bool HasTrack(int32_t id) const { return Find(id) != nullptr; }
  void DoFreeTrackItem(int32_t id);
  TTrackItem* Find(int32_t id) const;

  TTrackItem* First = nullptr;
  TLine* Line;  // the segment the track belongs to
  TFreeCallback OnFree;

 private:
  TTrackItem* last_ = nullptr;
};

// The control's register of all live track IDs, each with its item.
class TLineTrackManager : public TObject {
 public:
  const char* ClassName() const override { return "TLineTrackManager"; }
  void AddTrackID(int32_t id, TTrackItem* item) { items_[id] = item; }
  void RemoveTrackID(int32_t id);
  bool HasTrackID(int32_t id) const { return items_.count(id) != 0; }
  // The item of a registered ID; "Invalid track ID (%d)" otherwise.
  TTrackItem* Item(int32_t id) const;
  int32_t NewID() { return nextID_++; }
  template <typename F>
  void ForEach(F f) const {
    for (const auto& [id, item] : items_) f(id, item);
  }
  size_t Size() const { return items_.size(); }

 private:
  std::unordered_map<int32_t, TTrackItem*> items_;
  int32_t nextID_ = 1;
};

extern const char* const SInvalidTrackID;  // "Invalid track ID (%d)"
