/*
 * Reads and seeks over a borrowed byte view that shares one position, and always raises
 * EStreamError on a write.
 */
#include "editor/fast_memory_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/string_table.h"

int64_t TFastMemoryStream::Read(void* buffer, int64_t count) {
  // A count of zero or below, or a position at or past the end, reads nothing. For example, size
  // 10, position 8 and count 5 read 2.
  int64_t n = std::clamp<int64_t>(Size() - pos_, 0, std::max<int64_t>(count, 0));
  if (n > 0) std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  return n;
}

int64_t TFastMemoryStream::Write(const void*, int64_t) { throw EStreamError(LoadStr(SReadOnlyStreamWrite)); }

int64_t TFastMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? pos_ : Size();
  pos_ = std::max<int64_t>(base + offset, 0);
  return pos_;
}
