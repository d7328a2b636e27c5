#include "editor/line.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "editor/line_tracks.h"

namespace {
// Data grows in steps of 16 bytes so that typing into a line rarely reallocates.
uint16_t CapacityFor(size_t len) { return static_cast<uint16_t>((len + 1 + 15) & ~size_t{15}); }

void Store(TLine* line, std::string_view text) {
  uint16_t need = CapacityFor(text.size());
  if (line->Capacity < text.size() + 1 || line->Capacity > need + 64) {
    char* data = static_cast<char*>(std::realloc(line->Data, need));
    if (!data) throw std::bad_alloc();
    line->Data = data;
    line->Capacity = need;
  }
  std::memcpy(line->Data, text.data(), text.size());
  line->Data[text.size()] = '\0';
  line->Len = static_cast<uint16_t>(text.size());
  std::free(line->Formats);
  line->Formats = nullptr;
  line->Flags |= lfRepaint | lfReparse;
  if (std::memchr(text.data(), '\t', text.size()))
    line->Flags |= lfHasTab;
  else
    line->Flags &= ~uint32_t{lfHasTab};
}
}  // namespace

TLine* NewLine(std::string_view text) {
  auto* line = new TLine;
  try {
    Store(line, text);
  } catch (...) {
    delete line;
    throw;
  }
  return line;
}

void SetLineText(TLine* line, std::string_view text) { Store(line, text); }

void DisposeLine(TLine* line) {
  if (!line) return;
  std::free(line->Data);
  std::free(line->Formats);
  delete line->Track;
  delete line;
}

void EraseFromLine(TLine* line) {
  while (line) {
    TLine* next = line->Next;
    DisposeLine(line);
    line = next;
  }
}

TChRange Normalise(TChRange range) {
  if (range.Start > range.End) std::swap(range.Start, range.End);
  return range;
}

std::string StrReverse(std::string_view text) { return std::string(text.rbegin(), text.rend()); }

std::bitset<256> CharSetOf(std::string_view text) {
  std::bitset<256> set;
  for (char c : text) set.set(static_cast<unsigned char>(c));
  return set;
}
