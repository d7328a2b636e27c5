/*
 * Compresses one block with a caller-owned table of the last position seen for each three-byte
 * hash, and expands it again. The compressor walks the input once, choosing a run, a copy or a
 * literal, and records each choice as one bit of a control word reserved ahead of its items. When
 * the output would outgrow the input, it rewrites the block as stored. The decompressor reads
 * control bits from the top down and checks each item against the block's length and KHBlockSize
 * before writing.
 */
#include "highlighter/storage/lzrw1kh.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
constexpr uint16_t kEmpty = 0xFFFF;
constexpr size_t kMaxDistance = 4095;
constexpr size_t kMaxCopy = 18;
constexpr size_t kMinCopy = 3;
constexpr size_t kMinRun = 16;
constexpr size_t kMaxRun = 4095;

// Mixes the three bytes at P into an index from 0 to 4095, one for each entry of TKHHashTable.
inline unsigned Hash(const uint8_t* p) {
  uint32_t v = ((((uint32_t{p[0]} << 4) ^ p[1]) << 4) ^ p[2]) * 40543u;
  return (v >> 4) & 0x0FFF;
}
}  // namespace

size_t KHCompressBlock(const uint8_t* src, size_t n, uint8_t* dest, TKHHashTable& hash) {
  // Clearing every slot keeps positions from an earlier block from being taken as match sources.
  std::fill(std::begin(hash.entries), std::end(hash.entries), kEmpty);
  dest[0] = KHFlagCompressed;
  size_t x = 0;        // next input byte
  // Bytes 1 and 2 are reserved for the first control word, so items start at 3.
  size_t y = 3;        // next output byte
  size_t z = 1;        // where the current control word goes
  unsigned bits = 0;   // items under the current control word
  uint32_t command = 0;
  // Stops as soon as the output passes N; the slack absorbs what the last item wrote beyond that.
  while (x < n && y <= n) {
    if (bits > 15) {
      dest[z] = static_cast<uint8_t>(command >> 8);
      dest[z + 1] = static_cast<uint8_t>(command);
      z = y;
      y += 2;
      bits = 0;
      command = 0;
    }
    const uint8_t c = src[x];
    size_t run = 1;
    while (run < kMaxRun && x + run < n && src[x + run] == c) ++run;
    // A run item has a zero first byte and the count less 16 in the next 12 bits, so its position
    // field reads 0, which no copy uses.
    if (run >= kMinRun) {
      dest[y] = 0;
      dest[y + 1] = static_cast<uint8_t>((run - kMinRun) >> 8);
      dest[y + 2] = static_cast<uint8_t>(run - kMinRun);
      dest[y + 3] = c;
      y += 4;
      x += run;
      command = (command << 1) | 1;
    } else {
      // The last two bytes of a block cannot start a copy; they are literals and need no hash.
      size_t match = 0, distance = 0;
      if (x + kMinCopy <= n) {
        uint16_t& slot = hash.entries[Hash(src + x)];
        // SLOT is always an earlier position, so the distance is at least 1; bytes are compared
        // because different prefixes can share a hash.
        if (slot != kEmpty && x - slot <= kMaxDistance) {
          const size_t limit = std::min(kMaxCopy, n - x);
          const uint8_t* cand = src + slot;
          while (match < limit && src[x + match] == cand[match]) ++match;
          distance = x - slot;
        }
        // The slot takes X whether or not a copy was found, keeping the nearest candidate.
        slot = static_cast<uint16_t>(x);
      }
      if (match >= kMinCopy) {
        // Twelve bits of distance, then four of length less 3: distance 10 and length 5 give key
        // 0x0A2, written as 0x00 0xA2.
        const unsigned key = static_cast<unsigned>((distance << 4) + (match - kMinCopy));
        dest[y] = static_cast<uint8_t>(key >> 8);
        dest[y + 1] = static_cast<uint8_t>(key);
        y += 2;
        x += match;
        command = (command << 1) | 1;
      } else {
        dest[y++] = c;
        ++x;
        command <<= 1;
      }
    }
    ++bits;
  }
  // Left-aligns a partly filled word so the decoder, which reads bit 15 first, meets the items in
  // order.
  command <<= (16 - bits);
  dest[z] = static_cast<uint8_t>(command >> 8);
  dest[z + 1] = static_cast<uint8_t>(command);
  if (y > n) {
    dest[0] = KHFlagStored;
    std::memcpy(dest + 1, src, n);
    y = n + 1;
  }
  return y;
}

bool KHDecompressBlock(const uint8_t* block, size_t length, uint8_t* dest, size_t& decoded) {
  decoded = 0;
  // A block with no byte after its flag decodes to nothing.
  if (length < 2) return true;
  if (block[0] == KHFlagStored) {
    if (length - 1 > KHBlockSize) return false;
    std::memcpy(dest, block + 1, length - 1);
    decoded = length - 1;
    return true;
  }
  if (block[0] != KHFlagCompressed || length < 3) return false;
  size_t x = 3, y = 0;
  uint32_t command = (uint32_t{block[1]} << 8) | block[2];
  unsigned bits = 16;
  while (x < length) {
    if (bits == 0) {
      // A control word always has at least one item after it.
      if (x + 3 > length) return false;
      command = (uint32_t{block[x]} << 8) | block[x + 1];
      bits = 16;
      x += 2;
    }
    if ((command & 0x8000) == 0) {
      if (y >= KHBlockSize) return false;
      dest[y++] = block[x++];
    } else {
      if (x + 2 > length) return false;
      // Bytes 0x00 0xA2 give position 10 here and, below, count 2 + 3 = 5.
      const size_t pos = (size_t{block[x]} << 4) | (block[x + 1] >> 4);
      if (pos == 0) {
        if (x + 4 > length) return false;
        const size_t count = ((size_t{block[x + 1]} << 8) | block[x + 2]) + kMinRun;
        if (count > KHBlockSize - y) return false;
        std::memset(dest + y, block[x + 3], count);
        y += count;
        x += 4;
      } else {
        const size_t count = (block[x + 1] & 0x0F) + kMinCopy;
        if (pos > y || count > KHBlockSize - y) return false;
        uint8_t* out = dest + y;
        const uint8_t* from = out - pos;
        // At 16 or more back, the 16 bytes read and the 16 written cannot overlap.
        if (pos >= 16) {
          // Whole words: the slack after the block absorbs what goes past COUNT.
          std::memcpy(out, from, 16);
          if (count > 16) std::memcpy(out + 16, from + 16, 2);
        } else {
          // Nearer sources overlap the output, so bytes go one at a time: position 1 repeats the
          // last byte COUNT times.
          for (size_t k = 0; k < count; ++k) out[k] = from[k];
        }
        y += count;
        x += 2;
      }
    }
    command <<= 1;
    --bits;
  }
  decoded = y;
  return true;
}
