#pragma once
// Random damage for tests of readers of stored data: flipped bits, overwritten, inserted and
// removed bytes, and cut-off ends.
#include <random>
#include <string>

// Applies 1 to MAXEDITS random edits to BYTES.
inline void Mutate(std::string& bytes, std::mt19937& rng, int maxEdits = 3) {
  for (int e = 1 + static_cast<int>(rng() % maxEdits); e > 0 && !bytes.empty(); --e) {
    const size_t at = rng() % bytes.size();
    switch (rng() % 5) {
      case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << (rng() % 8))); break;
      case 1: bytes[at] = static_cast<char>(rng()); break;
      case 2: bytes.resize(at); break;
      case 3: bytes.insert(at, 1 + rng() % 8, static_cast<char>(rng())); break;
      case 4: bytes.erase(at, 1 + rng() % 8); break;
    }
  }
}
