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
  // Gives back every slab at once; no block handed out may be used after it.
  void Clear();
  // Gives the large slabs that closed documents left for the next long one back to the
  // system (a pane emptied of a long run's output need not hold their memory).
  static void ReturnCachedSlabs();
  // Bytes taken from the system.
  size_t Reserved() const { return slabs_.size() * kSlab + Mapped(); }
  // Of those, the bytes of the large slabs, which lie outside the system allocator's heap.
  size_t Mapped() const { return largeSlabs_.size() * kLargeSlab; }

  static constexpr size_t kGranule = 8;
  static constexpr size_t kMaxBlock = 4224;
  // Bytes after any block that lie inside its slab and may be read (never written): a scan
  // may load whole blocks of 16 bytes past the end of a short row. None under the address
  // sanitizer, which would see a neighbour's freed block read.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr size_t kReadSlack = 0;
#else
  static constexpr size_t kReadSlack = 32;
#endif

 private:
  // Small slabs lie below the system allocator's mapping threshold, so that they are
  // recycled by it instead of being mapped and unmapped afresh for every document. A long
  // document (past kSmallSlabs of them) goes on in large slabs mapped on their own, in huge
  // pages where the system offers them, which spares a bulk load most of its page faults.
  static constexpr size_t kSlab = 64 * 1024;
  static constexpr size_t kSmallSlabs = 32;
  static constexpr size_t kLargeSlab = 2 * 1024 * 1024;
  void NewSlab();

  struct TFree {
    TFree* Next;
  };
  std::vector<char*> slabs_;
  std::vector<char*> largeSlabs_;
  char* bump_ = nullptr;
  char* end_ = nullptr;
  TFree* free_[kMaxBlock / kGranule + 1] = {};
};
