/*
 * Implements a case-folding trie in flat vectors. Each node holds one lower-cased character; Child
 * points to the first node of the next level and Sibling to the next choice on the same level.
 * first_ maps a first character straight to its top node, so the top level has no sibling chain.
 * Insert and Find walk the same path through ChildOf. A macro keeps its text in texts_ by index,
 * and a keyword keeps an int in Value.
 */
#include "highlighter/script/word_store.h"

TWordStore::TWordStore() { first_.fill(-1); }

void TWordStore::Clear() {
  nodes_.clear();
  texts_.clear();
  first_.fill(-1);
}

int32_t TWordStore::ChildOf(int32_t parent, char lower) const {
  // A parent of -1 stands for the root.
  int32_t n = parent < 0 ? first_[static_cast<unsigned char>(lower)] : nodes_[parent].Child;
  // First-level nodes are reached through the index alone, so they have no siblings.
  if (parent < 0) return n;
  while (n >= 0 && nodes_[n].Ch != lower) n = nodes_[n].Sibling;
  return n;
}

int32_t TWordStore::Find(std::string_view word) const {
  if (word.empty()) return -1;
  int32_t n = -1;
  for (char c : word) {
    n = ChildOf(n, LowerAscii(c));
    if (n < 0) return -1;
  }
  // A path that is only a prefix of longer words (End is false) is not a word.
  return nodes_[n].End ? n : -1;
}

int32_t TWordStore::Insert(std::string_view word) {
  int32_t n = -1;
  for (char c : word) {
    char lower = LowerAscii(c);
    int32_t next = ChildOf(n, lower);
    if (next < 0) {
      next = static_cast<int32_t>(nodes_.size());
      Node node;
      node.Ch = lower;
      nodes_.push_back(std::move(node));
      if (n < 0) {
        first_[static_cast<unsigned char>(lower)] = next;
      } else {
        // The new node goes to the front of the parent's child list. ChildOf compares every
        // sibling, so the order does not change any result.
        nodes_[next].Sibling = nodes_[n].Child;
        nodes_[n].Child = next;
      }
    }
    n = next;
  }
  // WORD must not be empty, because n would still be -1 here; both callers return early on an
  // empty word.
  nodes_[n].End = true;
  return n;
}

void TWordStore::AddMacro(std::string_view word, std::string_view text) {
  if (word.empty()) return;
  Node& node = nodes_[Insert(word)];
  // A second definition reuses the node's slot in texts_, so texts_ never grows for the same word.
  if (node.Text < 0) {
    node.Text = static_cast<int32_t>(texts_.size());
    texts_.emplace_back(text);
  } else {
    texts_[node.Text] = text;
  }
}

void TWordStore::AddKeyword(std::string_view word, int value) {
  if (word.empty()) return;
  nodes_[Insert(word)].Value = value;
}

const std::string* TWordStore::MacroText(std::string_view word) const {
  int32_t n = Find(word);
  if (n < 0 || nodes_[n].Text < 0) return nullptr;
  return &texts_[nodes_[n].Text];
}

int TWordStore::MatchKeyword(std::string_view text, size_t& length) const {
  length = 0;
  int value = -1;
  int32_t n = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    n = ChildOf(n, LowerAscii(text[i]));
    if (n < 0) break;
    if (!nodes_[n].End) continue;
    // If the store holds "is", the text "is(" matches with length 2, but "island" does not match,
    // because 's' and 'l' are both word characters. A word that ends in a sign always passes: "=="
    // matches "=" with length 1.
    bool boundary = i + 1 == text.size() || !IsWordChar(static_cast<unsigned char>(text[i])) ||
                    !IsWordChar(static_cast<unsigned char>(text[i + 1]));
    if (boundary) {
      // A longer match found later overwrites an earlier one, so the longest word on a boundary
      // wins.
      value = nodes_[n].Value;
      length = i + 1;
    }
  }
  return value;
}
