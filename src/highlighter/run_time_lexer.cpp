// The run-time lexer of TVizodiViduParser: a token a ParseStream call, or a row's tokens a
// ParseTokens call, driven by the compiled tables (lexer_tables.h). Nothing is allocated
// while lexing except by pushes on the state stack.
#include <bit>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "editor/control/parser_client.h"
#include "highlighter/token_procedures.h"
#include "highlighter/vizodi_vidu_parser.h"

namespace {
// Advances over the current character and counts it, unless the text has ended.
void Take(TCustomEdStream& s, int32_t& length) {
  int32_t before = s.Pos();
  s.Advance();
  length += s.Pos() - before;
}

// The built-in procedure ID over the stream; false when there is none.
bool CallBuiltIn(TObject* sender, int32_t id, TCustomEdStream& s, int32_t& length) {
  TCustomMatchProc procedure = BuiltInProcedure(id);
  return procedure && procedure(sender, s, length);
}

TStateSet Changed(const TStateSet& current, const TStateSet& enter, const TStateSet& leave) {
  TStateSet result;
  for (size_t i = 0; i < result.bits.size(); i += 8) {
    uint64_t c, e, l;
    std::memcpy(&c, current.bits.data() + i, 8);
    std::memcpy(&e, enter.bits.data() + i, 8);
    std::memcpy(&l, leave.bits.data() + i, 8);
    const uint64_t r = (c | e) & ~l;
    std::memcpy(result.bits.data() + i, &r, 8);
  }
  return result;
}
}  // namespace

// One token being lexed.
struct TVizodiViduParser::TTokenScan {
  TCustomEdStream& S;
  const int32_t Start;  // the stream position at entry
  int32_t& Length;
  int32_t Code = 0;

  // The token is refused: one character of code 0.
  void Reject() {
    S.SetPos(Start);
    Length = 1;
    Code = 0;
    S.Advance();
  }
};

void TVizodiViduParser::SetCurrentStates(const TStateSet& states) {
  savedContext_ = 0;
  tables_.Keywords->CurrentStates = states;
  if (TKeywords* tables = settings_->KeywordTrie()) tables->CurrentStates = states;
}

void TVizodiViduParser::GetLowestState() {
  currentTable_ = &tables_.StartTable;
  size_t slot = 0;
  if (!tables_.NoStateTables) {
    const TStateSet& current = CurrentStates();
    // The lowest member of both sets, a word at a time (bytes in order, bits low first).
    for (size_t i = 0; i < current.bits.size(); i += 8) {
      uint64_t a, b;
      std::memcpy(&a, current.bits.data() + i, 8);
      std::memcpy(&b, tables_.StatesWithTables.bits.data() + i, 8);
      const uint64_t both = a & b;
      if (!both) continue;
      static_assert(std::endian::native == std::endian::little, "byte n of a set is the word's byte n");
      const auto state = static_cast<size_t>(i * 8 + static_cast<size_t>(std::countr_zero(both)));
      if (tables_.StateTables[state]) {
        currentTable_ = &tables_.StateTables[state]->Entries;
        slot = state + 1;
      }
      break;
    }
  }
  plainChars_ = &PlainCharsOf(slot, *currentTable_);
  charKinds_ = &CharKindsOf(CurrentStates());
}

bool TVizodiViduParser::Quiet(const TTokenRecord* record, const TStateSet& states) const {
  if (!record || !record->Valid.Meets(states) || !record->Start.Procedure) return false;
  const TStateRecord* state = tables_.StateRecords[record->Token].get();
  return !state || (state->ValidIn.Meets(states) && state->StackFlags == 0 && state->KeepState && !state->Bounded);
}

