// Incremental re-highlighting: after an edit the lexer restarts at the start of a row before
// the first changed segment, in the context the row before it ended in, and runs forward
// until a later segment comes out with the codes and the end context it already had, so the
// work follows the extent of the change, not the size of the text, and the codes always equal
// those of a highlight of the whole text.
//
// Every row lexed keeps the context it ends in; only rows that something has read with their
// codes (the rows painted, printed, exported...) keep codes, which then lie in a buffer of the
// row's own. A row that has none and is read is given them by a run from the row before it
// (HighlightRows), which stops right after it as nothing else changes.
#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <array>

#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"

namespace {
// One run of ParseText. The codes of the segment being written (the open segment) are built
// in a scratch array and copied into the segment when it is finished, so a run allocates
// only the code arrays of segments that never had any.
class TRehighlightRun {
  // Where a token starts: segment, offset in it, text position, segment counter.
  struct TMark {
    TLine* Line;
    int32_t Offset;
    int32_t Position;
    int32_t Counter;
  };

 public:
  TRehighlightRun(TCustomVizodiVidu& control, TCustomVizodiViduParser& parser)
      : c_(control), state_(TControlParts::Highlight(control)), p_(parser), s_(*state_.FEdStream) {}

  void Run() {
    // The rows' end contexts count only when this highlighter numbered them; otherwise the
    // run starts at the top and goes to the end, which numbers them all afresh.
    contextsKnown_ = TControlParts::Store(c_)->ContextEpoch == p_.ContextEpoch();
    rewriteAll_ = state_.FRewriteAll;
    giveCodes_ = state_.FGiveFrom != nullptr;
    TLine* line = TControlParts::PendingParseLine(c_);
    counter_ = 0;
    if (giveCodes_) {
      line = state_.FGiveFrom;
      counter_ = -state_.FGiveBack;
    }
    if (line->Prev()) {
      line = line->Prev();
      --counter_;
    }
    // Back to a row after which the lexer's context is known, so that lexing from there
    // gives what lexing from the top would. Inside a token over many rows no row ends in a
    // known context, and the walk goes back to the token's first row.
    while (line->Prev() && !(contextsKnown_ && line->Prev()->Lexed() && line->Prev()->EndContext)) {
      line = line->Prev();
      --counter_;
    }
    fromTop_ = !line->Prev();

    state_.FLinesRewritten = 0;
    TokenSeen(-1, -1, -1);
    s_.UseBuffer(line, 0, TControlParts::Store(c_)->LineStart(line));
    Open(line, 0);
    if (fromTop_) p_.ParseInit(0);
    else p_.RestoreContext(line->Prev()->EndContext);
    // Tables that call a custom procedure nobody answers would lex every such token wrong.
    const bool lexes = !p_.CustomProceduresMissing();
    if (lexes) Lex();
    if (open_) Finish(false);
    p_.ParseInit(0);
    if (lexes && fromTop_ && !contextsKnown_ && !open_ && !stoppedEarly_) TControlParts::Store(c_)->ContextEpoch = p_.ContextEpoch();
  }

  // Answers the code, which the handler may change.
  int32_t TokenSeen(int32_t code, int32_t start, int32_t end) {
    if (c_.OnTokenSeen) c_.OnTokenSeen(&c_, code, start, end);
    return code;
  }

 private:
  void Lex() {
    // The lexer hands over the tokens up to the end of the open segment in one call, where
    // each token is not watched (OnTokenSeen) and none may be cut (LimitTokenLength).
    const int32_t most = c_.OnTokenSeen || state_.FTokenLimit ? 1 : static_cast<int32_t>(tokens_.size());
    // Rewriting every row, a row whose codes are not kept ends where its last token ends
    // without the steps of Store and Finish: nothing is compared and nothing written but the
    // row's end context and flags.
    const bool rowsAtOnce = rewriteAll_ && most > 1;
    while (!s_.yyeof() && !stop_) {
      // Nothing else may use the lexer between two tokens of a run: ParseText processes no
      // events, so a busy lexer here means another run was started from inside this one.
      if (p_.Busy()) throw std::logic_error("ParseText: the highlighter is busy with another run");
      const int32_t from = s_.GetYYpos();
      // A long token may be cut where it crosses a segment edge (LimitTokenLength): that
      // edge then ends in a known context, where the next run can start. Without a limit
      // nothing is cut.
      const bool limited = state_.FTokenLimit != 0;
      if (limited && !p_.Bounded()) s_.BeginToken(state_.FTokenLimit);
      // The open segment's end: the token that reaches it finishes the segment, which then
      // asks the lexer for the context it ends in.
      const int32_t segmentEnd = open_ ? from + cur_->Len - writeIndex_ : from;
      const int32_t n = p_.ParseTokens(&c_, s_, segmentEnd, tokens_.data(), most);
      if (limited) s_.EndToken();
      // Every token but the last ends inside the open segment (they come one at a time
      // when watched).
      const auto last = static_cast<size_t>(n - 1);
      if (rowsAtOnce && open_ && !keep_ && tokens_[last].End == segmentEnd && !p_.Bounded()) {
        FinishRewritten();
        LexRows(most);
        continue;
      }
      TakeTokens(from, n);
    }
  }

