/*
 * Runs compression and expansion for TCompressor, either on the caller's streams or on files. Each
 * operation builds an Ends, which holds the input and output, reads and writes with checks, counts
 * the bytes written, and turns a Failure into an ECompressorException using kTexts. WithEnds adds
 * opening the files and the output that replaces the target only on success. Compress writes the
 * magic and the int32 size, then either LZRW1/KH blocks, each preceded by a 2-byte little-endian
 * length, or one LZHUF bit stream. Decompress reads the magic to pick the decoder, and Advise
 * samples two blocks to choose a method.
 */
#include "highlighter/storage/compressor.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "highlighter/storage/lzhuf.h"
#include "highlighter/storage/lzrw1kh.h"
#include "platform/atomic_file.h"

namespace {
constexpr char kMagicKH[4] = {'W', 'R', 'Z', 'L'};
constexpr char kMagicLZH[4] = {'!', 'H', 'Z', 'L'};
constexpr int64_t kAdviseLimit = 98303;

enum class Failure {
  NoMemory, NoSize, InputInit, OutputInit, ShortWrite, ShortRead, KHRead, LZHRead, BadHeader,
  KHMismatch, LZHMismatch, AdviseNoMemory, AdviseNoSize, AdviseInputInit, AdviseRead,
};
enum class Named { None, Input, Output };

struct FailureText {
  Failure failure;
  const char* stream;
  const char* file;  // %s stands for the file's name
  Named named;
};

// Each Failure has one text for stream mode and one for file mode, and Fail uses the first entry
// that matches. A Failure with no entry falls through to the bare "Compressor".
constexpr FailureText kTexts[] = {
    {Failure::NoMemory, "Compressor (de)compression : Failed to get memory for I/O buffers !",
     "Compressor (de)compression : Failed to get memory for I/O buffers !", Named::None},
    {Failure::NoSize, "Compressor compression : Failed to obtain the size of the input stream !",
     "Compressor compression : Failed to obtain the size of : %s", Named::Input},
    {Failure::InputInit, "Compressor (de)compression : Failed to initialize input stream !",
     "Compressor (de)compression : Failed to open input file : %s", Named::Input},
    {Failure::OutputInit, "Compressor (de)compression : Failed to initialize output stream !",
     "Compressor (de)compression : Failed to open output file : %s", Named::Output},
    {Failure::ShortWrite, "Compressor : Error writing to output stream !",
     "Compressor : Error writing to output file : %s", Named::Output},
    {Failure::ShortRead, "Compressor : Error reading from input stream !",
     "Compressor : Error reading from input file : %s", Named::Input},
    {Failure::KHRead, "Compressor : Error reading from input stream ! (Compressor/KH)",
     "Compressor : Error reading from input file : %s (Compressor/KH)", Named::Input},
    {Failure::LZHRead, "Compressor : Error reading from input stream ! (LZH)",
     "Compressor : Error reading from input file : %s (LZH)", Named::Input},
    {Failure::BadHeader, "Compressor decompression : input stream contains no valid header !",
     "%s : Compressor decompression : this file has no valid header !", Named::Input},
    {Failure::KHMismatch, "Compressor (decompression Compressor/KH) : Original and compressed sizes do not match !",
     "Compressor (decompression Compressor/KH) : Original and compressed sizes do not match !", Named::None},
    {Failure::LZHMismatch, "Compressor (LZH decompression) : Original and compressed sizes do not match !",
     "Compressor (LZH decompression) : Original and compressed sizes do not match !", Named::None},
    {Failure::AdviseNoMemory, "Compressor advise : Error getting I/O buffers", "Compressor advise : Error getting I/O buffers",
     Named::None},
    {Failure::AdviseNoSize, "Compressor advise : can not get size of inputstream !",
     "Compressor advise : can not get the size of : %s", Named::Input},
    {Failure::AdviseInputInit, "Compressor edvise : can not initialize the input stream!",
     "Compressor advise : can open input file : %s", Named::Input},
    {Failure::AdviseRead, "Compressor advise : input stream read error !",
     "Compressor advise : read error on input file : %s", Named::Input},
};

// The input and output of one operation. In file mode the output is set by WithEnds.
class Ends {
 public:
  // In file mode in_ and out_ stay null until OpenInput and SetOutput set them.
  explicit Ends(const TCompressor& c) : c_(c) {
    if (c.StreamMode) {
      in_ = c.InputStream;
      out_ = c.OutputStream;
    }
  }

