#pragma once
// The custom marks of one document: character ranges that follow the text through edits,
// kept in order of their start. A mark is known by an identifier that is a counter, never
// its address and never used twice, so an identifier kept after its mark went away is
// recognised and ignored instead of touching freed memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/exceptions.h"

// TObjType: the kinds of node the list holds.
enum TObjType : uint8_t { objCUSTOM_MARK = 0 };

struct TMarkNode {
  int32_t Start = 0;  // character index
  int32_t End = 0;    // character index, Start <= End
  TObjType Kind = objCUSTOM_MARK;
  int32_t UserData = 0;  // the owner's value
  int32_t ID = 0;
};

class TObjectList : public TObject {
 public:
  using TMarkNotify = std::function<void(int32_t mark)>;

  TObjectList() = default;
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;
  const char* ClassName() const override { return "TObjectList"; }

  // Called with a mark just before the list frees it.
  TMarkNotify OnFree;
  // Called with a mark after the list moved or resized it.
  TMarkNotify OnChange;

  // Adds a mark over START .. END (ordered) and answers its identifier (never 0).
  int32_t Add(int32_t start, int32_t end, int32_t userData);
  // Unlinks and frees MARK without notification; false for an unknown identifier.
  bool Remove(int32_t mark);
  // The live mark of that identifier, or null.
  TMarkNode* Find(int32_t mark) const;
  // Gives MARK the range START .. END (ordered) and moves it to its ordered place.
  void Move(TMarkNode* node, int32_t start, int32_t end);

  int32_t Count() const { return static_cast<int32_t>(order_.size()); }
  // The first and last mark; 0 when there is none.
  int32_t First() const { return order_.empty() ? 0 : order_.front()->ID; }
  int32_t Last() const { return order_.empty() ? 0 : order_.back()->ID; }
  // The mark after (before) MARK in list order; 0 at the end or for an unknown mark.
  int32_t Next(int32_t mark) const;
  int32_t Prev(int32_t mark) const;
  // The first mark that touches START .. END (starts at most at END and ends after START) or
  // starts at or after START; else the last mark; 0 when the list is empty.
  int32_t FirstTouching(int32_t start, int32_t end) const;

  // The text changed: COUNT characters inserted at POSITION, or removed from POSITION.
  void Adding(int32_t count, int32_t position);
  void Removing(int32_t count, int32_t position);
  // Frees every mark, the last first, each with a free notification.
  void Clear();

 private:
  // Index in order_ of the first mark whose start is at least INDEX.
  size_t LowerBound(int64_t index) const;
  size_t PlaceOf(const TMarkNode* node) const;
  void Grown(const TMarkNode* node);
  void NotifyChanged(const std::vector<int32_t>& marks);

  std::vector<TMarkNode*> order_;  // by start; equal starts in the order they came
  std::unordered_map<int32_t, std::unique_ptr<TMarkNode>> nodes_;
  // No mark is longer than this: marks reaching a position from before it start at most
  // this far ahead of it, so range lookups need not walk the list.
  int32_t maxLength_ = 0;
};