  // Rewriting every row (rowsAtOnce), after a row finished by FinishRewritten: the rows that
  // follow, each lexed in one call, as long as each ends where its last token ends and keeps
  // no codes. The first that does not is handed to the general steps.
  void LexRows(int32_t most) {
    while (open_ && !keep_ && !s_.yyeof()) {
      if (p_.Busy()) throw std::logic_error("ParseText: the highlighter is busy with another run");
      const int32_t from = s_.GetYYpos();
      const int32_t rowEnd = from + cur_->Len - writeIndex_;
      const int32_t n = p_.ParseTokens(&c_, s_, rowEnd, tokens_.data(), most);
      if (tokens_[static_cast<size_t>(n - 1)].End != rowEnd || p_.Bounded()) {
        TakeTokens(from, n);
        return;
      }
      FinishRewritten();
    }
  }

  // The N tokens of a ParseTokens call made at FROM, written into the open segment and on.
  void TakeTokens(int32_t from, int32_t n) {
    const auto last = static_cast<size_t>(n - 1);
    TMark start = MarkAt(from);
    if (last > 0) {
      if (keep_) {
        int32_t at = start.Position;
        for (size_t i = 0; i < last; ++i) {
          const auto [code, end] = tokens_[i];
          std::memset(scratch_.data() + writeIndex_ + (at - start.Position), static_cast<uint8_t>(code),
                      static_cast<size_t>(end - at));
          at = end;
        }
      }
      writeIndex_ += tokens_[last - 1].End - start.Position;
      start = MarkAt(tokens_[last - 1].End);
    }
    const auto [lexed, end] = tokens_[last];
    Store(TokenSeen(lexed, start.Position, end), end - start.Position);
    if (p_.Bounded()) LexBoundedRegion(start);
  }

  // The token just stored opened a bounded region: its codes stand; now its characters are
  // lexed again as ordinary tokens in the states it entered. Characters that nothing matches
  // there keep the opening token's code.
  void LexBoundedRegion(const TMark& start) {
    if (open_) {
      Commit();
      cur_->EndContext = 0;
      cur_->Flags |= lfReparse;
    }
    counter_ = start.Counter;
    s_.UseBuffer(start.Line, start.Offset, start.Position - start.Offset);
    Open(start.Line, start.Offset);
    stop_ = false;
    while (p_.Bounded() && !s_.yyeof()) {
      const int32_t from = s_.GetYYpos();
      int32_t code = NextToken(from);
      if (code == 0 && open_ && keep_) code = scratch_[static_cast<size_t>(writeIndex_)];
      Store(code, s_.GetYYpos() - from);
    }
  }

  TMark MarkAt(int32_t position) const { return {cur_, writeIndex_, position, counter_}; }

  // Lexes one token; it always advances unless the text has ended.
  int32_t NextToken(int32_t from) {
    TCustomVizodiViduParser::TTokenEnd token;
    p_.ParseTokens(&c_, s_, from, &token, 1);
    return TokenSeen(token.Code, from, token.End);
  }

  // Writes CODE for COUNT characters, finishing every segment that fills up.
  void Store(int32_t code, int32_t count) {
    if (open_ && count < cur_->Len - writeIndex_) {
      // Most tokens lie inside the open segment and do not reach its end.
      if (keep_) std::memset(scratch_.data() + writeIndex_, static_cast<uint8_t>(code), static_cast<size_t>(count));
      writeIndex_ += count;
      pending_ = 0;
      if (writeIndex_ != 0) stop_ = false;
      return;
    }
    pending_ = count;
    while (pending_ > 0 && open_) {
      const int32_t n = std::min(pending_, cur_->Len - writeIndex_);
      if (keep_) std::memset(scratch_.data() + writeIndex_, static_cast<uint8_t>(code), static_cast<size_t>(n));
      writeIndex_ += n;
      pending_ -= n;
      if (writeIndex_ >= cur_->Len) Finish();
    }
    // A run stops only between tokens at a segment boundary.
    if (stop_ && writeIndex_ != 0 && open_) stop_ = false;
  }

