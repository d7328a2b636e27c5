#include "editor/document/line_pool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {
static_assert(TLinePool::kAlignment % TLinePool::kGranule == 0, "an aligned block is whole granules");

// The free list of a size class: each free block starts with the next one's address.
void* Pop(void*& head) {
  void* block = head;
  if (block) std::memcpy(&head, block, sizeof head);
  return block;
}
void Push(void*& head, void* block) {
  std::memcpy(block, &head, sizeof head);
  head = block;
}

// Large slabs that closed documents gave back, kept for the next long document as the system
// allocator keeps the small ones: a reload then finds its memory already in place. Beyond
// the limit they go back to the system.
constexpr size_t kCachedSlabs = 16;
std::mutex cacheLock;
std::vector<char*>& CachedSlabs() {
  static auto* slabs = new std::vector<char*>;  // never destroyed: pools may outlive statics
  return *slabs;
}

// A large slab on its own mapping, aligned to its size, and offered to the kernel for huge
// pages: a long document then costs one page fault per large slab instead of one per 4 KB.
// Null when the system gives none.
char* MapLargeSlab(size_t size) {
  {
    std::lock_guard<std::mutex> lock(cacheLock);
    if (!CachedSlabs().empty()) {
      char* slab = CachedSlabs().back();
      CachedSlabs().pop_back();
      return slab;
    }
  }
  void* area = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return nullptr;
  auto* start = static_cast<char*>(area);
  const uintptr_t misalign = reinterpret_cast<uintptr_t>(start) % size;
  char* aligned = misalign ? start + (size - misalign) : start;
  if (aligned > start) munmap(start, static_cast<size_t>(aligned - start));
  if (aligned + size < start + 2 * size) munmap(aligned + size, static_cast<size_t>(start + 2 * size - (aligned + size)));
#ifdef MADV_HUGEPAGE
  madvise(aligned, size, MADV_HUGEPAGE);
#endif
  return aligned;
}
}  // namespace

TLinePool::~TLinePool() { Clear(); }

void TLinePool::ReturnCachedSlabs() {
  std::lock_guard<std::mutex> lock(cacheLock);
  for (char* slab : CachedSlabs()) munmap(slab, kLargeSlab);
  CachedSlabs().clear();
  CachedSlabs().shrink_to_fit();
}

void TLinePool::Clear() {
  for (char* slab : slabs_) std::free(slab);
  slabs_.clear();
  {
    std::lock_guard<std::mutex> lock(cacheLock);
    for (const TLargeSlab& slab : largeSlabs_) {
      // A trimmed slab has a hole; unmapping the whole range takes what is left.
      if (slab.Size == kLargeSlab && CachedSlabs().size() < kCachedSlabs) CachedSlabs().push_back(slab.Start);
      else munmap(slab.Start, kLargeSlab);
    }
  }
  largeSlabs_.clear();
  mapped_ = 0;
  smallFrom_ = 0;
  bump_ = end_ = nullptr;
  for (void*& f : free_) f = nullptr;
  for (void*& f : freeAligned_) f = nullptr;
  for (void*& f : freeExact_) f = nullptr;
}

void* TLinePool::Bump(size_t bytes) {
  if (static_cast<size_t>(end_ - bump_) < bytes) NewSlab();
  void* block = bump_;
  bump_ += bytes;
  return block;
}

void* TLinePool::Allocate(size_t size) {
  const size_t cls = (size + kGranule - 1) / kGranule;
  if (void* block = Pop(free_[cls])) return block;
  return Bump(cls * kGranule);
}

void* TLinePool::AllocateExact(size_t size) {
  if (void* block = Pop(size < kExactClasses ? freeExact_[size] : free_[(size + kGranule - 1) / kGranule])) return block;
  return Bump(size);
}

// A long block goes to the class of the granules it holds in full, so that any block it
// serves again is as long as asked for.
void TLinePool::ReleaseExact(void* block, size_t size) {
  Push(size < kExactClasses ? freeExact_[size] : free_[size / kGranule], block);
}

bool TLinePool::Extend(void* block, size_t size, size_t more) {
  if (static_cast<char*>(block) + size != bump_ || static_cast<size_t>(end_ - bump_) < more) return false;
  bump_ += more;
  return true;
}

void* TLinePool::AllocateAligned(size_t size) {
  const size_t cls = (size + kAlignment - 1) / kAlignment;
  if (void* block = Pop(freeAligned_[cls])) return block;
  // From the top of the slab down, so that the rows' blocks stay one after the other.
  const size_t bytes = cls * kAlignment;
  if (static_cast<size_t>(end_ - bump_) < bytes + kAlignment) NewSlab();
  end_ = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(end_) - bytes) & ~uintptr_t{kAlignment - 1});
  return end_;
}

void TLinePool::ReleaseAligned(void* block, size_t size) { Push(freeAligned_[(size + kAlignment - 1) / kAlignment], block); }

void TLinePool::NewSlab() {
  if (slabs_.size() >= smallFrom_ + kSmallSlabs) {
    if (char* slab = MapLargeSlab(kLargeSlab)) {
      // A slab kept from a closed document still has the marks its freed blocks left.
      QM_UNPOISON(slab, kLargeSlab);
      largeSlabs_.push_back({slab, kLargeSlab});
      mapped_ += kLargeSlab;
      bump_ = slab;
      end_ = slab + kLargeSlab - kReadSlack;
      return;
    }
  }
  char* slab = static_cast<char*>(std::malloc(kSlab));
  if (!slab) throw std::bad_alloc();
  slabs_.push_back(slab);
  bump_ = slab;
  end_ = slab + kSlab - kReadSlack;
}

void TLinePool::Trim() {
  if (largeSlabs_.empty()) return;
  TLargeSlab& last = largeSlabs_.back();
  if (bump_ < last.Start || bump_ > last.Start + kLargeSlab) return;  // going on in small slabs
  // The whole pages between the rows' blocks (and what a scan may read past them) and the
  // index's nodes at the top.
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (reinterpret_cast<uintptr_t>(bump_) + kReadSlack + page - 1) / page * page;
  const uintptr_t to = reinterpret_cast<uintptr_t>(end_) / page * page;
  if (from >= to) return;
  munmap(reinterpret_cast<void*>(from), to - from);
  mapped_ -= to - from;
  last.Size -= to - from;
  end_ = reinterpret_cast<char*>(from) - kReadSlack;
  smallFrom_ = slabs_.size();
}

void TLinePool::Release(void* block, size_t size) { Push(free_[(size + kGranule - 1) / kGranule], block); }
