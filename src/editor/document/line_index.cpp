/*
 * Keeps a document's segments in text order in a counted tree: leaves list segment pointers with
 * their cached lengths and a bitmask of which ones end in a CR, and inner nodes keep each child's
 * line, character and break totals. Inserts place a segment in its leaf, splitting full nodes
 * upward through AddSibling; Remove closes gaps and drops emptied nodes; Changed refreshes a
 * segment's cached length. Each of these then pushes the change in totals up the parent chain. A
 * segment's Place is rewritten whenever its slot moves, so TLine::Leaf and Slot find it without a
 * search. Lookups by character, row or break walk down subtracting child sums, and Before walks up
 * adding the sums of left siblings.
 */
#include "editor/document/line_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <type_traits>

#include "editor/document/line.h"
#include "editor/document/line_pool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {
static_assert(sizeof(TLineIndexInner) <= TLinePool::kMaxBlock && sizeof(TLineLeaf) <= TLinePool::kMaxBlock,
              "index nodes come from the segments' pool");

// A segment counts as one line of Len characters, and as one break when its last character is a
// CR.
TLineCounts CountsOf(const TLine* line) { return {1, line->Len, line->EndsWithCR() ? 1 : 0}; }

// A leaf keeps its own running total, while an inner node's total is summed from its entries on
// each call.
TLineCounts NodeTotals(const TLineIndexNode* node) {
  if (node->IsLeaf) return static_cast<const TLineLeaf*>(node)->Total;
  auto* inner = static_cast<const TLineIndexInner*>(node);
  TLineCounts total;
  for (int i = 0; i < inner->Count; ++i) total.Add(inner->Sum[i]);
  return total;
}

// Each child's Parent and Slot must match its place after any shift, because Propagate, Before and
// AddSibling index the parent's Sum by Slot.
void Renumber(TLineIndexInner* inner, int from) {
  for (int i = from; i < inner->Count; ++i) {
    inner->Child[i]->Parent = inner;
    inner->Child[i]->Slot = i;
  }
}

// The bits of a leaf's final CRs below bit I.
uint64_t Below(int i) { return i >= 64 ? ~uint64_t{0} : (uint64_t{1} << i) - 1; }
// BITS with a gap opened at AT (the bits from AT on move up one) or closed there.
uint64_t OpenBit(uint64_t bits, int at) { return (bits & Below(at)) | ((bits & ~Below(at)) << 1); }
// Example: bits 0b1011 closed at 1 gives 0b101, so old bit 3 becomes bit 2 and bit 0 stays.
uint64_t CloseBit(uint64_t bits, int at) { return (bits & Below(at)) | ((bits >> 1) & ~Below(at)); }
uint64_t WithBit(uint64_t bits, int at, bool on) {
  return on ? bits | (uint64_t{1} << at) : bits & ~(uint64_t{1} << at);
}

// Shifts entries at..count-1 up by one, so the array must have room for count+1 entries; nothing
// moves when appending at count.
template <typename T>
void OpenGap(T* array, int at, int count) {
  if (at < count) std::memmove(&array[at + 1], &array[at], (count - at) * sizeof(T));
}

// The last entry is left as a stale copy; the caller lowers the count.
template <typename T>
void CloseGap(T* array, int at, int count) {
  std::memmove(&array[at], &array[at + 1], (count - at - 1) * sizeof(T));
}

// The new entry's sum comes from the child's current totals; ancestors are not updated here.
void PlaceChild(TLineIndexInner* inner, int at, TLineIndexNode* child) {
  OpenGap(inner->Child, at, inner->Count);
  OpenGap(inner->Sum, at, inner->Count);
  inner->Child[at] = child;
  inner->Sum[at] = NodeTotals(child);
  ++inner->Count;
  Renumber(inner, at);
}

// Each segment of LEAF from FROM on knows its place.
void RenumberItems(TLineLeaf* leaf, int from) {
  // A segment's Place encodes its leaf's number and its slot, so it must be rewritten for every
  // item whose slot shifts.
  const uint32_t base = leaf->Number * kLineLeafCap;
  for (int i = from; i < leaf->Count; ++i) leaf->Items[i]->Place = base + static_cast<uint32_t>(i);
}

