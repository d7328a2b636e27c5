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
static_assert(sizeof(TLine) == 11, "a row's record stays at 11 bytes");
static_assert(alignof(TLine) == 1, "a row's block lies at any address");
static_assert(TLinePool::kMinBlock <= sizeof(TLine), "a row's block holds a free block's link");
static_assert(TLine::kCapacityBytes + 2 * (kMaxSegmentLen + 16) <= static_cast<int32_t>(TLinePool::kMaxBlock),
              "the longest segment's own buffer comes from the pool");

char* InBlock(TLine* line) { return reinterpret_cast<char*>(line + 1); }
size_t BufferSize(int32_t capacity) { return static_cast<size_t>(TLine::kCapacityBytes + 2 * capacity); }

// The least room a block has: a row whose characters leave puts the address of their buffer
// there.
constexpr size_t kLeastRoom = TLine::kAddressBytes;
// The most room beyond what it holds that a row keeps: the rest goes back to the pool.
constexpr int32_t kMostSpare = 255;

// Records that LINE's block has ROOM bytes after the record, for what the row holds now (its
// characters in the block or a buffer's address). Room beyond what Spare can say is not lost
// to the pool: it is given back (a block from the system allocator keeps it, unsaid).
void SetRoom(TLine* line, int32_t room, TLinePool* pool) {
  const int32_t held = line->Storage & TLine::lsOutside ? TLine::kAddressBytes : line->Len + 1;
  const int32_t keep = std::max<int32_t>(held, static_cast<int32_t>(kLeastRoom));
  if (pool && room - keep > kMostSpare) {
    pool->ReleaseExact(InBlock(line) + keep, static_cast<size_t>(room - keep));
    QM_POISON(InBlock(line) + keep + TLinePool::kMinBlock, static_cast<size_t>(room - keep) - TLinePool::kMinBlock);
    room = keep;
  }
  line->Spare = static_cast<uint8_t>(std::min(room - held, kMostSpare));
}

// A buffer of its own grows in steps of 16 bytes so that typing into a long line rarely
// reallocates.
int32_t CapacityFor(size_t len) { return static_cast<int32_t>((len + 1 + 15) & ~size_t{15}); }
// Room for LEN characters, their zero and their highlight bytes, and no more than the pool's
// granule adds (or a free block's least size): a row that moves out only to be given
// highlight bytes.
int32_t TightCapacity(size_t len) {
  const size_t least = std::max(TLine::kCapacityBytes + 2 * (len + 1), TLinePool::kMinBlock);
  const size_t bytes = (least + TLinePool::kGranule - 1) & ~(TLinePool::kGranule - 1);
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

// The same flags of the N characters at P.
uint8_t TextFlags(const char* p, size_t n) {
  uint8_t flags = WordFlags(p, n / 8);
  if (n % 8 == 0) return flags;
  // The last part word: the word that ends with the text, which reads some characters twice.
  if (n >= 8) return static_cast<uint8_t>(flags | WordFlags(p + n - 8, 1));
  for (size_t i = 0; i < n; ++i)
    flags |= static_cast<uint8_t>((p[i] == '\t' ? lfHasTab : 0) | (static_cast<unsigned char>(p[i]) >= 0x80 ? lfHasHighByte : 0));
  return flags;
}

void Give(void* block, size_t size, TLinePool* pool) {
  if (pool) {
    pool->Release(block, size);
    QM_POISON(static_cast<char*>(block) + TLinePool::kMinBlock, size - TLinePool::kMinBlock);  // the link stays readable
  } else {
    std::free(block);
  }
}

// The own buffer of a row that has one, and how it was taken.
char* Buffer(TLine* line) { return line->Data() - TLine::kCapacityBytes; }
// Gives the own buffer back: the characters belong in the block again. The caller puts them
// there and says how much room the block has (SetRoom).
void FreeBuffer(TLine* line, TLinePool* pool) {
  const bool allocated = line->Storage & TLine::lsAllocated;
  if (allocated || pool) Give(Buffer(line), BufferSize(line->TextRoom()), allocated ? nullptr : pool);
  uint32_t number;
  std::memcpy(&number, InBlock(line), sizeof number);
  TLineBuffers::Give(number);
  line->Storage &= static_cast<uint8_t>(~(TLine::lsOutside | TLine::lsAllocated));
}

// A new own buffer of CAPACITY bytes for each half; the caller puts it in place with MoveOut.
char* NewBuffer(int32_t capacity, TLinePool* pool) {
  auto* buffer = static_cast<char*>(Take(BufferSize(capacity), pool));
  const auto bytes = static_cast<uint16_t>(capacity);
  std::memcpy(buffer, &bytes, sizeof bytes);
  return buffer;
}

// LINE's characters now live in BUFFER (which must hold them); ROOM is what the block has
// after the record. A block whose characters leave gives back to POOL all its room but the
// buffer's address.
void MoveOut(TLine* line, char* buffer, TLinePool* pool, int32_t room) {
  uint32_t number;
  try {
    number = TLineBuffers::Take(buffer);
  } catch (...) {
    uint16_t capacity;
    std::memcpy(&capacity, buffer, sizeof capacity);
    Give(buffer, BufferSize(capacity), pool);
    throw;
  }
  if (line->Storage & TLine::lsOutside) FreeBuffer(line, pool);
  std::memcpy(InBlock(line), &number, sizeof number);
  line->Storage |= TLine::lsOutside;
  if (!pool) line->Storage |= TLine::lsAllocated;
  const int32_t beyond = room - TLine::kAddressBytes;
  if (pool && beyond >= static_cast<int32_t>(TLinePool::kMinBlock)) {
    pool->ReleaseExact(InBlock(line) + TLine::kAddressBytes, static_cast<size_t>(beyond));
    QM_POISON(InBlock(line) + TLine::kAddressBytes + TLinePool::kMinBlock,
              static_cast<size_t>(beyond) - TLinePool::kMinBlock);
    room = TLine::kAddressBytes;
  }
  SetRoom(line, room, nullptr);
}

void Store(TLine* line, std::string_view text, TLinePool* pool) {
  const size_t n = text.size();
  FreeFormats(line);
  int32_t room = line->Room();
  if (n + 1 <= static_cast<size_t>(room)) {
    // The block holds the text: shrinking needs no allocation, and a buffer of its own is
    // given up (its address leaves the block before the characters take its place).
    if (line->Storage & TLine::lsOutside) FreeBuffer(line, pool);
  } else if (!(line->Storage & TLine::lsOutside) && pool &&
             pool->Extend(line, sizeof(TLine) + static_cast<size_t>(room), n + 1 - static_cast<size_t>(room))) {
    room = static_cast<int32_t>(n + 1);  // the last block handed out grew where it is
  } else if (!(line->Storage & TLine::lsOutside) || line->TextRoom() < static_cast<int32_t>(n) + 1 ||
             line->TextRoom() > CapacityFor(n) + 64) {
    MoveOut(line, NewBuffer(CapacityFor(n), pool), pool, room);
  }
  char* data = line->Data();
  std::memcpy(data, text.data(), n);
  data[n] = '\0';
  line->Len = static_cast<uint16_t>(n);
  if (!(line->Storage & TLine::lsOutside)) SetRoom(line, room, pool);
  line->Flags = static_cast<uint8_t>((line->Flags & ~(lfHasTab | lfHasHighByte)) | lfRepaint | lfReparse |
                                     TextFlags(data, n));
}
}  // namespace