  // File mode: opens the input file.
  void OpenInput(Failure failure) {
    try {
      // Only an EStreamError from opening becomes the caller's Failure; any other exception passes
      // through unchanged.
      inFile_ = std::make_unique<TFileStream>(c_.InputFileName, fmOpenRead);
    } catch (const EStreamError&) {
      Fail(failure);
    }
    in_ = inFile_.get();
  }

  void SetOutput(TStream& out) { out_ = &out; }

  // Stream mode: both streams must be there and know their position.
  void CheckStreams(bool withOutput, Failure inputFailure) {
    if (!c_.StreamMode) return;
    // A negative Position is taken to mean that a stream is missing or unusable.
    if (!in_ || in_->Position() < 0) Fail(inputFailure);
    if (withOutput && (!out_ || out_->Position() < 0)) Fail(Failure::OutputInit);
  }

  // Bytes from the input's position to its end.
  int64_t InputSize(Failure failure) {
    const int64_t size = in_->Size();
    const int64_t pos = in_->Position();
    if (size < 0 || pos < 0) Fail(failure);
    // With size 1000 and position 200 the result is 800. With position 1200 it is 0, not negative.
    return size > pos ? size - pos : 0;
  }

  TStream& In() { return *in_; }
  TStream& Out() { return *out_; }

  // Reads up to COUNT bytes, fewer only at the input's end.
  int64_t Read(void* buffer, int64_t count, Failure failure) {
    int64_t done = 0;
    while (done < count) {
      // A negative count is an error and zero means the end of the input; a short positive count
      // just loops for more.
      const int64_t n = in_->Read(static_cast<char*>(buffer) + done, count - done);
      if (n < 0) Fail(failure);
      if (n == 0) break;
      done += n;
    }
    return done;
  }

  void ReadExact(void* buffer, int64_t count, Failure failure) {
    if (Read(buffer, count, failure) != count) Fail(failure);
  }

  void Write(const void* buffer, int64_t count) {
    if (count > 0 && out_->Write(buffer, count) != count) Fail(Failure::ShortWrite);
    // Fail throws on a short write, so written_ only counts bytes that were written.
    written_ += count;
  }

  int64_t Written() const { return written_; }

  [[noreturn]] void Fail(Failure failure) const {
    for (const auto& t : kTexts) {
      if (t.failure != failure) continue;
      if (c_.StreamMode) throw ECompressorException(t.stream);
      // Only a Named::Output text gets the output file's name; every other text gets the input
      // file's name.
      const std::string& name = t.named == Named::Output ? c_.OutputFileName : c_.InputFileName;
      throw ECompressorException(Format(t.file, name));
    }
    throw ECompressorException("Compressor");
  }

 private:
  const TCompressor& c_;
  TStream* in_ = nullptr;
  TStream* out_ = nullptr;
  std::unique_ptr<TFileStream> inFile_;
  int64_t written_ = 0;
};

// Runs OPERATION, which writes, on the compressor's ends. In file mode the output is written
// as a new file that replaces the target only once it is complete and synced
// (platform/atomic_file.h), so a failed run leaves an existing file as it was.
template <class F>
int64_t WithEnds(const TCompressor& c, F&& operation) {
  Ends ends(c);
  // In stream mode the operation writes straight into the caller's stream, and nothing is
  // replaced.
  if (c.StreamMode) return operation(ends);
  ends.OpenInput(Failure::InputInit);
  int64_t result = 0;
  bool writing = false;
  try {
    ReplaceFileFrom(c.OutputFileName, [&](TStream& out) {
      // writing tells an EFCreateError raised before the callback started (the output could not be
      // opened) from one raised after it.
      writing = true;
      ends.SetOutput(out);
      result = operation(ends);
    });
  } catch (const EFCreateError&) {
    // Only EFCreateError is translated here. ECompressorException thrown by the operation passes
    // through as it is.
    ends.Fail(writing ? Failure::ShortWrite : Failure::OutputInit);
  }
  return result;
}

// The two block buffers of an operation.
struct Buffers {
  // Both buffers hold a whole block plus KHBlockSlack bytes; DecompressKH reads up to KHBlockSize
  // + 1 coded bytes into in. hash is shared by every KHCompressBlock call on these buffers.
  std::vector<uint8_t> in, out;
  TKHHashTable hash;
};

// Running out of memory becomes the caller's Failure, so the caller gets its message from kTexts.
std::unique_ptr<Buffers> NewBuffers(const Ends& ends, Failure failure) {
  try {
    auto b = std::make_unique<Buffers>();
    b->in.resize(KHBlockSize + KHBlockSlack);
    b->out.resize(KHBlockSize + KHBlockSlack);
    return b;
  } catch (const std::bad_alloc&) {
    ends.Fail(failure);
  }
}

void WriteInt32(Ends& ends, int64_t value) {
  const auto u = static_cast<uint32_t>(value);
  // Little-endian: 300 is written as 2C 01 00 00.
  const uint8_t bytes[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                            static_cast<uint8_t>(u >> 24)};
  ends.Write(bytes, 4);
}

int32_t ReadInt32(Ends& ends) {
  uint8_t b[4];
  ends.ReadExact(b, 4, Failure::ShortRead);
  // Rebuilds the value from little-endian bytes, the reverse of WriteInt32.
  return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
}

// The input as the LZHUF coder pulls it: at most LIMIT bytes from the stream.
class LzhSource : public TLzhSource {
 public:
  LzhSource(Ends& ends, int64_t limit) : ends_(ends), left_(limit) {}
  int64_t Fill(uint8_t* buffer, int64_t max) override {
    // left_ caps the reads, so the encoder stops at the size written in the header even when the
    // stream goes on.
    const int64_t n = ends_.Read(buffer, std::min(max, left_), Failure::LZHRead);
    left_ -= n;
    return n;
  }

