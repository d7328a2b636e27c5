#include "editor/view/tab_expansion.h"

#include <numeric>

TDisplayBuffers::TDisplayBuffers()
    : chars_(kInitialCells), formats_(kInitialCells), charToCell_(kInitialCells), cellToChar_(kInitialCells),
      identity_(kInitialCells) {
  std::iota(identity_.begin(), identity_.end(), 0);
}

void TDisplayBuffers::Grow() {
  cells_ += kGrowCells;
  const size_t n = static_cast<size_t>(cells_);
  chars_.resize(n);
  formats_.resize(n);
  charToCell_.resize(n);
  cellToChar_.resize(n);
  identity_.resize(n);
  std::iota(identity_.begin(), identity_.end(), 0);
}

const TExpandedRow& TDisplayBuffers::ExpandTabs(const TRowText* line, TChRange selection, int32_t start,
                                                const TTabStops& stops, int32_t tabDefault) {
  TExpandedRow& r = row_;
  r.SelStart = selection.Start - start;
  r.SelEnd = selection.End - start;
  if (!line) {
    r.Text = nullptr;
    r.Formats = nullptr;
    r.Length = 0;
    r.CharToCell = r.CellToChar = identity_.data();
    return r;
  }
  if (!line->HasTab) {
    GrowTo(line->Len);
    r.Text = line->Data;
    r.Formats = line->Formats;
    r.Length = line->Len;
    r.CharToCell = r.CellToChar = identity_.data();
    return r;
  }
  // A default width below 1 would never reach the next stop; such a tab is one cell.
  const int32_t width = tabDefault > 0 ? tabDefault : 1;
  int32_t j = 0;
  size_t k = 0;
  for (int32_t i = 0; i < line->Len; ++i) {
    GrowTo(j);
    charToCell_[i] = j;
    cellToChar_[j] = i;
    const char ch = line->Data[i];
    const uint8_t format = line->Formats ? line->Formats[i] : 0;
    if (ch != '\t') {
      chars_[j] = ch;
      formats_[j] = format;
      ++j;
      continue;
    }
    while (k < stops.size() && stops[k] > 0 && stops[k] <= j) ++k;
    const int32_t end = k < stops.size() && stops[k] >= 0 ? stops[k] : j + width - j % width;
    chars_[j] = ' ';
    formats_[j] = format;
    ++j;
    while (j < end) {
      GrowTo(j);
      cellToChar_[j] = i;
      chars_[j] = ' ';
      formats_[j] = format;
      if (r.SelStart >= j) ++r.SelStart;
      if (r.SelEnd >= j) ++r.SelEnd;
      ++j;
    }
  }
  GrowTo(j);
  charToCell_[line->Len] = j;
  cellToChar_[j] = line->Len;
  r.Text = chars_.data();
  r.Formats = line->Formats ? formats_.data() : nullptr;
  r.Length = j;
  r.CharToCell = charToCell_.data();
  r.CellToChar = cellToChar_.data();
  return r;
}
