#include "editor/document/line_pool.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {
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
    for (char* slab : largeSlabs_) {
      if (CachedSlabs().size() < kCachedSlabs) CachedSlabs().push_back(slab);
      else munmap(slab, kLargeSlab);
    }
  }
  largeSlabs_.clear();
  bump_ = end_ = nullptr;
  for (TFree*& f : free_) f = nullptr;
}

void* TLinePool::Allocate(size_t size) {
  size_t cls = (size + kGranule - 1) / kGranule;
  if (TFree* f = free_[cls]) {
    free_[cls] = f->Next;
    return f;
  }
  size_t bytes = cls * kGranule;
  if (static_cast<size_t>(end_ - bump_) < bytes) NewSlab();
  void* block = bump_;
  bump_ += bytes;
  return block;
}

void TLinePool::NewSlab() {
  if (slabs_.size() >= kSmallSlabs) {
    if (char* slab = MapLargeSlab(kLargeSlab)) {
      largeSlabs_.push_back(slab);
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

void TLinePool::Release(void* block, size_t size) {
  size_t cls = (size + kGranule - 1) / kGranule;
  auto* f = static_cast<TFree*>(block);
  f->Next = free_[cls];
  free_[cls] = f;
}
