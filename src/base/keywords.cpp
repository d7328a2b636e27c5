/*
 * Keeps keywords in a trie whose nodes and payloads live in deques, so adding one never moves
 * those already linked. Add lays a word down as ascending sibling lists, marks its first two or
 * three characters in bitsets and appends a payload. MatchForward and MatchStream walk from the
 * current character, keeping the deepest payload that accepts the next character. MatchWord
 * answers for a whole identifier from a hash index that BuildWordIndex builds lazily and Add or
 * SwapTrie marks stale. TSyntaxKeywords also keeps each word's record for saving, and loads into a
 * temporary.
 */
#include "base/keywords.h"

#include <algorithm>

#include "base/char_class.h"
#include "base/stream_primitives.h"
#include "platform/string_table.h"

namespace {
std::string Lowered(std::string word) {
  for (char& c : word) c = lower(c);
  return word;
}

bool Accepts(const TKeywordPayload& p, const TStateSet& current, char following) {
  return p.States.Meets(current) && (p.AnyFollows || p.Follow->ContainsChar(following));
}

// The child of NODE for C, or a child with a character above C, or null.
const TKeywordNode* ChildFor(const TKeywordNode* node, uint8_t c) {
  const TKeywordNode* child = node->Child;
  while (child && child->Character < c) child = child->Next;
  return child;
}
}  // namespace

TKeywords::TKeywords() : groups_(std::make_unique<TSM_CharGroupManager>()) {
  // The empty group is entered first, so in a fresh trie it is number 0.
  groups_->IdOfSet(TSM_CharGroup());
}

TKeywords::~TKeywords() = default;

void TKeywords::Clear() {
  nodes_.clear();
  payloads_.clear();
  root_ = nullptr;
  index_.fill(nullptr);
  pairs_.reset();
  triples_.reset();
  singles_.reset();
  groups_->Clear();
  caseSensitive_ = false;
  wordIndexKnown_ = false;
}

TKeywordNode* TKeywords::GetNode(TKeywordNode* parent, uint8_t c, const TStateSet& states) {
  // LINK points at the pointer to change, so insertion before the first larger sibling, or at the
  // end, needs no special case and keeps siblings ascending.
  TKeywordNode** link = parent ? &parent->Child : &root_;
  while (*link && (*link)->Character < c) link = &(*link)->Next;
  if (!*link || (*link)->Character != c) {
    TKeywordNode& fresh = nodes_.emplace_back();
    fresh.Character = c;
    fresh.Next = *link;
    *link = &fresh;
    // Only first-level nodes enter the index that every match starts from.
    if (!parent) index_[c] = &fresh;
  }
  (*link)->States |= states;
  return *link;
}

void TKeywords::Add(const std::string& word, bool caseSensitive, intptr_t data, const TStateSet& states,
                    const TSM_CharGroup& follow) {
  caseSensitive_ = caseSensitive;
  // Any Add makes the word index stale; MatchWord rebuilds it on its next call.
  wordIndexKnown_ = false;
  if (word.empty()) return;
  const std::string stored = caseSensitive ? word : Lowered(word);
  TKeywordNode* node = nullptr;
  for (const char c : stored) node = GetNode(node, static_cast<uint8_t>(c), states);
  const auto at = [&stored](size_t i) { return static_cast<uint8_t>(stored[i]); };
  // A two-character word marks its exact pair; longer words mark only a hash of their first three
  // characters, so a set bit may be shared and only a clear bit proves no word begins there.
  if (stored.size() == 2) pairs_.set(PairBit(at(0), at(1)));
  if (stored.size() >= 3) triples_.set(TripleBit(at(0), at(1), at(2)));
  TKeywordPayload** tail = &node->Payloads;
  for (; *tail; tail = &(*tail)->Next)
    if ((*tail)->States.Meets(states)) throw EKeywords(Format(LoadStr(SDuplicateKeyword).c_str(), stored));
  TKeywordPayload& p = payloads_.emplace_back();
  p.States = states;
  p.FollowGroup = GetCharSetID(follow);
  // The pointer stays valid because the manager owns each group through a unique_ptr, and SwapTrie
  // moves the manager together with the payloads.
  p.Follow = &groups_->GetCharSet(p.FollowGroup);
  p.AnyFollows = p.Follow->IsEmpty();
  p.Data = data;
  *tail = &p;
  // For a one-character word each character its follow group admits, negation included, sets a
  // bit: word + with follow group {=} sets only the pair + =.
  if (stored.size() == 1)
    for (unsigned c = 0; c < 256; ++c)
      if (p.AnyFollows || p.Follow->ContainsChar(static_cast<char>(c))) singles_.set(PairBit(at(0), static_cast<uint8_t>(c)));
}

