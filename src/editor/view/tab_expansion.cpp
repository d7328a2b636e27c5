/*
 * Expands one row of text into display cells and fills the maps between byte offsets and cells.
 * TCellWalk steps through the row character by character, and TDisplayBuffers holds the results.
 * The walk keeps a byte offset, a column and the index of the next explicit tab stop, which only
 * moves forward. ExpandTabs reads CharLen and NextColumn for each character before Step moves past
 * it. A row with neither tabs nor multi-byte characters skips the walk and points at its own bytes
 * and the identity map, and the row returned refers into buffers that the next expansion
 * overwrites.
 */
#include "editor/view/tab_expansion.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "editor/document/text_chars.h"

int32_t TCellWalk::CharLen() const {
  // A tab is one byte; any other character's length is bounded by the bytes left in the row.
  return data_[offset_] == '\t' ? 1 : CharLenAt(data_ + offset_, len_ - offset_);
}

int32_t TCellWalk::NextColumn() {
  const char c = data_[offset_];
  if (c != '\t') {
    if (static_cast<unsigned char>(c) < 0x80) return column_ + 1;
    return column_ + CharCells(data_ + offset_, CharLen());
  }
  // The next explicit stop beyond the column (a stop of 0 makes a tab at column 0 one cell
  // wide), else the next multiple of the default width.
  while (stop_ < stops_.size() && stops_[stop_] > 0 && stops_[stop_] <= column_) ++stop_;
  const int32_t end = stop_ < stops_.size() && stops_[stop_] >= 0 ? stops_[stop_] : column_ + width_ - column_ % width_;
  // A tab always advances at least one column, even when the chosen stop is not beyond the current
  // column.
  return end > column_ ? end : column_ + 1;
}

void TCellWalk::Step() {
  const auto c = static_cast<unsigned char>(data_[offset_]);
  if (c < 0x80 && c != '\t') {
    ++offset_;
    ++column_;
  } else if (c != '\t') {
    // A multi-byte character advances the offset by its bytes and the column by its cells, which
    // are two for a wide character.
    const int32_t n = CharLenAt(data_ + offset_, len_ - offset_);
    column_ += CharCells(data_ + offset_, n);
    offset_ += n;
  } else {
    // NextColumn reads the byte at the current offset, so it must run before the offset moves off
    // the tab.
    column_ = NextColumn();
    ++offset_;
  }
}

// Each skipped byte is one column, so the column advances by exactly the bytes passed.
void TCellWalk::SkipPlain(int32_t limit) {
  // Clamping to the row length keeps the eight-byte reads inside the row.
  limit = std::min(limit, len_);
  int32_t at = offset_;
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  for (; at + 8 <= limit; at += 8) {
    uint64_t word;
    std::memcpy(&word, data_ + at, sizeof word);
    const uint64_t tabs = word ^ (kOnes * '\t');  // a zero byte where a tab stands
    // A block is skipped only when no byte has its high bit set and no byte is a tab. The
    // zero-byte test on WORD XOR tab bytes finds a tab. On any hit the byte loop below finds the
    // exact stopping point.
    if ((word | ((tabs - kOnes) & ~tabs)) & kHighs) break;
  }
  while (at < limit && static_cast<unsigned char>(data_[at]) < 0x80 && data_[at] != '\t') ++at;
  column_ += at - offset_;
  offset_ = at;
}

TDisplayBuffers::TDisplayBuffers()
    : chars_(kInitialCells), formats_(kInitialCells), charToCell_(kInitialCells), cellToChar_(kInitialCells),
      cellToText_(kInitialCells), identity_(kInitialCells) {
  // The identity map serves rows whose bytes and cells coincide, so it must cover every cell the
  // buffers hold.
  std::iota(identity_.begin(), identity_.end(), 0);
}