// Only the leaf's own Total changes here; the caller propagates to the ancestors.
void PlaceItem(TLineLeaf* leaf, int at, TLine* line) {
  OpenGap(leaf->Items, at, leaf->Count);
  OpenGap(leaf->Lens, at, leaf->Count);
  const TLineCounts counts = CountsOf(line);
  leaf->Items[at] = line;
  leaf->Lens[at] = line->Len;
  leaf->Ends = WithBit(OpenBit(leaf->Ends, at), at, counts.Breaks != 0);
  leaf->Total.Add(counts);
  ++leaf->Count;
  RenumberItems(leaf, at);
}

// Puts the new leaf RIGHT after LEFT in the chain of leaves.
void ChainAfter(TLineLeaf* left, TLineLeaf* right) {
  right->PrevLeaf = left;
  right->NextLeaf = left->NextLeaf;
  if (left->NextLeaf) left->NextLeaf->PrevLeaf = right;
  left->NextLeaf = right;
}

// Moves the entries from HALF on of a full node into the empty node UPPER.
void MoveUpperHalf(TLineLeaf* leaf, TLineLeaf* upper, int half) {
  // UPPER must be fresh, with a zero Total, because its totals are accumulated from its items.
  // Example: 64 entries split at 32 leave 32 in each. The ends bits shift down by HALF, and the
  // parent's entry keeps the old totals until AddSibling corrects it.
  upper->Count = leaf->Count - half;
  std::memcpy(upper->Items, &leaf->Items[half], upper->Count * sizeof(leaf->Items[0]));
  std::memcpy(upper->Lens, &leaf->Lens[half], upper->Count * sizeof(leaf->Lens[0]));
  upper->Ends = leaf->Ends >> half;
  leaf->Ends &= Below(half);
  for (int i = 0; i < upper->Count; ++i) upper->Total.Add(CountsOf(upper->Items[i]));
  RenumberItems(upper, 0);
  leaf->Count = half;
  leaf->Total.Add(upper->Total, -1);
}

// Only the moved children are renumbered; the lower ones keep their slots, and no totals change
// here.
void MoveUpperHalf(TLineIndexInner* inner, TLineIndexInner* upper, int half) {
  upper->Count = inner->Count - half;
  std::memcpy(upper->Child, &inner->Child[half], upper->Count * sizeof(inner->Child[0]));
  std::memcpy(upper->Sum, &inner->Sum[half], upper->Count * sizeof(inner->Sum[0]));
  inner->Count = half;
  Renumber(upper, 0);
}
}  // namespace

TLineIndex::~TLineIndex() { Clear(); }

template <typename T>
T* TLineIndex::NewNode() {
  // Leaves also take a number that segments' Place refers to; if taking it throws, the node is
  // freed before the exception goes on.
  void* block = pool_ ? pool_->AllocateAligned(sizeof(T)) : ::operator new(sizeof(T));
  QM_UNPOISON(block, sizeof(T));
  T* node = new (block) T;
  if constexpr (std::is_same_v<T, TLineLeaf>) {
    try {
      node->Number = TLineLeafNumbers::Take(node);
    } catch (...) {
      FreeNode(node);
      throw;
    }
  }
  return node;
}

// Frees the whole subtree under NODE, giving each node back at its own kind's size; the segments
// themselves are not freed.
void TLineIndex::FreeNode(TLineIndexNode* node) {
  if (!node) return;
  size_t size = sizeof(TLineLeaf);
  if (node->IsLeaf) {
    auto* leaf = static_cast<TLineLeaf*>(node);
    if (leaf->Number) TLineLeafNumbers::Give(leaf->Number);
    leaf->~TLineLeaf();
  } else {
    auto* inner = static_cast<TLineIndexInner*>(node);
    for (int i = 0; i < inner->Count; ++i) FreeNode(inner->Child[i]);
    inner->~TLineIndexInner();
    size = sizeof(TLineIndexInner);
  }
  if (pool_)
    pool_->ReleaseAligned(node, size);
  else
    ::operator delete(node);
}