const TKeywordPayload* TKeywords::MatchForward(TCustomEdStream& s, bool caseSensitive, int32_t& length) const {
  auto fold = [caseSensitive](char c) { return static_cast<uint8_t>(caseSensitive ? c : lower(c)); };
  const int32_t start = s.Pos();
  const TKeywordPayload* match = nullptr;
  int32_t matchEnd = start;  // the position after the word
  uint8_t c = fold(s.Ch());
  const TKeywordNode* node = index_[c];
  // The next two characters may already rule out every word longer than one character: then
  // only the word of the first character alone can match.
  char c1, c2;
  if (node && s.PeekTwo(c1, c2) && !MayBegin(c, fold(c1), fold(c2))) {
    // The word is judged on the raw next character; if no payload accepts it, the node is cleared,
    // the walk is skipped and the no-match path follows.
    for (const TKeywordPayload* p = node->Payloads; p; p = p->Next) {
      if (Accepts(*p, CurrentStates, c1)) {
        s.Advance();
        length = 1;
        return p;
      }
    }
    node = nullptr;
  }
  // Each turn steps over C, records a payload accepting the character now under the stream, and
  // descends; a later match overwrites an earlier one, so the longest acceptable word wins.
  while (node && node->Character == c && node->States.Meets(CurrentStates)) {
    s.Advance();
    const char following = s.Ch();
    for (const TKeywordPayload* p = node->Payloads; p; p = p->Next) {
      if (Accepts(*p, CurrentStates, following)) {
        match = p;
        matchEnd = s.Pos();
        break;
      }
    }
    c = fold(following);
    node = ChildFor(node, c);
  }
  if (!match) {
    // No word: back to START and one character on, so the caller always makes progress.
    s.SetPos(start);
    length = 1;
    s.Advance();
    return nullptr;
  }
  s.SetPos(matchEnd);
  length = matchEnd - start;
  return match;
}

TKeywordPayload* TKeywords::MatchStream(TCustomEdStream& s, bool caseSensitive, bool forward, int32_t& segOffset,
                                        int32_t& start, int32_t& length) const {
  start = s.Pos();
  segOffset = s.GetSegOffset();
  if (forward) return const_cast<TKeywordPayload*>(MatchForward(s, caseSensitive, length));
  // Backward: the word read from the character before the caret towards the text's start.
  auto fold = [caseSensitive](char c) { return static_cast<uint8_t>(caseSensitive ? c : lower(c)); };
  TKeywordPayload* match = nullptr;
  int32_t matchEnd = start;  // the word's first character
  uint8_t c = fold(s.Ch());
  const TKeywordNode* node = index_[c];
  // A node's states are the union of its words' states, so a node that misses the current
  // states cannot lead to an acceptable payload.
  while (node && node->Character == c && node->States.Meets(CurrentStates)) {
    const int32_t at = s.Pos();
    const bool atTextStart = at == 0;
    // At position 0 there is nothing to step back to; the loop ends after this node's payloads are
    // checked.
    if (!atTextStart) s.Retard();
    // Before the text's start there is no character; it counts as 0, as past the end.
    const char following = atTextStart ? '\0' : s.Ch();
    for (TKeywordPayload* p = node->Payloads; p; p = p->Next) {
      if (Accepts(*p, CurrentStates, following)) {
        match = p;
        matchEnd = at;
        break;
      }
    }
    if (atTextStart) break;
    c = fold(following);
    node = ChildFor(node, c);
  }
  if (match) {
    s.SetPos(matchEnd);
    // MATCHEND is the lower position: a word from 8 to a START of 10 has length 3.
    length = start - matchEnd + 1;
    return match;
  }
  s.SetPos(start);
  length = 1;
  s.Advance();
  return nullptr;
}

uint32_t TKeywords::WordHash(const uint8_t* w, int32_t n) {
  // The 32-bit FNV-1a offset basis and prime.
  uint32_t h = 2166136261u;
  for (int32_t i = 0; i < n; ++i) h = (h ^ w[i]) * 16777619u;
  return h;
}

