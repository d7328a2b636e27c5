#pragma once
// The position index of a document: a B+ tree over its segments, in text order, that
// counts rows and characters, so that row -> segment, character index -> segment and
// segment -> row and start index all cost O(log n) however long the document is. The
// segments are not linked otherwise: a segment knows its leaf and its place in it, and the
// leaves are linked, so that the next and the previous segment cost a step.
#include <cstdint>

#include "editor/document/address_numbers.h"

struct TLine;
struct TLineIndexInner;
class TLinePool;

// What a part of the document holds: segments, characters, segments ending with CR.
struct TLineCounts {
  int32_t Lines = 0;
  int32_t Chars = 0;
  int32_t Breaks = 0;
  void Add(const TLineCounts& c, int sign = 1) {
    Lines += sign * c.Lines;
    Chars += sign * c.Chars;
    Breaks += sign * c.Breaks;
  }
};

struct TLineIndexNode {
  TLineIndexInner* Parent = nullptr;
  int32_t Slot = 0;   // place in the parent
  int32_t Count = 0;  // entries used
  bool IsLeaf = true;
};

constexpr int kLineLeafCap = 64;
constexpr int kLineInnerCap = 64;
static_assert(kLineLeafCap <= 64, "a leaf keeps its segments' final CRs in the bits of a word");

struct TLineLeaf;

// Every leaf has a number while it exists (TLine::Place names its leaf by it).
using TLineLeafNumbers = TAddressNumbers<TLineLeaf>;

struct TLineLeaf : TLineIndexNode {
  TLineCounts Total;
  uint32_t Number = 0;  // TLineLeafNumbers
  // The leaves before and after this one: the segments' order runs on through them
  // (TLine::Next, TLine::Prev).
  TLineLeaf* PrevLeaf = nullptr;
  TLineLeaf* NextLeaf = nullptr;
  TLine* Items[kLineLeafCap];
  uint16_t Lens[kLineLeafCap];
  uint64_t Ends = 0;  // bit i: segment i ends with CR
  bool EndsAt(int i) const { return (Ends >> i) & 1; }
};

struct TLineIndexInner : TLineIndexNode {
  TLineIndexNode* Child[kLineInnerCap];
  TLineCounts Sum[kLineInnerCap];
};

class TLineIndex {
 public:
  // Nodes come from POOL when one is given (it must outlive the index), so that a long load
  // takes them with its segments instead of from the system allocator one by one.
  explicit TLineIndex(TLinePool* pool = nullptr) : pool_(pool) {}
  ~TLineIndex();
  TLineIndex(const TLineIndex&) = delete;
  TLineIndex& operator=(const TLineIndex&) = delete;

  // Forgets every segment (the segments themselves are not freed).
  void Clear();

  // Adds LINE after PREV (at the front when PREV is null); LINE->Len counts.
  void InsertAfter(TLine* prev, TLine* line);
  // Adds the COUNT segments of LINES after PREV (at the front when PREV is null), in order: as
  // InsertAfter one by one, but the rows that fill a leaf from its end on are counted in the
  // nodes above it once (a load appends hundreds of rows at a time).
  void InsertRunAfter(TLine* prev, TLine* const* lines, int count);
  void Remove(TLine* line);
  // LINE's characters have changed (its length or its final CR).
  void Changed(TLine* line);

  // The segment holding character INDEX (the last segment for an index at or past the
  // end), with its row and start index; null when the index is empty.
  TLine* AtChar(int32_t index, int32_t& row, int32_t& start) const;
  // The segment of ROW (clamped into the rows there are) and its start index.
  TLine* AtRow(int32_t row, int32_t& start) const;
  // The segment holding the (K+1)-th CR of the text (K counted from 0), or null.
  TLine* AtBreak(int32_t k) const;
  // What lies before a segment held by this index.
  TLineCounts Before(const TLine* line) const;
  void PositionOf(const TLine* line, int32_t& row, int32_t& start) const;

  TLineCounts Totals() const;
  int32_t Lines() const { return Totals().Lines; }
  int32_t Chars() const { return Totals().Chars; }

 private:
  void Propagate(TLineIndexNode* node, const TLineCounts& delta, int sign = 1);
  void AddSibling(TLineIndexNode* left, TLineIndexNode* right);
  void RemoveNode(TLineIndexNode* node);
  template <typename T>
  T* NewNode();
  void FreeNode(TLineIndexNode* node);

  TLineIndexNode* root_ = nullptr;
  TLinePool* pool_ = nullptr;
};
