/*
 * Implements the built-in match procedures that BuiltInProcedure hands out by id. Each procedure
 * reads from the stream's current position and moves forward through Take or the stream's bulk
 * AdvanceWhile helpers, adding every character it passes to KL. On their rejecting paths the
 * procedures step back with GiveBack, or reset position and KL, so the stream is left where it
 * started. The string scanners share EscapedString. In SSE2 builds each bulk helper also gets a
 * function that tests sixteen bytes at once, so long runs of ordinary characters are skipped in
 * one call.
 */
#include "highlighter/token_procedures.h"

#include <array>

#include "base/char_class.h"

namespace {
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

constexpr auto IsDigitChar = [](char c) { return IsDigit(c); };

// Advances over the current character; counts it only when the stream moved.
void Take(TCustomEdStream& s, int32_t& kl) {
  // Comparing positions keeps KL exact at the end of the text, where Advance may not move.
  int32_t before = s.Pos();
  s.Advance();
  if (s.Pos() != before) ++kl;
}

// Gives back the character taken last.
void GiveBack(TCustomEdStream& s, int32_t& kl) {
  // Steps back and uncounts unconditionally, so it assumes the last Take really moved the stream.
  s.Retard();
  --kl;
}

// The end of the text counts as a line end, so the scanners that stop before a CR also stop there.
bool AtLineEnd(TCustomEdStream& s) { return s.Eof() || s.Ch() == '\r'; }

void TakeDigits(TCustomEdStream& s, int32_t& kl) {
#if defined(__SSE2__)
  // AdvanceWhile answers how many characters it passed, and that count goes straight onto KL.
  kl += s.AdvanceWhile(IsDigitChar, DigitMask16);
#else
  kl += s.AdvanceWhile(IsDigitChar);
#endif
}

// The opening character, then up to and including QUOTE; a backslash takes the next character
// with it (a line end included); a CR not escaped ends the string before it.
bool EscapedString(TCustomEdStream& s, int32_t& kl, char quote) {
  // The opening quote is taken unconditionally, so callers must be positioned on it.
  Take(s, kl);
  for (;;) {
    // The characters that only go on the string are taken at once inside the buffer.
    const auto goesOn = [quote](char c) { return c != quote && c != '\\' && c != '\r'; };
#if defined(__SSE2__)
    // Sixteen characters at a time.
    kl += s.AdvanceWhileInBuffer(goesOn, [quote](const char* p) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(quote)),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                                         _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
      // The inverted stop mask has a 1 bit for each byte that goesOn accepts, which is the bit
      // form of the same test.
      return ~static_cast<unsigned>(_mm_movemask_epi8(stops));
    });
#else
    kl += s.AdvanceWhileInBuffer(goesOn);
#endif
    // A CR is not taken, so an unterminated string ends before it: for `"ab` followed by CR, three
    // characters are taken and KL is 3.
    if (AtLineEnd(s)) break;
    char c = s.Ch();
    Take(s, kl);
    // A backslash and the character after it are taken together, so `"a\"b"` is taken whole (6
    // characters), and a backslash before a CR carries the string onto the next line.
    if (c == '\\') Take(s, kl);
    else if (c == quote) break;
  }
  // Accepts even an unterminated string.
  return true;
}

bool IsWebChar(char c) {
  // The range '-' to ':' covers "-", ".", "/", the digits and ":"; the range '?' to 'Z' covers
  // "?", "@" and the capitals.
  return c == '#' || c == '&' || (c >= '-' && c <= ':') || c == '=' || (c >= '?' && c <= 'Z') || c == '\\' ||
         c == '_' || (c >= 'a' && c <= 'z') || c == '|' || c == '~';
}

bool IsMailChar(char c) { return IsLetter(c) || IsDigit(c) || c == '~' || c == '.' || c == '@' || c == '-' || c == '_'; }
}  // namespace

bool Char_PASCAL_CHAR(TObject*, TCustomEdStream& s, int32_t& kl) {
  char c = s.Ch();
  // At the end of the text this test passes, and the Take below then adds nothing.
  if (c == '\r' && !s.Eof()) return false;
  Take(s, kl);
  if (c != '\'') return true;
  // A quote is accepted only as the first of a doubled pair, which takes two characters; a lone
  // quote is given back so the caller can end the string there.
  if (!s.Eof() && s.Ch() == '\'') {
    Take(s, kl);
    return true;
  }
  GiveBack(s, kl);
  return false;
}

bool Char_WEB_CHAR(TObject*, TCustomEdStream& s, int32_t& kl) {
  int32_t taken = 0;
  char last = 0;
  while (!s.Eof() && IsWebChar(s.Ch())) {
    last = s.Ch();
    Take(s, kl);
    ++taken;
  }
  // A trailing full stop is given back so a URL at the end of a sentence stops before it: "x.org."
  // takes 5.
  if (taken > 0 && last == '.') {
    GiveBack(s, kl);
    --taken;
  }
  return taken > 0;
}

bool Char_ORIGINAL_CHAR(TObject*, TCustomEdStream& s, int32_t& kl) {
  int32_t here = s.Pos();
  // KL holds what the token has taken so far, so the position minus KL is where the token began.
  int32_t tokenStart = here - kl;
  // A token at position 0 begins the text and so a line; elsewhere the character before it must be
  // a CR.
  if (tokenStart > 0) {
    s.SetPos(tokenStart - 1);
    bool lineStart = s.Ch() == '\r';
    s.SetPos(here);
    if (!lineStart) return false;
  }
  kl += s.AdvanceWhile([](char c) { return c != '\r'; });
  return true;
}

