/*
 * Drives the script compiler. Compile reads lexemes from the lexer and hands each section keyword
 * to its section compiler until the end of input, then completes the tables. The token helpers
 * keep token_ as the one current lexeme that every reader inspects and moves past. Expression and
 * Term evaluate left-to-right arithmetic to a bounded parenthesis depth, and the value helpers add
 * range checks, byte sets and font-style bits on top of them. The component's side loads a script
 * file, resets, compiles it and records where the compiler stopped, whether or not it succeeded.
 */
#include "highlighter/script/script_compiler.h"

#include "editor/settings/editor_settings.h"
#include "highlighter/script/script_compiler_messages.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "platform/paths.h"

// Nothing is lexed here; the first lexeme is read by the Fetch at the start of Compile.
TScriptCompiler::TScriptCompiler(TStream& script, std::string baseFolder, TSM_Settings& settings,
                                 TParserTables& tables)
    : lex_(script, std::move(baseFolder)), settings_(settings), tables_(tables) {}

void TScriptCompiler::Compile() {
  // token_ starts as syEOF, so without this first Fetch the loop would end at once and nothing
  // would be compiled.
  Fetch();
  // Each section compiler returns at the first lexeme it cannot continue with and leaves that
  // lexeme in token_ for this switch, so sections may follow in any order.
  while (token_ != syEOF) {
    switch (token_) {
      case syLanguage: CompileLanguageSection(); break;
      case syWords: CompileWordsSection(); break;
      case syHandlers: CompileHandlerSection(); break;
      case syTokens: CompileTokensSection(); break;
      case syMap: CompileMapSection(); break;
      case syEffects: CompileEffectsSection(); break;
      case syStates: CompileStatesSection(); break;
      case syContainers: CompileContainersSection(); break;
      case syKeys: CompileKeysSection(); break;
      case syAutoReplace: CompileAutoReplaceSection(); break;
      case syTemplates: CompileTemplatesSection(); break;
      case syKwTables: CompileKwTablesSection(); break;
      // Error never returns, so this case needs no break.
      default: Error(SScriptSyntaxError);
    }
  }
  // Runs only after the whole script compiled, because any error throws past it.
  tables_.Complete();
}

// ---- Tokens

void TScriptCompiler::Fetch() { token_ = lex_.yylex(); }

// Check only tests token_, while Accept also moves past it; the Fetch variants first discard the
// current lexeme and test the one after it.
void TScriptCompiler::Check(int token, const char* message) {
  if (token_ != token) Error(message);
}

void TScriptCompiler::Accept(int token, const char* message) {
  Check(token, message);
  Fetch();
}

void TScriptCompiler::FetchAccept(int token, const char* message) {
  Fetch();
  Accept(token, message);
}

void TScriptCompiler::FetchCheck(int token, const char* message) {
  Fetch();
  Check(token, message);
}

// Reports at the start of the last lexeme read, which is the current token_.
void TScriptCompiler::Error(const std::string& message) const { lex_.RaiseError(message); }

void TScriptCompiler::SkipComma() {
  if (token_ == syComma) Fetch();
}

// The value is copied before Fetch, because the next yylex overwrites the lexer's string.
std::string TScriptCompiler::StringValue() {
  Check(syString, SStringExpected);
  std::string value = lex_.StrLiteral();
  Fetch();
  return value;
}

std::string TScriptCompiler::StringAsWritten() {
  Check(syString, SStringExpected);
  std::string value = lex_.DisplayText();
  Fetch();
  return value;
}

// text refers to the lexer's buffer, so the copy must be made before Fetch. The limit is checked
// on the form chosen, so a 300-character literal raises SWordTooLong with 255.
std::string TScriptCompiler::WordValue(bool asWritten) {
  Check(syString, SStringExpected);
  const std::string& text = asWritten ? lex_.DisplayText() : lex_.StrLiteral();
  if (text.size() > static_cast<size_t>(kMaxWordLength)) Error(Format(SWordTooLong, kMaxWordLength));
  std::string value = text;
  Fetch();
  return value;
}

// ---- Values

bool TScriptCompiler::StartsExpression() const { return token_ == syNumber || token_ == syLParen; }

int32_t TScriptCompiler::Term() {
  if (token_ == syNumber) {
    int32_t value = lex_.NumberValue();
    Fetch();
    return value;
  }
  // Anything but a number or "(" cannot start a term.
  if (token_ != syLParen) Error(SScriptSyntaxError);
  // The depth is checked before recursing. With kMaxNesting 256, the 257th nested "(" fails, and
  // tooDeep_ makes Expression rethrow this message instead of replacing it.
  if (depth_ >= kMaxNesting) {
    tooDeep_ = true;
    Error(Format(SNestedTooDeeply, kMaxNesting));
  }
  Fetch();
  ++depth_;
  int32_t value = Expression();
  --depth_;
  Accept(syRParen, SRParenExpected);
  return value;
}