void TDisplayBuffers::Grow() {
  cells_ += kGrowCells;
  const size_t n = static_cast<size_t>(cells_);
  // chars_ may already be larger than the cell count because ExpandTabs enlarges it on its own, so
  // it is never shrunk here.
  chars_.resize(std::max(chars_.size(), n));
  formats_.resize(n);
  charToCell_.resize(n);
  cellToChar_.resize(n);
  cellToText_.resize(n);
  identity_.resize(n);
  std::iota(identity_.begin(), identity_.end(), 0);
}

const TExpandedRow& TDisplayBuffers::ExpandTabs(const TRowText* line, TChRange selection, int32_t start,
                                                const TTabStops& stops, int32_t tabDefault) {
  TExpandedRow& r = row_;
  // The selection is first made relative to the row in bytes. On the plain paths bytes equal
  // cells, so no further translation is needed.
  r.SelStart = selection.Start - start;
  r.SelEnd = selection.End - start;
  r.CellToText = nullptr;
  if (!line) {
    r.Text = nullptr;
    r.Formats = nullptr;
    r.Length = 0;
    r.CharToCell = r.CellToChar = identity_.data();
    return r;
  }
  const bool multiByte = line->HasHighByte && TextIsUtf8();
  // Without tabs or UTF-8 multi-byte characters, byte offset N is cell N. GrowTo makes the
  // identity map reach the row's length.
  if (!line->HasTab && !multiByte) {
    GrowTo(line->Len);
    r.Text = line->Data;
    r.Formats = line->Formats;
    r.Length = line->Len;
    r.CharToCell = r.CellToChar = identity_.data();
    return r;
  }
  GrowTo(line->Len);  // the byte offsets index the character map
  int32_t t = 0;      // bytes written to the text
  TCellWalk walk(line->Data, line->Len, stops, tabDefault);
  for (; !walk.AtEnd(); walk.Step()) {
    const int32_t i = walk.Offset(), j = walk.Column();
    const int32_t n = walk.CharLen();
    const int32_t end = walk.NextColumn();
    const char* ch = line->Data + i;
    const uint8_t format = line->Formats ? line->Formats[i] : 0;
    const bool tab = *ch == '\t';
    GrowTo(end);
    // The room checked covers the blanks of a tab plus up to four bytes of one character, so
    // writes never pass the end of chars_.
    if (static_cast<size_t>(t) + static_cast<size_t>(end - j) + 4 >= chars_.size())
      chars_.resize(chars_.size() + kGrowCells);
    // Every byte of a multi-byte character maps to its first cell.
    for (int32_t k = 0; k < n; ++k) charToCell_[i + k] = j;
    for (int32_t cell = j; cell < end; ++cell) {
      cellToChar_[cell] = i;
      cellToText_[cell] = t;
      formats_[cell] = format;
      // A tab writes one blank per cell. A character writes its bytes at its first cell only.
      // Example: a wide three-byte character at byte 0 gives cellToText 0 and 3 for its two cells,
      // so CellText(0, 2) spans all three bytes.
      if (tab) {
        chars_[t++] = ' ';
      } else if (cell == j) {
        for (int32_t k = 0; k < n; ++k) chars_[t++] = ch[k];
      }
    }
  }
  const int32_t length = walk.Column();
  GrowTo(length);
  // The end entries let callers index the maps at the row's end, such as a caret after the last
  // character.
  charToCell_[line->Len] = length;
  cellToChar_[length] = line->Len;
  cellToText_[length] = t;
  // The selection's ends in cells: inside the row through the map, beyond it as many cells
  // past the row's end as they lie bytes past it.
  auto cellOf = [&](int32_t offset) {
    if (offset < 0) return offset;
    if (offset > line->Len) return length + (offset - line->Len);
    return charToCell_[offset];
  };
  r.SelStart = cellOf(r.SelStart);
  r.SelEnd = cellOf(r.SelEnd);
  r.Text = chars_.data();
  r.Formats = line->Formats ? formats_.data() : nullptr;
  r.Length = length;
  r.CharToCell = charToCell_.data();
  r.CellToChar = cellToChar_.data();
  // With tabs only, each cell holds one byte, so leaving CellToText null makes the cell index the
  // text index.
  if (multiByte) r.CellToText = cellToText_.data();
  return r;
}
