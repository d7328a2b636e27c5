// Throughput of the stream compressor's LZRW1/KH method on 4 MB of Perl text, compression and
// expansion, each against zlib level 1 on the same data in the same run.
//   compressor_bench [repetitions]
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "highlighter/storage/compressor.h"

namespace {
// 4 << 20 is 4,194,304 bytes; PerlText repeats or cuts the installed modules to exactly this size.
constexpr size_t kTextSize = 4 << 20;

// Each call gives the shared compressor fresh in and out streams, so one TCompressor serves every
// repetition and both directions.
std::string Run(TCompressor& c, const std::string& input, bool compress) {
  TMemoryStream in(input), out;
  c.StreamMode = true;
  c.InputStream = &in;
  c.OutputStream = &out;
  compress ? c.Compress() : c.Decompress();
  return out.TakeBytes();
}
}  // namespace

int main(int argc, char** argv) {
  // A zero, negative or unreadable count still gives one repetition.
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const std::string text = PerlText(kTextSize);
  const double mb = text.size() / double(1 << 20);

  TCompressor c;
  std::string packed, expanded;
  const double khPack = Best(reps, [&] { packed = Run(c, text, true); });
  const double khUnpack = Best(reps, [&] { expanded = Run(c, packed, false); });
  // Checked only after timing, on the output of the last expansion.
  if (expanded != text) {
    std::fprintf(stderr, "LZRW1/KH round trip failed\n");
    return 1;
  }

  // compressBound gives zlib's worst-case packed size, so compress2 never runs out of room.
  std::vector<Bytef> zbuf(compressBound(text.size()));
  std::vector<Bytef> zback(text.size());
  uLongf zlen = 0;
  const double zPack = Best(reps, [&] {
    // compress2 overwrites zlen with the packed length, so each repetition must reset it to the
    // buffer's capacity first.
    zlen = zbuf.size();
    compress2(zbuf.data(), &zlen, reinterpret_cast<const Bytef*>(text.data()), text.size(), 1);
  });
  const double zUnpack = Best(reps, [&] {
    uLongf n = zback.size();
    uncompress(zback.data(), &n, zbuf.data(), zlen);
  });
  if (std::string(zback.begin(), zback.end()) != text) {
    std::fprintf(stderr, "zlib round trip failed\n");
    return 1;
  }

  std::printf("compressor on %.1f MiB of Perl text, best of %d\n", mb, reps);
  std::printf("  %-18s %11s %11s %8s\n", "", "compress", "expand", "size");
  std::printf("  %-18s %5.0f MiB/s %5.0f MiB/s %7.1f%%\n", "LZRW1/KH", mb / khPack, mb / khUnpack,
              100.0 * packed.size() / text.size());
  std::printf("  %-18s %5.0f MiB/s %5.0f MiB/s %7.1f%%\n", "zlib level 1", mb / zPack, mb / zUnpack,
              100.0 * zlen / text.size());
  // Zlib's time divided by ours, so above 1 means LZRW1/KH is faster: 0.04 s against 0.02 s prints
  // x2.00.
  std::printf("  LZRW1/KH vs zlib:  compression x%.2f, expansion x%.2f\n", zPack / khPack, zUnpack / khUnpack);
  return 0;
}
