// The sections of a highlighter script that build the lexer's tables.
#include "highlighter/script/script_compiler.h"
#include "highlighter/script/script_compiler_messages.h"
#include "highlighter/token_procedures.h"

namespace {

// The characters a built-in token procedure can start with.
TSM_CharGroup FirstCharacters(int32_t procedure) {
  TSM_CharGroup g;
  auto letters = [&g] {
    g.AddRange('A', 'Z');
    g.AddRange('a', 'z');
  };
  switch (procedure) {
    case piSTD_IDENTIFIER: letters(); g.AddChar('_'); break;
    case piSTD_NUMBER_OR_FP: g.AddChar('.'); g.AddRange('0', '9'); break;
    case piSTD_PASCALSTRING: case piSTD_C_CHAR: case piSTD_C_STRING_SQ: g.AddChar('\''); break;
    case piSTD_C_STRING: case piSTD_HTML_STRING: g.AddChar('"'); break;
    case piSTDC_NUM_FP_SIGNED: g.AddChar('+'); g.AddChar('-'); g.AddChar('.'); g.AddRange('0', '9'); break;
    case piSTD_NUMBER: g.AddRange('0', '9'); break;
    case piSTD_MAIL_URL: letters(); g.AddRange('0', '9'); break;
    case piSTD_JS_LINE_COMMENT: g.AddChar('/'); break;
    default: break;
  }
  return g;
}

TPartA ProcedureStep(int32_t id, bool custom) {
  TPartA step;
  step.Procedure = 1;
  step.Custom = custom;
  step.ProcId = id;
  return step;
}

}  // namespace

// ---- Pieces

uint8_t TScriptCompiler::TokenCode() { return static_cast<uint8_t>(ByteValue()); }

// The group of TEXT, which must hold exactly one character specifier.
uint16_t TScriptCompiler::SingleGroup(const std::string& text) {
  TSM_CharGroup group;
  int position = 1;
  if (text.empty()) Error(SSingleCharExpected);
  TSM_CharGroup_SetFromString(text, position, group);
  if (position <= static_cast<int>(text.size())) Error(SSingleCharExpected);
  return static_cast<uint16_t>(tables_.Keywords->GetCharSetID(group));
}

// Up to four end characters, each a character specifier of TEXT; an empty TEXT is no end (the
// end matches at once).
TPartB TScriptCompiler::EndGroups(const std::string& text, bool include) {
  TPartB end;
  end.IncludeEnd = include;
  int position = 1;
  while (position <= static_cast<int>(text.size())) {
    if (end.Count == TPartB::kMaxEnd) Error(STooManyEndChars);
    TSM_CharGroup group;
    TSM_CharGroup_SetFromString(text, position, group);
    end.Groups[end.Count++] = static_cast<uint16_t>(tables_.Keywords->GetCharSetID(group));
  }
  return end;
}

// match ( ID ): a step that OnCustomParse takes, with ID as its ParseID.
TPartA TScriptCompiler::CustomStep() {
  FetchAccept(syLParen, SLParenExpected);
  const int32_t id = Expression();
  Accept(syRParen, SRParenExpected);
  tables_.UsesCustomProcedures = 1;
  return ProcedureStep(id, true);
}

// body: match ( ID ) | 'group' | PROCEDURE
TPartA TScriptCompiler::BodyStep() {
  if (token_ == syMatch) return CustomStep();
  if (token_ == syString) {
    TPartA step;
    step.Group = SingleGroup(lex_.DisplayText());
    Fetch();
    return step;
  }
  return ProcedureStep(Expression(), false);
}

// end: match ( ID ), before its INCLUDE
TPartB TScriptCompiler::CustomEnd() {
  const TPartA step = CustomStep();
  TPartB end;
  end.Procedure = 1;
  end.Custom = 1;
  end.ProcId = step.ProcId;
  return end;
}

// The state record of CODE, made when missing: valid in NEWVALIDIN, keeping the states. An
// existing one gains ADDVALIDIN.
TStateRecord& TScriptCompiler::StateRecord(uint8_t code, const TStateSet& newValidIn, const TStateSet& addValidIn) {
  auto& record = tables_.StateRecords[code];
  if (!record) {
    record = std::make_unique<TStateRecord>();
    record->ValidIn = newValidIn;
    record->KeepState = 1;
  } else {
    record->ValidIn |= addValidIn;
  }
  return *record;
}

// ---- %%words: 'word' 'follow' CODE [states]

void TScriptCompiler::CompileWordsSection() {
  Fetch();
  while (token_ == syString) {
    const std::string word = WordValue();
    Check(syString, SStringExpected);
    TSM_CharGroup follow = tables_.Keywords->Groups().GetCharSet(SingleGroup(lex_.DisplayText()));
    Fetch();
    const uint8_t code = TokenCode();
    TStateSet states = token_ == syLBracket ? ReadByteSet() : TStateSet::Of({0});
    try {
      tables_.Keywords->Add(word, tables_.TableCase, code, states, follow);
    } catch (const EKeywords&) {
      Error(SDuplicateWord);
    }
    TStateSet withZero = states;
    withZero.Include(0);
    StateRecord(code, withZero, states);
  }
}

// ---- %%handlers: CODE body [*] [end]
//   body: match ( ID ) | 'group' | PROCEDURE
//   end:  match ( ID ) INCLUDE | 'groups' INCLUDE (none after a match body)

