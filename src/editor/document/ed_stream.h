#pragma once
// The read-only lexer stream over an editor's text: it walks the document's line segments in
// place, without copying, and answers the lexer protocol. Inside a segment it moves by the
// inline forms of its base; only a step across a segment's edge takes a virtual call.
#include <cstdint>

#include "base/custom_ed_stream.h"

class TTextStore;
struct TLine;
struct TLineLeaf;

class TEdStream final : public TCustomEdStream {
 public:
  // Takes STORE's character count (0 without a document); no segment until UseBuffer.
  explicit TEdStream(const TTextStore* store);

  // Makes SEGMENT current at OFFSET; START is the segment's start index (the sum of the
  // lengths of the segments before it). Takes the character count again and lifts a
  // token's limit (BeginToken).
  void UseBuffer(TLine* segment, int32_t offset, int32_t start);

  // The character at the position; the segment's terminating 0 past the end of the text.
  char GetYYchar() override { return cur_ ? *cur_ : '\0'; }
  int32_t GetYYpos() override { return pos_; }
  // Moves segment by segment; stops at either end of the text but reports POSITION anyway.
  // Later moves start from where the stream really stands.
  void SetYYpos(int32_t position) override;
  bool yyeof() override { return pos_ > lastIndex_; }
  void yyadvance() override;
  void yyretard() override;
  int32_t GetSegOffset() override { return Offset(); }

  TLine* Segment() const { return segment_; }

  // The token that starts at the position ends, as if the text ended there, at the first
  // segment edge it crosses after LIMIT characters (0: none). EndToken lifts the end.
  void BeginToken(int32_t limit) {
    tokenStart_ = pos_;
    tokenLimit_ = limit;
  }
  void EndToken() {
    // Only a limit moves the end.
    if (tokenLimit_ == 0) return;
    tokenLimit_ = 0;
    lastIndex_ = count_ > 0 ? count_ - 1 : 0;
    bound_ = Bound();
  }

  // Copies characters from the position on, a segment at a time; answers how many.
  int64_t Read(void* buffer, int64_t count) override;
  // Raises EStreamError "Cannot write to a read-only stream".
  int64_t Write(const void* buffer, int64_t count) override;
  // From the beginning: to OFFSET; from the current position: OFFSET further; from the end
  // (only with a document): to the character count minus OFFSET. Answers the position.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return count_; }

  const char* ClassName() const override { return "TEdStream"; }

 private:
  // Index of the current character in the segment's Data (0 without a segment).
  int32_t Offset() const;
  // Stands on OFFSET of SEGMENT (null: no segment) with OVERSHOOT, and publishes the
  // segment's characters to the inline forms.
  void Place(TLine* segment, int32_t offset, int32_t overshoot = 0);
  // The segment after the current one (null after the last), found through the leaf the
  // stream stepped in last when it has one, so that a lexer going from row to row does not
  // look each row's leaf up by its number; LEAF and SLOT then tell where it lies.
  TLine* NextSegment(const TLineLeaf*& leaf, int& slot) const;

  const TTextStore* store_;
  int32_t count_ = 0;
  TLine* segment_ = nullptr;
  // The leaf holding segment_ and its place there, after a step from one segment to the
  // next; null after any other move.
  const TLineLeaf* leaf_ = nullptr;
  int slot_ = 0;
  // How far the reported position lies beyond the place the stream stands on, after a move
  // past either end of the text. The inline forms then only read; moves go through the
  // virtual operations, which know about it.
  int32_t overshoot_ = 0;
  int32_t tokenStart_ = 0;
  int32_t tokenLimit_ = 0;
};
