#include "editor/line.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "editor/line_pool.h"
#include "editor/line_tracks.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QM_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QM_POISON(p, n) ((void)(p), (void)(n))
#define QM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {
// Data grows in steps of 16 bytes so that typing into a line rarely reallocates.
uint16_t CapacityFor(size_t len) { return static_cast<uint16_t>((len + 1 + 15) & ~size_t{15}); }

// A new segment's characters live in the same allocation as the record (one allocation
// per row); they move to a buffer of their own when they outgrow it.
char* InlineData(TLine* line) { return reinterpret_cast<char*>(line + 1); }

void Store(TLine* line, std::string_view text) {
  uint16_t need = CapacityFor(text.size());
  bool inlined = line->Data == InlineData(line);
  if (text.size() + 1 <= line->InlineCap) {
    // The record's own block holds the text: shrinking needs no allocation, and a buffer
    // of its own is given up.
    if (!inlined) std::free(line->Data);
    line->Data = InlineData(line);
    line->Capacity = line->InlineCap;
  } else if (line->Capacity < text.size() + 1 || line->Capacity > need + 64) {
    char* data = static_cast<char*>(inlined ? std::malloc(need) : std::realloc(line->Data, need));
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

TLine* NewLine(std::string_view text, TLinePool* pool) {
  uint16_t capacity = CapacityFor(text.size());
  size_t size = sizeof(TLine) + capacity;
  void* block = pool ? pool->Allocate(size) : std::malloc(size);
  if (!block) throw std::bad_alloc();
  QM_UNPOISON(block, size);
  auto* line = new (block) TLine;
  line->Data = InlineData(line);
  line->Capacity = line->InlineCap = capacity;
  Store(line, text);
  return line;
}

void SetLineText(TLine* line, std::string_view text) { Store(line, text); }

void DisposeLine(TLine* line, TLinePool* pool) {
  if (!line) return;
  if (line->Data != InlineData(line)) std::free(line->Data);
  std::free(line->Formats);
  delete line->Track;
  size_t size = sizeof(TLine) + line->InlineCap;
  line->~TLine();
  if (pool) {
    pool->Release(line, size);
    QM_POISON(reinterpret_cast<char*>(line) + sizeof(void*), size - sizeof(void*));  // the free list link stays readable
  } else {
    std::free(line);
  }
}

void EraseFromLine(TLine* line, TLinePool* pool) {
  while (line) {
    TLine* next = line->Next;
    DisposeLine(line, pool);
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
