/*
 * Writes and reads fixed-size integers byte by byte in little-endian order, whatever the host's
 * byte order or alignment, and builds strings and booleans on them. String reads check the stored
 * length against the bytes left.
 */
#include "base/stream_primitives.h"

#include <algorithm>

namespace {
template <typename T>
void WriteLE(TStream& s, T value) {
  unsigned char bytes[sizeof(T)];
  // Made unsigned so shifting a negative value is well defined: -2 as int32_t is written FE FF FF
  // FF.
  auto u = static_cast<std::make_unsigned_t<T>>(value);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(u >> (8 * i));
  s.WriteBuffer(bytes, sizeof(T));
}

template <typename T>
T ReadLE(TStream& s) {
  unsigned char bytes[sizeof(T)];
  s.ReadBuffer(bytes, sizeof(T));
  std::make_unsigned_t<T> u = 0;
  // The cast back to signed restores negatives, so FE FF FF FF reads as -2.
  for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<std::make_unsigned_t<T>>(bytes[i]) << (8 * i);
  return static_cast<T>(u);
}

void ReadChars(TStream& s, std::string& text, int64_t n) {
  if (n < 0 || n > s.Remaining()) throw EReadError(SReadError);
  text.resize(static_cast<size_t>(n));
  s.ReadBuffer(text.data(), n);
}
}  // namespace

void SWriteByte(TStream& s, uint8_t value) { WriteLE<uint8_t>(s, value); }
void SWriteChar(TStream& s, char value) { WriteLE<uint8_t>(s, static_cast<uint8_t>(value)); }
void SWriteWord(TStream& s, uint16_t value) { WriteLE<uint16_t>(s, value); }
void SWriteLongint(TStream& s, int32_t value) { WriteLE<int32_t>(s, value); }

void SWriteShortString(TStream& s, const std::string& text) {
  size_t n = std::min<size_t>(text.size(), 255);
  SWriteByte(s, static_cast<uint8_t>(n));
  s.WriteBuffer(text.data(), static_cast<int64_t>(n));
}

void SWriteString(TStream& s, const std::string& text) {
  SWriteLongint(s, static_cast<int32_t>(text.size()));
  s.WriteBuffer(text);
}

// Four bytes: true as 01 00 00 00, false as all zeros.
void SWriteBoolean(TStream& s, bool flag) { SWriteLongint(s, static_cast<uint8_t>(flag) & 0x7F); }

uint8_t SReadByte(TStream& s) { return ReadLE<uint8_t>(s); }
char SReadChar(TStream& s) { return static_cast<char>(ReadLE<uint8_t>(s)); }
uint16_t SReadWord(TStream& s) { return ReadLE<uint16_t>(s); }
int32_t SReadLongint(TStream& s) { return ReadLE<int32_t>(s); }

// The length byte is 0 to 255, so only the bytes-left check can fail.
void SReadShortString(TStream& s, std::string& text) { ReadChars(s, text, SReadByte(s)); }
void SReadString(TStream& s, std::string& text) { ReadChars(s, text, SReadLongint(s)); }

std::string SReadShortString(TStream& s) {
  std::string t;
  SReadShortString(s, t);
  return t;
}

std::string SReadString(TStream& s) {
  std::string t;
  SReadString(s, t);
  return t;
}

// A stored 0x100 reads as false.
bool SReadBoolean(TStream& s) { return (SReadLongint(s) & 0xFF) != 0; }