const TVizodiViduParser::TCharKinds& TVizodiViduParser::CharKindsOf(const TStateSet& states) {
  for (const TCharKinds& kinds : charKindsOfStates_)
    if (kinds.Known && kinds.States == states) return kinds;
  TCharKinds& kinds = charKindsOfStates_[nextCharKinds_];
  nextCharKinds_ = (nextCharKinds_ + 1) % charKindsOfStates_.size();
  kinds.States = states;
  kinds.Known = true;
  kinds.Kind.fill(ckToken);
  kinds.Code.fill(0);
  kinds.Procedure.fill(nullptr);
  kinds.Only.fill(nullptr);
  size_t sweeps = 0;
  for (unsigned k = 0; k < 256; ++k) {
    const TStateRecord* state = tables_.StateRecords[k].get();
    kinds.QuietCode[k] = !tables_.Handlers[k] && (!state || (state->ValidIn.Meets(states) && state->StackFlags == 0 &&
                                                             state->KeepState && !state->Bounded));
  }
  const TSyntaxKeywords& keywords = *tables_.Keywords;
  // A character that begins no keyword goes on to the table with code 0, which then must
  // have no handler.
  const bool tableFirst = !tables_.Handlers[0];
  const std::bitset<256>& keywordStarts = KeywordStarts();
  for (unsigned c = 0; c < 256; ++c) {
    const auto ch = static_cast<uint8_t>(c);
    const TTokenRecord* record = (*currentTable_)[c].get();
    if ((*plainChars_)[c]) {
      kinds.Kind[c] = ckPlain;
    } else if (tableFirst && Quiet(record, states)) {
      const int32_t id = record->Start.ProcId;
      const bool word = id == piSTD_IDENTIFIER && IsIdentifierStart(ch);
      const bool number = id == piSTD_NUMBER_OR_FP && IsDigit(ch);
      if (word) kinds.Kind[c] = keywordStarts[c] ? ckKeywordWord : ckWord;
      else if (number) kinds.Kind[c] = keywordStarts[c] ? ckKeywordNumber : ckNumber;
      else if (!keywordStarts[c] && IsTokenProcedure(id) && BuiltInProcedure(id)) kinds.Kind[c] = ckProcedure;
      kinds.Procedure[c] = BuiltInProcedure(id);
      kinds.Code[c] = record->Token;
    }
    if (kinds.Kind[c] == ckToken && keywordStarts[c]) {
      const TKeywordPayload* only = keywords.OnlyPayloadOf(static_cast<char>(ch), keywords.CaseSensitive());
      if (only && only->States.Meets(states)) {
        const auto code = static_cast<uint8_t>(only->Data);
        const THandlerRecord* handler = tables_.Handlers[code].get();
        const TStateRecord* state = tables_.StateRecords[code].get();
        const bool quiet = !state || (state->ValidIn.Meets(states) && state->StackFlags == 0 && state->KeepState &&
                                      !state->Bounded);
        if (handler && SimpleHandler(*handler) && quiet) {
          const std::pair groups{handler->Body.Group, handler->End.Groups[0]};
          size_t sweep = 0;
          while (sweep < sweeps && kinds.Sweeps[sweep].Groups != groups) ++sweep;
          if (sweep == sweeps && sweeps < kinds.Sweeps.size()) kinds.Sweeps[sweeps++] = SweepChars(groups.first, groups.second);
          if (sweep < sweeps) {
            kinds.Kind[c] = ckKeywordHandler;
            kinds.Code[c] = code;
            kinds.Only[c] = only;
            kinds.SweepOf[c] = static_cast<uint8_t>(sweep);
          }
        }
      }
    }
  }
  return kinds;
}

// Whether a record's start procedure turns character C down whatever follows: the lexer then
// takes C as a token of one character of code 0, as where the table has no entry.
bool TVizodiViduParser::TakesNothing(const TTokenRecord& record, uint8_t c) {
  if (!record.Start.Procedure || record.Start.Custom) return false;
  switch (record.Start.ProcId) {
    case piSTD_IDENTIFIER: return !IsIdentifierStart(c);
    case piSTD_NUMBER_OR_FP:
    case piSTD_NUMBER: return !IsDigit(c);
    default: return false;
  }
}

// A handler whose body is a group and whose end is one character of a group, left outside:
// RunHandler sweeps the body's characters and stops at the end.
bool TVizodiViduParser::SimpleHandler(const THandlerRecord& handler) {
  return !handler.Body.Procedure && !handler.End.Procedure && handler.End.Count == 1 && !handler.End.IncludeEnd;
}

const TVizodiViduParser::TCharFlags& TVizodiViduParser::PlainCharsOf(size_t slot, const TTokenTable& table) {
  if (plainCharsBySlot_.empty()) plainCharsBySlot_.resize(kPlainCharSlots);
  TCharFlags& plain = plainCharsBySlot_[slot];
  if (plainCharsKnown_.test(slot)) return plain;
  plainCharsKnown_.set(slot);
  plain.fill(false);
  if (tables_.Handlers[0] || tables_.StateRecords[0]) return plain;
  const std::bitset<256>& keywordStarts = KeywordStarts();
  for (unsigned c = 0; c < 256; ++c) plain[c] = !keywordStarts[c] && (!table[c] || TakesNothing(*table[c], static_cast<uint8_t>(c)));
  return plain;
}

