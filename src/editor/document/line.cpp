#include "editor/document/line.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "editor/document/line_pool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QM_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QM_POISON(p, n) ((void)(p), (void)(n))
#define QM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {
// A buffer of its own grows in steps of 16 bytes so that typing into a long line rarely
// reallocates.
uint16_t CapacityFor(size_t len) { return static_cast<uint16_t>((len + 1 + 15) & ~size_t{15}); }

char* InBlock(TLine* line) { return reinterpret_cast<char*>(line + 1); }
size_t BlockSize(const TLine* line) { return sizeof(TLine) + line->Room; }

// The block's first bytes hold the address of the characters' own buffer (Room is at least 8).
void SetOutside(TLine* line, char* buffer) { std::memcpy(InBlock(line), &buffer, sizeof buffer); }

static_assert(sizeof(TLine) == 24, "a row's record stays at 24 bytes");
static_assert(sizeof(TLine) % TLinePool::kGranule == 0, "the room after the record is a whole number of granules");
static_assert(sizeof(TLine) + 2 * kMaxSegmentLen + 1 + TLinePool::kGranule <= TLinePool::kMaxBlock,
              "the longest segment's block must come from the pool");

// Whether TEXT holds a byte of 128 or above: eight bytes at a time.
bool HasHighByte(std::string_view text) {
  const char* p = text.data();
  size_t n = text.size();
  uint64_t any = 0;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    any |= word;
  }
  for (; n; ++p, --n) any |= static_cast<unsigned char>(*p);
  return (any & 0x8080808080808080ull) != 0;
}

void Store(TLine* line, std::string_view text) {
  const size_t n = text.size();
  FreeFormats(line);
  if (n + 1 <= line->Room / 2u) {
    // The block holds the text: shrinking needs no allocation, and a buffer of its own is
    // given up.
    if (line->Capacity) {
      std::free(line->Data());
      line->Capacity = 0;
    }
  } else {
    // Characters and highlight bytes move out together, Capacity bytes each.
    const uint16_t need = CapacityFor(n);
    if (!line->Capacity || line->Capacity < n + 1 || line->Capacity > need + 64) {
      char* old = line->Capacity ? line->Data() : nullptr;
      auto* buffer = static_cast<char*>(std::realloc(old, 2 * size_t{need}));
      if (!buffer) throw std::bad_alloc();
      SetOutside(line, buffer);
      line->Capacity = need;
    }
  }
  char* data = line->Data();
  std::memcpy(data, text.data(), n);
  data[n] = '\0';
  line->Len = static_cast<uint16_t>(n);
  line->Flags |= lfRepaint | lfReparse;
  line->Flags &= ~uint32_t{lfHasTab | lfHasHighByte};
  if (std::memchr(text.data(), '\t', n)) line->Flags |= lfHasTab;
  if (HasHighByte(text)) line->Flags |= lfHasHighByte;
}
}  // namespace

TLine* NewLine(std::string_view text, TLinePool* pool) {
  // Room for the characters, their terminating zero and their highlight bytes, rounded up to
  // the pool's granule and split in halves: what the rounding adds lets a character or two
  // typed into the row still fit.
  const size_t room = (2 * text.size() + 2 + TLinePool::kGranule - 1) & ~(TLinePool::kGranule - 1);
  const size_t size = sizeof(TLine) + room;
  void* block = pool ? pool->Allocate(size) : std::malloc(size);
  if (!block) throw std::bad_alloc();
  QM_UNPOISON(block, size);
  auto* line = new (block) TLine;
  line->Room = static_cast<uint16_t>(room);
  Store(line, text);
  return line;
}

void SetLineText(TLine* line, std::string_view text) { Store(line, text); }

uint8_t* AllocFormats(TLine* line) {
  line->Storage |= TLine::lsFormats;
  return line->Formats();
}

void FreeFormats(TLine* line) {
  line->Storage &= static_cast<uint8_t>(~TLine::lsFormats);
  line->EndContext = 0;
}

void DisposeLine(TLine* line, TLinePool* pool) {
  if (!line) return;
  if (line->Capacity) std::free(line->Data());
  size_t size = BlockSize(line);
  line->~TLine();
  if (pool) {
    pool->Release(line, size);
    QM_POISON(reinterpret_cast<char*>(line) + sizeof(void*), size - sizeof(void*));  // the free list link stays readable
  } else {
    std::free(line);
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
