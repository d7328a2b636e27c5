#pragma once
// A read-only stream over a caller's characters, without copying them; writing raises
// EStreamError "Cannot write to a read-only stream".
#include <string_view>

#include "platform/stream.h"

class TFastMemoryStream : public TReadOnlyMemoryStream {
 public:
  // Over the zero-terminated BUFFER (its string length is the size); null: empty.
  explicit TFastMemoryStream(const char* buffer) : TReadOnlyMemoryStream(View(buffer)) {}
  // Over BYTES, whatever they hold (NUL bytes included).
  explicit TFastMemoryStream(std::string_view bytes) : TReadOnlyMemoryStream(bytes) {}

  // Points the stream at other characters, from their start.
  void Initialize(const char* buffer) { Initialize(View(buffer)); }
  void Initialize(std::string_view bytes) { TReadOnlyMemoryStream::operator=(TReadOnlyMemoryStream(bytes)); }

  const char* ClassName() const override { return "TFastMemoryStream"; }

 private:
  static std::string_view View(const char* buffer) { return buffer ? std::string_view(buffer) : std::string_view(); }
};
