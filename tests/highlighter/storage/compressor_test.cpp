/*
 * Tests TCompressor's two methods (LZHUF and LZRW1/KH) in stream mode over memory streams and in
 * file mode. The tests cover round trips, exact LZRW1/KH output, block layout and expansion
 * errors. They also cover where expansion stops in the input, replacement of an output file,
 * method choice through Advise, and randomly damaged input. Run configures a compressor, and the
 * generators give seeded, repeatable data. Each packed stream checked here starts with a
 * 4-character method tag and a 4-byte little-endian size; an LZRW1/KH stream then holds blocks,
 * each with a 2-byte little-endian length.
 */
#include "highlighter/storage/compressor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/mutation.h"
#include "support/temp_dir.h"

namespace {
// Builds a byte string from int values; each value is truncated to a char, so 0x80 and above are
// kept as raw bytes.
std::string B(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

// Runs the compressor in stream mode over INPUT from position START; the output's bytes.
std::string Run(const std::string& input, bool compress, uint8_t method = TCompressor::cmLZRW1KH, int64_t start = 0) {
  // The input is positioned at START before the compressor reads it. Compress and Decompress
  // return the bytes written, which must equal the output stream's size.
  TMemoryStream in(input), out;
  in.SetPosition(start);
  TCompressor c;
  c.StreamMode = true;
  c.Method = method;
  c.InputStream = &in;
  c.OutputStream = &out;
  const int64_t written = compress ? c.Compress() : c.Decompress();
  EXPECT_EQ(written, out.Size());
  return out.Bytes();
}

std::string Compressed(const std::string& data, uint8_t method, int64_t start = 0) {
  return Run(data, true, method, start);
}

// Decompress takes the method from the stream's tag, so the default method Run passes does not
// matter when expanding.
std::string Expanded(const std::string& packed) { return Run(packed, false); }

// The message of the ECompressorException that expanding PACKED raises.
std::string ExpandError(const std::string& packed) {
  try {
    Expanded(packed);
  } catch (const ECompressorException& e) {
    return e.Message();
  }
  return "(no error)";
}

// Seeding with a fixed value makes each test's data the same on every run; each byte is the low 8
// bits of one draw.
std::string RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& ch : s) ch = static_cast<char>(rng());
  return s;
}

// Few distinct bytes in runs of varying length: runs, copies and literals all occur.
std::string LowEntropy(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) s.append(1 + rng() % 40, "ab \n"[rng() % 4]);
  s.resize(n);
  return s;
}

// Repeated lines give long matches. The occasional "$varN " between them breaks the pattern, and
// resize trims the result to exactly n bytes.
std::string PerlText(size_t n, uint32_t seed) {
  static const char* const lines[] = {
      "my $count = 0;\n", "foreach my $line (@lines) {\n", "    chomp $line;\n",
      "    next unless $line =~ /^(\\w+)\\s*=\\s*(.*)$/;\n", "    $config{$1} = $2;\n", "}\n",
      "print \"Content-type: text/html\\n\\n\";\n", "sub parse_form {\n", "    my ($query) = @_;\n",
      "    return wantarray ? @fields : \\@fields;\n", "# read the settings file\n",
      "open(my $fh, '<', $file) or die \"Cannot open $file: $!\";\n"};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) {
    s += lines[rng() % std::size(lines)];
    if (rng() % 5 == 0) s += "$var" + std::to_string(rng() % 1000) + " ";
  }
  s.resize(n);
  return s;
}

constexpr uint8_t kMethods[] = {TCompressor::cmLZHUF, TCompressor::cmLZRW1KH};

// Splits an LZRW1/KH stream into its blocks (after the 8-byte header).
std::vector<std::string> Blocks(const std::string& packed) {
  std::vector<std::string> blocks;
  for (size_t at = 8; at + 2 <= packed.size();) {
    size_t len = static_cast<uint8_t>(packed[at]) | static_cast<uint8_t>(packed[at + 1]) << 8;
    blocks.push_back(packed.substr(at + 2, len));
    at += 2 + len;
  }
  return blocks;
}
}  // namespace