void TLineIndex::Clear() {
  FreeNode(root_);
  root_ = nullptr;
}

TLineCounts TLineIndex::Totals() const { return root_ ? NodeTotals(root_) : TLineCounts{}; }

// Adds SIGN times DELTA to every ancestor's entry on the path to the root; the node's own totals
// must already be right.
void TLineIndex::Propagate(TLineIndexNode* node, const TLineCounts& delta, int sign) {
  for (TLineIndexInner* p = node->Parent; p; node = p, p = p->Parent) p->Sum[node->Slot].Add(delta, sign);
}

// LEFT has just been split into LEFT and the new node RIGHT (which follows it); the
// parent's entry for LEFT still holds LEFT's totals from before the split.
void TLineIndex::AddSibling(TLineIndexNode* left, TLineIndexNode* right) {
  // DELTA is what the insertion added at this level: the new totals of LEFT and RIGHT minus the
  // stale entry. Example: an entry of 64 lines and halves of 32 and 33 lines give a delta of 1
  // line.
  TLineIndexInner* parent = left->Parent;
  if (!parent) {
    auto* root = NewNode<TLineIndexInner>();
    root->IsLeaf = false;
    PlaceChild(root, 0, left);
    PlaceChild(root, 1, right);
    root_ = root;
    return;
  }
  TLineCounts delta = NodeTotals(left);
  delta.Add(NodeTotals(right));
  delta.Add(parent->Sum[left->Slot], -1);
  parent->Sum[left->Slot] = NodeTotals(left);
  if (parent->Count < kLineInnerCap) {
    PlaceChild(parent, left->Slot + 1, right);
    Propagate(parent, delta);
    return;
  }
  // The parent is full: move its upper half into a new node, then place RIGHT. The
  // parent's own entry above still holds the totals from before this insertion; the
  // call one level up works out the difference.
  auto* upper = NewNode<TLineIndexInner>();
  upper->IsLeaf = false;
  MoveUpperHalf(parent, upper, parent->Count / 2);
  // LEFT may now sit in UPPER; Renumber updated its Parent and Slot, which is why they are read
  // again here. The recursive call, not Propagate, carries the difference upward.
  PlaceChild(left->Parent, left->Slot + 1, right);
  AddSibling(parent, upper);
}

// A null PREV inserts before the first segment; an empty index gets a single leaf as its root.
void TLineIndex::InsertAfter(TLine* prev, TLine* line) {
  TLineLeaf* leaf;
  int at;
  if (!root_) {
    leaf = NewNode<TLineLeaf>();
    root_ = leaf;
    at = 0;
  } else if (!prev) {
    TLineIndexNode* node = root_;
    while (!node->IsLeaf) node = static_cast<TLineIndexInner*>(node)->Child[0];
    leaf = static_cast<TLineLeaf*>(node);
    at = 0;
  } else {
    leaf = prev->Leaf();
    at = prev->Slot() + 1;
  }
  if (leaf->Count < kLineLeafCap) {
    PlaceItem(leaf, at, line);
    // Uses the counts just cached for the new item, which equal the segment's own.
    Propagate(leaf, {1, leaf->Lens[at], leaf->EndsAt(at) ? 1 : 0});
    return;
  }
  auto* right = NewNode<TLineLeaf>();
  ChainAfter(leaf, right);
  // On a split, AddSibling rather than Propagate updates the ancestors from their stale entries.
  if (at == leaf->Count) {
    // Appending (a load, typing at the end): start a fresh leaf so that leaves stay full.
    PlaceItem(right, 0, line);
  } else {
    int half = leaf->Count / 2;
    MoveUpperHalf(leaf, right, half);
    // When AT equals HALF, the segment goes at the end of the lower leaf.
    if (at > half)
      PlaceItem(right, at - half, line);
    else
      PlaceItem(leaf, at, line);
  }
  AddSibling(leaf, right);
}