  // Finish for a segment that keeps no codes, lexed to its end with nothing pending, when
  // every row is rewritten.
  void FinishRewritten() {
    const uint16_t saved = p_.SavedContext();
    const uint16_t context = saved ? saved : p_.SaveContext();
    TLine* const line = cur_;
    ++state_.FLinesRewritten;
    written_ = std::max(written_, counter_);
    line->EndContext = context;
    line->Storage |= TLine::lsLexed;
    line->Flags = static_cast<uint8_t>((line->Flags & ~(lfReparse | lfParseRequested)) | lfRepaint);
    pending_ = 0;
    // The row's last token took the stream into the next row, when there is one.
    TLine* next = s_.Segment();
    if (next == line) next = line->Next();
    if (next) {
      ++counter_;
      Open(next, 0);
    } else {
      writeIndex_ = line->Len;
      stop_ = true;
      open_ = false;
    }
  }

  void Open(TLine* line, int32_t offset) {
    cur_ = line;
    writeIndex_ = offset;
    open_ = true;
    // Most rows of a long text keep no codes: their codes are not built at all.
    keep_ = KeepsCodes();
    if (!keep_) return;
    // When every row is rewritten, a row this run has not written yet has no codes to keep.
    const bool fresh = rewriteAll_ && counter_ > written_;
    if (line->Formats() && !fresh) std::memcpy(scratch_.data(), line->Formats(), line->Len);
    else std::memset(scratch_.data(), 0, line->Len);
  }

  // Whether the open segment's codes are kept when it is finished (Commit). A row with codes
  // has a buffer of its own.
  bool KeepsCodes() const { return (cur_->Storage & TLine::lsOutside) || (giveCodes_ && counter_ <= 0); }

  // The segment's new codes replace its old ones: in a row that keeps codes (it has room for
  // them), and in the rows up to the pending one when a reader asked for them.
  void Commit() {
    if (keep_)
      std::memcpy(TControlParts::Store(c_)->AllocFormats(cur_), scratch_.data(), cur_->Len);
    written_ = std::max(written_, counter_);
  }

  // The segment is written: keep its codes and go on, or stop when it came out as before
  // after the segment where the change began and the next one starts in the lexer context
  // it started in before: from there on lexing gives what it gave. Equal codes alone are not
  // enough, as a tag's blanks have the codes of the text's blanks. LEXED: the segment was
  // lexed to its end, so the lexer's context is the one the next segment starts in.
  void Finish(bool lexed = true) {
    uint16_t context = 0;
    if (lexed && pending_ == 0 && !p_.Bounded()) context = p_.SavedContext() ? p_.SavedContext() : p_.SaveContext();
    if (p_.Bounded()) {
      stop_ = false;
    } else if ((cur_->Lexed() || cur_->Formats()) && !rewriteAll_) {
      // A row without codes has none to compare: its end context tells all.
      const TLine* next = cur_->Next();
      stop_ = contextsKnown_ && context != 0 && context == cur_->EndContext &&
              (!cur_->Formats() || std::memcmp(scratch_.data(), cur_->Formats(), cur_->Len) == 0) &&
              !(cur_->Flags & lfParseRequested) && counter_ > 0 && (!next || next->Lexed() || next->Formats()) &&
              !p_.InBoundState();
    }
    if (stop_ && pending_ == 0) {
      open_ = false;  // unchanged: it keeps its codes
      stoppedEarly_ = true;
      return;
    }
    ++state_.FLinesRewritten;
    Commit();
    cur_->EndContext = context;
    cur_->Storage |= TLine::lsLexed;
    cur_->Flags = static_cast<uint8_t>((cur_->Flags & ~(lfReparse | lfParseRequested)) | lfRepaint);
    if (TLine* next = cur_->Next()) {
      ++counter_;
      Open(next, 0);
    } else {
      stop_ = true;
      open_ = false;
    }
  }