TEST(Compressor, RoundTripsEverySizeKindAndMethod) {
  struct Kind {
    const char* name;
    std::string (*make)(size_t, uint32_t);
  } kinds[] = {{"random", RandomBytes}, {"low entropy", LowEntropy}, {"text", PerlText}};
  // 32767, 32768 and 32769 sit around the 32768-byte block input that BlockLayout shows (40000 =
  // 32768 + 7232). 0 to 3 check inputs too short to hold any match.
  for (size_t size : {0, 1, 2, 3, 32767, 32768, 32769, 100000}) {
    for (const auto& kind : kinds) {
      const std::string data = kind.make(size, static_cast<uint32_t>(size));
      for (uint8_t method : kMethods) {
        SCOPED_TRACE(testing::Message() << kind.name << " " << size << " method " << int(method));
        const std::string packed = Compressed(data, method);
        EXPECT_EQ(packed.substr(0, 4), method == TCompressor::cmLZHUF ? "!HZL" : "WRZL");
        // The size field is little-endian with the top byte 0 for these sizes. For example, 100000
        // = 0x0186A0 gives A0 86 01 00.
        EXPECT_EQ(packed.substr(4, 4), B({int(size & 0xFF), int(size >> 8 & 0xFF), int(size >> 16), 0}));
        EXPECT_EQ(Expanded(packed), data);
      }
    }
  }
}

TEST(Compressor, LZRW1KHVectors) {
  const std::string header = "WRZL";
  struct Case {
    const char* name;
    std::string input;
    std::string packed;
  } cases[] = {
      {"empty", "", B({0x57, 0x52, 0x5A, 0x4C, 0, 0, 0, 0, 0x01, 0x00, 0x80})},
      {"15 x A", std::string(15, 'A'), header + B({0x0F, 0, 0, 0, 0x06, 0x00, 0x40, 0x40, 0x00, 0x41, 0x00, 0x1B})},
      {"16 x A is one run", std::string(16, 'A'), header + B({0x10, 0, 0, 0, 0x07, 0x00, 0x40, 0x80, 0x00, 0x00, 0x00, 0x00, 0x41})},
      {"abcabcabcabcX", "abcabcabcabcX",
       header + B({0x0D, 0, 0, 0, 0x09, 0x00, 0x40, 0x10, 0x00, 0x61, 0x62, 0x63, 0x00, 0x36, 0x58})},
      {"too short to pay", "ab", header + B({0x02, 0, 0, 0, 0x03, 0x00, 0x80, 0x61, 0x62})},
  };
  for (const auto& c : cases) {
    // Checks the exact bytes written and also that those bytes expand back to the input.
    EXPECT_EQ(Compressed(c.input, TCompressor::cmLZRW1KH), c.packed) << c.name;
    EXPECT_EQ(Expanded(c.packed), c.input) << c.name;
  }
}

TEST(Compressor, SeventeenItemsTakeASecondControlWord) {
  // 17 distinct bytes: 16 literals under the first control word, the 17th under a second one.
  const std::string input = "ABCDEFGHIJKLMNOPQ";
  const std::string packed = Compressed(input, TCompressor::cmLZRW1KH);
  // 1 flag + 2 + 16 + 2 + 1 = 22 bytes, longer than the input: stored instead.
  EXPECT_EQ(Blocks(packed), std::vector<std::string>{"\x80" + input});
  const std::string text(1000, 'x');
  // Text around the 17 bytes makes them part of a compressible block, so a block whose items span
  // two control words is expanded as well.
  EXPECT_EQ(Expanded(Compressed(text + input + text, TCompressor::cmLZRW1KH)), text + input + text);
}

TEST(Compressor, BlockLayout) {
  // 40000 equal bytes: a full block and one of 7232 bytes, each nearly all run items.
  auto blocks = Blocks(Compressed(std::string(40000, 'z'), TCompressor::cmLZRW1KH));
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0][0], '\x40');
  EXPECT_LT(blocks[0].size(), 50u);  // 9 runs of at most 4095 bytes
  EXPECT_EQ(Expanded(Compressed(std::string(40000, 'z'), TCompressor::cmLZRW1KH)).size(), 40000u);

  // Incompressible 32768 bytes: stored (length 32769, flag 128), then the empty closing block.
  blocks = Blocks(Compressed(RandomBytes(32768, 7), TCompressor::cmLZRW1KH));
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].size(), 32769u);
  EXPECT_EQ(blocks[0][0], '\x80');
  EXPECT_EQ(blocks[1], "\x80");
}

