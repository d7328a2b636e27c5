/*
 * Reads the editor's segments in place as a read-only stream, both as bytes (Read, Seek) and as a
 * character cursor (GetYYchar, yyadvance, yyretard, SetYYpos). UseBuffer must come first: it sets
 * the segment, the offset in it and the absolute position; until then segment_ is null and most
 * calls do nothing. position_ is the absolute position asked for, and overshoot_ is how far that
 * lay beyond the text, so position_ - overshoot_ is where the cursor actually stands. Write always
 * throws.
 */
#include "editor/ed_stream.h"

#include <algorithm>
#include <cstring>

#include "editor/custom_vizodi_vidu.h"
#include "editor/line.h"
#include "platform/string_table.h"

TEdStream::TEdStream(TCustomVizodiVidu* control)
    : control_(control), count_(control ? control->FStore->NumChars : 0) {}

void TEdStream::UseBuffer(TLine* segment, int32_t offset, int32_t start) {
  segment_ = segment;
  offset_ = offset;
  position_ = start + offset;
  overshoot_ = 0;
  count_ = control_ ? control_->FStore->NumChars : 0;
  lastIndex_ = count_ > 0 ? count_ - 1 : 0;
}

char TEdStream::GetYYchar() { return segment_ ? segment_->Data[offset_] : '\0'; }

void TEdStream::yyadvance() {
  if (!segment_) return;
  // On the last character of the last segment the cursor moves one past it: with Len 3, offset 2
  // becomes 3 and the position grows by one; later calls change nothing.
  if (offset_ >= segment_->Len - 1) {
    if (segment_->Next) {
      segment_ = segment_->Next;
      offset_ = 0;
      ++position_;
    } else {
      // Past the last character the position stays where the text ends.
      if (offset_ == segment_->Len - 1) ++position_;
      offset_ = segment_->Len;
    }
  } else {
    ++offset_;
    ++position_;
  }
}

void TEdStream::yyretard() {
  if (!segment_) return;
  if (offset_ > 0) {
    --offset_;
    --position_;
  } else if (segment_->Prev) {
    segment_ = segment_->Prev;
    offset_ = segment_->Len - 1;
    --position_;
  }
}

void TEdStream::SetYYpos(int32_t position) {
  if (!segment_) return;
  // The move is measured from where the cursor actually stands: position 100 with overshoot 5
  // stands at 95, so a target of 98 moves 3.
  int64_t move = static_cast<int64_t>(position) - (position_ - overshoot_);
  while (move < 0) {
    if (-move <= offset_) {
      offset_ += static_cast<int32_t>(move);
      move = 0;
    } else if (!segment_->Prev) {
      move += offset_;
      offset_ = 0;
      break;
    } else {
      move += offset_;
      segment_ = segment_->Prev;
      offset_ = segment_->Len;
    }
  }
  while (move > 0) {
    if (offset_ + move < segment_->Len) {
      offset_ += static_cast<int32_t>(move);
      move = 0;
    } else if (!segment_->Next) {
      move -= segment_->Len - offset_;
      offset_ = segment_->Len;
      break;
    } else {
      move -= segment_->Len - offset_;
      segment_ = segment_->Next;
      offset_ = 0;
    }
  }
  position_ = position;
  // What is left of the move after reaching either end of the text is kept as overshoot, negative
  // before the start.
  overshoot_ = static_cast<int32_t>(move);
}

int64_t TEdStream::Read(void* buffer, int64_t count) {
  char* out = static_cast<char*>(buffer);
  int64_t done = 0;
  // Reading stops at count_, the character count taken at UseBuffer, even if the segments hold
  // more by now.
  while (segment_ && count > done && position_ - overshoot_ < count_ && offset_ < segment_->Len) {
    const int64_t n = std::min<int64_t>({count - done, segment_->Len - offset_, count_ - (position_ - overshoot_)});
    std::memcpy(out + done, segment_->Data + offset_, static_cast<size_t>(n));
    done += n;
    offset_ += static_cast<int32_t>(n);
    position_ += static_cast<int32_t>(n);
    if (offset_ == segment_->Len) {
      // At the text's end the stream is left without a segment.
      segment_ = segment_->Next;
      offset_ = 0;
    }
  }
  return done;
}

int64_t TEdStream::Write(const void*, int64_t) { throw EStreamError(LoadStr(SReadOnlyStreamWrite)); }

int64_t TEdStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::soBeginning: SetYYpos(static_cast<int32_t>(offset)); break;
    case TSeekOrigin::soCurrent:
      if (offset != 0) SetYYpos(static_cast<int32_t>(position_ + offset));
      break;
    case TSeekOrigin::soEnd:
      // OFFSET counts back from the end: 2 seeks to count_ - 2.
      if (control_) SetYYpos(static_cast<int32_t>(count_ - offset));
      break;
  }
  return position_;
}