void TKeywords::BuildWordIndex() const {
  wordIndexKnown_ = true;
  wordsAreWords_ = true;
  longestWord_ = 0;
  wordTable_.clear();
  prefixWords_.clear();
  prefixStarts_.reset();
  wordText_.clear();
  std::vector<TWordEntry> words;
  // Every word of the trie, depth first, with its characters as stored.
  std::string path;
  auto walk = [&](auto&& self, const TKeywordNode* node) -> void {
    for (; node; node = node->Next) {
      path.push_back(static_cast<char>(node->Character));
      if (node->Payloads && IsAsciiWordChar(static_cast<uint8_t>(path[0]))) {
        if (!std::all_of(path.begin(), path.end(), [](char c) { return IsAsciiWordChar(static_cast<uint8_t>(c)); })) {
          // One such word with another character turns the whole index off, and MatchWord then
          // answers false.
          wordsAreWords_ = false;
        } else {
          TWordEntry entry{node, WordHash(reinterpret_cast<const uint8_t*>(path.data()), static_cast<int32_t>(path.size())),
                           static_cast<uint16_t>(path.size()), static_cast<uint32_t>(wordText_.size())};
          wordText_.insert(wordText_.end(), path.begin(), path.end());
          words.push_back(entry);
          longestWord_ = std::max(longestWord_, static_cast<int32_t>(path.size()));
          // The word can match at the start of a longer identifier only if some payload admits a
          // word character after it.
          bool beforeWordChar = false;
          for (const TKeywordPayload* p = node->Payloads; p; p = p->Next)
            for (int c = 0; c < 256 && !beforeWordChar; ++c)
              beforeWordChar = IsAsciiWordChar(c) && (p->AnyFollows || p->Follow->ContainsChar(static_cast<char>(c)));
          if (beforeWordChar) {
            prefixWords_.push_back(entry);
            prefixStarts_.set(static_cast<uint8_t>(path[0]));
          }
        }
      }
      self(self, node->Child);
      path.pop_back();
    }
  };
  walk(walk, root_);
  // A word's characters all lie on its path, so a word of other characters further down
  // shows as one that is not all word characters.
  if (longestWord_ > 255) wordsAreWords_ = false;
  // A power of two, at least 16 and twice the word count, so at most half the slots are used and
  // probing always ends: 20 words give 64 slots.
  size_t slots = 16;
  while (slots < words.size() * 2) slots *= 2;
  wordTable_.assign(slots, TWordEntry{});
  for (const TWordEntry& entry : words) {
    size_t at = entry.Hash & (slots - 1);
    while (wordTable_[at].Node) at = (at + 1) & (slots - 1);
    wordTable_[at] = entry;
  }
  // A stable sort keeps depth-first order among words of equal length.
  std::stable_sort(prefixWords_.begin(), prefixWords_.end(),
                   [](const TWordEntry& a, const TWordEntry& b) { return a.Length > b.Length; });
}

bool TKeywords::MatchWord(const char* w, int32_t n, char following, bool caseSensitive,
                          const TKeywordPayload*& payload, int32_t& length) const {
  if (!wordIndexKnown_) BuildWordIndex();
  if (!wordsAreWords_) return false;
  payload = nullptr;
  length = 1;
  // Without indexed words the answer is a decided no-match: payload null, length 1.
  if (longestWord_ == 0) return true;
  auto accepted = [this](const TWordEntry& entry, char next) -> const TKeywordPayload* {
    for (const TKeywordPayload* p = entry.Node->Payloads; p; p = p->Next)
      if (p->States.Meets(CurrentStates) && (p->AnyFollows || p->Follow->ContainsChar(next))) return p;
    return nullptr;
  };
  auto same = [this](const TWordEntry& entry, const uint8_t* word) {
    const uint8_t* stored = wordText_.data() + entry.Text;
    for (int32_t i = 0; i < entry.Length; ++i)
      if (stored[i] != word[i]) return false;
    return true;
  };
  // The trie's words are stored folded; a payload's follow group sees the character as it is.
  // No longer word can be a keyword: only the words that may stand at its start are looked at.
  uint8_t lowered[256];
  const uint8_t* folded = reinterpret_cast<const uint8_t*>(w);
  // Only the first longestWord_ characters are folded; the 255-character limit keeps them inside
  // the 256-byte buffer.
  const bool whole = n <= longestWord_;
  const int32_t compared = whole ? n : longestWord_;
  if (!caseSensitive) {
    for (int32_t i = 0; i < compared; ++i) lowered[i] = static_cast<uint8_t>(lower(w[i]));
    folded = lowered;
  }
  const uint32_t hash = whole ? WordHash(folded, n) : 0;
  // The longest word wins: the whole word first, then the words that may stand at its start.
  if (whole && !wordTable_.empty()) {
    const size_t mask = wordTable_.size() - 1;
    for (size_t at = hash & mask; wordTable_[at].Node; at = (at + 1) & mask) {
      const TWordEntry& entry = wordTable_[at];
      if (entry.Hash == hash && entry.Length == n && same(entry, folded)) {
        if (const TKeywordPayload* p = accepted(entry, following)) {
          payload = p;
          length = n;
          return true;
        }
        // The word appears once in the table, so a hit that no payload accepts ends the search.
        break;
      }
    }
  }
  // No prefix word begins with this character: a decided no-match.
  if (!prefixStarts_.test(folded[0])) return true;
  for (const TWordEntry& entry : prefixWords_) {
    if (entry.Length >= n || !same(entry, folded)) continue;
    // The identifier's next character is passed unfolded; as prefix words are sorted longest
    // first, the first accepted is the longest.
    if (const TKeywordPayload* p = accepted(entry, w[entry.Length])) {
      payload = p;
      length = entry.Length;
      return true;
    }
  }
  return true;
}