// Fills the free tail of PREV's leaf directly, with one Propagate per filled leaf. Otherwise it
// falls back to InsertAfter for a single segment, which opens a fresh leaf when appending past a
// full one, so the next round fills that leaf in bulk.
void TLineIndex::InsertRunAfter(TLine* prev, TLine* const* lines, int count) {
  for (int i = 0; i < count;) {
    TLineLeaf* leaf = prev ? prev->Leaf() : nullptr;
    if (!leaf || prev->Slot() + 1 != leaf->Count || leaf->Count == kLineLeafCap) {
      // Not at the end of a leaf with room: the general way (a new leaf, a split).
      InsertAfter(prev, lines[i]);
      prev = lines[i++];
      continue;
    }
    TLineCounts added;
    const uint32_t base = leaf->Number * kLineLeafCap;
    uint64_t ends = leaf->Ends;
    for (int at = leaf->Count; i < count && at < kLineLeafCap; ++i, ++at) {
      TLine* line = lines[i];
      const TLineCounts counts = CountsOf(line);
      leaf->Items[at] = line;
      leaf->Lens[at] = line->Len;
      ends |= static_cast<uint64_t>(counts.Breaks) << at;
      line->Place = base + static_cast<uint32_t>(at);
      added.Add(counts);
      prev = line;
    }
    // Lines counts the segments placed in this round, one each.
    leaf->Count += added.Lines;
    leaf->Ends = ends;
    leaf->Total.Add(added);
    Propagate(leaf, added);
  }
}

// Nodes are not merged here. Only a node left empty is removed, recursing into an emptied parent,
// and a root with one child is dropped.
void TLineIndex::RemoveNode(TLineIndexNode* node) {
  TLineIndexInner* parent = node->Parent;
  if (!parent) {
    root_ = nullptr;
    FreeNode(node);
    return;
  }
  int at = node->Slot;
  if (node->IsLeaf) {
    auto* leaf = static_cast<TLineLeaf*>(node);
    if (leaf->PrevLeaf) leaf->PrevLeaf->NextLeaf = leaf->NextLeaf;
    if (leaf->NextLeaf) leaf->NextLeaf->PrevLeaf = leaf->PrevLeaf;
  }
  FreeNode(node);
  CloseGap(parent->Child, at, parent->Count);
  CloseGap(parent->Sum, at, parent->Count);
  --parent->Count;
  Renumber(parent, at);
  if (parent->Count == 0) {
    RemoveNode(parent);
  } else if (parent == root_ && parent->Count == 1) {
    // A root with one child is a level too many.
    TLineIndexNode* only = parent->Child[0];
    // The count is zeroed first so that FreeNode does not free the surviving child with the old
    // root.
    parent->Count = 0;
    FreeNode(parent);
    only->Parent = nullptr;
    only->Slot = 0;
    root_ = only;
  }
}

// GONE is read from the leaf's cached values, which are what the ancestor sums hold, not from the
// segment's current Len. Place becomes 0, so the segment reads as unlinked.
void TLineIndex::Remove(TLine* line) {
  TLineLeaf* leaf = line->Leaf();
  int at = line->Slot();
  TLineCounts gone{1, leaf->Lens[at], leaf->EndsAt(at) ? 1 : 0};
  CloseGap(leaf->Items, at, leaf->Count);
  CloseGap(leaf->Lens, at, leaf->Count);
  leaf->Ends = CloseBit(leaf->Ends, at);
  --leaf->Count;
  RenumberItems(leaf, at);
  leaf->Total.Add(gone, -1);
  line->Place = 0;
  // Propagating before RemoveNode leaves an emptied leaf's entry at zero in its parent.
  Propagate(leaf, gone, -1);
  if (leaf->Count == 0) RemoveNode(leaf);
}

// Must follow every change to a segment's Len or final CR, because all sums go by the leaf's
// cached length and ends bit; the line count never changes here.
void TLineIndex::Changed(TLine* line) {
  TLineLeaf* leaf = line->Leaf();
  int at = line->Slot();
  TLineCounts delta{0, int32_t{line->Len} - leaf->Lens[at], (line->EndsWithCR() ? 1 : 0) - (leaf->EndsAt(at) ? 1 : 0)};
  leaf->Lens[at] = line->Len;
  leaf->Ends = WithBit(leaf->Ends, at, line->EndsWithCR());
  leaf->Total.Add(delta);
  Propagate(leaf, delta);
}

