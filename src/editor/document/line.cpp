#include "editor/document/line.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "editor/document/line_pool.h"
#include "editor/document/line_tracks.h"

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

// A new segment's characters and its highlight bytes live in the same allocation as the
// record (one allocation per row, exactly as large as the row needs); they move to buffers
// of their own when the text outgrows its room.
char* InlineData(TLine* line) { return reinterpret_cast<char*>(line + 1); }
uint8_t* InlineFormats(TLine* line) { return reinterpret_cast<uint8_t*>(InlineData(line) + line->InlineCap); }
size_t BlockSize(const TLine* line) { return sizeof(TLine) + line->InlineCap + line->FormatCap; }

static_assert(sizeof(TLine) == 64, "a row's record stays at 64 bytes");
static_assert(sizeof(TLine) + 2 * kMaxSegmentLen + 1 + TLinePool::kGranule <= TLinePool::kMaxBlock,
              "the longest segment's block must come from the pool");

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
  FreeFormats(line);
  line->Flags |= lfRepaint | lfReparse;
  if (std::memchr(text.data(), '\t', text.size()))
    line->Flags |= lfHasTab;
  else
    line->Flags &= ~uint32_t{lfHasTab};
}
}  // namespace

TLine* NewLine(std::string_view text, TLinePool* pool) {
  // Room for the characters, their terminating zero and their highlight bytes, rounded up to
  // the pool's granule; what the rounding adds is shared out so that a character or two
  // typed into the row still fits.
  const size_t room = 2 * text.size() + 1;
  const size_t size = (sizeof(TLine) + room + TLinePool::kGranule - 1) & ~(TLinePool::kGranule - 1);
  const size_t spare = size - sizeof(TLine) - room;
  void* block = pool ? pool->Allocate(size) : std::malloc(size);
  if (!block) throw std::bad_alloc();
  QM_UNPOISON(block, size);
  auto* line = new (block) TLine;
  line->Data = InlineData(line);
  line->Capacity = line->InlineCap = static_cast<uint16_t>(text.size() + 1 + (spare + 1) / 2);
  line->FormatCap = static_cast<uint16_t>(text.size() + spare / 2);
  Store(line, text);
  return line;
}

void SetLineText(TLine* line, std::string_view text) { Store(line, text); }

uint8_t* AllocFormats(TLine* line) {
  if (!line->Formats) {
    if (line->Len <= line->FormatCap) {
      line->Formats = InlineFormats(line);
    } else {
      line->Formats = static_cast<uint8_t*>(std::malloc(std::max<size_t>(line->Len, 1)));
      if (!line->Formats) throw std::bad_alloc();
    }
  }
  return line->Formats;
}

void FreeFormats(TLine* line) {
  if (line->Formats != InlineFormats(line)) std::free(line->Formats);
  line->Formats = nullptr;
  line->EndContext = 0;
}

void DisposeLine(TLine* line, TLinePool* pool) {
  if (!line) return;
  if (line->Data != InlineData(line)) std::free(line->Data);
  FreeFormats(line);
  delete line->Track;
  size_t size = BlockSize(line);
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
