#pragma once
// A set of 256 members kept as 32 bytes: member n is bit n mod 8 of byte n div 8, least
// significant bit first. Character groups hold characters in it, the lexer holds states.
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "platform/stream.h"

struct TSet256 {
  std::array<uint8_t, 32> bits{};

  constexpr bool Contains(uint8_t n) const { return (bits[n >> 3] >> (n & 7)) & 1; }
  constexpr void Include(uint8_t n) { bits[n >> 3] = static_cast<uint8_t>(bits[n >> 3] | (1u << (n & 7))); }
  constexpr void Exclude(uint8_t n) { bits[n >> 3] = static_cast<uint8_t>(bits[n >> 3] & ~(1u << (n & 7))); }
  constexpr void Clear() { bits = {}; }
  constexpr bool IsEmpty() const {
    for (uint8_t b : bits)
      if (b) return false;
    return true;
  }
  // True when the two sets have a member in common. The lexer asks this at every trie node,
  // so it works a word at a time.
  bool Meets(const TSet256& other) const {
    for (size_t i = 0; i < bits.size(); i += 8) {
      uint64_t a, b;
      std::memcpy(&a, bits.data() + i, 8);
      std::memcpy(&b, other.bits.data() + i, 8);
      if (a & b) return true;
    }
    return false;
  }
  constexpr TSet256& operator|=(const TSet256& other) {
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(bits[i] | other.bits[i]);
    return *this;
  }
  // A word at a time, as Meets: the re-highlighter compares the lexer's states at every row end.
  friend bool operator==(const TSet256& a, const TSet256& b) {
    for (size_t i = 0; i < a.bits.size(); i += 8) {
      uint64_t x, y;
      std::memcpy(&x, a.bits.data() + i, 8);
      std::memcpy(&y, b.bits.data() + i, 8);
      if (x != y) return false;
    }
    return true;
  }

  static constexpr TSet256 Of(std::initializer_list<uint8_t> members) {
    TSet256 s;
    for (uint8_t m : members) s.Include(m);
    return s;
  }
};

// Lexer states 0 to 255.
using TStateSet = TSet256;

// The 32 bytes of a set, byte 0 first, as every stored form of the editor pack holds them.
inline void SWriteSet(TStream& s, const TSet256& set) { s.WriteBuffer(set.bits.data(), 32); }
inline TSet256 SReadSet(TStream& s) {
  TSet256 set;
  s.ReadBuffer(set.bits.data(), 32);
  return set;
}
