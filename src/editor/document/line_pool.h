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

  // A block of at least SIZE bytes (SIZE at most kMaxBlock, at least kMinBlock), rounded up
  // to whole granules, at any address (rows' own buffers, which hold bytes only).
  void* Allocate(size_t size);
  // Gives back a block of SIZE bytes that Allocate handed out.
  void Release(void* block, size_t size);
  // The same for a block of exactly SIZE bytes, not rounded up to the granule (a row's record
  // and its characters; a long document saves what the rounding would add to every row). A
  // block may be given back in parts (each at least kMinBlock bytes); one from a free list
  // may be longer than SIZE.
  void* AllocateExact(size_t size);
  void ReleaseExact(void* block, size_t size);
  // Lengthens BLOCK, SIZE bytes long, by MORE bytes in place when it is the last block handed
  // out and its slab has the room; false (nothing changed) otherwise. A load appends to the
  // row it cut last.
  bool Extend(void* block, size_t size, size_t more);
  // The same for blocks that hold pointers and need their alignment (the index's nodes). They
  // are recycled apart from the others, whose free blocks may lie between two words, and taken
  // from the top of a slab down while the others are taken from the bottom up.
  void* AllocateAligned(size_t size);
  void ReleaseAligned(void* block, size_t size);
  // Gives back every slab at once; no block handed out may be used after it.
  void Clear();
  // Gives the large slabs that closed documents left for the next long one back to the
  // system (a pane emptied of a long run's output need not hold their memory).
  static void ReturnCachedSlabs();
  // The bulk of the document is in place (a load ended): what the current large slab holds
  // between the blocks handed out from its bottom and from its top goes back to the system,
  // and the blocks that come next come from small slabs again, until there are as many of
  // them as make large ones worth it.
  void Trim();
  // Bytes taken from the system.
  size_t Reserved() const { return slabs_.size() * kSlab + Mapped(); }
  // Of those, the bytes of the large slabs, which lie outside the system allocator's heap.
  size_t Mapped() const { return mapped_; }

  // Free blocks are kept by size in granules.
  static constexpr size_t kGranule = 4;
  static constexpr size_t kAlignment = 8;
  // A free block holds the link to the next one.
  static constexpr size_t kMinBlock = sizeof(void*);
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
  // BYTES from the current slab (a new one when it has too few), bumped.
  void* Bump(size_t bytes);

  std::vector<char*> slabs_;
  struct TLargeSlab {
    char* Start;
    size_t Size;  // bytes mapped: kLargeSlab, or less once trimmed
  };
  std::vector<TLargeSlab> largeSlabs_;
  size_t mapped_ = 0;
  // The small slabs there were when the pool last went back to them (Trim).
  size_t smallFrom_ = 0;
  // The current slab's free part: blocks are taken from its bottom up, aligned ones from its
  // top down.
  char* bump_ = nullptr;
  char* end_ = nullptr;
  // Free blocks by size class; each starts with the address of the next (copied, not read as
  // a pointer in place: most blocks lie at any address).
  void* free_[kMaxBlock / kGranule + 1] = {};
  void* freeAligned_[kMaxBlock / kAlignment + 1] = {};
  // Blocks handed out exactly, up to this size, are kept by their size in bytes, so that a
  // row's block serves again a row of the same size; longer ones by the granules they hold.
  static constexpr size_t kExactClasses = 256;
  void* freeExact_[kExactClasses] = {};
};