// Every case must raise ECompressorException with exactly the given message. KH size mismatches
// get their own message, while truncation, an LZH size too big and impossible block contents all
// report a read error.
TEST(Compressor, ExpansionErrors) {
  const std::string text = PerlText(5000, 1);
  const std::string kh = Compressed(text, TCompressor::cmLZRW1KH);
  const std::string lzh = Compressed(text, TCompressor::cmLZHUF);
  auto withSize = [](std::string packed, int32_t size) {
    // Overwrites header bytes 4 to 7 with SIZE in little-endian order. Going through uint32_t
    // gives a negative size its two's-complement bytes, for example -1 gives FF FF FF FF.
    for (int i = 0; i < 4; ++i) packed[4 + i] = static_cast<char>(static_cast<uint32_t>(size) >> (8 * i));
    return packed;
  };
  const std::string kRead = "Compressor : Error reading from input stream !";
  const std::string kKHSizes = "Compressor (decompression Compressor/KH) : Original and compressed sizes do not match !";
  struct Case {
    const char* name;
    std::string packed;
    std::string message;
  } cases[] = {
      {"bad magic", "WRZX" + kh.substr(4), "Compressor decompression : input stream contains no valid header !"},
      {"nothing at all", "", kRead},
      {"no size", "WRZL\x01", kRead},
      {"stored size too big", withSize(kh, 5001), kKHSizes},
      {"stored size too small", withSize(kh, 4999), kKHSizes},
      {"negative stored size", withSize(kh, -1), kKHSizes},
      {"truncated block", kh.substr(0, kh.size() - 1), kRead},
      {"truncated block length", kh.substr(0, 9), kRead},
      {"LZH truncated", lzh.substr(0, lzh.size() - 10), kRead + " (LZH)"},
      {"LZH stored size too big", withSize(lzh, 5100), kRead + " (LZH)"},
      {"LZH negative size", withSize(lzh, -5), "Compressor (LZH decompression) : Original and compressed sizes do not match !"},
      // A copy reaching back before the block's first byte.
      {"copy before the start", B({'W', 'R', 'Z', 'L', 3, 0, 0, 0, 5, 0, 0x40, 0x80, 0x00, 0x00, 0x10}), kRead},
      // A run item cut off by the block's end.
      {"item past the block", B({'W', 'R', 'Z', 'L', 16, 0, 0, 0, 5, 0, 0x40, 0x80, 0x00, 0x00, 0x00}), kRead},
      // Nine runs of 4095 bytes: one block decoding to more than 32768 bytes.
      {"block decodes past 32768",
       "WRZL" + B({0xFF, 0x8F, 0, 0}) + B({39, 0, 0x40, 0xFF, 0x80}) + [] {
         std::string runs;
         for (int i = 0; i < 9; ++i) runs += B({0, 0x0F, 0xEF, 'x'});
         return runs;
       }(),
       kRead},
      {"block longer than any coder writes", B({'W', 'R', 'Z', 'L', 0, 0x80, 0, 0, 0x02, 0x80, 0x80}) + std::string(32769, 'x'),
       kRead},
      {"unknown block flag", B({'W', 'R', 'Z', 'L', 1, 0, 0, 0, 3, 0, 0x41, 0x00, 0x00}), kRead},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandError(c.packed), c.message) << c.name;
}

TEST(Compressor, SizeIsThatOfWhatIsCompressed) {
  // Compressing from the middle of a stream records the size of the rest, so it expands again.
  const std::string data = "prefix" + PerlText(40000, 3);
  for (uint8_t method : kMethods) {
    const std::string packed = Compressed(data, method, 6);
    // 40000 bytes remain after the 6-byte "prefix", and 40000 = 0x9C40 gives 40 9C 00 00.
    EXPECT_EQ(packed.substr(4, 4), B({0x40, 0x9C, 0, 0})) << int(method);
    EXPECT_EQ(Expanded(packed), data.substr(6)) << int(method);
  }
}