void TScriptCompiler::CompileHandlerSection() {
  Fetch();
  while (StartsExpression()) {
    const uint8_t code = TokenCode();
    THandlerRecord handler;
    handler.Body = BodyStep();
    const bool custom = handler.Body.Custom;
    if (token_ == syStar) {
      handler.Body.EndFirst = 1;
      Fetch();
    }
    if (!custom) {
      if (token_ == syMatch) {
        handler.End = CustomEnd();
        handler.End.IncludeEnd = Expression() != 0;
      } else if (token_ == syString) {
        const std::string text = StringAsWritten();
        const bool include = Expression() != 0;
        handler.End = EndGroups(text, include);
      }
    }
    if (tables_.Handlers[code]) Error(SDuplicateHandler);
    tables_.Handlers[code] = std::make_unique<THandlerRecord>(handler);
  }
}

// ---- %%tokens: entries, and InState STATE ( entries ) for a per-state table

void TScriptCompiler::CompileTokensSection() {
  Fetch();
  for (;;) {
    if (StartsExpression()) {
      CompileTokenEntry(-1);
    } else if (token_ == syInState) {
      Fetch();
      const uint8_t state = static_cast<uint8_t>(ByteValue());
      tables_.StateTable(state);
      Accept(syLParen, SLParenExpected);
      while (StartsExpression()) CompileTokenEntry(state);
      Accept(syRParen, SRParenExpected);
    } else {
      return;
    }
  }
}

// CODE start [body [*] end INCLUDE] [states]
//   start: 'group' | PROCEDURE (10 to 20: the procedure reads the whole token)
//   body:  match ( ID ) (no end follows) | 'group' | PROCEDURE
//   end:   match ( ID ) | 'groups' | PROCEDURE
void TScriptCompiler::CompileTokenEntry(int state) {
  TTokenRecord record;
  record.Token = TokenCode();
  TSM_CharGroup first;
  if (token_ == syString) {
    record.Start.Group = SingleGroup(lex_.DisplayText());
    first = tables_.Keywords->Groups().GetCharSet(record.Start.Group);
    Fetch();
    record.Body = BodyStep();
    if (!record.Body.Custom) {
      if (token_ == syStar) {
        record.Body.EndFirst = 1;
        Fetch();
      }
      std::string groups;
      if (token_ == syMatch) {
        record.End = CustomEnd();
      } else if (token_ == syString) {
        groups = StringAsWritten();
      } else {
        const int32_t id = Expression();
        record.End.Procedure = 1;
        record.End.ProcId = id;
      }
      const bool include = Expression() != 0;
      if (!record.End.Procedure) record.End = EndGroups(groups, include);
      record.End.IncludeEnd = include;
    }
  } else {
    const int32_t procedure = Expression();
    if (!IsTokenProcedure(procedure)) Error(SScriptSyntaxError);
    first = FirstCharacters(procedure);
    record.Start = ProcedureStep(procedure, false);
    record.Start.Group = static_cast<uint16_t>(tables_.Keywords->GetCharSetID(first));
  }
  record.Valid = TStateSet::Of({static_cast<uint8_t>(state < 0 ? 0 : state)});
  if (token_ == syLBracket) record.Valid |= ReadByteSet();
  StateRecord(record.Token, record.Valid, record.Valid);

  auto& table = state < 0 ? tables_.StartTable : tables_.StateTable(static_cast<uint8_t>(state)).Entries;
  for (int c = 0; c < 256; ++c) {
    if (!first.ContainsChar(static_cast<char>(c))) continue;
    auto& slot = table[static_cast<size_t>(c)];
    if (slot) Error(SAmbiguousStart);
    slot = std::make_unique<TTokenRecord>(record);
  }
}

// ---- %%states: CODE [push|pop] ( +X -X ... ) [push|pop]

// A value followed by a sign and a term, "+ 1 - 0", could subtract or start the next item:
// it is refused rather than read one way. "+ (1 - 0)" is one item, "+ 1 - [0]" two.
void TScriptCompiler::StateItems(TStateRecord& record) {
  int sign = token_;
  if (sign == syPlus || sign == syMinus) Fetch();
  while (sign == syPlus || sign == syMinus) {
    TStateSet& states = sign == syPlus ? record.Enter : record.Leave;
    const bool single = token_ != syLBracket;
    if (single) {
      const int32_t state = Expression(true);
      CheckRange(state, 0, 255);
      states.Include(static_cast<uint8_t>(state));
    } else {
      states |= ReadByteSet();
    }
    sign = token_;
    if (sign != syPlus && sign != syMinus) break;
    Fetch();
    if (single && StartsExpression()) Error(SStateItemTwoWays);
  }
  record.KeepState = record.Enter.IsEmpty() && record.Leave.IsEmpty();
}

void TScriptCompiler::CompileStatesSection() {
  Fetch();
  while (StartsExpression()) {
    TStateRecord& record = StateRecord(TokenCode(), TStateSet::Of({0}), {});
    uint8_t flags = 0;
    if (token_ == syPush || token_ == syPop) {
      flags = token_ == syPush ? sfPushBefore : sfPopBefore;
      Fetch();
    }
    Accept(syLParen, SLParenExpected);
    StateItems(record);
    Accept(syRParen, SRParenExpected);
    if (token_ == syPush) {
      flags |= sfPushAfter;
      Fetch();
    } else if (token_ == syPop) {
      flags |= sfPopAfter;
      record.Enter.Clear();
      record.Leave.Clear();
      record.KeepState = 1;
      Fetch();
    }
    record.StackFlags = flags;
  }
}

// ---- %%containers: CODE ( +X -X ... ): the token opens a bounded region

void TScriptCompiler::CompileContainersSection() {
  Fetch();
  while (StartsExpression()) {
    TStateRecord& record = StateRecord(TokenCode(), TStateSet::Of({0}), {});
    Accept(syLParen, SLParenExpected);
    StateItems(record);
    Accept(syRParen, SRParenExpected);
    record.Bounded = 1;
  }
}