TLine* NewLine(std::string_view text, TLinePool* pool) {
  // Room for the characters and their terminating zero and no more (most rows of a long text
  // are never typed into), but at least for the number of a buffer of its own. A row without
  // a line break (the last one, or a line a load cut at the end of a chunk, which the next
  // chunk goes on) has its room rounded up to 8 bytes for what comes after. Highlight bytes
  // are not reserved: most rows of a long text are never read with them.
  const bool open = text.empty() || text.back() != '\r';
  const size_t room = std::max(open ? (text.size() + 1 + 7) & ~size_t{7} : text.size() + 1, kLeastRoom);
  const size_t size = sizeof(TLine) + room;
  void* block = pool ? pool->AllocateExact(size) : std::malloc(size);
  if (!block) throw std::bad_alloc();
  QM_UNPOISON(block, size);
  auto* line = new (block) TLine;
  if (pool) line->Storage |= TLine::lsPooled;
  line->Len = static_cast<uint16_t>(room - 1);  // the room as a row of that length holds it
  line->Spare = 0;
  Store(line, text, pool);
  return line;
}

void SetLineText(TLine* line, std::string_view text, TLinePool* pool) { Store(line, text, pool); }

uint8_t* AllocFormats(TLine* line, TLinePool* pool) {
  if (!(line->Storage & TLine::lsOutside)) {
    char* buffer = NewBuffer(TightCapacity(line->Len), pool);
    std::memcpy(buffer + TLine::kCapacityBytes, InBlock(line), line->Len + size_t{1});
    MoveOut(line, buffer, pool, line->Room());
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
  const size_t size = sizeof(TLine) + static_cast<size_t>(line->Room());
  if (line->Storage & TLine::lsOutside) FreeBuffer(line, pool);
  line->~TLine();
  if (pool) {
    pool->ReleaseExact(line, size);
    QM_POISON(reinterpret_cast<char*>(line) + TLinePool::kMinBlock, size - TLinePool::kMinBlock);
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