TEST(Compressor, ExpansionStopsRightAfterTheCompressedData) {
  // 70000 bytes take more than two 32768-byte blocks. Method is left unset because Decompress
  // reads it from the tag.
  const std::string text = PerlText(70000, 4);
  for (uint8_t method : kMethods) {
    const std::string packed = Compressed(text, method);
    TMemoryStream in("head" + packed + "tail"), out;
    in.SetPosition(4);
    TCompressor c;
    c.StreamMode = true;
    c.InputStream = &in;
    c.OutputStream = &out;
    EXPECT_EQ(c.Decompress(), 70000);
    // The stream must stand just past the packed data, so "tail" stays unread for whatever
    // follows.
    EXPECT_EQ(in.Position(), static_cast<int64_t>(4 + packed.size())) << int(method);
    EXPECT_EQ(out.Bytes(), text);
  }
}

TEST(Compressor, StreamModeFailures) {
  TMemoryStream in("x"), out;
  TCompressor c;
  c.StreamMode = true;
  c.OutputStream = &out;
  try {
    c.Compress();
    FAIL();
  } catch (const ECompressorException& e) {
    EXPECT_EQ(e.Message(), "Compressor (de)compression : Failed to initialize input stream !");
  }
  c.InputStream = &in;
  c.OutputStream = nullptr;
  try {
    c.Decompress();
    FAIL();
  } catch (const ECompressorException& e) {
    EXPECT_EQ(e.Message(), "Compressor (de)compression : Failed to initialize output stream !");
  }

  // An output that takes only 10 bytes.
  class TSmallStream : public TMemoryStream {
   public:
    // Accepts at most 10 - Size() bytes, so once 10 bytes are held every write is short, and
    // Compress must report the write error.
    int64_t Write(const void* b, int64_t n) override { return TMemoryStream::Write(b, std::min<int64_t>(n, 10 - Size())); }
  } small;
  TMemoryStream text(PerlText(1000, 5));
  c.InputStream = &text;
  c.OutputStream = &small;
  try {
    c.Compress();
    FAIL();
  } catch (const ECompressorException& e) {
    EXPECT_EQ(e.Message(), "Compressor : Error writing to output stream !");
  }
}

