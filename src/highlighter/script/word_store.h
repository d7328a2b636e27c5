#pragma once
// The highlighter script compiler's dictionary: a character trie that ignores case, holding
// either macros (word -> replacement text) or keywords (word -> lexeme code).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exceptions.h"

class TWordStore : public TObject {
 public:
  TWordStore();

  // Enters WORD with the replacement TEXT; a later definition replaces an earlier one.
  void AddMacro(std::string_view word, std::string_view text);
  // Enters WORD with VALUE (a value of -1 is kept as "no value").
  void AddKeyword(std::string_view word, int value);

  // The replacement text of WORD, or nullptr when WORD is not a macro. The pointer stays
  // valid until the store is changed.
  const std::string* MacroText(std::string_view word) const;
  bool IsMacro(std::string_view word) const { return MacroText(word) != nullptr; }

  // The longest word of the store that TEXT starts with and that ends on a word boundary
  // (not both its last character and the character after it are letters, digits or "_").
  // Returns its value and sets LENGTH to its length; -1 (LENGTH 0) when no word matches.
  int MatchKeyword(std::string_view text, size_t& length) const;

  void Clear();

  const char* ClassName() const override { return "TWordStore"; }

 private:
  struct Node {
    char Ch = 0;           // lower case
    bool End = false;      // a word ends here
    int32_t Sibling = -1;  // next node on the same level
    int32_t Child = -1;    // first node of the next level
    int32_t Value = -1;
    int32_t Text = -1;     // index into texts_; -1 for none
  };

  int32_t Find(std::string_view word) const;  // the node where WORD ends, or -1
  int32_t Insert(std::string_view word);      // the node where WORD ends, made when missing
  int32_t ChildOf(int32_t parent, char lower) const;

  std::vector<Node> nodes_;
  std::vector<std::string> texts_;
  std::array<int32_t, 256> first_;  // lower-case first character -> first-level node
};

// Letters, digits and "_": the characters of a word (ASCII only, as the scripts are).
inline bool IsWordChar(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
inline bool IsWordStart(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