bool Token_STD_NUMBER_OR_FP(TObject*, TCustomEdStream& s, int32_t& kl) {
  if (s.Eof() || !IsDigit(s.Ch())) return false;
  TakeDigits(s, kl);
  // A "." is kept only when a digit follows: "12.5" takes 4, while "12.x" gives the dot back and
  // takes 2.
  if (!s.Eof() && s.Ch() == '.') {
    Take(s, kl);
    if (!s.Eof() && IsDigit(s.Ch())) TakeDigits(s, kl);
    else GiveBack(s, kl);
  }
  // The exponent letter is taken even with no digits after it: "1e+5" takes 4 and "3e" takes 2.
  if (!s.Eof() && (s.Ch() == 'e' || s.Ch() == 'E')) {
    Take(s, kl);
    if (!s.Eof() && (s.Ch() == '-' || s.Ch() == '+')) Take(s, kl);
    TakeDigits(s, kl);
  }
  return true;
}

bool Token_STD_PASCALSTRING(TObject*, TCustomEdStream& s, int32_t& kl) {
  Take(s, kl);
  while (!AtLineEnd(s)) {
    char c = s.Ch();
    Take(s, kl);
    if (c != '\'') continue;
    // After a quote, a second quote continues the string and anything else ends it with the quote
    // taken: 'it''s' takes 7.
    if (s.Eof() || s.Ch() != '\'') break;
    Take(s, kl);  // a doubled quote stands for one
  }
  return true;
}

bool Token_STD_C_STRING(TObject*, TCustomEdStream& s, int32_t& kl) { return EscapedString(s, kl, '"'); }

bool Token_STD_C_STRING_SQ(TObject*, TCustomEdStream& s, int32_t& kl) { return EscapedString(s, kl, '\''); }

// Scans exactly as a single-quoted string, so the length is not limited to one character.
bool Token_STD_C_CHAR(TObject* sender, TCustomEdStream& s, int32_t& kl) { return Token_STD_C_STRING_SQ(sender, s, kl); }

bool Token_STDC_NUM_FP_SIGNED(TObject* sender, TCustomEdStream& s, int32_t& kl) {
  // The sign is taken only provisionally: for "-x" it is given back and the procedure rejects.
  bool signed_ = !s.Eof() && (s.Ch() == '-' || s.Ch() == '+');
  if (signed_) Take(s, kl);
  if (Token_STD_NUMBER_OR_FP(sender, s, kl)) return true;
  if (signed_) GiveBack(s, kl);
  return false;
}

bool Token_STD_NUMBER(TObject*, TCustomEdStream& s, int32_t& kl) {
  if (s.Eof() || !IsDigit(s.Ch())) return false;
  TakeDigits(s, kl);
  return true;
}

bool Token_STD_MAIL_URL(TObject*, TCustomEdStream& s, int32_t& kl) {
  const int32_t start = s.Pos();
  const int32_t startKl = kl;
  bool at = false;
  char last = 0;
  while (!s.Eof() && IsMailChar(s.Ch())) {
    last = s.Ch();
    at = at || last == '@';
    Take(s, kl);
  }
  // The trailing dot is given back after the at-sign test: "a@b." takes 3.
  if (kl > startKl && last == '.') GiveBack(s, kl);
  if (at) return true;
  // A run without an at sign is undone completely, restoring both position and KL.
  s.SetPos(start);
  kl = startKl;
  return false;
}

bool Token_STD_HTML_STRING(TObject*, TCustomEdStream& s, int32_t& kl) {
  Take(s, kl);
  while (!s.Eof()) {
    char c = s.Ch();
    Take(s, kl);
    // Unlike the C strings, the CR is taken and ends the string, just as the closing quote does.
    if (c == '"' || c == '\r') break;
  }
  return true;
}

bool Token_STD_JS_LINE_COMMENT(TObject*, TCustomEdStream& s, int32_t& kl) {
  while (!AtLineEnd(s)) {
    if (s.Ch() != '-') {
      Take(s, kl);
      continue;
    }
    int32_t dashes = 0;
    while (!s.Eof() && s.Ch() == '-') {
      Take(s, kl);
      ++dashes;
    }
    // A run of two or more dashes before ">" ends the comment, two dashes are given back and ">"
    // is not taken: "ab-->" takes 2, and "ab--->" takes 3.
    if (dashes >= 2 && !s.Eof() && s.Ch() == '>') {
      // "-->" closes an HTML comment: the comment ends before its dashes.
      GiveBack(s, kl);
      GiveBack(s, kl);
      break;
    }
  }
  return true;
}

TCustomMatchProc BuiltInProcedure(int32_t id) {
  // Slots 3 to 9 are empty so that the array index equals the enum id.
  static constexpr std::array<TCustomMatchProc, 21> kProcedures = {
      Char_PASCAL_CHAR,       Char_WEB_CHAR,          Char_ORIGINAL_CHAR,       nullptr,
      nullptr,                nullptr,                nullptr,                  nullptr,
      nullptr,                nullptr,                Token_STD_IDENTIFIER,     Token_STD_NUMBER_OR_FP,
      Token_STD_PASCALSTRING, Token_STD_C_STRING,     Token_STD_C_CHAR,         Token_STDC_NUM_FP_SIGNED,
      Token_STD_NUMBER,       Token_STD_MAIL_URL,     Token_STD_HTML_STRING,    Token_STD_JS_LINE_COMMENT,
      Token_STD_C_STRING_SQ,
  };
  return id >= 0 && id < static_cast<int32_t>(kProcedures.size()) ? kProcedures[static_cast<size_t>(id)] : nullptr;
}
