// Telling a file that is no text: NUL bytes, or mostly bytes that are no text.
#include "editor/transfer/binary_check.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/text_encoding_scope.h"

namespace {

// The cases pin the rule. One NUL byte marks a text as binary, even after 100,000 ordinary bytes.
// Form feeds, escapes, tabs and a Latin-1 text do not.
TEST(BinaryCheck, NulBytesOrMostlyNoText) {
  TTextEncodingScope utf8("UTF-8");
  std::string control;
  // 100 pieces alternate "ab" (even i) and three control bytes (odd i): 50 × 2 + 50 × 3 = 250
  // bytes, 150 of them control bytes, and no NUL.
  for (int i = 0; i < 100; ++i) control += i % 2 ? "\x01\x02\x03" : "ab";
  struct Case {
    const char* name;
    std::string bytes;
    bool binary;
  } cases[] = {
      {"empty", "", false},
      {"Perl", "#!/usr/bin/perl\nprint \"caf\xC3\xA9\\n\";\n", false},
      {"form feeds and escapes", "\x0C\nprint \"\x1B[1m\";\r\n\t\x0C\n", false},
      {"a Latin-1 text", "caf\xE9 cr\xE8me br\xFBl\xE9" "e, na\xEF" "ve", false},
      {"a NUL byte, however far", std::string(100000, 'a') + std::string(1, '\0'), true},
      {"UTF-16", std::string("a\0b\0", 4), true},
      {"control bytes", control, true},
      {"bytes that are no UTF-8", std::string(200, '\xFF') + "abc", true},
  };
  for (const Case& k : cases) EXPECT_EQ(LooksBinary(k.bytes), k.binary) << k.name;
  TempDir dir;
  // The ELF header holds NUL bytes, so it is binary by the NUL rule alone.
  EXPECT_TRUE(FileLooksBinary(dir.write("b.bin", std::string("\x7F" "ELF\x02\x01\x01\0\0", 9))));
  EXPECT_FALSE(FileLooksBinary(dir.write("t.pl", "1;\n")));
  // A file that does not exist answers false instead of raising.
  EXPECT_FALSE(FileLooksBinary(dir.file("missing")));
}

}  // namespace
