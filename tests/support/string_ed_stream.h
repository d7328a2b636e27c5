/*
 * All the stream operations share the one position pos_: the lexer calls read and move it one
 * character at a time, while Read copies bytes from it and moves it past them.
 */
#pragma once
// The lexer protocol over one string, for tests of code that only needs the protocol.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/custom_ed_stream.h"

class TStringEdStream : public TCustomEdStream {
 public:
  explicit TStringEdStream(std::string text, int32_t pos = 0) : text_(std::move(text)), pos_(pos) {}

  char GetYYchar() override { return pos_ >= 0 && pos_ < Count() ? text_[static_cast<size_t>(pos_)] : '\0'; }
  int32_t GetYYpos() override { return pos_; }
  void SetYYpos(int32_t pos) override { pos_ = pos; }
  // True once pos_ is past the last character: for "ab", at position 2.
  bool yyeof() override { return pos_ > std::max(Count() - 1, 0); }
  void yyadvance() override {
    if (pos_ < Count()) ++pos_;
  }
  void yyretard() override {
    if (pos_ > 0) --pos_;
  }

  int64_t Read(void* buffer, int64_t count) override {
    // Copies what is left, at most count bytes: for a 5-byte text at position 3, a request for 10
    // bytes copies 2.
    int64_t n = std::clamp<int64_t>(Count() - pos_, 0, count);
    std::memcpy(buffer, text_.data() + pos_, static_cast<size_t>(n));
    pos_ += static_cast<int32_t>(n);
    return n;
  }
  int64_t Write(const void*, int64_t) override { throw EStreamError("Cannot write to a read-only stream"); }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    if (origin == TSeekOrigin::soBeginning) pos_ = static_cast<int32_t>(offset);
    else if (origin == TSeekOrigin::soCurrent) pos_ += static_cast<int32_t>(offset);
    else pos_ = Count() - static_cast<int32_t>(offset);
    return pos_;
  }

 private:
  int32_t Count() const { return static_cast<int32_t>(text_.size()); }
  std::string text_;
  int32_t pos_;
};
