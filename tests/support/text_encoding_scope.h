#pragma once
// Switches the program's text encoding for one test and back afterwards.
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

class TTextEncodingScope {
 public:
  explicit TTextEncodingScope(std::string_view codeset) : saved_(TextEncoding().Codeset) { UseTextEncoding(codeset); }
  ~TTextEncodingScope() { UseTextEncoding(saved_); }
  TTextEncodingScope(const TTextEncodingScope&) = delete;
  TTextEncodingScope& operator=(const TTextEncodingScope&) = delete;

 private:
  std::string saved_;
};
