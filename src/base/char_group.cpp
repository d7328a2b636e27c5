/*
 * Builds, numbers and stores sets of 8-bit characters with a negation flag. A group is filled bit
 * by bit through AddRange. It is written as its set bytes, a zero range count and a flag byte, and
 * read back with any ranges that follow. The manager answers the index of the first equal group,
 * copying new ones in, and loads into a temporary that is swapped in at the end.
 * TSM_CharGroup_SetFromString parses one character, range or bracketed class, decoding backslash
 * escapes through ReadGroupChar.
 */
#include "base/char_group.h"

#include "base/stream_primitives.h"
#include "base/string_scanner.h"

// ---- TSM_CharGroup

void TSM_CharGroup::Clear() {
  set_.Clear();
  negated_ = false;
}

void TSM_CharGroup::AddRange(char low, char high) {
  // The counter is unsigned and wider than a byte, so HIGH = 255 ends the loop instead of
  // wrapping; with HIGH below LOW the test fails at once and nothing is added.
  for (unsigned c = static_cast<uint8_t>(low); c <= static_cast<uint8_t>(high); ++c) set_.Include(static_cast<uint8_t>(c));
}

void TSM_CharGroup::SaveToStream(TStream& stream) const {
  SWriteSet(stream, set_);
  // The range count is always written as 0, since the set bytes already hold every character.
  SWriteLongint(stream, 0);
  SWriteByte(stream, negated_ ? 1 : 0);
}

void TSM_CharGroup::LoadFromStream(TStream& stream) {
  Clear();
  set_ = SReadSet(stream);
  int32_t ranges = SReadLongint(stream);
  negated_ = SReadByte(stream) != 0;
  // Each range takes two 16-bit words (4 bytes), so a count above the bytes left is refused before
  // looping; a negative count runs no iteration.
  if (ranges > stream.Remaining() / 4) throw EReadError(SReadError);
  for (int32_t i = 0; i < ranges; ++i) {
    uint16_t low = SReadWord(stream);
    uint16_t high = SReadWord(stream);
    AddRange(static_cast<char>(low & 0xFF), static_cast<char>(high & 0xFF));
  }
}

// ---- TSM_CharGroupManager

void TSM_CharGroupManager::Clear() {
  items_.clear();
  items_.shrink_to_fit();
  capacity_ = 0;
}

int TSM_CharGroupManager::IdOfSet(const TSM_CharGroup& group) {
  // Linear search for the first equal group, so an equal group is never entered twice.
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->EqualTo(group)) return static_cast<int>(i);
  // Capacity grows in steps of 16: the 17th group raises it from 16 to 32.
  if (Count() == capacity_) {
    capacity_ += 16;
    items_.reserve(static_cast<size_t>(capacity_));
  }
  auto copy = std::make_unique<TSM_CharGroup>();
  copy->Assign(group);
  items_.push_back(std::move(copy));
  return Count() - 1;
}

void TSM_CharGroupManager::InvalidSetID(int id) { throw EVizodiVidu(Format("Invalid Set ID (%d)", id)); }

void TSM_CharGroupManager::SaveToStream(TStream& stream) const {
  SWriteLongint(stream, Count());
  for (const auto& g : items_) g->SaveToStream(stream);
}

void TSM_CharGroupManager::LoadFromStream(TStream& stream) {
  int32_t count = SReadLongint(stream);
  // Every group takes at least 37 bytes, so a larger count is refused before anything is built.
  if (count > stream.Remaining() / 37) throw EReadError(SReadError);
  TSM_CharGroupManager loaded;
  TSM_CharGroup group;
  for (int32_t i = 0; i < count; ++i) {
    // One GROUP is reused: its load clears it first, and IdOfSet stores a copy.
    group.LoadFromStream(stream);
    loaded.IdOfSet(group);
  }
  // The temporary is exchanged in only after the whole read; LOADED then frees the old items.
  items_.swap(loaded.items_);
  std::swap(capacity_, loaded.capacity_);
}

// ---- the character-group notation

namespace {
bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
unsigned HexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  // Only reached after IsHexDigit, so C is a letter a-f or A-F here.
  return static_cast<unsigned>(TSM_lower(c) - 'a' + 10);
}
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// One character, with the backslash escapes; ESCAPED tells whether a backslash led it.
char ReadGroupChar(TStringScanner& s, bool& escaped) {
  char c = s.yychar();
  s.yyadvance();
  escaped = false;
  if (c != '\\') return c;
  escaped = true;
  c = s.yychar();
  s.yyadvance();
  switch (c) {
    case 't': case 'T': return '\t';
    case 'b': case 'B': return '\b';
    case 'e': case 'E': return '\x1B';
    case 's': case 'S': return ' ';
    case 'n': case 'N': return '\r';  // the editor ends its lines with a single CR
    case 'r': case 'R': return '\n';
    case 'x': case 'X': case 'u': case 'U': {
      unsigned v = 0;
      while (IsHexDigit(s.yychar())) {
        // Masking keeps only the last two hex digits: \x141 goes 0x1, 0x14, then 0x141 & 0xFF =
        // 0x41; no digit at all gives 0.
        v = (v * 16 + HexValue(s.yychar())) & 0xFF;
        s.yyadvance();
      }
      return static_cast<char>(v);
    }
    default:
      if (!IsOctalDigit(c)) return c;
      unsigned v = static_cast<unsigned>(c - '0');
      while (IsOctalDigit(s.yychar())) {
        // Octal also stays in a byte: \101 goes 1, 8, then 65.
        v = (v * 8 + static_cast<unsigned>(s.yychar() - '0')) & 0xFF;
        s.yyadvance();
      }
      return static_cast<char>(v);
  }
}
}  // namespace

void TSM_CharGroup_SetFromString(const std::string& text, int& position, TSM_CharGroup& group) {
  group.Clear();
  TStringScanner s;
  s.Init(text);
  s.Setyypos(position);
  bool inClass = false;
  bool escaped = false;
  while (!s.yyeof()) {
    char c = ReadGroupChar(s, escaped);
    if (c == '[' && !escaped) {
      inClass = true;
      // A caret counts as negation only directly after the opening bracket.
      if (s.yychar() == '^') {
        s.yyadvance();
        group.SetNegated(true);
      }
      continue;
    }
    if (c == '[' && escaped) {
      // Outside a class an escaped bracket ends the group text and adds nothing.
      if (!inClass) break;
      group.AddChar(c);
      continue;
    }
    if (c == ']') {
      // An unescaped bracket closes a class without being added; outside a class a bracket is a
      // one-character group of its own.
      if (inClass && !escaped) break;
      group.AddChar(c);
      if (!inClass) break;
      continue;
    }
    if (s.yychar() == '-') {
      s.yyadvance();
      char d = ReadGroupChar(s, escaped);
      if (static_cast<uint8_t>(d) < static_cast<uint8_t>(c))
        throw Exception("Characters not in correct order for range specifier");
      group.AddRange(c, d);
    } else {
      group.AddChar(c);
    }
    // Outside a class one character or range makes the whole group.
    if (!inClass) break;
  }
  position = s.yypos();
}
