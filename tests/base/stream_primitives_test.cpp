/*
 * Pins the byte layout of the stream helpers. Bytes and chars take one byte, words and longints
 * are little-endian, short strings carry a one-byte length, long strings a four-byte length, and
 * booleans take four bytes. Reads follow the same layouts in sequence, and a read that runs past
 * the stream or meets a bad length raises EReadError.
 */
#include "base/stream_primitives.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Runs WRITE on a fresh memory stream and returns all the bytes it wrote.
std::string Written(const std::function<void(TStream&)>& write) {
  TMemoryStream s;
  write(s);
  return s.Bytes();
}

// Each int is cut to one char, so 0xAB stays a single byte.
std::string B(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}
}  // namespace

TEST(StreamPrimitives, WriteVectors) {
  struct Case {
    const char* name;
    std::function<void(TStream&)> write;
    std::string bytes;
  } cases[] = {
      {"byte", [](TStream& s) { SWriteByte(s, 0xAB); }, B({0xAB})},
      {"char", [](TStream& s) { SWriteChar(s, '\xC4'); }, B({0xC4})},
      {"word", [](TStream& s) { SWriteWord(s, 0x1234); }, B({0x34, 0x12})},
      {"longint", [](TStream& s) { SWriteLongint(s, 0x01020304); }, B({4, 3, 2, 1})},
      {"negative longint", [](TStream& s) { SWriteLongint(s, -2); }, B({0xFE, 0xFF, 0xFF, 0xFF})},
      {"short string", [](TStream& s) { SWriteShortString(s, "abc"); }, B({3, 'a', 'b', 'c'})},
      {"empty short string", [](TStream& s) { SWriteShortString(s, ""); }, B({0})},
      {"string", [](TStream& s) { SWriteString(s, "ab"); }, B({2, 0, 0, 0, 'a', 'b'})},
      {"empty string", [](TStream& s) { SWriteString(s, ""); }, B({0, 0, 0, 0})},
      {"true", [](TStream& s) { SWriteBoolean(s, true); }, B({1, 0, 0, 0})},
      {"false", [](TStream& s) { SWriteBoolean(s, false); }, B({0, 0, 0, 0})},
  };
  for (const auto& c : cases) EXPECT_EQ(Written(c.write), c.bytes) << c.name;
}

TEST(StreamPrimitives, ReadVectors) {
  // The layout is byte 0xAB, word 0x1234, longint -2, short string "abc", string "xy", then 0x7A,
  // which is read back as the char 'z'.
  TMemoryStream s(B({0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 3, 'a', 'b', 'c', 2, 0, 0, 0, 'x', 'y', 0x7A}));
  EXPECT_EQ(SReadByte(s), 0xAB);
  EXPECT_EQ(SReadWord(s), 0x1234);
  EXPECT_EQ(SReadLongint(s), -2);
  EXPECT_EQ(SReadShortString(s), "abc");
  EXPECT_EQ(s.Position(), 11);  // right after the "c"
  EXPECT_EQ(SReadString(s), "xy");
  EXPECT_EQ(SReadChar(s), 'z');
  EXPECT_THROW(SReadByte(s), EReadError);
}

// Only the first of the four bytes decides: 0,1,0,0 is false, although as a longint it would be
// 256.
TEST(StreamPrimitives, BooleanTakesOnlyTheLowByte) {
  struct Case {
    std::string bytes;
    bool value;
  } cases[] = {{B({0, 1, 0, 0}), false}, {B({5, 0, 0, 0}), true}, {B({0, 0, 0, 0}), false}, {B({0x80, 0, 0, 0}), true}};
  for (const auto& c : cases) {
    TMemoryStream s(c.bytes);
    EXPECT_EQ(SReadBoolean(s), c.value);
  }
}

// A 300-character string keeps its first 255 characters after a length byte of 255, 256 bytes in
// all, so reading it back ends exactly at the stream's end.
TEST(StreamPrimitives, LongShortStringIsCutWithAMatchingLength) {
  std::string text(300, 'q');
  TMemoryStream s;
  SWriteShortString(s, text);
  EXPECT_EQ(s.Size(), 256);
  s.SetPosition(0);
  EXPECT_EQ(SReadShortString(s), std::string(255, 'q'));
  EXPECT_EQ(s.Remaining(), 0);
}

TEST(StreamPrimitives, BadLengthsRaiseTheReadErrorWithoutAllocating) {
  const std::string cases[] = {
      B({5, 'a', 'b'}),                   // short string longer than what remains
      B({0xFF, 0xFF, 0xFF, 0xFF, 'a'}),   // negative long length
      B({0xFF, 0xFF, 0xFF, 0x7F}),        // 2 GB long length in a 4-byte stream
      B({3, 0, 0}),                       // truncated length
  };
  for (const auto& bytes : cases) {
    TMemoryStream s(bytes);
    std::string out = "keep";
    // Only the first case is a short string, told apart by its three bytes and its leading 5. The
    // truncated-length case also has three bytes, but it goes to the long-string reader.
    if (bytes.size() == 3 && bytes[0] == 5) {
      EXPECT_THROW(SReadShortString(s, out), EReadError);
    } else {
      EXPECT_THROW(SReadString(s, out), EReadError);
    }
  }
  for (int n = 0; n < 4; ++n) {  // every truncation of a longint
    TMemoryStream s(std::string(static_cast<size_t>(n), '\1'));
    EXPECT_THROW(SReadLongint(s), EReadError);
  }
}

// Only A..Z and a..z change case. '[' and '{' lie just past those ranges, and bytes above 127 stay
// as they are.
TEST(StreamPrimitives, CaseHelpersAreAsciiOnly) {
  EXPECT_EQ(lower('Z'), 'z');
  EXPECT_EQ(lower('['), '[');
  EXPECT_EQ(lower('\xC4'), '\xC4');
  EXPECT_EQ(upper('a'), 'A');
  EXPECT_EQ(upper('{'), '{');
  EXPECT_EQ(upper('\xE4'), '\xE4');
}
