#pragma once
// Builds small highlighter tables by hand, and lexes a text with them token by token.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "highlighter/token_procedures.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "support/string_ed_stream.h"

inline TSM_CharGroup GroupOf(const std::string& notation) {
  TSM_CharGroup g;
  int pos = 1;
  if (!notation.empty()) TSM_CharGroup_SetFromString(notation, pos, g);
  return g;
}

// Every character, and every character but the line end.
inline const std::string kAny = "[\\x00-\\xff]";
inline const std::string kNotCR = "[^\\n]";

class TTableBuilder {
 public:
  explicit TTableBuilder(TVizodiViduParser& parser) : t_(parser.Tables()) {}

  uint16_t Group(const std::string& notation) { return static_cast<uint16_t>(t_.Keywords->GetCharSetID(GroupOf(notation))); }

  // A plain step accepting the characters of NOTATION.
  TPartA Step(const std::string& notation, bool endFirst = false) {
    TPartA a;
    a.EndFirst = endFirst;
    a.Group = Group(notation);
    return a;
  }
  static TPartA Procedure(int32_t id, bool custom = false) {
    TPartA a;
    a.Procedure = 1;
    a.Custom = custom;
    a.ProcId = id;
    return a;
  }
  // An end of one to four characters, each of a group.
  TPartB End(std::initializer_list<std::string> notations, bool include) {
    TPartB b;
    b.IncludeEnd = include;
    for (const std::string& notation : notations) b.Groups[b.Count++] = Group(notation);
    return b;
  }
  static TPartB EndProcedure(int32_t id, bool custom, bool include) {
    TPartB b;
    b.IncludeEnd = include;
    b.Procedure = 1;
    b.Custom = custom;
    b.ProcId = id;
    return b;
  }

  // A keyword (case-sensitive) and, as the compiler makes it, its code's state record.
  void Keyword(const std::string& word, uint8_t code, const std::string& follow = "",
               TStateSet states = TStateSet::Of({0})) {
    t_.Keywords->Add(word, true, code, states, GroupOf(follow));
    TStateRecord& r = State(code);
    r.ValidIn |= states;
  }
  void Handler(uint8_t code, TPartA body, TPartB end = {}) {
    t_.Handlers[code] = std::make_unique<THandlerRecord>(THandlerRecord{body, end});
  }
  // Token records for every character of FIRST in the start table (STATE -1) or in the
  // table of STATE, valid in that table's state.
  void Token(const std::string& first, uint8_t code, TPartA start, TPartA body = {}, TPartB end = {}, int state = -1) {
    auto& table = state < 0 ? t_.StartTable : t_.StateTable(static_cast<uint8_t>(state)).Entries;
    const TStateSet valid = TStateSet::Of({static_cast<uint8_t>(state < 0 ? 0 : state)});
    const TSM_CharGroup chars = GroupOf(first);
    for (int c = 0; c < 256; ++c) {
      if (!chars.ContainsChar(static_cast<char>(c))) continue;
      table[static_cast<size_t>(c)] = std::make_unique<TTokenRecord>(TTokenRecord{start, valid, body, end, code});
    }
    State(code).ValidIn |= valid;
  }
  // A token read by a token procedure.
  void ProcToken(const std::string& first, uint8_t code, int32_t procedure, int state = -1) {
    Token(first, code, Procedure(procedure), {}, {}, state);
  }
  // The state record of CODE, made (valid in {0}, keeping the states) when missing.
  TStateRecord& State(uint8_t code) {
    auto& r = t_.StateRecords[code];
    if (!r) {
      r = std::make_unique<TStateRecord>();
      r->ValidIn = TStateSet::Of({0});
      r->KeepState = 1;
    }
    return *r;
  }
  // A state change of CODE: ENTER and LEAVE applied (KeepState off), with stack FLAGS.
  TStateRecord& Change(uint8_t code, TStateSet enter, TStateSet leave, uint8_t flags = 0) {
    TStateRecord& r = State(code);
    r.Enter = enter;
    r.Leave = leave;
    r.KeepState = 0;
    r.StackFlags = flags;
    return r;
  }

  TParserTables& Tables() { return t_; }

 private:
  TParserTables& t_;
};

struct TLexed {
  std::string Text;
  int32_t Code;
  bool operator==(const TLexed&) const = default;
};
inline void PrintTo(const TLexed& t, std::ostream* os) { *os << "{\"" << t.Text << "\", " << t.Code << "}"; }

// Lexes TEXT from the start after ParseInit(INITCODE), a token a call; every token's length
// must be what the stream advanced. Lexing it again several tokens a call must agree.
inline std::vector<TLexed> LexAll(TVizodiViduParser& parser, const std::string& text, int32_t initCode = 0) {
  std::vector<TLexed> tokens;
  parser.ParseInit(initCode);
  TStringEdStream s(text);
  while (!s.yyeof()) {
    const int32_t start = s.GetYYpos();
    int32_t length = 0;
    const int32_t code = parser.ParseStream(nullptr, s, length);
    EXPECT_EQ(length, s.GetYYpos() - start) << "token at " << start;
    if (s.GetYYpos() <= start) {
      ADD_FAILURE() << "no progress at " << start;
      break;
    }
    tokens.push_back({text.substr(static_cast<size_t>(start), static_cast<size_t>(s.GetYYpos() - start)), code});
  }
  const TStateSet states = parser.CurrentStates();
  const bool bounded = parser.Bounded();
  // The same text as a re-highlighter asks for it, as many tokens a call as the lexer gives:
  // token for token the same, and the same context after the last.
  std::vector<TLexed> batched;
  parser.ParseInit(initCode);
  TStringEdStream again(text);
  for (int32_t start = 0; !again.yyeof();) {
    TCustomVizodiViduParser::TTokenEnd ends[8];
    const int32_t n = parser.ParseTokens(nullptr, again, static_cast<int32_t>(text.size()), ends, 8);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t end = ends[i].End;
      batched.push_back({text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)), ends[i].Code});
      start = end;
    }
    if (again.GetYYpos() < start || n < 1 || batched.size() > text.size()) {
      ADD_FAILURE() << "ParseTokens went astray at " << start;
      break;
    }
  }
  EXPECT_EQ(batched, tokens) << "ParseTokens against ParseStream on \"" << text << "\"";
  EXPECT_TRUE(parser.CurrentStates() == states && parser.Bounded() == bounded) << "the states after \"" << text << "\"";
  return tokens;
}
