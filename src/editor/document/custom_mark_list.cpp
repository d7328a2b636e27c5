#include "editor/document/custom_mark_list.h"

#include <algorithm>
#include <utility>

namespace {
// Identifiers are unique in the whole program, so one document never mistakes another's
// mark, or one freed before a ClearCustomMarks, for its own.
int32_t gLastMarkID = 0;

int32_t NewMarkID() {
  gLastMarkID = gLastMarkID == INT32_MAX ? 1 : gLastMarkID + 1;
  return gLastMarkID;
}
}  // namespace

size_t TObjectList::LowerBound(int64_t index) const {
  return static_cast<size_t>(
      std::lower_bound(order_.begin(), order_.end(), index,
                       [](const TMarkNode* n, int64_t i) { return n->Start < i; }) -
      order_.begin());
}

size_t TObjectList::PlaceOf(const TMarkNode* node) const {
  size_t i = LowerBound(node->Start);
  while (i < order_.size() && order_[i] != node) ++i;
  return i;
}

void TObjectList::Grown(const TMarkNode* node) { maxLength_ = std::max(maxLength_, node->End - node->Start); }

int32_t TObjectList::Add(int32_t start, int32_t end, int32_t userData) {
  int32_t id = NewMarkID();
  while (nodes_.count(id)) id = NewMarkID();  // only after the counter wrapped
  auto node = std::make_unique<TMarkNode>();
  node->Start = std::min(start, end);
  node->End = std::max(start, end);
  node->UserData = userData;
  node->ID = id;
  // After every mark that starts where it starts: marks added in ascending order cost O(1).
  auto at = std::upper_bound(order_.begin(), order_.end(), node->Start,
                             [](int32_t s, const TMarkNode* n) { return s < n->Start; });
  order_.insert(at, node.get());
  Grown(node.get());
  nodes_.emplace(id, std::move(node));
  return id;
}

TMarkNode* TObjectList::Find(int32_t mark) const {
  auto it = nodes_.find(mark);
  return it == nodes_.end() ? nullptr : it->second.get();
}

bool TObjectList::Remove(int32_t mark) {
  TMarkNode* node = Find(mark);
  if (!node) return false;
  size_t i = PlaceOf(node);
  if (i < order_.size()) order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(i));
  nodes_.erase(mark);
  if (order_.empty()) maxLength_ = 0;
  return true;
}

void TObjectList::Move(TMarkNode* node, int32_t start, int32_t end) {
  size_t i = PlaceOf(node);
  if (i < order_.size()) order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(i));
  node->Start = std::min(start, end);
  node->End = std::max(start, end);
  auto at = std::upper_bound(order_.begin(), order_.end(), node->Start,
                             [](int32_t s, const TMarkNode* n) { return s < n->Start; });
  order_.insert(at, node);
  Grown(node);
}

int32_t TObjectList::Next(int32_t mark) const {
  const TMarkNode* node = Find(mark);
  if (!node) return 0;
  size_t i = PlaceOf(node);
  return i + 1 < order_.size() ? order_[i + 1]->ID : 0;
}

int32_t TObjectList::Prev(int32_t mark) const {
  const TMarkNode* node = Find(mark);
  if (!node) return 0;
  size_t i = PlaceOf(node);
  return i > 0 && i < order_.size() ? order_[i - 1]->ID : 0;
}

int32_t TObjectList::FirstTouching(int32_t start, int32_t end) const {
  if (order_.empty()) return 0;
  size_t atOrAfter = LowerBound(start);
  // A mark that starts before START touches the range when it ends after START.
  for (size_t i = LowerBound(int64_t{start} - maxLength_); i < atOrAfter; ++i)
    if (order_[i]->Start <= end && start < order_[i]->End) return order_[i]->ID;
  return atOrAfter < order_.size() ? order_[atOrAfter]->ID : order_.back()->ID;
}

void TObjectList::NotifyChanged(const std::vector<int32_t>& marks) {
  if (!OnChange) return;
  // A handler may remove marks: each is looked up again before it is reported.
  for (int32_t mark : marks)
    if (Find(mark)) OnChange(mark);
}

void TObjectList::Adding(int32_t count, int32_t position) {
  if (count <= 0 || order_.empty()) return;
  std::vector<int32_t> changed;
  size_t moved = LowerBound(position);
  // Marks that start before the insertion and reach it grow.
  for (size_t i = LowerBound(int64_t{position} - maxLength_); i < moved; ++i) {
    TMarkNode* m = order_[i];
    if (m->End >= position) {
      m->End += count;
      Grown(m);
      changed.push_back(m->ID);
    }
  }
  // Marks at or after it move on; their order stays.
  for (size_t i = moved; i < order_.size(); ++i) {
    order_[i]->Start += count;
    order_[i]->End += count;
    changed.push_back(order_[i]->ID);
  }
  NotifyChanged(changed);
}

void TObjectList::Removing(int32_t count, int32_t position) {
  if (count <= 0 || order_.empty()) return;
  const int32_t s = position, e = position + count;
  auto moveBack = [&](int32_t x) { return x < s ? x : (x <= e ? s : x - count); };
  std::vector<int32_t> changed, freed;
  size_t from = LowerBound(int64_t{s} - maxLength_), kept = from;
  for (size_t i = from; i < order_.size(); ++i) {
    TMarkNode* m = order_[i];
    if (m->Start >= s && m->End <= e) {
      freed.push_back(m->ID);  // wholly inside the deleted range
      continue;
    }
    int32_t start = moveBack(m->Start), end = moveBack(m->End);
    if (start != m->Start || end != m->End) changed.push_back(m->ID);
    m->Start = start;
    m->End = end;
    order_[kept++] = m;
  }
  order_.resize(kept);
  // The list is whole again before anyone hears of it.
  for (int32_t mark : freed) {
    if (OnFree) OnFree(mark);
    nodes_.erase(mark);
  }
  if (order_.empty()) maxLength_ = 0;
  NotifyChanged(changed);
}

void TObjectList::Clear() {
  std::vector<int32_t> marks;
  marks.reserve(order_.size());
  for (const TMarkNode* m : order_) marks.push_back(m->ID);
  order_.clear();
  maxLength_ = 0;
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    if (!nodes_.count(*it)) continue;
    if (OnFree) OnFree(*it);
    nodes_.erase(*it);
  }
}
