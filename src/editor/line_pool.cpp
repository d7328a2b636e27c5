/*
 * Serves each request first from the free list of its rounded size class, else by bumping through
 * the current slab; Release pushes a block back onto the list of the class its size rounds to.
 */
#include "editor/line_pool.h"

#include <cstdlib>
#include <new>

TLinePool::~TLinePool() {
  for (char* slab : slabs_) std::free(slab);
}

void* TLinePool::Allocate(size_t size) {
  // Sizes round up to whole granules: 60 bytes gives class 8, a 64-byte block, and Release must
  // round the same size to find that list.
  size_t cls = (size + kGranule - 1) / kGranule;
  if (TFree* f = free_[cls]) {
    free_[cls] = f->Next;
    return f;
  }
  size_t bytes = cls * kGranule;
  if (static_cast<size_t>(end_ - bump_) < bytes) {
    char* slab = static_cast<char*>(std::malloc(kSlab));
    if (!slab) throw std::bad_alloc();
    slabs_.push_back(slab);
    bump_ = slab;
    end_ = slab + kSlab;
  }
  void* block = bump_;
  bump_ += bytes;
  return block;
}

void TLinePool::Release(void* block, size_t size) {
  size_t cls = (size + kGranule - 1) / kGranule;
  auto* f = static_cast<TFree*>(block);
  f->Next = free_[cls];
  free_[cls] = f;
}
