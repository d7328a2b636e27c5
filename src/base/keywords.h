#pragma once
// Keyword tries: words with payloads valid in some lexer states and before some characters,
// matched longest-first at an editor stream's position (forward for the lexer, backward
// from the caret for templates and auto-replace).
#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/char_group.h"
#include "base/custom_ed_stream.h"
#include "base/set256.h"
#include "base/sm_base.h"

struct TKeywordPayload {
  TStateSet States;                        // states in which the word is a keyword
  int FollowGroup = 0;                     // number in the trie's group manager
  const TSM_CharGroup* Follow = nullptr;   // that group, cached for matching
  bool AnyFollows = true;                  // that group is empty: any character may follow
  intptr_t Data = 0;                       // the owner's value, a token code for the highlighter
  TKeywordPayload* Next = nullptr;
};

struct TKeywordNode {
  uint8_t Character = 32;
  TKeywordNode* Next = nullptr;      // next sibling, siblings ascending by character
  TKeywordNode* Child = nullptr;     // first node of the next level
  TKeywordPayload* Payloads = nullptr;
  TStateSet States;                  // union over every word through this node
};

class TKeywords : public TSM_Base {
 public:
  TKeywords();
  ~TKeywords() override;
  TKeywords(const TKeywords&) = delete;
  TKeywords& operator=(const TKeywords&) = delete;

  // Frees every node and payload, empties the group manager, clears the case flag.
  void Clear();
  int GetCharSetID(const TSM_CharGroup& group) { return groups_->IdOfSet(group); }
  TSM_CharGroupManager& Groups() { return *groups_; }
  const TSM_CharGroupManager& Groups() const { return *groups_; }

  // Adds a payload for WORD (lower-cased unless CASESENSITIVE, which the last Add decides
  // for the whole trie). A payload whose states meet those of an earlier payload of the
  // same word raises EKeywords "Duplicate keyword - '%s'".
  virtual void Add(const std::string& word, bool caseSensitive, intptr_t data, const TStateSet& states,
                   const TSM_CharGroup& follow);
  // The longest word at the stream's position that is acceptable in CurrentStates and whose
  // follow group admits the character after it. Forward: on a match the stream stands after
  // the word; backward (words stored reversed, read from the character before the caret): the
  // stream stands on the word's first character. LENGTH is the matched word's length. Without a
  // match the stream stands one character after START with LENGTH 1 and the answer is null.
  // Nothing is allocated.
  virtual TKeywordPayload* MatchStream(TCustomEdStream& stream, bool caseSensitive, bool forward,
                                       int32_t& segOffset, int32_t& start, int32_t& length) const;
  // MatchStream forward, for the lexer, which needs neither the start nor the offset.
  const TKeywordPayload* MatchForward(TCustomEdStream& stream, bool caseSensitive, int32_t& length) const;
  // Whether MatchForward finds nothing at characters C0 C1 C2 (compared as it compares them
  // with CASESENSITIVE) in any states: no word is C0 alone before C1, and none of two or more
  // characters begins with C0 C1 (C2). Three look-ups, no walk.
  bool NoWordAt(char c0, char c1, char c2, bool caseSensitive) const {
    const auto fold = [caseSensitive](char c) {
      return static_cast<uint8_t>(caseSensitive || c < 'A' || c > 'Z' ? c : c + 32);
    };
    const uint8_t f0 = fold(c0), f1 = fold(c1);
    return !singles_.test(PairBit(f0, static_cast<uint8_t>(c1))) && !MayBegin(f0, f1, fold(c2));
  }
  // MatchForward's answer at a word: W, N word characters (IsAsciiWordChar) that FOLLOWING (no
  // word character) ends, compared as MatchForward compares with CASESENSITIVE, looked up
  // whole instead of walked character by character. False
  // when the trie holds a word that begins with a word character and goes on with another
  // character: then the word alone cannot tell, and MatchForward must walk. Nothing moves.
  bool MatchWord(const char* w, int32_t n, char following, bool caseSensitive, const TKeywordPayload*& payload,
                 int32_t& length) const;
  // The payload of the trie's word of character C alone when it is its only one (null
  // otherwise), and whether a word of two or more characters may begin with C0 C1 C2 (compared
  // as MatchForward compares them with CASESENSITIVE): where none may, MatchForward answers that
  // payload at C0 when it accepts C1.
  const TKeywordPayload* OnlyPayloadOf(char c, bool caseSensitive) const;
  bool LongerWordMayBegin(char c0, char c1, char c2, bool caseSensitive) const {
    const auto fold = [caseSensitive](char c) {
      return static_cast<uint8_t>(caseSensitive || c < 'A' || c > 'Z' ? c : c + 32);
    };
    return MayBegin(fold(c0), fold(c1), fold(c2));
  }
  // Follows WORD level by level and answers the deepest node reached (null when even its first
  // character has no node).
  TKeywordNode* MatchKeyword(const std::string& word, int& unused, bool caseSensitive) const;

