// Incremental re-highlighting: after an edit the lexer restarts at a safe point before the
// first changed segment and runs forward until a later segment comes out with the codes it
// already had, so the work follows the extent of the change, not the size of the text.
#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <array>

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
      : c_(control), p_(parser), s_(*control.FEdStream) {}

  void Run() {
    TLine* line = c_.FPendingParseLine;
    counter_ = 0;
    if (line->Prev) {
      line = line->Prev;
      counter_ = -1;
    }
    int32_t offset = 0;
    if (line->Formats && line->Len > 0) FindRestart(line, offset);

    c_.FLinesRewritten = 0;
    TokenSeen(-1, -1, -1);
    s_.UseBuffer(line, offset, c_.FStore->LineStart(line));
    Open(line, offset);
    p_.ParseInit(restart_);
    // Tables that call a custom procedure nobody answers would lex every such token wrong.
    if (!p_.CustomProceduresMissing()) Lex();
    if (open_) Finish();
    p_.ParseInit(restart_);
  }

  int32_t RestartCode() const { return restart_; }

  void TokenSeen(int32_t code, int32_t start, int32_t end) {
    if (c_.OnTokenSeen) c_.OnTokenSeen(&c_, code, start, end);
  }

 private:
  // Moves back from the last character of LINE to the first character of the nearest run of
  // codes after which the lexer may restart (the anchor codes), and takes that run's code as
  // the restart code.
  void FindRestart(TLine*& line, int32_t& p) {
    const TStateSet anchor = p_.GetAnchor();
    p = line->Len - 1;
    if (anchor.Contains(0) && line->Formats[0] == 0) {
      p = 0;
      restart_ = 0;
      return;
    }
    restart_ = line->Formats[p];
    if (!anchor.Contains(0) && anchor.Contains(255)) restart_ = 0;
    // Back to an anchor code; never into a segment without codes. Inside a long token (a
    // string or comment over many lines) this walk is long, so it goes a segment at a time.
    const int only = OnlyMember(anchor);
    for (;;) {
      const int32_t hit = LastAnchor(anchor, only, line->Formats, p);
      if (hit >= 0) {
        p = hit;
        break;
      }
      if (!HasCodes(line->Prev)) {
        p = 0;
        break;
      }
      line = line->Prev;
      p = line->Len - 1;
      --counter_;
    }
    // Back over the run of that code, to its first character.
    restart_ = line->Formats[p];
    for (;;) {
      TLine* before = line;
      int32_t q = p;
      if (q > 0) {
        --q;
      } else if (HasCodes(line->Prev)) {
        before = line->Prev;
        q = before->Len - 1;
      } else {
        break;
      }
      if (before->Formats[q] != restart_) break;
      if (before != line) --counter_;
      line = before;
      p = q;
    }
  }

  static bool HasCodes(const TLine* line) { return line && line->Formats && line->Len > 0; }

  // The member of SET when it has exactly one, else -1.
  static int OnlyMember(const TStateSet& set) {
    int found = -1;
    for (size_t i = 0; i < set.bits.size(); ++i) {
      const uint8_t byte = set.bits[i];
      if (!byte) continue;
      if (found >= 0 || std::popcount(byte) != 1) return -1;
      found = static_cast<int>(i * 8) + std::countr_zero(byte);
    }
    return found;
  }

  // The last index at or before P whose code is in ANCHOR (ONLY: its one member, or -1), or
  // -1 when there is none.
  static int32_t LastAnchor(const TStateSet& anchor, int only, const uint8_t* codes, int32_t p) {
    if (only >= 0) {
      const void* hit = memrchr(codes, only, static_cast<size_t>(p) + 1);
      return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - codes) : -1;
    }
    while (p >= 0 && !anchor.Contains(codes[p])) --p;
    return p;
  }

  void Lex() {
    while (!s_.yyeof() && !stop_) {
      // Nothing else may use the lexer between two tokens of a run: ParseText processes no
      // events, so a busy lexer here means another run was started from inside this one.
      if (p_.Busy()) throw std::logic_error("ParseText: the highlighter is busy with another run");
      const TMark start = Mark();
      int32_t code = NextToken(start.Position);
      Store(code, s_.GetYYpos() - start.Position);
      if (p_.Bounded()) LexBoundedRegion(start);
    }
  }

  // The token just stored opened a bounded region: its codes stand; now its characters are
  // lexed again as ordinary tokens in the states it entered. Characters that nothing matches
  // there keep the opening token's code.
  void LexBoundedRegion(const TMark& start) {
    if (open_) {
      Commit();
      cur_->Flags |= lfReparse;
    }
    counter_ = start.Counter;
    s_.UseBuffer(start.Line, start.Offset, start.Position - start.Offset);
    Open(start.Line, start.Offset);
    stop_ = false;
    while (p_.Bounded() && !s_.yyeof()) {
      const int32_t from = s_.GetYYpos();
      int32_t code = NextToken(from);
      if (code == 0 && open_) code = scratch_[static_cast<size_t>(writeIndex_)];
      Store(code, s_.GetYYpos() - from);
    }
  }

  TMark Mark() const { return {cur_, writeIndex_, s_.GetYYpos(), counter_}; }

  // Lexes one token; it always advances unless the text has ended.
  int32_t NextToken(int32_t from) {
    int32_t length = 0;
    int32_t code = p_.ParseStream(&c_, s_, length);
    if (s_.GetYYpos() <= from) {
      s_.SetYYpos(from);
      s_.yyadvance();
    }
    if (c_.OnTokenSeen) c_.OnTokenSeen(&c_, code, from, s_.GetYYpos());
    return code;
  }

  // Writes CODE for COUNT characters, finishing every segment that fills up.
  void Store(int32_t code, int32_t count) {
    pending_ = count;
    while (pending_ > 0 && open_) {
      const int32_t n = std::min(pending_, cur_->Len - writeIndex_);
      std::memset(scratch_.data() + writeIndex_, static_cast<uint8_t>(code), static_cast<size_t>(n));
      writeIndex_ += n;
      pending_ -= n;
      if (writeIndex_ >= cur_->Len) Finish();
    }
    // A run stops only between tokens at a segment boundary.
    if (stop_ && writeIndex_ != 0 && open_) stop_ = false;
  }

  void Open(TLine* line, int32_t offset) {
    cur_ = line;
    writeIndex_ = offset;
    open_ = true;
    if (line->Formats) std::memcpy(scratch_.data(), line->Formats, line->Len);
    else std::memset(scratch_.data(), 0, line->Len);
  }

  // The segment's new codes replace its old ones.
  void Commit() { std::memcpy(AllocFormats(cur_), scratch_.data(), cur_->Len); }

  // The segment is written: keep its codes and go on, or stop when it came out as before
  // in an ordinary state after the segment where the change began.
  void Finish() {
    if (p_.Bounded()) {
      stop_ = false;
    } else if (cur_->Formats) {
      stop_ = std::memcmp(scratch_.data(), cur_->Formats, cur_->Len) == 0 && !(cur_->Flags & lfParseRequested) &&
              counter_ > 0 && (!cur_->Next || cur_->Next->Formats) && !p_.InBoundState();
    }
    if (stop_ && pending_ == 0) {
      open_ = false;  // unchanged: it keeps its codes
      return;
    }
    ++c_.FLinesRewritten;
    Commit();
    cur_->Flags = (cur_->Flags & ~uint32_t{lfReparse | lfParseRequested}) | lfRepaint;
    if (cur_->Next) {
      ++counter_;
      Open(cur_->Next, 0);
    } else {
      stop_ = true;
      open_ = false;
    }
  }

  TCustomVizodiVidu& c_;
  TCustomVizodiViduParser& p_;
  TEdStream& s_;
  std::array<uint8_t, kMaxSegmentLen + 1> scratch_;
  TLine* cur_ = nullptr;
  int32_t writeIndex_ = 0;
  int32_t pending_ = 0;   // characters of the last token not yet written
  int32_t counter_ = 0;   // position of the open segment relative to the pending one
  int32_t restart_ = 0;   // the code lexing restarts after
  bool open_ = false;
  bool stop_ = false;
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
      parser->ParseInit(run.RestartCode());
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

void TCustomVizodiVidu::ParseRequired(TLine* segment) {
  FPendingParseLine = segment;
  if (!segment) return;
  segment->Flags |= lfParseRequested;
  ParseText();
}

void TCustomVizodiVidu::ParseAllRequired() { ParseRequired(FStore->Buffer); }