const std::bitset<256>& TVizodiViduParser::KeywordStarts() {
  if (keywordStartsKnown_) return keywordStarts_;
  keywordStartsKnown_ = true;
  const TKeywords* settingsTrie = settings_->KeywordTrie();
  for (unsigned c = 0; c < 256; ++c) {
    const auto ch = static_cast<uint8_t>(c);
    keywordStarts_[c] = tables_.Keywords->AnyWordStartsWith(ch, tables_.Keywords->CaseSensitive()) ||
                        (settingsTrie && settingsTrie->AnyWordStartsWith(ch, tables_.TableCase != 0));
  }
  return keywordStarts_;
}

inline bool TVizodiViduParser::NoKeywordAt(char c0, char c1, char c2) const {
  const TSyntaxKeywords& keywords = *tables_.Keywords;
  if (!keywords.NoWordAt(c0, c1, c2, keywords.CaseSensitive())) return false;
  const TKeywords* settingsTrie = settings_->KeywordTrie();
  return !settingsTrie || settingsTrie->NoWordAt(c0, c1, c2, tables_.TableCase != 0);
}

void TVizodiViduParser::ForgetPlainChars() {
  plainCharsGeneration_ = settings_->KeywordGeneration();
  plainCharsKnown_.reset();
  for (TCharKinds& kinds : charKindsOfStates_) kinds.Known = false;
  charKinds_ = nullptr;
  for (TSweep& sweep : sweeps_) sweep.Known = false;
  keywordStartsKnown_ = false;
  plainChars_ = nullptr;
}

// A run goes on from a saved context: what was worked out holds unless the settings' keywords
// changed since. (A typed character's re-highlighting goes on from the row before it each
// time, and working the tables out again costs more than lexing the row; a run from the top
// works them out afresh.)
void TVizodiViduParser::ForgetStalePlainChars() {
  if (settings_->KeywordGeneration() != plainCharsGeneration_) ForgetPlainChars();
}

void TVizodiViduParser::ParseInit(int32_t code) {
  const TStateSet& own = tables_.DefaultStateSets[static_cast<uint8_t>(code)];
  SetCurrentStates(own.IsEmpty() ? tables_.DefaultSet : own);
  ForgetPlainChars();
  bounded_ = busy_ = false;
  boundEnd_ = 0;
  stack_->Clear();
  savedContext_ = 0;
  GetLowestState();
}

void TVizodiViduParser::PopInto(TStateSet& states) {
  // A restart begins with an empty stack, so a closing token may find nothing to pop: the
  // states then stay as they are.
  if (!stack_->Empty()) stack_->PopState(states);
}

void TVizodiViduParser::ChangeStates(const TStateRecord& record) {
  TStateSet current = CurrentStates();
  if (record.StackFlags == 0) {
    // Most tokens leave the states as they found them: then the table stays too.
    if (record.KeepState) return;
    TStateSet changed = Changed(current, record.Enter, record.Leave);
    if (changed == current) return;
    SetCurrentStates(changed);
    GetLowestState();
    return;
  }
  // Whatever follows changes the stack or the states.
  savedContext_ = 0;
  auto become = [&](const TStateSet& states) {
    current = states;
    SetCurrentStates(current);
    GetLowestState();
  };
  auto pop = [&] {
    TStateSet popped = current;
    PopInto(popped);
    become(popped);
  };
  if (record.StackFlags & sfPopBefore) pop();
  else if (record.StackFlags & sfPushBefore) stack_->PushState(current);
  if (!record.KeepState) become(Changed(current, record.Enter, record.Leave));
  if (record.StackFlags & sfPopAfter) pop();
  else if (record.StackFlags & sfPushAfter) stack_->PushState(current);
}

bool TVizodiViduParser::EndMatches(TTokenScan& scan, const TPartB& end) {
  TCustomEdStream& s = scan.S;
  if (end.Procedure) {
    if (end.Custom) return CustomParse(end.ProcId, s, scan.Length, scan.Code);
    TCustomMatchProc procedure = BuiltInProcedure(end.ProcId);
    return procedure && procedure(this, s, scan.Length);
  }
  const int count = std::min<int>(end.Count, TPartB::kMaxEnd);
  // An end of one character that stays outside the token is only looked at: stepping over it
  // and back would cross into the next row where it is a row's line end.
  if (count == 1 && !end.IncludeEnd) return tables_.Group(end.Groups[0]).ContainsChar(s.Ch());
  const int32_t mark = s.Pos();
  for (int i = 0; i < count; ++i) {
    if (!tables_.Group(end.Groups[static_cast<size_t>(i)]).ContainsChar(s.Ch())) {
      s.SetPos(mark);
      return false;
    }
    s.Advance();
  }
  if (end.IncludeEnd) scan.Length += s.Pos() - mark;
  else s.SetPos(mark);
  return true;
}