  bool CaseSensitive() const { return caseSensitive_; }
  // Whether any word begins with C (compared as MatchStream compares it with CASESENSITIVE).
  bool AnyWordStartsWith(uint8_t c, bool caseSensitive) const;
  const TKeywordNode* Root() const { return root_; }

  // The owner keeps this equal to the lexer's state set.
  TStateSet CurrentStates;

  const char* ClassName() const override { return "TKeywords"; }

 protected:
  // Exchanges the whole trie (not CurrentStates) with OTHER; loaders build into a temporary.
  void SwapTrie(TKeywords& other);
  void SetCaseSensitive(bool caseSensitive) { caseSensitive_ = caseSensitive; }

 private:
  // The child of PARENT (null: the first level) for C, made when missing.
  TKeywordNode* GetNode(TKeywordNode* parent, uint8_t c, const TStateSet& states);

  // Whether a word of the trie may begin with the characters C0 C1 C2: no when no word of two
  // characters is C0 C1 and no longer word begins with C0 C1 C2. Most words of a text begin
  // with no keyword, and MatchForward turns them down from their first three characters.
  static size_t PairBit(uint8_t c0, uint8_t c1) { return static_cast<size_t>(c0) << 8 | c1; }
  static size_t TripleBit(uint8_t c0, uint8_t c1, uint8_t c2) {
    return (static_cast<size_t>(c0) << 8 ^ static_cast<size_t>(c1) << 4 ^ c2 ^ static_cast<size_t>(c2) << 11) & 0xFFFF;
  }
  bool MayBegin(uint8_t c0, uint8_t c1, uint8_t c2) const {
    return pairs_.test(PairBit(c0, c1)) || triples_.test(TripleBit(c0, c1, c2));
  }

  // The words made of word characters, for MatchWord: a table open-addressed by a hash of the
  // word, and the words among them that some payload accepts before a word character (which
  // match at the start of a longer word), longest first. Built when first asked for.
  struct TWordEntry {
    const TKeywordNode* Node = nullptr;  // null: a free slot
    uint32_t Hash = 0;
    uint16_t Length = 0;
    uint32_t Text = 0;  // where its characters lie in wordText_
  };
  static uint32_t WordHash(const uint8_t* w, int32_t n);
  void BuildWordIndex() const;
  mutable bool wordIndexKnown_ = false;
  mutable bool wordsAreWords_ = true;
  mutable int32_t longestWord_ = 0;
  mutable std::vector<TWordEntry> wordTable_;
  mutable std::vector<TWordEntry> prefixWords_;
  mutable std::bitset<256> prefixStarts_;  // their first characters
  mutable std::vector<uint8_t> wordText_;

  bool caseSensitive_ = false;
  std::unique_ptr<TSM_CharGroupManager> groups_;
  TKeywordNode* root_ = nullptr;
  std::array<TKeywordNode*, 256> index_{};
  std::bitset<65536> pairs_;    // the words of two characters
  std::bitset<65536> triples_;  // the first three characters of longer words (hashed)
  std::bitset<65536> singles_;  // a word of one character and a character its follow group admits
  std::deque<TKeywordNode> nodes_;
  std::deque<TKeywordPayload> payloads_;
};

// The record kept for each highlighter keyword so that the trie can be saved.
struct TEndStyleObject {
  TSM_CharGroup Follow;
  int32_t Token = 0;
  TStateSet States;
};

// The highlighter's keywords: payload data is the token code; saves itself.
class TSyntaxKeywords : public TKeywords {
 public:
  void Clear();
  void Add(const std::string& word, bool caseSensitive, intptr_t token, const TStateSet& states,
           const TSM_CharGroup& follow) override;

  // Case flag (int32), entry count, per entry: short-string word, follow group, state set,
  // int32 token; then an empty short string.
  void SaveToStream(TStream& stream) const override;
  // Reads up to the empty word. A failed load leaves the keywords as they were.
  void LoadFromStream(TStream& stream) override;

  using TWordList = std::vector<std::pair<std::string, std::unique_ptr<TEndStyleObject>>>;
  const TWordList& Words() const { return words_; }

  const char* ClassName() const override { return "TSyntaxKeywords"; }

 private:
  TWordList words_;
};
