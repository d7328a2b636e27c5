#include "highlighter/script/script_lexer.h"

#include "base/char_class.h"
#include "highlighter/script/script_escapes.h"
#include "highlighter/script/script_macros.h"
#include "platform/stream.h"

namespace {
// What NextLexeme gives for a character passed over in skipped text.
constexpr int kPassedOver = -1;

std::string ReadAll(TStream& source) {
  std::string text(static_cast<size_t>(source.Remaining()), '\0');
  source.ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
  return text;
}
}  // namespace

TSYM_Compiler::TSYM_Compiler(TStream& source, std::string baseFolder)
    : macros_(PredefinedMacros()), keywords_(ScriptKeywords()), pre_(ReadAll(source), std::move(baseFolder), macros_) {}

void TSYM_Compiler::RaiseError(const std::string& message) const { RaiseScriptError(lexemeAt_, message); }

int TSYM_Compiler::yylex() {
  int lexeme;
  do {
    lexeme = NextLexeme();
  } while (pre_.Skipping() && lexeme != syEOF);
  lastLexeme_ = lexeme;
  switch (lexeme) {
    case syEOF:
      pre_.CheckConditionalsClosed();
      break;
    case syIdentifier:
      RaiseError(Format("Identifier \"%s\" Unknown", identifierText_));
    case syStray:
      RaiseError(Format("Unknown character in input stream: #$%.2x", static_cast<unsigned>(strayChar_)));
    default:
      break;
  }
  return lexeme;
}

int TSYM_Compiler::NextLexeme() {
  pre_.NextChar();
  int c = pre_.CChar();
  lexemeAt_ = pre_.Position();
  if (c < 0) return syEOF;
  size_t length = 0;
  int keyword = keywords_.MatchKeyword(pre_.Rest(), length);
  if (keyword >= 0) {
    pre_.Advance(length);
    return keyword;
  }
  if (pre_.Skipping()) {
    pre_.Advance();
    return kPassedOver;
  }
  if (IsDigit(c)) {
    ReadNumber();
    return syNumber;
  }
  if (c == '\'') {
    ReadStringLiteral();
    return syString;
  }
  if (IsWordStart(c)) {
    std::string_view rest = pre_.Rest();
    size_t n = 0;
    while (n < rest.size() && IsWordChar(static_cast<unsigned char>(rest[n]))) ++n;
    identifierText_.assign(rest.substr(0, n));
    pre_.Advance(n);
    return syIdentifier;
  }
  strayChar_ = static_cast<uint8_t>(c);
  pre_.Advance();
  return syStray;
}

void TSYM_Compiler::ReadNumber() {
  std::string_view rest = pre_.Rest();
  size_t n = 0;
  uint64_t value = 0;
  for (; n < rest.size() && IsDigit(rest[n]); ++n) {
    value = value * 10 + static_cast<uint64_t>(rest[n] - '0');
    if (value > 0xFFFFFFFFull) value = 0x100000000ull;  // too large already; keep from overflowing
  }
  // Values up to 2^32 - 1 are kept as their 32-bit pattern; a larger one cannot be meant.
  if (value > 0xFFFFFFFFull) RaiseError(Format("Number too large: %s", std::string(rest.substr(0, n))));
  numberValue_ = static_cast<int32_t>(static_cast<uint32_t>(value));
  pre_.Advance(n);
}

void TSYM_Compiler::ReadStringLiteral() {
  displayText_.clear();
  pre_.Advance();  // the opening quote
  for (;;) {
    int c = pre_.Peek();
    if (c < 0) RaiseError("Unterminated string literal");
    if (c == '\'') {
      pre_.Advance();
      if (pre_.Peek() == '\'') pre_.Advance();  // a doubled quote ends the literal as well
      break;
    }
    if (c == '\\' && pre_.Peek(1) == '\r') {
      // Continued on the next line: the leading white space there is dropped, and a
      // backslash after it marks where the text goes on.
      pre_.Advance(2);
      for (int w = pre_.Peek(); (w >= 1 && w <= 32) || w == 0xA0; w = pre_.Peek()) pre_.Advance();
      if (pre_.Peek() == '\\') pre_.Advance();
      continue;
    }
    // A backslash takes the next character with it, so that \' does not end the literal.
    size_t n = (c == '\\' && pre_.Peek(1) >= 0) ? 2 : 1;
    displayText_.append(pre_.Rest().substr(0, n));
    pre_.Advance(n);
  }
  strValue_ = ResolveScriptEscapes(displayText_);
}
