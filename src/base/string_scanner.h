#pragma once
// A cursor over a string with 1-based positions, used to read template files, key texts and
// character groups. Reading past the end yields character 0.
#include <string>

class TStringScanner {
 public:
  void Init(std::string text) {
    text_ = std::move(text);
    pos_ = text_.empty() ? 0 : 1;
  }
  const std::string& Text() const { return text_; }
  int Length() const { return static_cast<int>(text_.size()); }

  int yypos() const { return pos_; }
  void Setyypos(int pos) { pos_ = pos; }
  bool yyeof() const { return text_.empty() || pos_ > Length(); }
  bool yybof() const { return text_.empty() || pos_ == 1; }
  char yychar() const { return pos_ >= 1 && pos_ <= Length() ? text_[static_cast<size_t>(pos_ - 1)] : '\0'; }
  void yyadvance() {
    if (pos_ <= Length()) ++pos_;
  }
  void yyretard() {
    if (pos_ > 0) --pos_;
  }

 private:
  std::string text_;
  int pos_ = 0;
};

// "A" to "Z" become lower case; every other character is returned unchanged.
constexpr char TSM_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
// S with TSM_lower applied to every character.
inline std::string TSM_Lowered(std::string s) {
  for (char& c : s) c = TSM_lower(c);
  return s;
}
