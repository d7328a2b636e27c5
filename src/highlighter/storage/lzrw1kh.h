#pragma once
// LZRW1/KH block coding: one block of at most 32768 input bytes becomes a flag byte and
// either the bytes unchanged (stored) or big-endian control words, each followed by up to
// 16 items (literal, copy of 3 to 18 bytes from up to 4095 back, run of 16 to 4095 bytes).
#include <cstddef>
#include <cstdint>

constexpr size_t KHBlockSize = 32768;
// Bytes a block may exceed its input by before it is stored instead (a run item and a
// control word), and the room left after a decoded block for copies done in whole words.
constexpr size_t KHBlockSlack = 16;
constexpr uint8_t KHFlagStored = 128;
constexpr uint8_t KHFlagCompressed = 64;

// The table of last positions seen for each 12-bit hash of three bytes.
struct TKHHashTable {
  uint16_t entries[4096];
};

// Codes SRC[0..n) (n <= KHBlockSize) into DEST, which holds n + KHBlockSlack bytes;
// returns the block's length (at most n + 1).
size_t KHCompressBlock(const uint8_t* src, size_t n, uint8_t* dest, TKHHashTable& hash);

// Decodes one block into DEST, which holds KHBlockSize + KHBlockSlack bytes, and sets
// DECODED. False when the block is malformed: an unknown flag, an item cut off at the block's
// end, a copy from before the block's output, or more than KHBlockSize bytes of output.
bool KHDecompressBlock(const uint8_t* block, size_t length, uint8_t* dest, size_t& decoded);
