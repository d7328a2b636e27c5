#include "ide/editing/quote_like_lexer.h"

#include "base/char_class.h"
#include "highlighter/vizodi_vidu_parser.h"

namespace {

// How far back the handler looks for the start of the operator's line.
constexpr int32_t kLookBack = 300;

bool IsContext(int c) {
  switch (c) {
    case ' ': case '\t': case '(': case '{': case '.': case '~': case '!': return true;
    default: return false;
  }
}
bool IsAlnum(int c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }


// A line in memory, up to and including its first line end, which reads as a blank.
struct TTextLine {
  explicit TTextLine(std::string_view line) : text(line.substr(0, line.find('\r') + 1)) {
    if (text.empty()) text = line;
  }
  int At(size_t i) const {
    if (i >= text.size()) return -1;
    return text[i] == '\r' ? ' ' : static_cast<unsigned char>(text[i]);
  }
  std::string_view text;
};

// The operator's line read from the stream as far as the scan asks: the scan seldom needs
// more than a few characters past the operator, and a line may be very long.
class TStreamLine {
 public:
  TStreamLine(TCustomEdStream& stream, int32_t start, std::string& buffer) : stream_(stream), buffer_(buffer) {
    buffer_.clear();
    stream_.SetPos(start);
  }
  int At(size_t i) {
    while (i >= buffer_.size() && !ended_) ReadOne();
    return i < buffer_.size() ? static_cast<unsigned char>(buffer_[i]) : -1;
  }

 private:
  void ReadOne() {
    if (stream_.Eof()) {
      ended_ = true;
      return;
    }
    char c = stream_.Ch();
    stream_.Advance();
    // The line end belongs to the line, as a blank.
    buffer_ += c == '\r' ? ' ' : c;
    ended_ = c == '\r';
  }

  TCustomEdStream& stream_;
  std::string& buffer_;
  bool ended_ = false;
};

// The index of the first TARGET at or after FROM that no single backslash escapes, or -1.
template <typename Line>
int64_t FindDelimiter(Line& p, size_t from, int target) {
  for (size_t j = from; p.At(j) >= 0; ++j) {
    if (p.At(j) != target) continue;
    if (j > 0 && p.At(j - 1) == '\\' && !(j > 1 && p.At(j - 2) == '\\')) continue;
    return static_cast<int64_t>(j);
  }
  return -1;
}

// The index of the line's last character.
template <typename Line>
int64_t LastIndex(Line& p, size_t from) {
  size_t j = from;
  while (p.At(j + 1) >= 0) ++j;
  return static_cast<int64_t>(j);
}

template <typename Line>
size_t SkipBlanks(Line& p, size_t i) {
  while (IsBlankOrTab(p.At(i))) ++i;
  return i;
}

// Only an operator that starts at K counts: a word or a division there is no operator,
// whatever follows later in the line.
template <typename Line>
TQuoteLikeToken Scan(Line& p, size_t k) {
  const int first = p.At(k);
  size_t open;  // index of the opening delimiter
  bool twoPart = false;
  int32_t code = kMatchOperatorToken;
  if (first == '/') {
    if (p.At(k + 1) < 0) return {};
    size_t j = k;  // back over blanks and tabs to the character that decides
    while (j > 0 && IsBlankOrTab(p.At(j - 1))) --j;
    if (j > 0 && !IsContext(p.At(j - 1))) return {};
    open = k;
  } else if (first == 'm' || first == 's' || first == 'q' || first == 'y' || first == 't') {
    if (k > 0 && !IsContext(p.At(k - 1))) return {};
    size_t i = SkipBlanks(p, k + 1);
    if (p.At(i) < 0) return {};
    if (first == 'q') {
      const int d = p.At(i);
      code = kQuoteOperatorToken;
      if (d == 'q' || d == 'x' || d == 'w') {
        code = kQuoteWordsOperatorToken;
        i = SkipBlanks(p, i + 1);
        if (p.At(i) < 0) return {};
      }
    } else if (first == 't') {
      if (p.At(i) != 'r') return {};
      i = SkipBlanks(p, i + 1);
      if (p.At(i) < 0) return {};
      twoPart = true;
    } else {
      twoPart = first != 'm';
    }
    if (IsAlnum(p.At(i))) return {};
    open = i;
  } else {
    return {};
  }

  const int o = p.At(open), c = ClosingBracket(o);
  int64_t end = FindDelimiter(p, open + 1, c);
  if (end >= 0 && twoPart) {
    end = FindDelimiter(p, static_cast<size_t>(end) + 1, o);
    if (end >= 0 && o != c) end = FindDelimiter(p, static_cast<size_t>(end) + 1, c);
  }
  if (end < 0) end = LastIndex(p, open);
  // The length covers everything from the first letter, blanks after it included.
  return {static_cast<int32_t>(end - static_cast<int64_t>(k) + 1), code};
}

}  // namespace

TQuoteLikeToken ScanQuoteLike(std::string_view line, size_t k) {
  TTextLine p(line);
  return Scan(p, k);
}

bool TQuoteLikeLexer::operator()(TObject*, int32_t parseID, TCustomEdStream& stream, int32_t& kLength,
                                 int32_t& kValue) {
  const int32_t s = stream.Pos();
  const int32_t operatorStart = s - 1 - (parseID == kQuoteLikeBackOneParseID);
  if (operatorStart >= 0) {
    // Most letters that could begin an operator begin a word ("self", "map"): what follows
    // the letter turns them down, before the look back for the context, which can only turn
    // down more.
    TStreamLine ahead(stream, operatorStart, line_);
    const bool word = IsAlnum(ahead.At(0)) && Scan(ahead, 0).Length <= 0;
    stream.SetPos(s);
    if (word) return false;
  }
  // Back towards the start of the line, at most kLookBack characters, but only as far as the
  // scan looks: to the first character before the operator that is not a blank or tab. What
  // lies before that cannot change the answer.
  int32_t start = s;
  for (int32_t steps = 0; steps < kLookBack && start > 0; ++steps) {
    stream.Retard();
    if (stream.Pos() != start - 1) break;  // the stream could not go back
    const char c = stream.Ch();
    if (c == '\r') break;
    --start;
    if (start < operatorStart && c != ' ' && c != '\t') break;
  }
  const int64_t k = static_cast<int64_t>(operatorStart) - start;
  TQuoteLikeToken token;
  if (k >= 0) {
    TStreamLine line(stream, start, line_);
    token = Scan(line, static_cast<size_t>(k));
  }
  if (token.Length <= 0) {
    stream.SetPos(s);
    return false;
  }
  kLength = token.Length;
  kValue = token.Code;
  stream.SetPos(s + token.Length - 1);
  return true;
}

void InstallQuoteLikeLexing(TVizodiViduParser& parser) { parser.OnCustomParse = TQuoteLikeLexer(); }
