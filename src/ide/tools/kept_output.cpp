#include "ide/tools/kept_output.h"

void TKeptOutput::Append(std::string_view bytes) {
  text_.append(bytes);
  if (text_.size() <= ceiling_) return;
  // Whole lines stay: the cut goes to the line start after the newest three quarters begin
  // (or there, in a line longer than that).
  size_t cut = text_.size() - ceiling_ / 4 * 3;
  const size_t lf = text_.find('\n', cut);
  if (lf != std::string::npos && lf + 1 < text_.size()) cut = lf + 1;
  text_.erase(0, cut);
  dropped_ = true;
}

std::string TKeptOutput::Notice() const {
  return "[Earlier output was dropped: only the last " + std::to_string(ceiling_ >> 20) + " MB were kept.]\n";
}

std::string TKeptOutput::Take() {
  std::string out = dropped_ ? Notice() + text_ : std::move(text_);
  text_ = {};
  dropped_ = false;
  return out;
}