// Where the body takes a character group and the end begins with one, the characters the
// body takes and the end cannot begin at are taken in one sweep: for each of them a step at a
// time would try the end, fail at its first character, and take the character. Answers how
// many were taken.
int32_t TVizodiViduParser::SweepBody(TCustomEdStream& s, const TPartA& body, const TPartB& end,
                                     const TSweep** used) {
  if (body.Procedure || end.Procedure || end.Count == 0) return 0;
  const TSweep& sweep = SweepChars(body.Group, end.Groups[0]);
  if (used) *used = &sweep;
  const TCharFlags& chars = sweep.Chars;
  const auto swept = [&chars](char c) { return chars[static_cast<uint8_t>(c)]; };
#if defined(__SSE2__)
  if (sweep.AllBut >= 0) {
    const __m128i stop = _mm_set1_epi8(static_cast<char>(sweep.AllBut));
    return s.AdvanceWhile(swept, [stop](const char* p) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, stop)));
    });
  }
#endif
  return s.AdvanceWhile(swept);
}

// The characters swept are worked out once for a pair of groups (a token's body is swept many
// times over): then one flag a character.
const TVizodiViduParser::TSweep& TVizodiViduParser::SweepChars(uint16_t takenId, uint16_t endingId) {
  TSweep& sweep = sweeps_[(takenId * 5u + endingId) % sweeps_.size()];
  if (sweep.Known && sweep.Groups == std::pair{takenId, endingId}) return sweep;
  const TSM_CharGroup& taken = tables_.Group(takenId);
  const TSM_CharGroup& ending = tables_.Group(endingId);
  for (unsigned c = 0; c < 256; ++c) {
    const auto ch = static_cast<char>(c);
    sweep.Ends[c] = ending.ContainsChar(ch);
    sweep.Chars[c] = taken.ContainsChar(ch) && !sweep.Ends[c];
  }
  sweep.AllBut = -1;
  int unswept = 0;
  for (unsigned c = 0; c < 256; ++c)
    if (!sweep.Chars[c]) {
      ++unswept;
      sweep.AllBut = static_cast<int16_t>(c);
    }
  if (unswept != 1) sweep.AllBut = -1;
  sweep.Groups = {takenId, endingId};
  sweep.Known = true;
  return sweep;
}

// One body step. TOKENENDS is set when the step read the rest of the token (a token
// procedure). Answers false when the step refuses the character.
bool TVizodiViduParser::BodyStep(TTokenScan& scan, const TPartA& body, bool& tokenEnds) {
  TCustomEdStream& s = scan.S;
  if (!body.Procedure) {
    if (!tables_.Group(body.Group).ContainsChar(s.Ch())) return false;
    Take(s, scan.Length);
    return true;
  }
  if (body.Custom) return CustomParse(body.ProcId, s, scan.Length, scan.Code);
  TCustomMatchProc procedure = BuiltInProcedure(body.ProcId);
  if (!procedure || !procedure(this, s, scan.Length)) return false;
  tokenEnds = IsTokenProcedure(body.ProcId);
  return true;
}

bool TVizodiViduParser::RunHandler(TTokenScan& scan, const THandlerRecord& handler) {
  TCustomEdStream& s = scan.S;
  const bool endDefined = handler.End.Defined();
  bool tryEnd = handler.Body.EndFirst && endDefined;
  bool stalled = false;
  while (!s.Eof()) {
    if (tryEnd) {
      // A sweep stops where the body cannot go on: the end is tried there at once.
      const TSweep* sweep = nullptr;
      if (const int32_t swept = SweepBody(s, handler.Body, handler.End, &sweep)) {
        scan.Length += swept;
        stalled = false;
        if (s.Eof()) break;
      }
      // An end of one character left outside the token (a variable's, a comment's) is looked
      // up in the sweep's flags, as EndMatches would look at it.
      if (sweep && handler.End.Count == 1 && !handler.End.IncludeEnd) {
        if (sweep->Ends[static_cast<uint8_t>(s.Ch())]) return true;
      } else if (EndMatches(scan, handler.End)) {
        return true;
      }
    }
    // A step that took nothing and no end after it would repeat for ever.
    if (stalled) return true;
    tryEnd = endDefined;
    const int32_t before = s.Pos();
    bool tokenEnds = false;
    if (!BodyStep(scan, handler.Body, tokenEnds)) {
      scan.Reject();
      return false;
    }
    if (tokenEnds || !endDefined) return true;
    stalled = s.Pos() == before;
  }
  return true;
}