const TKeywordPayload* TKeywords::OnlyPayloadOf(char c, bool caseSensitive) const {
  const TKeywordNode* node = index_[static_cast<uint8_t>(caseSensitive ? c : lower(c))];
  // Null unless the first-level node carries exactly one payload.
  return node && node->Payloads && !node->Payloads->Next ? node->Payloads : nullptr;
}

bool TKeywords::AnyWordStartsWith(uint8_t c, bool caseSensitive) const {
  return index_[caseSensitive ? c : static_cast<uint8_t>(lower(static_cast<char>(c)))] != nullptr;
}

TKeywordNode* TKeywords::MatchKeyword(const std::string& word, int&, bool caseSensitive) const {
  const std::string w = caseSensitive ? word : Lowered(word);
  if (w.empty()) return nullptr;
  const TKeywordNode* node = index_[static_cast<uint8_t>(w[0])];
  // Stops at the first character without a node: for ab with only a in the trie, the first-level
  // node is answered.
  for (size_t i = 1; node && i < w.size(); ++i) {
    const TKeywordNode* child = ChildFor(node, static_cast<uint8_t>(w[i]));
    if (!child || child->Character != static_cast<uint8_t>(w[i])) break;
    node = child;
  }
  return const_cast<TKeywordNode*>(node);
}

void TKeywords::SwapTrie(TKeywords& other) {
  std::swap(caseSensitive_, other.caseSensitive_);
  // The group managers travel with the payloads whose Follow pointers point into them, and swapped
  // deques keep their elements' addresses; neither word index moves, so both are marked stale.
  std::swap(groups_, other.groups_);
  std::swap(root_, other.root_);
  std::swap(index_, other.index_);
  std::swap(pairs_, other.pairs_);
  std::swap(triples_, other.triples_);
  std::swap(singles_, other.singles_);
  nodes_.swap(other.nodes_);
  payloads_.swap(other.payloads_);
  wordIndexKnown_ = other.wordIndexKnown_ = false;
}

// ---- TSyntaxKeywords

void TSyntaxKeywords::Clear() {
  TKeywords::Clear();
  words_.clear();
}

void TSyntaxKeywords::Add(const std::string& word, bool caseSensitive, intptr_t token, const TStateSet& states,
                          const TSM_CharGroup& follow) {
  // An empty word would read back as the list's terminator, so it is not kept.
  if (word.empty()) {
    // Passed on so the case flag and the stale index are set as for any Add.
    TKeywords::Add(word, caseSensitive, token, states, follow);
    return;
  }
  auto entry = std::make_unique<TEndStyleObject>();
  entry->Follow.Assign(follow);
  entry->Token = static_cast<int32_t>(token);
  entry->States = states;
  words_.emplace_back(word, std::move(entry));
  TKeywords::Add(word, caseSensitive, token, states, follow);
}

void TSyntaxKeywords::SaveToStream(TStream& stream) const {
  SWriteLongint(stream, CaseSensitive() ? 1 : 0);
  SWriteLongint(stream, static_cast<int32_t>(words_.size()));
  for (const auto& [word, entry] : words_) {
    SWriteShortString(stream, word);
    entry->Follow.SaveToStream(stream);
    SWriteSet(stream, entry->States);
    SWriteLongint(stream, entry->Token);
  }
  // The empty word ends the list for LoadFromStream.
  SWriteShortString(stream, "");
}

void TSyntaxKeywords::LoadFromStream(TStream& stream) {
  TSyntaxKeywords loaded;
  loaded.Clear();
  bool caseSensitive = SReadBoolean(stream);
  loaded.SetCaseSensitive(caseSensitive);  // kept for an empty list too, so it saves back the same
  SReadLongint(stream);  // the count; the list ends at the empty word
  TSM_CharGroup follow;
  for (std::string word = SReadShortString(stream); !word.empty(); word = SReadShortString(stream)) {
    // FOLLOW is reused: its load clears it, and Add stores copies in the record and the group
    // manager.
    follow.LoadFromStream(stream);
    TStateSet states = SReadSet(stream);
    int32_t token = SReadLongint(stream);
    loaded.Add(word, caseSensitive, token, states, follow);
  }
  // Exchanged only after the whole list has loaded; CurrentStates keeps its value.
  SwapTrie(loaded);
  words_.swap(loaded.words_);
}