  TCustomVizodiVidu& c_;
  THighlightState& state_;
  TCustomVizodiViduParser& p_;
  TEdStream& s_;
  std::array<TCustomVizodiViduParser::TTokenEnd, 64> tokens_;
  std::array<uint8_t, kMaxSegmentLen + 1> scratch_;
  TLine* cur_ = nullptr;
  int32_t writeIndex_ = 0;
  int32_t pending_ = 0;   // characters of the last token not yet written
  int32_t counter_ = 0;   // position of the open segment relative to the pending one
  int32_t written_ = INT32_MIN;  // the counter of the furthest segment written by this run
  bool open_ = false;
  bool keep_ = false;  // the open segment's codes are built (KeepsCodes)
  bool stop_ = false;
  bool stoppedEarly_ = false;     // the run stopped on an unchanged segment
  bool contextsKnown_ = false;  // the rows' end contexts are this highlighter's
  bool fromTop_ = false;        // the run began at the start of the text
  bool rewriteAll_ = false;     // every row is rewritten from the top (HighlightAfresh)
  bool giveCodes_ = false;      // rows up to the pending one get codes (HighlightRows)
};
}  // namespace

void TCustomVizodiVidu::ParseText() {
  TCustomVizodiViduParser* parser = GetCurrentParser();
  if (FParsing || (parser && parser->InRun))
    throw std::logic_error("ParseText re-entered while re-highlighting");
  TLine* pending = FPendingParseLine;
  if (!pending || !parser || !(pending->Flags & (lfReparse | lfParseRequested))) {
    int32_t end = -2;
    if (OnTokenSeen) OnTokenSeen(this, end, -2, -2);
    return;
  }
  FParsing = parser->InRun = true;
  TRehighlightRun run(*this, *parser);
  try {
    run.Run();
  } catch (...) {
    // The lexer is left clean and the next edit starts a run of its own.
    FParsing = parser->InRun = false;
    FPendingParseLine = nullptr;
    try {
      parser->ParseInit(0);
      run.TokenSeen(-2, -2, -2);
    } catch (...) {
    }
    throw;
  }
  FParsing = parser->InRun = false;
  FPendingParseLine = nullptr;
  PostProcess();
  run.TokenSeen(-2, -2, -2);
}

void TCustomVizodiVidu::HighlightAfresh() {
  TCustomVizodiViduParser* parser = GetCurrentParser();
  // Without a run that lexes, the old codes go: the text shows plain.
  if (!parser || parser->CustomProceduresMissing() || FParsing || parser->InRun) {
    InvalidateFormats();
    FModel.Store()->FirstLine()->Flags |= lfParseRequested;
    ParseText();
    return;
  }
  FPendingParseLine = FModel.Store()->FirstLine();
  FModel.Store()->FirstLine()->Flags |= lfParseRequested;
  FRewriteAll = true;
  try {
    ParseText();
  } catch (...) {
    // Rows the run did not reach would keep codes of another highlighter.
    FRewriteAll = false;
    InvalidateFormats();
    FPendingParseLine = nullptr;
    throw;
  }
  FRewriteAll = false;
}

void TCustomVizodiVidu::HighlightRows(TLine* first, int32_t count) {
  TCustomVizodiViduParser* parser = GetCurrentParser();
  if (!first || count <= 0 || !parser || parser->CustomProceduresMissing() || FParsing || parser->InRun) return;
  // An edit's run goes first: it may change what the rows come out as.
  if (FPendingParseLine) ParseText();
  // The first and the last row without codes.
  TLine* from = nullptr;
  TLine* last = nullptr;
  int32_t fromIndex = 0, lastIndex = 0, index = 0;
  for (TLine* l = first; l && index < count; l = l->Next(), ++index) {
    if (l->Formats()) continue;
    if (!from) {
      from = l;
      fromIndex = index;
    }
    last = l;
    lastIndex = index;
  }
  if (!last) return;
  // One run from a row before the first row without codes that ends in a known context: it
  // gives codes to every row it lexes up to the last, so a token over many rows is lexed once.
  FGiveFrom = from;
  FGiveBack = lastIndex - fromIndex;
  try {
    ParseRequired(last);
  } catch (...) {
    FGiveFrom = nullptr;
    throw;
  }
  FGiveFrom = nullptr;
}

void TCustomVizodiVidu::ParseRequired(TLine* segment) {
  FPendingParseLine = segment;
  if (!segment) return;
  segment->Flags |= lfParseRequested;
  ParseText();
}

void TCustomVizodiVidu::ParseAllRequired() { ParseRequired(FModel.Store()->FirstLine()); }

void TCustomVizodiVidu::InvalidateFormats() {
  for (TLine* l = FModel.Store()->FirstLine(); l; l = l->Next()) {
    FreeFormats(l);
    l->Flags |= lfReparse;
  }
  FPendingParseLine = FModel.Store()->FirstLine();
}