 private:
  Ends& ends_;
  int64_t left_;
};

class LzhSink : public TLzhSink {
 public:
  explicit LzhSink(Ends& ends) : ends_(ends) {}
  void Flush(const uint8_t* buffer, int64_t count) override { ends_.Write(buffer, count); }

 private:
  Ends& ends_;
};

void CompressKH(Ends& ends, Buffers& b, int64_t size) {
  int64_t done = 0;
  for (;;) {
    // With size 70000, the loop reads 32768, then 32768, then 4464 bytes and stops at the short
    // block. With size 65536 a third pass wants 0 bytes and writes an empty block; that short
    // block is what ends DecompressKH. A size of 0 writes a single empty block.
    const auto want = static_cast<size_t>(std::min<int64_t>(KHBlockSize, size - done));
    const int64_t got = ends.Read(b.in.data(), static_cast<int64_t>(want), Failure::KHRead);
    // Anything short of what was asked for means the input ended before the size that was
    // measured.
    if (got != static_cast<int64_t>(want)) ends.Fail(Failure::KHRead);
    done += got;
    const size_t length = KHCompressBlock(b.in.data(), want, b.out.data(), b.hash);
    // The coded length is stored in 2 little-endian bytes. DecompressKH accepts at most
    // KHBlockSize + 1.
    const uint8_t prefix[2] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
    ends.Write(prefix, 2);
    ends.Write(b.out.data(), static_cast<int64_t>(length));
    if (want < KHBlockSize) break;
  }
}

void CompressLZH(Ends& ends, int64_t size) {
  TLzhCoder coder;
  LzhSource source(ends, size);
  LzhSink sink(ends);
  // Encode returns the bytes it took in, so a smaller count means the input ended early.
  if (coder.Encode(source, sink) != size) ends.Fail(Failure::LZHRead);
}

// Expands blocks until one decodes to less than a whole block; the output may never pass the
// stored size, so a damaged stream cannot make it grow without bound.
int64_t DecompressKH(Ends& ends, Buffers& b, int64_t size) {
  int64_t produced = 0;
  for (;;) {
    uint8_t prefix[2];
    ends.ReadExact(prefix, 2, Failure::ShortRead);
    const size_t length = prefix[0] | size_t{prefix[1]} << 8;
    // No coder writes more than a flag and a whole block.
    if (length > KHBlockSize + 1) ends.Fail(Failure::ShortRead);
    ends.ReadExact(b.in.data(), static_cast<int64_t>(length), Failure::ShortRead);
    size_t decoded = 0;
    if (!KHDecompressBlock(b.in.data(), length, b.out.data(), decoded)) ends.Fail(Failure::ShortRead);
    // The check runs before the write, so output never passes the size in the header.
    if (static_cast<int64_t>(decoded) > size - produced) ends.Fail(Failure::KHMismatch);
    ends.Write(b.out.data(), static_cast<int64_t>(decoded));
    produced += static_cast<int64_t>(decoded);
    // A short block ends the stream, as CompressKH writes it.
    if (decoded < KHBlockSize) break;
  }
  if (produced != size) ends.Fail(Failure::KHMismatch);
  return produced;
}

int64_t DecompressLZH(Ends& ends, int64_t size) {
  TLzhCoder coder;
  // No limit here, because Decode stops on its own once it has produced SIZE bytes.
  LzhSource source(ends, std::numeric_limits<int64_t>::max());
  LzhSink sink(ends);
  const int64_t before = ends.Written();
  const bool complete = coder.Decode(source, sink, size);
  // Give back what was read ahead, so the input stands right after the coded data.
  if (coder.Unconsumed() > 0) ends.In().Seek(-coder.Unconsumed(), TSeekOrigin::soCurrent);
  if (!complete) ends.Fail(Failure::LZHRead);
  const int64_t produced = ends.Written() - before;
  if (produced != size) ends.Fail(Failure::LZHMismatch);
  return produced;
}
}  // namespace

