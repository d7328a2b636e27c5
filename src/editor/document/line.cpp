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
static_assert(sizeof(TLine) == 16, "a row's record stays at 16 bytes");
static_assert(sizeof(TLine) % TLinePool::kGranule == 0, "the room after the record is a whole number of granules");
static_assert(256 * 8 >= kMaxSegmentLen + 1, "the longest segment fits the largest room a block has");
static_assert(TLine::kCapacityBytes + 2 * (kMaxSegmentLen + 16) <= static_cast<int32_t>(TLinePool::kMaxBlock),
              "the longest segment's own buffer comes from the pool");

char* InBlock(TLine* line) { return reinterpret_cast<char*>(line + 1); }
size_t BlockSize(const TLine* line) { return sizeof(TLine) + static_cast<size_t>(line->Room()); }
size_t BufferSize(int32_t capacity) { return static_cast<size_t>(TLine::kCapacityBytes + 2 * capacity); }

// A buffer of its own grows in steps of 16 bytes so that typing into a long line rarely
// reallocates.
int32_t CapacityFor(size_t len) { return static_cast<int32_t>((len + 1 + 15) & ~size_t{15}); }
// Room for LEN characters, their zero and their highlight bytes, and no more than the pool's
// granule adds: a row that moves out only to be given highlight bytes.
int32_t TightCapacity(size_t len) {
  const size_t bytes = (TLine::kCapacityBytes + 2 * (len + 1) + TLinePool::kGranule - 1) & ~(TLinePool::kGranule - 1);
  return static_cast<int32_t>((bytes - TLine::kCapacityBytes) / 2);
}

void* Take(size_t size, TLinePool* pool) {
  void* block = pool ? pool->Allocate(size) : std::malloc(size);
  if (!block) throw std::bad_alloc();
  QM_UNPOISON(block, size);
  return block;
}

// The tab and high-byte flags (lfHasTab, lfHasHighByte) of the WORDS eight-byte words at P, in
// one pass: a byte of 128 or above sets a word's high bits, and a tab becomes a zero byte when
// the word is XORed with tabs, which the borrow of a subtraction finds.
uint8_t WordFlags(const char* p, size_t words) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighBits = 0x8080808080808080ull, kTabs = 0x09 * kOnes;
  uint64_t any = 0, tabs = 0;
  for (; words; p += 8, --words) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    any |= word;
    const uint64_t x = word ^ kTabs;
    tabs |= (x - kOnes) & ~x;
  }
  return static_cast<uint8_t>(((any & kHighBits) ? lfHasHighByte : 0) | ((tabs & kHighBits) ? lfHasTab : 0));
}

void Give(void* block, size_t size, TLinePool* pool) {
  if (pool) {
    pool->Release(block, size);
    QM_POISON(static_cast<char*>(block) + sizeof(void*), size - sizeof(void*));  // the free list link stays readable
  } else {
    std::free(block);
  }
}

// The own buffer of a row that has one, and how it was taken.
char* Buffer(TLine* line) { return line->Data() - TLine::kCapacityBytes; }
void FreeBuffer(TLine* line, TLinePool* pool) {
  const bool allocated = line->Storage & TLine::lsAllocated;
  if (allocated || pool) Give(Buffer(line), BufferSize(line->TextRoom()), allocated ? nullptr : pool);
  line->Storage &= static_cast<uint8_t>(~(TLine::lsOutside | TLine::lsAllocated));
}

// A new own buffer of CAPACITY bytes for each half; the caller puts it in place with MoveOut.
char* NewBuffer(int32_t capacity, TLinePool* pool) {
  auto* buffer = static_cast<char*>(Take(BufferSize(capacity), pool));
  const auto bytes = static_cast<uint16_t>(capacity);
  std::memcpy(buffer, &bytes, sizeof bytes);
  return buffer;
}

