#pragma once
// Perl's quote-like operators, which the Perl highlighter's tables cannot describe: its
// tokens that start with "/", "m", "s", "y", "t" and "q" ask the OnCustomParse handler whether
// an operator such as m/.../, s/.../.../, tr/.../.../, y/.../.../, q(...), qq{...}, qx[...],
// qw<...> or a bare /.../ starts there, how long it is and which token code colours it.
//
// Both programs bind the handler to their Perl highlighters:
//   InstallQuoteLikeLexing(perlParser);
#include <cstdint>
#include <string>
#include <string_view>

#include "base/custom_ed_stream.h"
#include "platform/exceptions.h"

class TVizodiViduParser;

// ParseIDs of the Perl tables' custom steps: 65 scans from the token's first character, 66
// from the character before it.
inline constexpr int32_t kQuoteLikeParseID = 65;
inline constexpr int32_t kQuoteLikeBackOneParseID = 66;

// Token codes of the Perl tables for the operators.
inline constexpr int32_t kMatchOperatorToken = 16;   // m, s, y, tr and /.../
inline constexpr int32_t kQuoteOperatorToken = 21;   // q
inline constexpr int32_t kQuoteWordsOperatorToken = 22;  // qq, qx, qw

struct TQuoteLikeToken {
  int32_t Length = 0;  // counted from the operator's first character; 0: no operator
  int32_t Code = 0;
};

// The operator that starts at index K of LINE: a line of text up to its first line end (CR),
// which counts as a blank. A bare "/" is one only after a blank, a tab, "(", "{", ".", "~",
// "!" or at the start of the line; a letter only after one of those (or at the start). The
// delimiters are the character after the letters and blanks (its bracket partner closes it);
// nesting is not counted, a delimiter after a single backslash is skipped, and a missing one
// runs the operator to the end of the line.
TQuoteLikeToken ScanQuoteLike(std::string_view line, size_t k);

// PerlHighlighterCustomParse, the OnCustomParse handler of the Perl highlighters. The
// stream stands just after the token's first character. Accepting, it sets KLENGTH to the
// operator's length counted from that character, KVALUE to its code, and leaves the stream
// just past the operator; declining, it leaves the stream, KLENGTH and KVALUE as they were.
// It reads the operator's line from at most 299 characters before the operator (no further
// back than the scan looks) up to where the operator ends. A callable object: it keeps its line buffer from one call to the next.
class TQuoteLikeLexer {
 public:
  bool operator()(TObject* sender, int32_t parseID, TCustomEdStream& stream, int32_t& kLength, int32_t& kValue);

 private:
  std::string line_;
};

// Binds a TQuoteLikeLexer to PARSER's OnCustomParse.
void InstallQuoteLikeLexing(TVizodiViduParser& parser);
