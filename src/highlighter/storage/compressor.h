#pragma once
// Compresses and expands a whole stream or file with LZRW1/KH (fast, independent 32768-byte
// blocks) or LZHUF. The output names its method in a 4-byte magic ("WRZL" or "!HZL") followed
// by the int32 size of the uncompressed data, so expanding needs no setting.
#include <cstdint>
#include <string>

#include "platform/stream.h"

class TCompressor : public TObject {
 public:
  enum : uint8_t { cmLZHUF = 0, cmLZRW1KH = 1, cmAdvise = 2 };

  std::string InputFileName;   // file mode: the file to read
  std::string OutputFileName;  // file mode: the file to write (replaced only on success)
  uint8_t Method = cmLZRW1KH;
  bool StreamMode = false;
  TStream* InputStream = nullptr;   // stream mode: read from its position to its end
  TStream* OutputStream = nullptr;  // stream mode: written at its position
  int32_t AdviseThreshold = 40;

  // Compresses the input into the output; returns the bytes written, magic and size included.
  int64_t Compress();
  // Expands the input into the output; returns the bytes written.
  int64_t Decompress();
  // Whether LZRW1/KH suits the input better than LZHUF; an input of at most 98303 bytes
  // also switches Method to LZHUF for later calls.
  bool Advise();

  const char* ClassName() const override { return "TCompressor"; }
};