void TVizodiViduParser::RunStartTable(TTokenScan& scan, const TTokenRecord& record) {
  TCustomEdStream& s = scan.S;
  s.SetPos(scan.Start);
  if (record.Start.Procedure) {
    scan.Length = 0;
    // Identifiers and numbers are the most frequent tokens: their procedures are called
    // directly.
    bool matched;
    if (record.Start.ProcId == piSTD_IDENTIFIER) matched = Token_STD_IDENTIFIER(this, s, scan.Length);
    else if (record.Start.ProcId == piSTD_NUMBER_OR_FP) matched = Token_STD_NUMBER_OR_FP(this, s, scan.Length);
    else matched = CallBuiltIn(this, record.Start.ProcId, s, scan.Length);
    if (matched) {
      scan.Code = record.Token;
    } else {
      scan.Reject();
    }
    return;
  }
  s.Advance();  // the first character is taken as matched
  scan.Length = 1;
  // A custom body step may change the code (it gets the record's code to begin with).
  scan.Code = record.Token;
  bool tryEnd = record.Body.EndFirst;
  bool stalled = false;
  for (;;) {
    if (tryEnd) {
      if (const int32_t swept = SweepBody(s, record.Body, record.End)) {
        scan.Length += swept;
        if (s.Eof()) return;
        stalled = false;
      }
      if (EndMatches(scan, record.End)) return;
    }
    if (stalled) return;
    tryEnd = true;
    const int32_t before = s.Pos();
    bool tokenEnds = false;
    if (!BodyStep(scan, record.Body, tokenEnds)) {
      scan.Reject();
      return;
    }
    if (record.Body.Procedure && record.Body.Custom) return;
    if (tokenEnds || s.Eof()) return;
    stalled = s.Pos() == before;
  }
}

void TVizodiViduParser::AttachSender(TObject* sender) {
  if (sender && sender != lastSender_ && !servingCopy_) {
    // An editor is attached by its first lexing call.
    AttachEditor(dynamic_cast<TParserClient*>(sender));
    lastSender_ = sender;
  }
}

// A run of plain characters, up to the end of the stream's segment: a token that ends exactly
// where a segment ends keeps the segment's end context known. Outside a bounded region the
// lexer is not busy. Answers its length.
inline int32_t TVizodiViduParser::PlainRun(TCustomEdStream& s) {
  const TCharFlags& plainChars = *plainChars_;
  int32_t length = s.AdvanceWhileInBuffer([&plainChars](char c) { return plainChars[static_cast<uint8_t>(c)]; });
  // Where the run stops on a plain character, that is the segment's last one (a row's line
  // end, mostly): one ordinary step takes it, and the token ends with the segment.
  if (plainChars[static_cast<uint8_t>(s.Ch())] && !s.Eof()) {
    s.Advance();
    ++length;
  }
  busy_ = false;
  return length;
}

// A number, as Token_STD_NUMBER_OR_FP takes it from a digit. Most numbers are digits alone:
// where the row's buffer shows what follows them and it neither goes on a number nor may
// (".", "e", "E"), they are taken without the procedure's steps.
inline void TVizodiViduParser::TakeNumber(TCustomEdStream& s, int32_t& length) {
  const int32_t start = s.Pos();
  length = s.AdvanceWhileInBuffer([](char c) { return IsDigit(c); });
  if (length > 0 && !s.Eof()) {
    const char next = s.Ch();
    if (!IsDigit(next) && next != '.' && next != 'e' && next != 'E') return;
  }
  s.SetPos(start);
  length = 0;
  Token_STD_NUMBER_OR_FP(this, s, length);
}

