#pragma once
// LZHUF: LZSS over a 4096-byte ring (look-ahead 60, matches of 3 to 60 bytes) with adaptive
// Huffman coding of 314 symbols and a fixed code for the upper 6 bits of a match position.
// Bits are written most significant first; the last byte is padded with zero bits.
#include <cstdint>
#include <memory>

// Where the coder pulls its input and pushes its output, a piece at a time.
class TLzhSource {
 public:
  virtual ~TLzhSource() = default;
  // Fills up to MAX bytes; 0 at the end of the input.
  virtual int64_t Fill(uint8_t* buffer, int64_t max) = 0;
};

class TLzhSink {
 public:
  virtual ~TLzhSink() = default;
  virtual void Flush(const uint8_t* buffer, int64_t count) = 0;
};

class TLzhCoder {
 public:
  // Raises ElzhException "LZH : Cannot get memory for dictionary tables".
  TLzhCoder();
  ~TLzhCoder();
  TLzhCoder(const TLzhCoder&) = delete;
  TLzhCoder& operator=(const TLzhCoder&) = delete;

  // Codes everything SOURCE yields; returns the number of input bytes coded.
  int64_t Encode(TLzhSource& source, TLzhSink& sink);
  // Produces exactly SIZE bytes (none when SIZE is not positive). False when the input ends
  // before they are all decoded.
  bool Decode(TLzhSource& source, TLzhSink& sink, int64_t size);
  // Bytes the last Decode took from its source but did not need.
  int64_t Unconsumed() const;

 private:
  struct Tables;
  std::unique_ptr<Tables> t_;
};