// Example: "1 + 2 or 4" gives 1, then 3, then 3 | 4 = 7, and "0 - 1" wraps to 0xFFFFFFFF, returned
// as -1. Any ESYM_COMP_ERROR raised inside, including the lexer's own errors from Fetch, becomes
// "Expression expected".
int32_t TScriptCompiler::Expression(bool stopAtSign) {
  try {
    // Unsigned arithmetic: values are 32-bit patterns (colours, option bits) and wrap.
    uint32_t value = static_cast<uint32_t>(Term());
    while (token_ == syPlus || token_ == syMinus || token_ == syOr) {
      int op = token_;
      // The sign is tested before Fetch, so with stopAtSign "3 - 1" returns 3 and leaves "-" as
      // token_ for the caller, while "or" still joins terms.
      if (stopAtSign && op != syOr) break;
      Fetch();
      uint32_t term = static_cast<uint32_t>(Term());
      value = op == syPlus ? value + term : op == syMinus ? value - term : value | term;
    }
    return static_cast<int32_t>(value);
  } catch (const ESYM_COMP_ERROR&) {
    if (tooDeep_) throw;  // said where it happened, and why
    Error(SExpressionExpected);
  }
}

// Both bounds are inclusive. EVizodiVidu is not ESYM_COMP_ERROR, so the catches in Expression and
// FontStyleList let it pass, and it carries no line or column.
void TScriptCompiler::CheckRange(int32_t value, int32_t low, int32_t high) const {
  if (value < low || value > high) throw EVizodiVidu(Format(SRangeError, low, high));
}

int32_t TScriptCompiler::RangedExpression(int32_t low, int32_t high) {
  int32_t value = Expression();
  CheckRange(value, low, high);
  return value;
}

// Because Expression returns a signed value, "0 - 1" arrives as -1 and fails the 0..255 check.
int32_t TScriptCompiler::ByteValue() {
  int32_t value = Expression();
  CheckRange(value, 0, 255);
  return value;
}

// The opening bracket is optional, commas between items are optional, and the first token that
// starts no expression must be "]". "[]" gives an empty set, and a repeated member is included
// again.
TStateSet TScriptCompiler::ReadByteSet() {
  TStateSet set;
  if (token_ == syLBracket) Fetch();
  while (StartsExpression()) {
    set.Include(static_cast<uint8_t>(ByteValue()));
    SkipComma();
  }
  Accept(syRBracket, SRBracketExpected);
  return set;
}

// A value without a bracket becomes a one-member set, and *single reports it as true.
TStateSet TScriptCompiler::StateSetValue(bool* single) {
  if (single) *single = token_ != syLBracket;
  if (token_ == syLBracket) return ReadByteSet();
  return TStateSet::Of({static_cast<uint8_t>(ByteValue())});
}

// Each item is a bit number. For example, [fsBold, fsUnderline] expands to 0 and 2 and gives 1 | 4
// = 5, while a bit outside 0..7 adds nothing. The opening "[" is accepted outside the try, so only
// errors after it become SBadFontStyle.
uint8_t TScriptCompiler::FontStyleList() {
  Accept(syLBracket, SLBracketExpected);
  try {
    uint8_t style = 0;
    while (StartsExpression()) {
      int32_t bit = Expression();
      if (bit >= 0 && bit <= 7) style = static_cast<uint8_t>(style | (1u << bit));
      if (token_ != syComma) break;
      Fetch();
    }
    Accept(syRBracket, SRBracketExpected);
    return style;
  } catch (const ESYM_COMP_ERROR&) {
    Error(SBadFontStyle);
  }
}

// ---- The component's side

void TVizodiViduParser::SetScript(const std::string& path) {
  // An empty path is stored but starts no compilation.
  Script = path;
  if (!Script.empty()) ScriptChanged();
}

void TVizodiViduParser::ScriptChanged() {
  // Compiles only at design time, and not while the component is being loaded.
  if ((ComponentState & csDesigning) && !(ComponentState & csLoading)) CompileScript();
}

void TVizodiViduParser::CompileScript() {
  // A missing file returns before Reset, so the current tables stay as they were.
  if (!FileExists(Script)) return;
  TMemoryStream script;
  script.LoadFromFile(Script);
  CompileFromStream(script);
  // Reached only when compiling succeeded, since an error propagates out of CompileFromStream.
  UpdateEditors();
}

void TVizodiViduParser::CompileFromStream(TStream& stream) {
  // Reset comes first because the sections change only what the script names.
  Reset();
  TScriptCompiler compiler(stream, ExtractFilePath(Script), *settings_, tables_);
  try {
    compiler.Compile();
  } catch (...) {
    // The position is recorded on both paths, so after an error CompiledAt points at the lexeme
    // that failed.
    CompiledAt = compiler.Position();
    throw;
  }
  CompiledAt = compiler.Position();
}
