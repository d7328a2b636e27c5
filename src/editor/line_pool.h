#pragma once
// Memory for the segments of one document: blocks of a few size classes carved from
// large slabs and recycled through free lists, so that loading a long text costs one
// bump of a pointer per row instead of a general-purpose allocation, and closing the
// document returns everything at once.
#include <cstddef>
#include <vector>

class TLinePool {
 public:
  TLinePool() = default;
  ~TLinePool();
  TLinePool(const TLinePool&) = delete;
  TLinePool& operator=(const TLinePool&) = delete;

  // A block of at least SIZE bytes (SIZE at most kMaxBlock).
  void* Allocate(size_t size);
  // Gives back a block of SIZE bytes that Allocate handed out.
  void Release(void* block, size_t size);
  // Bytes taken from the system.
  size_t Reserved() const { return slabs_.size() * kSlab; }

  static constexpr size_t kGranule = 8;
  static constexpr size_t kMaxBlock = 4224;

 private:
  // Below the system allocator's mapping threshold, so that slabs are recycled by it
  // instead of being mapped and unmapped afresh for every document.
  static constexpr size_t kSlab = 64 * 1024;
  struct TFree {
    TFree* Next;
  };
  std::vector<char*> slabs_;
  char* bump_ = nullptr;
  char* end_ = nullptr;
  TFree* free_[kMaxBlock / kGranule + 1] = {};
};
