#pragma once
// One line segment of a document and the small helpers that work on segments.
#include <bitset>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "editor/document/address_numbers.h"
#include "editor/document/line_index.h"
#include "editor/document/line_pool.h"

// A segment holds at most this many characters, its CR included.
constexpr int kMaxSegmentLen = 2047;

// TLine::Flags
enum : uint8_t {
  lfRepaint = 0x1,         // the segment must be repainted
  lfReparse = 0x2,         // the segment must be re-highlighted
  lfHasTab = 0x4,          // the segment holds a tab character
  lfHasHighByte = 0x8,     // the segment holds a byte of 128 or above (in UTF-8, a character may take several)
  lfParseRequested = 0x10  // used by the re-highlighter
};

// The mark bits of a row (TTextStore::MarkBits)
constexpr uint16_t mbBookmarks = 0x03FF;     // numbered bookmarks 0-9
constexpr uint16_t mbContinuation = 0x1000;  // continues the logical line of the segment before it

// The own buffers of rows are numbered: a short row's block has room for a number where it
// would have none for an address.
using TLineBuffers = TAddressNumbers<char>;

// One display row. Allocated and freed only through NewLine / DisposeLine.
//
// The record is followed, in the same block, by Room() bytes that hold the characters and
// their terminating zero. A text that outgrows them, and a row that is given highlight bytes,
// moves to a buffer of its own: a 2-byte capacity, then that many bytes for the characters
// and as many for the highlight bytes; its number (TLineBuffers) then takes the first bytes of
// the block. Blocks are as long as what they hold, not rounded up, and so lie at any address:
// the record is packed.
// Rows are given highlight bytes only when something reads them (the editor's
// HighlightRows), so most rows of a long document never move. The neighbours are not
// stored: the position index leaf that holds the segment lists them in order (Next, Prev).
// Bookmarks, user glyphs, row colours and line tracks, which few rows have, are kept by the
// text store.
struct __attribute__((packed)) TLine {
  // Where the position index holds the segment: its leaf's number (TLineLeafNumbers) times
  // kLineLeafCap plus its place in the leaf; 0 while unlinked.
  uint32_t Place = 0;
  uint16_t Len = 0;
  // The lexer's context where the row ends, as the highlighter numbered it (SaveContext),
  // when a token ends there too; 0 when unknown. The re-highlighter restarts after a row
  // that has one and stops only where a row ends in the context it ended in before.
  uint16_t EndContext = 0;
  uint8_t Flags = 0;
  uint8_t Storage = 0;  // ls* below
  // The block's room after the record beyond what the record needs there (the characters
  // and their zero, or a buffer's address); a block with more than 255 such bytes says 255
  // (nothing beyond is ever used).
  uint8_t Spare = 0;

  // TLine::Storage
  static constexpr uint8_t lsFormats = 0x1;       // the highlight bytes are given
  static constexpr uint8_t lsTrack = 0x2;         // the text store holds a line track for the row
  static constexpr uint8_t lsOutside = 0x4;       // the characters are in a buffer of their own
  static constexpr uint8_t lsLexed = 0x8;         // lexed since its text last changed: EndContext holds
  static constexpr uint8_t lsContinuation = 0x10; // continues the logical line of the row before
  static constexpr uint8_t lsExtras = 0x20;       // the text store holds bookmarks, glyphs or colours
  static constexpr uint8_t lsAllocated = 0x40;    // the own buffer came from the system allocator
  static constexpr uint8_t lsPooled = 0x80;       // the block came from a pool (TLinePool::kReadSlack)

