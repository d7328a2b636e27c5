#pragma once
// One line segment of a document and the small helpers that work on segments.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

class TLineTrack;
class TLinePool;
struct TLineLeaf;

// A segment holds at most this many characters, its CR included.
constexpr int kMaxSegmentLen = 2047;

// TLine::Flags
enum : uint32_t {
  lfRepaint = 0x1,         // the segment must be repainted
  lfReparse = 0x2,         // the segment must be re-highlighted
  lfHasTab = 0x4,          // the segment holds a tab character
  lfParseRequested = 0x10  // used by the re-highlighter
};

// TLine::MarkBits
constexpr uint16_t mbBookmarks = 0x03FF;     // numbered bookmarks 0-9
constexpr uint16_t mbContinuation = 0x1000;  // continues the logical line of the segment before it

// One display row. Allocated and freed only through NewLine / DisposeLine.
struct TLine {
  char* Data = nullptr;        // Len characters and a terminating zero
  uint8_t* Formats = nullptr;  // Len highlight bytes, or null while not highlighted
  TLineTrack* Track = nullptr;
  TLine* Next = nullptr;
  TLine* Prev = nullptr;
  TLineLeaf* Leaf = nullptr;  // the position index leaf that holds the segment (text_store)
  uint16_t Flags = 0;
  // The lexer's context where the row ends, as the highlighter numbered it (SaveContext),
  // when a token ends there too; 0 when unknown. The re-highlighter restarts after a row
  // that has one and stops only where a row ends in the context it ended in before.
  uint16_t EndContext = 0;
  // The row's colours are kept by the text store (TTextStore::LineColor): few rows have any.
  uint16_t Len = 0;
  uint16_t Capacity = 0;   // bytes allocated for Data
  uint16_t InlineCap = 0;  // bytes for characters inside the record's own allocation
  uint16_t FormatCap = 0;  // bytes for highlight bytes inside it, after the characters
  uint16_t MarkBits = 0;
  uint16_t GlyphBits = 0;

  bool EndsWithCR() const { return Len > 0 && Data[Len - 1] == '\r'; }
  // The characters before the segment's line break (all of them when it has none).
  int32_t TextLen() const { return EndsWithCR() ? Len - 1 : Len; }
  bool IsContinuation() const { return (MarkBits & mbContinuation) != 0; }
  std::string_view Text() const { return {Data, Len}; }
};

// A new unlinked segment holding TEXT (at most kMaxSegmentLen characters), with the
// repaint and re-highlight flags and the tab flag when TEXT holds a tab; taken from POOL
// when one is given (the segment must then be disposed of with the same pool).
TLine* NewLine(std::string_view text, TLinePool* pool = nullptr);
// Replaces the characters of LINE (keeping its links, bits and track); frees its highlight
// bytes and sets the repaint, re-highlight and tab flags as for a new segment.
void SetLineText(TLine* line, std::string_view text);
// Gives LINE its Len highlight bytes when it has none (inside the record's own allocation
// when they fit there, which they do unless the text grew) and answers them; the bytes of a
// new array are not set.
uint8_t* AllocFormats(TLine* line);
// Drops LINE's highlight bytes (Formats becomes null) and with them its end context.
void FreeFormats(TLine* line);
// Frees Data, Formats, Track and the record; a null segment is ignored.
void DisposeLine(TLine* line, TLinePool* pool = nullptr);
// Frees LINE and every segment after it.
void EraseFromLine(TLine* line, TLinePool* pool = nullptr);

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
