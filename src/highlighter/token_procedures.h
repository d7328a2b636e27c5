#pragma once
// The highlighter's built-in procedures. Each reads from the stream's position and adds one
// to KL for every character it advances over (advancing at the end of the text adds nothing).
// Character procedures (ids 0-2) serve as body or end steps; token procedures (ids 10-20) as
// start steps, called with KL 0 at the token's first character, or as whole-token body steps.
#include <array>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/char_class.h"

#include "base/custom_ed_stream.h"
#include "platform/exceptions.h"

// TCustomMatchEvent: (sender, stream, var kl) -> accepted.
using TCustomMatchProc = bool (*)(TObject* sender, TCustomEdStream& stream, int32_t& kl);

enum : int32_t {
  piPASCAL_CHAR = 0,
  piWEB_CHAR = 1,
  piORIGINAL_CHAR = 2,
  piSTD_IDENTIFIER = 10,
  piSTD_NUMBER_OR_FP = 11,
  piSTD_PASCALSTRING = 12,
  piSTD_C_STRING = 13,
  piSTD_C_CHAR = 14,
  piSTDC_NUM_FP_SIGNED = 15,
  piSTD_NUMBER = 16,
  piSTD_MAIL_URL = 17,
  piSTD_HTML_STRING = 18,
  piSTD_JS_LINE_COMMENT = 19,
  piSTD_C_STRING_SQ = 20,
};

// The procedure with id ID, or null when there is none (ids 3-9, below 0, above 20).
TCustomMatchProc BuiltInProcedure(int32_t id);
// True for the token procedures (ids 10-20).
constexpr bool IsTokenProcedure(int32_t id) { return id >= 10 && id <= 20; }

// One character other than a single quote and CR, or two single quotes; false on a lone
// quote (given back) or a CR; true at the end of the text, taking nothing.
bool Char_PASCAL_CHAR(TObject* sender, TCustomEdStream& s, int32_t& kl);
// A run of URL characters without a final "."; true when the run is not empty.
bool Char_WEB_CHAR(TObject* sender, TCustomEdStream& s, int32_t& kl);
// The rest of the line (CR not taken), only for a token that starts a line.
bool Char_ORIGINAL_CHAR(TObject* sender, TCustomEdStream& s, int32_t& kl);
// Letters, digits and "_", looked up: identifiers are the most frequent tokens.
inline constexpr std::array<bool, 256> kWordChars = [] {
  std::array<bool, 256> word{};
  for (int c = 0; c < 256; ++c) word[c] = IsAsciiWordChar(c);
  return word;
}();
// A letter or "_": the first character of an identifier.
constexpr bool IsIdentifierStart(uint8_t c) { return kWordChars[c] && !IsDigit(c); }
#if defined(__SSE2__)
// The bytes of V that are digits, as bytes of all ones. Bytes of 128 and above compare as
// negative and fall outside every range.
inline __m128i DigitBytes(__m128i v) {
  return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
}
// Which of the sixteen characters from P are digits (bit i for P[i]).
inline unsigned DigitMask16(const char* p) {
  return static_cast<unsigned>(_mm_movemask_epi8(DigitBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))));
}
// Which of the sixteen characters from P are letters, digits or "_" (bit i for P[i]).
inline unsigned WordCharMask16(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Setting bit 5 makes capitals small and no other character a small letter.
  const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
  const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                       _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
  const __m128i under = _mm_cmpeq_epi8(v, _mm_set1_epi8('_'));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, DigitBytes(v)), under)));
}
#endif
// Advances over letters, digits and "_"; answers how many.
inline int32_t TakeWordChars(TCustomEdStream& s) {
  const auto word = [](char ch) { return kWordChars[static_cast<uint8_t>(ch)]; };
#if defined(__SSE2__)
  return s.AdvanceWhile(word, WordCharMask16);
#else
  return s.AdvanceWhile(word);
#endif
}
// A letter or "_", then letters, digits and "_". Inline: the lexer calls it directly.
inline bool Token_STD_IDENTIFIER(TObject*, TCustomEdStream& s, int32_t& kl) {
  if (s.Eof() || !IsIdentifierStart(static_cast<uint8_t>(s.Ch()))) return false;
  kl += TakeWordChars(s);
  return true;
}
// Digits, an optional fraction (a "." only before a digit), an optional exponent.
bool Token_STD_NUMBER_OR_FP(TObject* sender, TCustomEdStream& s, int32_t& kl);
// A string in single quotes, doubled quotes standing for one; ends before a CR.
bool Token_STD_PASCALSTRING(TObject* sender, TCustomEdStream& s, int32_t& kl);
// A string in double quotes with backslash escapes; ends before a CR.
bool Token_STD_C_STRING(TObject* sender, TCustomEdStream& s, int32_t& kl);
bool Token_STD_C_CHAR(TObject* sender, TCustomEdStream& s, int32_t& kl);
// An optional sign, then a number as Token_STD_NUMBER_OR_FP.
bool Token_STDC_NUM_FP_SIGNED(TObject* sender, TCustomEdStream& s, int32_t& kl);
bool Token_STD_NUMBER(TObject* sender, TCustomEdStream& s, int32_t& kl);
// A mail address: false (stream back at the start) when the run has no at sign.
bool Token_STD_MAIL_URL(TObject* sender, TCustomEdStream& s, int32_t& kl);
// A string in double quotes that a CR ends and belongs to.
bool Token_STD_HTML_STRING(TObject* sender, TCustomEdStream& s, int32_t& kl);
// The rest of the line, ending before the "-->" of an HTML comment.
bool Token_STD_JS_LINE_COMMENT(TObject* sender, TCustomEdStream& s, int32_t& kl);
// A string in single quotes with backslash escapes; ends before a CR.
bool Token_STD_C_STRING_SQ(TObject* sender, TCustomEdStream& s, int32_t& kl);