  char* Data() { return Storage & lsOutside ? Outside() + kCapacityBytes : reinterpret_cast<char*>(this + 1); }
  const char* Data() const { return const_cast<TLine*>(this)->Data(); }
  // Len highlight bytes, or null while the row has none.
  uint8_t* Formats() {
    if (!(Storage & lsFormats)) return nullptr;
    return reinterpret_cast<uint8_t*>(Data() + TextRoom());
  }
  const uint8_t* Formats() const { return const_cast<TLine*>(this)->Formats(); }
  // Bytes of the block after the record.
  int32_t Room() const { return (Storage & lsOutside ? kAddressBytes : Len + 1) + Spare; }
  // Bytes for the characters and their terminating zero where they are now.
  int32_t TextRoom() const {
    if (!(Storage & lsOutside)) return Room();
    uint16_t capacity;
    std::memcpy(&capacity, const_cast<TLine*>(this)->Outside(), sizeof capacity);
    return capacity;
  }
  // Bytes that may be read from Data() on: the characters' room, and in a buffer of their own
  // the highlight bytes' room after it, set or not, or in a block from a pool the bytes of its
  // slab after it (a scan may load whole blocks and mask off what lies beyond the characters).
  int32_t Readable() const {
    if (Storage & lsOutside) return 2 * TextRoom();
    return Room() + (Storage & lsPooled ? static_cast<int32_t>(TLinePool::kReadSlack) : 0);
  }
  // The position index leaf that holds the segment (null while unlinked) and its place there.
  TLineLeaf* Leaf() const { return Place ? TLineLeafNumbers::At(Place / kLineLeafCap) : nullptr; }
  int Slot() const { return static_cast<int>(Place % kLineLeafCap); }
  // The segments before and after this one in its document; null at the ends and while
  // unlinked.
  TLine* Next() const {
    if (!Place) return nullptr;
    const TLineLeaf* leaf = TLineLeafNumbers::At(Place / kLineLeafCap);
    const int slot = Slot();
    if (slot + 1 < leaf->Count) return leaf->Items[slot + 1];
    return leaf->NextLeaf ? leaf->NextLeaf->Items[0] : nullptr;
  }
  TLine* Prev() const {
    if (!Place) return nullptr;
    const TLineLeaf* leaf = TLineLeafNumbers::At(Place / kLineLeafCap);
    const int slot = Slot();
    if (slot > 0) return leaf->Items[slot - 1];
    return leaf->PrevLeaf ? leaf->PrevLeaf->Items[leaf->PrevLeaf->Count - 1] : nullptr;
  }

  bool EndsWithCR() const { return Len > 0 && Data()[Len - 1] == '\r'; }
  // The characters before the segment's line break (all of them when it has none).
  int32_t TextLen() const { return EndsWithCR() ? Len - 1 : Len; }
  bool IsContinuation() const { return (Storage & lsContinuation) != 0; }
  void SetContinuation(bool on) {
    Storage = static_cast<uint8_t>(on ? Storage | lsContinuation : Storage & ~lsContinuation);
  }
  // Lexed since the text last changed: EndContext is what lexing left (0 still means unknown).
  bool Lexed() const { return (Storage & lsLexed) != 0; }
  std::string_view Text() const { return {Data(), Len}; }

  // The own buffer starts with its capacity.
  static constexpr int32_t kCapacityBytes = 2;
  // The own buffer's number in the block; a block always has room for it.
  static constexpr int32_t kAddressBytes = sizeof(uint32_t);

 private:
  char* Outside() {
    uint32_t number;
    std::memcpy(&number, this + 1, sizeof number);
    return TLineBuffers::At(number);
  }
};

// A walk over the linked segments of a document in text order, through the position index
// leaves: the next segment's address does not wait for the current segment's record, and
// the records a few steps ahead are fetched early, so a scan over a long text overlaps its
// memory loads.
class TSegmentWalk {
 public:
  explicit TSegmentWalk(const TLine* line) : leaf_(line->Leaf()), slot_(line->Slot()) {}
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
// repaint and re-highlight flags and the tab and high-byte flags as TEXT asks; taken from
// POOL when one is given. Every call below that takes a pool must get the segment's own.
TLine* NewLine(std::string_view text, TLinePool* pool = nullptr);
// Replaces the characters of LINE (keeping its links and bits); frees its highlight
// bytes and sets the repaint, re-highlight, tab and high-byte flags as for a new segment. TEXT must not
// lie in LINE's own characters.
void SetLineText(TLine* line, std::string_view text, TLinePool* pool = nullptr);
// Gives LINE its Len highlight bytes when it has none and answers them; the bytes of a new
// array are not set. They stay valid until the text changes. A row whose characters are in
// its block moves them to a buffer of its own first, and the block's room goes back to POOL.
uint8_t* AllocFormats(TLine* line, TLinePool* pool = nullptr);
// Drops LINE's highlight bytes (Formats becomes null) and with them its end context and its
// lexed state. The room they had stays.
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