// A word at C0 that may begin a keyword, taken as LexToken takes it where the tries tell its
// keyword from the word and the character after it, and that keyword's code (or the
// identifier's) is quiet. The word and that character must lie in the row's buffer. False
// (the stream where it was): LexToken must take it.
inline bool TVizodiViduParser::TakeKeywordWord(TCustomEdStream& s, uint8_t c0, int32_t& code) {
  const char* const from = s.Here();
  if (!from) return false;
  const int32_t start = s.Pos();
  const auto word = [](char ch) { return kWordChars[static_cast<uint8_t>(ch)]; };
#if defined(__SSE2__)
  const int32_t n = s.AdvanceWhileInBuffer(word, WordCharMask16);
#else
  const int32_t n = s.AdvanceWhileInBuffer(word);
#endif
  const TKeywordPayload* payload = nullptr;
  int32_t length = 0;
  const TSyntaxKeywords& keywords = *tables_.Keywords;
  bool told = n > 0 && !s.Eof() && !word(s.Ch()) &&
              keywords.MatchWord(from, n, s.Ch(), keywords.CaseSensitive(), payload, length);
  if (told && !payload)
    if (const TKeywords* settingsTrie = settings_->KeywordTrie())
      told = settingsTrie->MatchWord(from, n, s.Ch(), tables_.TableCase != 0, payload, length);
  if (told && payload) told = charKinds_->QuietCode[static_cast<uint8_t>(payload->Data)];
  if (!told) {
    s.SetPos(start);
    return false;
  }
  if (payload) {
    code = static_cast<uint8_t>(payload->Data);
    if (length < n) s.SetPos(start + length);
  } else {
    code = charKinds_->Code[c0];
  }
  return true;
}

// A keyword of the one character C0 with a simple handler (ckKeywordHandler), taken as
// LexToken and RunHandler take it where the trie can match nothing longer and the handler's
// end lies in the row's buffer. False (the stream where it was): LexToken must take it.
inline bool TVizodiViduParser::TakeKeywordWithHandler(TCustomEdStream& s, uint8_t c0) {
  char c1, c2;
  const TKeywordPayload& only = *charKinds_->Only[c0];
  const TSyntaxKeywords& keywords = *tables_.Keywords;
  if (!s.PeekTwo(c1, c2) || !(only.AnyFollows || only.Follow->ContainsChar(c1)) ||
      keywords.LongerWordMayBegin(static_cast<char>(c0), c1, c2, keywords.CaseSensitive()))
    return false;
  const THandlerRecord& handler = *tables_.Handlers[charKinds_->Code[c0]];
  const int32_t start = s.Pos();
  s.Advance();
  if (!handler.Body.EndFirst) {
    if (!tables_.Group(handler.Body.Group).ContainsChar(c1)) {
      s.SetPos(start);
      return false;
    }
    s.Advance();
  }
  const TSweep& sweep = charKinds_->Sweeps[charKinds_->SweepOf[c0]];
  const TCharFlags& chars = sweep.Chars;
  const auto swept = [&chars](char c) { return chars[static_cast<uint8_t>(c)]; };
#if defined(__SSE2__)
  if (sweep.AllBut >= 0) {
    const __m128i stop = _mm_set1_epi8(static_cast<char>(sweep.AllBut));
    s.AdvanceWhileInBuffer(swept, [stop](const char* p) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, stop)));
    });
  } else {
    s.AdvanceWhileInBuffer(swept);
  }
#else
  s.AdvanceWhileInBuffer(swept);
#endif
  if (s.Eof() || !sweep.Ends[static_cast<uint8_t>(s.Ch())]) {
    s.SetPos(start);
    return false;
  }
  return true;
}

inline int32_t TVizodiViduParser::NextToken(TCustomEdStream& s, int32_t& length) {
  const auto c0 = static_cast<uint8_t>(s.Ch());
  if (!bounded_ && plainChars_ && (*plainChars_)[c0] && !s.Eof()) {
    length = PlainRun(s);
    return 0;
  }
  return LexToken(s, c0, length);
}

int32_t TVizodiViduParser::ParseStream(TObject* sender, TCustomEdStream& s, int32_t& length) {
  AttachSender(sender);
  return NextToken(s, length);
}

