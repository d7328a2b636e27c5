// The model's text: characters, character boundaries and ranges of the document it shows.
#include <algorithm>

#include "editor/document/text_chars.h"
#include "editor/editing/edit_model.h"

// Moves INDEX back to the first byte of the UTF-8 character that holds it, after clamping it to
// the text; with no store it only clamps at zero.
int32_t TEditModel::CharStartAt(int32_t index) const {
  if (!FStore) return std::max(index, 0);
  index = std::clamp(index, 0, FStore->NumChars);
  if (index == 0 || index == FStore->NumChars || !TextIsUtf8()) return index;
  int32_t row, start;
  const TLine* line = FStore->LineAtChar(index, row, start);
  // Rows never cut a character, so a row without high bytes holds only whole ones.
  if (!line || !(line->Flags & lfHasHighByte)) return index;
  const char* data = line->Data();
  const int32_t offset = index - start;
  // An index at the row's start or on a byte that is not a continuation byte already lies between
  // characters.
  if (offset == 0 || (static_cast<unsigned char>(data[offset]) & 0xC0) != 0x80) return index;
  // A character has at most four bytes, so its lead byte is found within three bytes back; e.g. a
  // lead at offset 5 whose character has 3 bytes covers offset 6 (5 + 3 > 6), so the result is
  // start + 5.
  for (int32_t at = offset - 1; at >= 0 && at >= offset - 3; --at) {
    if ((static_cast<unsigned char>(data[at]) & 0xC0) == 0x80) continue;
    // A stray continuation byte after a complete character is a character of its own.
    return at + CharLenAt(data + at, line->Len - at) > offset ? start + at : index;
  }
  return index;
}

// Gives '\0' for any index outside the text.
char TEditModel::CharAt(int32_t index) const {
  if (index < 0 || index >= FStore->NumChars) return '\0';
  int32_t row, start;
  TLine* line = FStore->LineAtChar(index, row, start);
  return line->Data()[index - start];
}

// Steps over the whole character at INDEX; indexes beyond either end are clamped to the text.
int32_t TEditModel::NextCharIndex(int32_t index) const {
  if (index >= FStore->NumChars) return FStore->NumChars;
  if (index < 0) return 0;
  int32_t row, start;
  const TLine* line = FStore->LineAtChar(index, row, start);
  const int32_t offset = index - start;
  return index + CharLenAt(line->Data() + offset, line->Len - offset);
}

// The segment is looked up at index - 1, so an index at a segment's start steps back into the
// previous segment.
int32_t TEditModel::PrevCharIndex(int32_t index) const {
  if (index <= 0) return 0;
  index = std::min(index, FStore->NumChars);
  int32_t row, start;
  const TLine* line = FStore->LineAtChar(index - 1, row, start);
  return start + CharStartBefore(line->Data(), index - start);
}

namespace {
// Hands EMIT one slice per segment overlapping [start, end) after clamping; e.g. segments of 5 and
// 8 characters with range 3..10 give slices 3..5 and 0..5.
template <typename Emit>
void WalkRange(const TTextStore& store, int32_t start, int32_t end, Emit emit) {
  start = std::clamp(start, 0, store.NumChars);
  end = std::clamp(end, start, store.NumChars);
  if (start == end) return;
  int32_t row, lineStart;
  TLine* line = store.LineAtChar(start, row, lineStart);
  for (; line && lineStart < end; lineStart += line->Len, line = line->Next()) {
    int32_t from = std::max(start - lineStart, 0);
    int32_t to = std::min<int32_t>(end - lineStart, line->Len);
    emit(std::string_view(line->Data() + from, to - from));
  }
}
}  // namespace

std::string TEditModel::TextRange(int32_t start, int32_t end) const {
  std::string text;
  text.reserve(std::max(end - start, 0));
  WalkRange(*FStore, start, end, [&](std::string_view part) { text += part; });
  return text;
}

// Each stored line end is a single CR; in CRLF style an LF follows every part that ends in CR.
std::string TEditModel::ExportRange(int32_t start, int32_t end) const {
  std::string text;
  bool crlf = FStore->SelLineStyle == lsCRLF;
  WalkRange(*FStore, start, end, [&](std::string_view part) {
    text += part;
    if (crlf && !part.empty() && part.back() == '\r') text += '\n';
  });
  return text;
}

// Counts one extra character per line break in CRLF style, the LF that ExportRange adds.
int32_t TEditModel::TextLength() const {
  return FStore->NumChars + (FStore->SelLineStyle == lsCRLF ? FStore->NumBreaks() : 0);
}

std::string TEditModel::RowText(int32_t row) const {
  // A row out of range gives an empty string.
  if (row < 0 || row >= FStore->NumLines) return {};
  int32_t start;
  TLine* line = FStore->LineAtRow(row, start);
  return std::string(line->Data(), line->TextLen());
}

int32_t TEditModel::OffsetInRow(int32_t index) const {
  TLineInfo info = InfoAt(index);
  if (!info.Line) return 0;
  int32_t offset = index - info.Start;
  // Past a row ending in CR the index belongs to the next row, so its offset is 0; otherwise it
  // stays at the row's end.
  if (offset >= info.Line->Len) return info.Line->EndsWithCR() ? 0 : info.Line->Len;
  return std::max(offset, 0);
}

// Clamps ROW to the existing rows and reports the row used in REACHED; an empty store gives
// nullptr with both outputs 0.
TLine* TEditModel::RowLine(int32_t row, int32_t& start, int32_t& reached) const {
  start = 0;
  reached = 0;
  if (FStore->NumLines == 0) return nullptr;
  reached = std::clamp(row, 0, FStore->NumLines - 1);
  return FStore->LineAtRow(reached, start);
}

TChRange TEditModel::LineRangeAt(int32_t index) const {
  int32_t row = 0, start = 0;
  const TLine* line = FStore->LineAtChar(index, row, start);
  if (!line) return {0, 0};
  // An index after the CR of its segment gets an empty range there.
  if (index >= start + line->Len && line->EndsWithCR()) return {index, index};
  TChRange range{start, start + line->Len};
  // Extends the range over the segments that continue the same logical line in both directions.
  for (const TLine* l = line; l->IsContinuation() && l->Prev(); l = l->Prev()) range.Start -= l->Prev()->Len;
  for (const TLine* l = line->Next(); l && l->IsContinuation(); l = l->Next()) range.End += l->Len;
  return range;
}
