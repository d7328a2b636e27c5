#pragma once
// A read-only stream over a caller's characters, without copying them.
#include <string_view>

#include "platform/stream.h"

class TFastMemoryStream : public TStream {
 public:
  // Over the zero-terminated BUFFER (its string length is the size); null: empty.
  explicit TFastMemoryStream(const char* buffer) { Initialize(buffer); }
  // Over BYTES, whatever they hold (NUL bytes included).
  explicit TFastMemoryStream(std::string_view bytes) { Initialize(bytes); }

  void Initialize(const char* buffer) { Initialize(buffer ? std::string_view(buffer) : std::string_view()); }
  void Initialize(std::string_view bytes) {
    data_ = bytes;
    pos_ = 0;
  }

  int64_t Read(void* buffer, int64_t count) override;
  // Always raises EStreamError "Cannot write to a read-only stream".
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }

  const char* ClassName() const override { return "TFastMemoryStream"; }

 private:
  std::string_view data_;
  int64_t pos_ = 0;
};
