#pragma once
// One line segment of a document and the small helpers that work on segments.
#include <bitset>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "editor/document/line_index.h"

class TLinePool;

// A segment holds at most this many characters, its CR included.
constexpr int kMaxSegmentLen = 2047;

// TLine::Flags
enum : uint32_t {
  lfRepaint = 0x1,         // the segment must be repainted
  lfReparse = 0x2,         // the segment must be re-highlighted
  lfHasTab = 0x4,          // the segment holds a tab character
  lfHasHighByte = 0x8,     // the segment holds a byte of 128 or above (in UTF-8, a character may take several)
  lfParseRequested = 0x10  // used by the re-highlighter
};

// TLine::MarkBits
constexpr uint16_t mbBookmarks = 0x03FF;     // numbered bookmarks 0-9
constexpr uint16_t mbContinuation = 0x1000;  // continues the logical line of the segment before it

// One display row. Allocated and freed only through NewLine / DisposeLine.
//
// The record is followed, in the same block, by Room bytes: the first half for the characters
// and their terminating zero, the second for the highlight bytes. A text that outgrows its
// half moves, with room for its highlight bytes, to a buffer of its own (Capacity bytes for
// each), whose address then takes the first bytes of the block. The neighbours are not
// stored: the position index leaf that holds the segment lists them in order (Next, Prev).
// Row colours and line tracks, which few rows have, are kept by the text store.
struct TLine {
  TLineLeaf* Leaf = nullptr;  // the position index leaf that holds the segment; null: unlinked
  uint16_t Flags = 0;
  // The lexer's context where the row ends, as the highlighter numbered it (SaveContext),
  // when a token ends there too; 0 when unknown. The re-highlighter restarts after a row
  // that has one and stops only where a row ends in the context it ended in before.
  uint16_t EndContext = 0;
  uint16_t Len = 0;
  uint16_t MarkBits = 0;
  uint16_t GlyphBits = 0;
  uint16_t Room = 0;      // bytes of the block after the record
  uint16_t Capacity = 0;  // bytes for the characters in a buffer of their own; 0: in the block
  uint8_t Slot = 0;       // place in Leaf
  uint8_t Storage = 0;    // lsFormats, lsTrack

  char* Data() { return Capacity ? Outside() : reinterpret_cast<char*>(this + 1); }
  const char* Data() const { return const_cast<TLine*>(this)->Data(); }
  // Len highlight bytes, or null while not highlighted.
  uint8_t* Formats() {
    if (!(Storage & lsFormats)) return nullptr;
    return reinterpret_cast<uint8_t*>(Data() + (Capacity ? Capacity : Room / 2));
  }
  const uint8_t* Formats() const { return const_cast<TLine*>(this)->Formats(); }
  // Bytes for the characters and their terminating zero where they are now.
  int32_t TextRoom() const { return Capacity ? Capacity : Room / 2; }
  // Bytes that may be read from Data() on: the characters' room and the highlight bytes'
  // room after it, set or not (a scan may load whole blocks and mask off what lies beyond
  // the characters).
  int32_t Readable() const { return 2 * TextRoom(); }
  // The segments before and after this one in its document; null at the ends and while
  // unlinked.
  TLine* Next() const {
    if (!Leaf) return nullptr;
    if (Slot + 1 < Leaf->Count) return Leaf->Items[Slot + 1];
    return Leaf->NextLeaf ? Leaf->NextLeaf->Items[0] : nullptr;
  }
  TLine* Prev() const {
    if (!Leaf) return nullptr;
    if (Slot > 0) return Leaf->Items[Slot - 1];
    return Leaf->PrevLeaf ? Leaf->PrevLeaf->Items[Leaf->PrevLeaf->Count - 1] : nullptr;
  }

  bool EndsWithCR() const { return Len > 0 && Data()[Len - 1] == '\r'; }
  // The characters before the segment's line break (all of them when it has none).
  int32_t TextLen() const { return EndsWithCR() ? Len - 1 : Len; }
  bool IsContinuation() const { return (MarkBits & mbContinuation) != 0; }
  std::string_view Text() const { return {Data(), Len}; }

  // TLine::Storage
  static constexpr uint8_t lsFormats = 0x1;  // the highlight bytes are given
  static constexpr uint8_t lsTrack = 0x2;    // the text store holds a line track for the row

 private:
  char* Outside() {
    char* data;
    std::memcpy(&data, this + 1, sizeof data);
    return data;
  }
};

// A walk over the linked segments of a document in text order, through the position index
// leaves: the next segment's address does not wait for the current segment's record, and
// the records a few steps ahead are fetched early, so a scan over a long text overlaps its
// memory loads.
class TSegmentWalk {
 public:
  explicit TSegmentWalk(const TLine* line) : leaf_(line->Leaf), slot_(line->Slot) {}
  TLine* Line() const { return leaf_->Items[slot_]; }
  // Moves to the next segment; false (staying put) after the last.
  bool Step() {
    if (slot_ + 1 < leaf_->Count) {
      ++slot_;
    } else {
      if (!leaf_->NextLeaf) return false;
      leaf_ = leaf_->NextLeaf;
      slot_ = 0;
    }
    const int ahead = slot_ + kAhead;
    if (ahead < leaf_->Count) Fetch(leaf_->Items[ahead]);
    else if (leaf_->NextLeaf && ahead - leaf_->Count < leaf_->NextLeaf->Count)
      Fetch(leaf_->NextLeaf->Items[ahead - leaf_->Count]);
    return true;
  }

 private:
  static constexpr int kAhead = 16;
  // The record and the characters after it (a short row's whole block).
  static void Fetch(const TLine* line) {
    __builtin_prefetch(line);
    __builtin_prefetch(reinterpret_cast<const char*>(line) + 64);
  }
  TLineLeaf* leaf_;
  int slot_;
};

// A new unlinked segment holding TEXT (at most kMaxSegmentLen characters), with the
// repaint and re-highlight flags and the tab and high-byte flags as TEXT asks; taken from POOL
// when one is given (the segment must then be disposed of with the same pool).
TLine* NewLine(std::string_view text, TLinePool* pool = nullptr);
// Replaces the characters of LINE (keeping its links and bits); frees its highlight
// bytes and sets the repaint, re-highlight, tab and high-byte flags as for a new segment. TEXT must not
// lie in LINE's own characters.
void SetLineText(TLine* line, std::string_view text);
// Gives LINE its Len highlight bytes when it has none and answers them; the bytes of a new
// array are not set. They stay valid until the text changes.
uint8_t* AllocFormats(TLine* line);
// Drops LINE's highlight bytes (Formats becomes null) and with them its end context.
void FreeFormats(TLine* line);
// Frees the characters and the record; a null segment is ignored. The text store gives up
// what it keeps for the row first (TTextStore::DisposeSegment).
void DisposeLine(TLine* line, TLinePool* pool = nullptr);

// A pair of character indexes; as a selection, Start is the anchor and End the caret.
struct TChRange {
  int32_t Start = 0;
  int32_t End = 0;
  bool operator==(const TChRange&) const = default;
};

// RANGE with its ends ordered so that Start <= End.
TChRange Normalise(TChRange range);

// The characters of TEXT in reverse order.
std::string StrReverse(std::string_view text);
// The set of the characters of TEXT.
std::bitset<256> CharSetOf(std::string_view text);