int64_t TCompressor::Compress() {
  uint8_t method = Method;
  // cmAdvise is resolved at each call and never stored, though Advise itself may set Method to
  // cmLZHUF. In file mode Advise opens the input on its own, before WithEnds opens it again.
  if (method == cmAdvise) method = Advise() ? cmLZRW1KH : cmLZHUF;
  return WithEnds(*this, [method](Ends& ends) {
    auto buffers = NewBuffers(ends, Failure::NoMemory);
    ends.CheckStreams(true, Failure::InputInit);
    // The size written is that of what is compressed: from the input's position to its end.
    const int64_t size = ends.InputSize(Failure::NoSize);
    // The size has to fit the int32 field of the header.
    if (size > std::numeric_limits<int32_t>::max()) ends.Fail(Failure::NoSize);
    ends.Write(method == cmLZHUF ? kMagicLZH : kMagicKH, 4);
    WriteInt32(ends, size);
    if (method == cmLZHUF)
      CompressLZH(ends, size);
    else
      CompressKH(ends, *buffers, size);
    // The count includes the 8 bytes of magic and size.
    return ends.Written();
  });
}

int64_t TCompressor::Decompress() {
  return WithEnds(*this, [](Ends& ends) {
    auto buffers = NewBuffers(ends, Failure::NoMemory);
    ends.CheckStreams(true, Failure::InputInit);
    char magic[4];
    ends.ReadExact(magic, 4, Failure::ShortRead);
    // The size is read before the decoder starts, since it follows the magic.
    if (std::memcmp(magic, kMagicKH, 4) == 0) return DecompressKH(ends, *buffers, ReadInt32(ends));
    if (std::memcmp(magic, kMagicLZH, 4) == 0) return DecompressLZH(ends, ReadInt32(ends));
    // Fail never returns, so the lambda needs no return value on this path.
    ends.Fail(Failure::BadHeader);
  });
}

bool TCompressor::Advise() {
  Ends ends(*this);
  if (!StreamMode) ends.OpenInput(Failure::AdviseInputInit);
  ends.CheckStreams(false, Failure::AdviseInputInit);
  const int64_t start = ends.In().Position();
  // The input stands where it stood, whatever happens here.
  struct Restore {
    TStream& in;
    int64_t pos;
    // Restore is declared after ends, so it is destroyed first, while the file stream that Ends
    // owns still exists. It also runs when Fail throws.
    ~Restore() { in.SetPosition(pos); }
  } restore{ends.In(), start};
  const int64_t size = ends.InputSize(Failure::AdviseNoSize);
  if (size <= kAdviseLimit) {
    // This change to Method stays in effect for later calls.
    Method = cmLZHUF;
    return false;
  }
  auto buffers = NewBuffers(ends, Failure::AdviseNoMemory);
  int64_t packed = 0, read = 0;
  for (const int64_t offset : {size / 3, 2 * size / 3}) {
    // Each offset is rounded down to a block boundary: size 300000 gives 98304 and 196608. Any
    // size above kAdviseLimit is at least three blocks, so both samples lie wholly inside the
    // input; size 98304 samples 32768 and 65536, the second ending exactly at 98304.
    ends.In().SetPosition(start + offset / static_cast<int64_t>(KHBlockSize) * static_cast<int64_t>(KHBlockSize));
    ends.ReadExact(buffers->in.data(), KHBlockSize, Failure::AdviseRead);
    read += KHBlockSize;
    packed += static_cast<int64_t>(KHCompressBlock(buffers->in.data(), KHBlockSize, buffers->out.data(), buffers->hash));
  }
  // With AdviseThreshold 40, 65536 bytes are read, so LZRW1/KH is chosen when the two blocks pack
  // to under 26214 bytes.
  return packed < read * AdviseThreshold / 100;
}