// Descends into the child holding INDEX, stopping at the last child, so an index past the end
// lands in the last segment and a negative one in the first. Example: leaf lengths 5, 3 and 4 with
// index 6 give the second segment, with start 5.
TLine* TLineIndex::AtChar(int32_t index, int32_t& row, int32_t& start) const {
  row = 0;
  start = 0;
  if (!root_) return nullptr;
  const TLineIndexNode* node = root_;
  while (!node->IsLeaf) {
    auto* inner = static_cast<const TLineIndexInner*>(node);
    int i = 0;
    for (; i < inner->Count - 1 && index >= inner->Sum[i].Chars; ++i) {
      index -= inner->Sum[i].Chars;
      row += inner->Sum[i].Lines;
      start += inner->Sum[i].Chars;
    }
    node = inner->Child[i];
  }
  auto* leaf = static_cast<const TLineLeaf*>(node);
  int i = 0;
  for (; i < leaf->Count - 1 && index >= leaf->Lens[i]; ++i) {
    index -= leaf->Lens[i];
    start += leaf->Lens[i];
  }
  row += i;
  return leaf->Items[i];
}

// Rows below 0 are clamped to 0, and rows past the end give the last segment.
TLine* TLineIndex::AtRow(int32_t row, int32_t& start) const {
  start = 0;
  if (!root_) return nullptr;
  row = std::max(row, 0);
  const TLineIndexNode* node = root_;
  while (!node->IsLeaf) {
    auto* inner = static_cast<const TLineIndexInner*>(node);
    int i = 0;
    for (; i < inner->Count - 1 && row >= inner->Sum[i].Lines; ++i) {
      row -= inner->Sum[i].Lines;
      start += inner->Sum[i].Chars;
    }
    node = inner->Child[i];
  }
  auto* leaf = static_cast<const TLineLeaf*>(node);
  int last = std::min(row, leaf->Count - 1);
  for (int i = 0; i < last; ++i) start += leaf->Lens[i];
  return leaf->Items[last];
}

// Finds the K-th segment (counting from 0) that ends in a CR, or null when there are fewer.
// Example: ends 0b10110 with K 1 skips bit 1 and answers the item at bit 2.
TLine* TLineIndex::AtBreak(int32_t k) const {
  if (!root_ || k < 0) return nullptr;
  const TLineIndexNode* node = root_;
  while (!node->IsLeaf) {
    auto* inner = static_cast<const TLineIndexInner*>(node);
    int i = 0;
    for (; i < inner->Count && k >= inner->Sum[i].Breaks; ++i) k -= inner->Sum[i].Breaks;
    if (i == inner->Count) return nullptr;
    node = inner->Child[i];
  }
  auto* leaf = static_cast<const TLineLeaf*>(node);
  for (uint64_t ends = leaf->Ends; ends; ends &= ends - 1, --k)
    if (k == 0) return leaf->Items[std::countr_zero(ends)];
  return nullptr;
}

TLineCounts TLineIndex::Before(const TLine* line) const {
  const TLineLeaf* leaf = line->Leaf();
  int at = line->Slot();
  // Within the leaf, the lines before are the slot itself and the breaks are the ends bits below
  // it; the sums of the left siblings are then added at each level up.
  TLineCounts before{at, 0, std::popcount(leaf->Ends & Below(at))};
  for (int i = 0; i < at; ++i) before.Chars += leaf->Lens[i];
  const TLineIndexNode* node = leaf;
  for (const TLineIndexInner* p = node->Parent; p; node = p, p = p->Parent)
    for (int i = 0; i < node->Slot; ++i) before.Add(p->Sum[i]);
  return before;
}

void TLineIndex::PositionOf(const TLine* line, int32_t& row, int32_t& start) const {
  TLineCounts before = Before(line);
  row = before.Lines;
  start = before.Chars;
}