// LINE's characters now live in BUFFER (which must hold them). A block whose characters
// leave gives back to POOL all its room but the buffer's address.
void MoveOut(TLine* line, char* buffer, TLinePool* pool) {
  if (line->Storage & TLine::lsOutside) {
    FreeBuffer(line, pool);
  } else if (pool && line->Size > 0) {
    Give(InBlock(line) + sizeof(char*), static_cast<size_t>(line->Room()) - sizeof(char*), pool);
    line->Size = 0;
  }
  std::memcpy(InBlock(line), &buffer, sizeof buffer);
  line->Storage |= TLine::lsOutside;
  if (!pool) line->Storage |= TLine::lsAllocated;
}

void Store(TLine* line, std::string_view text, TLinePool* pool) {
  const size_t n = text.size();
  FreeFormats(line);
  if (n + 1 <= static_cast<size_t>(line->Room())) {
    // The block holds the text: shrinking needs no allocation, and a buffer of its own is
    // given up (its address leaves the block before the characters take its place).
    if (line->Storage & TLine::lsOutside) FreeBuffer(line, pool);
  } else if (!(line->Storage & TLine::lsOutside) || line->TextRoom() < static_cast<int32_t>(n) + 1 ||
             line->TextRoom() > CapacityFor(n) + 64) {
    MoveOut(line, NewBuffer(CapacityFor(n), pool), pool);
  }
  char* data = line->Data();
  // The characters and their zero padded with zeros to whole words where the room has them (a
  // block's room is whole granules), so that the flags are read a word at a time.
  const size_t words = n / 8 + 1;
  uint8_t flags;
  if (words * 8 <= static_cast<size_t>(line->TextRoom())) {
    std::memset(data + (words - 1) * 8, 0, 8);
    std::memcpy(data, text.data(), n);
    flags = WordFlags(data, words);
  } else {
    std::memcpy(data, text.data(), n);
    data[n] = '\0';
    flags = WordFlags(data, n / 8);
    for (size_t i = n / 8 * 8; i < n; ++i)
      flags |= static_cast<uint8_t>((data[i] == '\t' ? lfHasTab : 0) |
                                    (static_cast<unsigned char>(data[i]) >= 0x80 ? lfHasHighByte : 0));
  }
  line->Len = static_cast<uint16_t>(n);
  line->Flags = static_cast<uint8_t>((line->Flags & ~(lfHasTab | lfHasHighByte)) | lfRepaint | lfReparse | flags);
}
}  // namespace

TLine* NewLine(std::string_view text, TLinePool* pool) {
  // Room for the characters and their terminating zero, rounded up to the pool's granule:
  // what the rounding adds lets a character or two typed into the row still fit. Highlight
  // bytes are not reserved: most rows of a long text are never read with them.
  const size_t room = (text.size() + 1 + TLinePool::kGranule - 1) & ~(TLinePool::kGranule - 1);
  const size_t size = sizeof(TLine) + room;
  auto* line = new (Take(size, pool)) TLine;
  line->Size = static_cast<uint8_t>(room / TLinePool::kGranule - 1);
  if (pool) line->Storage |= TLine::lsPooled;
  Store(line, text, pool);
  return line;
}

void SetLineText(TLine* line, std::string_view text, TLinePool* pool) { Store(line, text, pool); }

uint8_t* AllocFormats(TLine* line, TLinePool* pool) {
  if (!(line->Storage & TLine::lsOutside)) {
    char* buffer = NewBuffer(TightCapacity(line->Len), pool);
    std::memcpy(buffer + TLine::kCapacityBytes, InBlock(line), line->Len + size_t{1});
    MoveOut(line, buffer, pool);
  }
  line->Storage |= TLine::lsFormats;
  return line->Formats();
}

void FreeFormats(TLine* line) {
  line->Storage &= static_cast<uint8_t>(~(TLine::lsFormats | TLine::lsLexed));
  line->EndContext = 0;
}

void DisposeLine(TLine* line, TLinePool* pool) {
  if (!line) return;
  if (line->Storage & TLine::lsOutside) FreeBuffer(line, pool);
  const size_t size = BlockSize(line);
  line->~TLine();
  Give(line, size, pool);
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
