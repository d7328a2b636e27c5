#pragma once
// The read-only lexer stream over an editor's segments: the highlighter, the keyword tries,
// the IDE's custom token procedures and the text search walk the text through it without
// copying. The text must not change while the stream is positioned in it.
#include <cstdint>

#include "editor/custom_ed_stream.h"

class TCustomVizodiVidu;
struct TLine;

class TEdStream : public TCustomEdStream {
 public:
  // Takes the control's character count (0 without a control); no segment until UseBuffer.
  explicit TEdStream(TCustomVizodiVidu* control);

  // Makes SEGMENT current at OFFSET; SEGMENTSTART is the segment's start index in the text.
  // Takes the character count again.
  void UseBuffer(TLine* segment, int32_t offset, int32_t segmentStart);

  char GetYYchar() override;
  int32_t GetYYpos() override { return position_; }
  // Moves segment by segment from the current place, stopping at the text's ends; the
  // position is then the one asked for, even beyond an end.
  void SetYYpos(int32_t position) override;
  bool yyeof() override { return position_ > lastIndex_; }
  void yyadvance() override;
  void yyretard() override;
  int32_t GetSegOffset() override { return offset_; }

  TLine* Segment() const { return segment_; }
  int32_t Offset() const { return offset_; }

  int64_t Read(void* buffer, int64_t count) override;
  // Raises EStreamError "Cannot write to a read-only stream".
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

  const char* ClassName() const override { return "TEdStream"; }

 private:
  TCustomVizodiVidu* control_;
  int32_t lastIndex_ = 0;
  int32_t count_ = 0;
  int32_t position_ = 0;
  TLine* segment_ = nullptr;
  int32_t offset_ = 0;
};
