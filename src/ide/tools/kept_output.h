#pragma once
// What a tool's perl prints (the regular-expression tester's, an editor script's), or a run's
// standard output apart from its errors, gathered as it arrives and kept as the output panes keep theirs: never more than a ceiling of bytes;
// past it the oldest lines go, down to three quarters of it, and the text then begins with a
// line that says so.
#include <cstddef>
#include <string>
#include <string_view>

class TKeptOutput {
 public:
  static constexpr size_t kCeiling = 64u << 20;

  explicit TKeptOutput(size_t ceiling = kCeiling) : ceiling_(ceiling) {}
  void Append(std::string_view bytes);
  bool Dropped() const { return dropped_; }
  // The text, headed by the notice when output was dropped.
  std::string Take();
  // The same, kept.
  std::string Text() const { return dropped_ ? Notice() + text_ : text_; }
  void Clear() {
    text_ = {};
    dropped_ = false;
  }
  // The first line of a text that lost its beginning.
  std::string Notice() const;

 private:
  size_t ceiling_;
  std::string text_;
  bool dropped_ = false;
};
