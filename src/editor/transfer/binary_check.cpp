#include "editor/transfer/binary_check.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/text_encoding.h"
#include "platform/utf8.h"

const char* const SMayBeBinary =
    "This file may be binary: it holds bytes that are not text. They are shown as symbols and saved unchanged "
    "where you do not edit.";

bool LooksBinary(std::string_view bytes) {
  if (std::memchr(bytes.data(), '\0', bytes.size())) return true;
  const std::string_view sample = bytes.substr(0, 64 * 1024);
  const bool utf8 = TextIsUtf8();
  size_t other = 0;
  for (size_t i = 0; i < sample.size();) {
    const auto c = static_cast<unsigned char>(sample[i]);
    if (c < 0x20 || c == 0x7F) {
      if (c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1B) ++other;
      ++i;
    } else if (c >= 0x80 && utf8) {
      const int n = Utf8SequenceLength(sample.data() + i, sample.size() - i);
      if (n == 0) ++other;
      i += n ? static_cast<size_t>(n) : 1;
    } else {
      ++i;
    }
  }
  return other * 10 > sample.size() * 3;
}

bool FileLooksBinary(const std::string& path) {
  // In chunks: the file was usually just loaded whole, and a second copy of a long one would
  // cost more than looking at it.
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chunk(size_t{1} << 20);
  for (bool first = true; in; first = false) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const std::string_view bytes(chunk.data(), static_cast<size_t>(in.gcount()));
    if (first ? LooksBinary(bytes) : std::memchr(bytes.data(), '\0', bytes.size()) != nullptr) return true;
  }
  return false;
}