int32_t TVizodiViduParser::ParseTokens(TObject* sender, TCustomEdStream& s, int32_t stopAt, TTokenEnd* tokens,
                                       int32_t max) {
  AttachSender(sender);
  int32_t length = 0;
  if (bounded_ || s.Eof()) {
    tokens[0] = {NextToken(s, length), s.Pos()};
    return 1;
  }
  // Here the lexer is not bounded and the text has not ended: a token that changes either
  // is the last.
  int32_t n = 0;
  // One store of both fields: the caller reads the pair at once, which two stores of half
  // its size could not hand on to that load.
  const auto store = [tokens, &n](int32_t code, int32_t end) {
    const uint64_t pair = static_cast<uint32_t>(code) | static_cast<uint64_t>(static_cast<uint32_t>(end)) << 32;
    static_assert(sizeof(TTokenEnd) == sizeof pair && offsetof(TTokenEnd, End) == 4);
    std::memcpy(&tokens[n++], &pair, sizeof pair);
  };
  for (;;) {
    const auto c0 = static_cast<uint8_t>(s.Ch());
    int32_t code = 0;
    // Only the full lexer may leave the lexer bounded or, before STOPAT, the text ended (a
    // token limit asks for one token at a time).
    bool full = false;
    const uint8_t kind = charKinds_ ? charKinds_->Kind[c0] : uint8_t{ckToken};
    switch (kind) {
      case ckPlain:
        PlainRun(s);
        break;
      case ckWord:
        // As LexToken takes it: the first character, then the rest of the word.
        s.Advance();
        TakeWordChars(s);
        code = charKinds_->Code[c0];
        busy_ = false;
        break;
      case ckKeywordWord:
      case ckKeywordNumber: {
        // A word or number that may begin a keyword: where the tries rule every keyword out
        // from its first three characters, it is taken as above; otherwise the full lexer.
        char c1, c2;
        if (!s.PeekTwo(c1, c2) || !NoKeywordAt(static_cast<char>(c0), c1, c2)) {
          if (charKinds_->Kind[c0] == ckKeywordWord && TakeKeywordWord(s, c0, code)) {
            busy_ = false;
          } else {
            full = true;
          }
        } else if (charKinds_->Kind[c0] == ckKeywordWord) {
          s.Advance();
          TakeWordChars(s);
          code = charKinds_->Code[c0];
          busy_ = false;
        } else {
          TakeNumber(s, length);
          code = charKinds_->Code[c0];
          busy_ = false;
        }
        break;
      }
      case ckNumber:
        TakeNumber(s, length);
        code = charKinds_->Code[c0];
        busy_ = false;
        break;
      case ckProcedure: {
        // A string and the like: its procedure is called as the full lexer calls it, which
        // takes over where it turns the token down.
        const int32_t start = s.Pos();
        length = 0;
        if (charKinds_->Procedure[c0](this, s, length) && s.Pos() > start) {
          code = charKinds_->Code[c0];
          busy_ = false;
        } else {
          s.SetPos(start);
          full = true;
        }
        break;
      }
      case ckKeywordHandler:
        if (TakeKeywordWithHandler(s, c0)) {
          code = charKinds_->Code[c0];
          busy_ = false;
        } else {
          full = true;
        }
        break;
      default:
        full = true;
    }
    if (full) code = LexToken(s, c0, length);
    const int32_t end = s.Pos();
    store(code, end);
    if (n >= max || end >= stopAt || (full && (bounded_ || s.Eof()))) return n;
    // Most tokens other than blanks are followed by blanks: such a run is taken here, as the
    // next turn would take it, on a branch of its own that the token before predicts well,
    // which leaves the turn's dispatch by kind to fewer and less alternating kinds. After a
    // plain run (which stops only where the segment ends) the turn takes what follows.
    if (kind != ckPlain && charKinds_ && charKinds_->Kind[static_cast<uint8_t>(s.Ch())] == ckPlain) {
      PlainRun(s);
      const int32_t plainEnd = s.Pos();
      store(0, plainEnd);
      if (n >= max || plainEnd >= stopAt) return n;
    }
  }
}