// In file mode the output is only replaced once expansion succeeds. back.txt holds "precious" with
// owner-only permissions, so a failure must leave its contents unchanged, and a success must keep
// its permissions.
TEST(Compressor, FileModeReplacesTheOutputOnlyOnSuccess) {
  TempDir dir;
  const std::string text = PerlText(50000, 6);
  const std::string plain = dir.write("plain.txt", text);
  const std::string packed = dir.file("plain.wrz");
  const std::string back = dir.write("back.txt", "precious");
  std::filesystem::permissions(back, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  TCompressor c;
  c.InputFileName = plain;
  c.OutputFileName = packed;
  const int64_t n = c.Compress();
  EXPECT_EQ(n, static_cast<int64_t>(std::filesystem::file_size(packed)));

  // A damaged file fails and leaves the existing output as it was, with nothing beside it.
  std::string damaged = dir.read("plain.wrz");
  damaged.resize(damaged.size() / 2);
  dir.write("damaged.wrz", damaged);
  c.InputFileName = dir.file("damaged.wrz");
  c.OutputFileName = back;
  try {
    c.Decompress();
    FAIL();
  } catch (const ECompressorException& e) {
    EXPECT_EQ(e.Message(), "Compressor : Error reading from input file : " + dir.file("damaged.wrz"));
  }
  EXPECT_EQ(dir.read("back.txt"), "precious");
  // 4 entries means only plain.txt, plain.wrz, back.txt and damaged.wrz are present, so the failed
  // expansion left no extra file beside the output.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);

  c.InputFileName = packed;
  EXPECT_EQ(c.Decompress(), 50000);
  EXPECT_EQ(dir.read("back.txt"), text);
  EXPECT_EQ(std::filesystem::status(back).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
      << "a private file stays private";

  struct Case {
    std::string input;
    std::string message;
  } cases[] = {
      {dir.file("missing"), "Compressor (de)compression : Failed to open input file : " + dir.file("missing")},
      {plain, plain + " : Compressor decompression : this file has no valid header !"},
  };
  for (const auto& k : cases) {
    c.InputFileName = k.input;
    try {
      c.Decompress();
      ADD_FAILURE() << k.input;
    } catch (const ECompressorException& e) {
      EXPECT_EQ(e.Message(), k.message);
    }
  }
  c.InputFileName = plain;
  c.OutputFileName = dir.file("no/such/folder/out");
  try {
    c.Compress();
    FAIL();
  } catch (const ECompressorException& e) {
    EXPECT_EQ(e.Message(), "Compressor (de)compression : Failed to open output file : " + dir.file("no/such/folder/out"));
  }
}

// Advise returns true when it suggests LZRW1/KH (the low-entropy data) and false for random data.
// It leaves the input position where it was. After these 200000-byte inputs Method is cmLZRW1KH
// whatever was returned, while the 98303-byte input sets cmLZHUF.
TEST(Compressor, Advise) {
  TCompressor c;
  c.StreamMode = true;
  struct Case {
    const char* name;
    std::string data;
    bool lzrw;
  } cases[] = {
      {"random", RandomBytes(200000, 8), false},
      {"low entropy", LowEntropy(200000, 9), true},
  };
  for (const auto& k : cases) {
    TMemoryStream in("head" + k.data);
    in.SetPosition(4);
    c.InputStream = &in;
    EXPECT_EQ(c.Advise(), k.lzrw) << k.name;
    EXPECT_EQ(in.Position(), 4) << k.name;
    EXPECT_EQ(c.Method, TCompressor::cmLZRW1KH) << k.name;
  }
  // A small input: LZHUF, also for later calls.
  TMemoryStream small(std::string(98303, 'a'));
  c.InputStream = &small;
  EXPECT_FALSE(c.Advise());
  EXPECT_EQ(c.Method, TCompressor::cmLZHUF);

  // Method 2 lets Advise choose.
  for (const auto& k : cases) {
    TMemoryStream in(k.data), out;
    c.InputStream = &in;
    c.OutputStream = &out;
    // Method is reset each round because the Advise calls above changed it. cmAdvise makes
    // Compress choose, and the tag written shows the choice.
    c.Method = TCompressor::cmAdvise;
    c.Compress();
    EXPECT_EQ(out.Bytes().substr(0, 4), k.lzrw ? "WRZL" : "!HZL") << k.name;
    EXPECT_EQ(Expanded(out.Bytes()), k.data) << k.name;
  }
}

// Damaged streams either expand or raise the compressor's error; none crashes, hangs or
// produces more than its bytes can stand for (an LZRW1/KH run item is 4 bytes for 4095).
TEST(Compressor, MutatedStreamsFailCleanly) {
  std::mt19937 rng(12345);
  std::vector<std::string> valid;
  for (uint8_t method : kMethods) {
    valid.push_back(Compressed(PerlText(3000, 10), method));
    valid.push_back(Compressed(RandomBytes(300, 12), method));
  }
  valid.push_back(Compressed(LowEntropy(4000, 11), TCompressor::cmLZHUF));
  valid.push_back(Compressed(LowEntropy(34000, 11), TCompressor::cmLZRW1KH));  // two blocks
  int expanded = 0, failed = 0;
  for (int round = 0; round < 10000; ++round) {
    std::string s = valid[rng() % valid.size()];
    Mutate(s, rng, 4);
    if (rng() % 6 == 0 && s.size() >= 8) s[4 + rng() % 4] = static_cast<char>(rng());  // the stored size
    TMemoryStream in(s), out;
    TCompressor c;
    c.StreamMode = true;
    c.InputStream = &in;
    c.OutputStream = &out;
    try {
      c.Decompress();
      ++expanded;
    } catch (const ECompressorException&) {
      ++failed;
    }
    // A 4-byte run item stands for up to 4095 bytes, about 1024 times its size, so 1100 times the
    // input bounds any honest expansion.
    ASSERT_LE(out.Size(), static_cast<int64_t>(s.size()) * 1100) << round;
  }
  EXPECT_GT(failed, 0);
  EXPECT_GT(expanded, 0);
}
