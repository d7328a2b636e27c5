#pragma once
// Numbers for addresses, so that a record names a block in four bytes instead of eight: over a
// long document that is a few bytes a row.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

// A process-wide table of the numbered addresses of one kind. Numbers are handed out again
// once given back; 0 is nobody's. A look-up takes no lock: the table grows in chunks that
// never move.
template <typename T>
class TAddressNumbers {
 public:
  static constexpr int kBits = 26;

  static uint32_t Take(T* address) {
    std::lock_guard<std::mutex> lock(lock_);
    uint32_t number;
    std::vector<uint32_t>& free = Free();
    if (!free.empty()) {
      number = free.back();
      free.pop_back();
    } else {
      if (next_ >> kBits) throw std::bad_alloc();
      number = next_++;
      std::atomic<T**>& chunk = chunks_[number >> kChunkBits];
      if (!chunk.load(std::memory_order_relaxed)) chunk.store(new T*[kChunk](), std::memory_order_relaxed);
    }
    Slot(number) = address;
    return number;
  }
  static void Give(uint32_t number) {
    std::lock_guard<std::mutex> lock(lock_);
    Slot(number) = nullptr;
    Free().push_back(number);
  }
  static T* At(uint32_t number) { return Slot(number); }

 private:
  static constexpr int kChunkBits = 12;
  static constexpr uint32_t kChunk = 1u << kChunkBits;
  static T*& Slot(uint32_t number) {
    return chunks_[number >> kChunkBits].load(std::memory_order_relaxed)[number & (kChunk - 1)];
  }
  static std::vector<uint32_t>& Free() {
    static auto* numbers = new std::vector<uint32_t>;  // never destroyed: records may outlive statics
    return *numbers;
  }
  static inline std::atomic<T**> chunks_[1u << (kBits - kChunkBits)];
  static inline std::mutex lock_;
  static inline uint32_t next_ = 1;
};