int32_t TVizodiViduParser::LexToken(TCustomEdStream& s, uint8_t c0, int32_t& length) {
  // The busy flag follows the bounded flag, also when a handler's exception ends the call.
  struct TBusy {
    TVizodiViduParser& p;
    ~TBusy() { p.busy_ = p.bounded_; }
  } busy{*this};

  TTokenScan scan{s, s.Pos(), length};

  // Keywords: the language's trie, then the keyword tables of the settings. Where no word
  // begins with the character, the stream steps over it as a match that failed leaves it.
  const TKeywordPayload* payload = nullptr;
  bool fromSettings = false;
  if (!KeywordStarts()[c0]) {
    s.Advance();
    length = 1;
  } else {
    TSyntaxKeywords& keywords = *tables_.Keywords;
    payload = keywords.MatchForward(s, keywords.CaseSensitive(), length);
    if (!payload) {
      if (TKeywords* tables = settings_->KeywordTrie()) {
        s.SetPos(scan.Start);
        payload = tables->MatchForward(s, tables_.TableCase != 0, length);
        fromSettings = payload != nullptr;
      }
    }
  }
  scan.Code = payload ? static_cast<uint8_t>(payload->Data) : 0;
  bool keyword = payload != nullptr;

  if (const THandlerRecord* handler = tables_.Handlers[static_cast<uint8_t>(scan.Code)].get()) {
    if (!RunHandler(scan, *handler)) keyword = fromSettings = false;
  }

  if (!keyword) {
    const TTokenRecord* record = (*currentTable_)[c0].get();
    if (record && record->Valid.Meets(CurrentStates())) {
      if (record->Start.Procedure && record->Start.ProcId == piSTD_IDENTIFIER && IsIdentifierStart(c0) &&
          s.Pos() == scan.Start + 1) {
        // The most frequent token: the failed keyword match left the stream past its first
        // character, and the identifier goes on from there.
        length = 1 + TakeWordChars(s);
        scan.Code = record->Token;
      } else {
        RunStartTable(scan, *record);
      }
    }
  }

  const TStateRecord* state = tables_.StateRecords[static_cast<uint8_t>(scan.Code)].get();
  const bool refused = state && !fromSettings && !state->ValidIn.Meets(CurrentStates());
  bool change = false;
  if (refused || s.Pos() <= scan.Start) {
    scan.Reject();
    state = tables_.StateRecords[0].get();
  } else {
    change = state != nullptr;
  }
  // A token that opens a bounded region keeps the states it found, which the region's end
  // brings back.
  if (!bounded_ && state && state->Bounded) savedStates_ = CurrentStates();
  // Most tokens' records keep the states as they are: no call for them.
  if (change && !(state->StackFlags == 0 && state->KeepState)) ChangeStates(*state);

  const int32_t position = s.Pos();
  if (bounded_) {
    if (position >= boundEnd_ || s.Eof()) {
      SetCurrentStates(savedStates_);
      GetLowestState();
    }
    bounded_ = position < boundEnd_;
  } else {
    bounded_ = state && state->Bounded;
    if (bounded_) {
      boundEnd_ = position;
      boundToken_ = static_cast<uint8_t>(scan.Code);
    }
  }
  return scan.Code;
}

namespace {
// Epochs are distinct across all highlighters, so a number saved by one never matches
// under another.
uint64_t NextContextEpoch() {
  static uint64_t epoch = 0;
  return ++epoch;
}

// At most this many contexts are numbered; a table whose stack grows with the text would
// otherwise number one per row. Past it SaveContext answers 0, which only costs the
// re-highlighter an early stop.
constexpr size_t kMaxContexts = 65535;
}  // namespace

void TVizodiViduParser::ForgetContexts() {
  contexts_.clear();
  contextIds_.clear();
  savedContexts_ = {};
  savedContext_ = 0;
  contextEpoch_ = NextContextEpoch();
}

uint16_t TVizodiViduParser::SaveContext() {
  if (bounded_) return 0;
  const TStateSet& states = CurrentStates();
  const bool plain = stack_->Empty();
  if (plain) {
    for (const TSavedContext& saved : savedContexts_)
      if (saved.Id && saved.States == states) return savedContext_ = saved.Id;
  }
  std::string key(reinterpret_cast<const char*>(states.bits.data()), states.bits.size());
  if (!plain) {
    // The stack offers no walk: its sets are popped into the key and pushed back.
    std::vector<TStateSet> items;
    while (!stack_->Empty()) {
      items.emplace_back();
      stack_->PopState(items.back());
    }
    for (const TStateSet& item : items) key.append(reinterpret_cast<const char*>(item.bits.data()), item.bits.size());
    for (auto it = items.rbegin(); it != items.rend(); ++it) stack_->PushState(*it);
  }
  uint16_t id = 0;
  if (auto found = contextIds_.find(key); found != contextIds_.end()) {
    id = found->second;
  } else if (contexts_.size() < kMaxContexts) {
    contexts_.push_back(key);
    id = static_cast<uint16_t>(contexts_.size());
    contextIds_.emplace(std::move(key), id);
  }
  if (plain && id) {
    savedContexts_[nextSavedContext_] = {states, id};
    nextSavedContext_ = (nextSavedContext_ + 1) % savedContexts_.size();
  }
  return savedContext_ = id;
}

void TVizodiViduParser::RestoreContext(uint16_t id) {
  if (id == 0 || id > contexts_.size()) throw std::out_of_range("RestoreContext: no such lexer context");
  const std::string& key = contexts_[id - 1];
  const size_t n = sizeof(TStateSet::bits);
  TStateSet states;
  std::memcpy(states.bits.data(), key.data(), n);
  stack_->Clear();
  // The key holds the stack from its top down.
  for (size_t at = key.size(); at > n; at -= n) {
    TStateSet item;
    std::memcpy(item.bits.data(), key.data() + at - n, n);
    stack_->PushState(item);
  }
  SetCurrentStates(states);
  ForgetStalePlainChars();
  savedContext_ = 0;
  bounded_ = busy_ = false;
  boundEnd_ = 0;
  GetLowestState();
}
