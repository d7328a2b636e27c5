#include "editor/ed_stream.h"

#include <algorithm>
#include <cstring>

#include "editor/custom_vizodi_vidu.h"
#include "platform/string_table.h"

TEdStream::TEdStream(TCustomVizodiVidu* control)
    : control_(control), count_(control ? control->FStore->NumChars : 0) {}

void TEdStream::UseBuffer(TLine* segment, int32_t offset, int32_t segmentStart) {
  segment_ = segment;
  offset_ = offset;
  position_ = segmentStart + offset;
  count_ = control_ ? control_->FStore->NumChars : 0;
  lastIndex_ = count_ > 0 ? count_ - 1 : 0;
}

char TEdStream::GetYYchar() { return segment_ ? segment_->Data[offset_] : '\0'; }

void TEdStream::yyadvance() {
  if (!segment_) return;
  if (offset_ >= segment_->Len - 1) {
    if (segment_->Next) {
      segment_ = segment_->Next;
      offset_ = 0;
      ++position_;
    } else {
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
  if (offset_ == 0) {
    if (segment_->Prev) {
      segment_ = segment_->Prev;
      offset_ = segment_->Len - 1;
      --position_;
    }
  } else {
    --offset_;
    --position_;
  }
}

void TEdStream::SetYYpos(int32_t position) {
  if (!segment_) return;
  int32_t delta = position - position_;
  while (delta < 0) {
    if (-delta <= offset_) {
      offset_ += delta;
      delta = 0;
    } else if (segment_->Prev) {
      delta += offset_;
      segment_ = segment_->Prev;
      offset_ = segment_->Len;
    } else {
      offset_ = 0;
      delta = 0;
    }
  }
  while (delta > 0) {
    int32_t room = segment_->Len - offset_;
    if (delta < room) {
      offset_ += delta;
      delta = 0;
    } else if (segment_->Next) {
      delta -= room;
      segment_ = segment_->Next;
      offset_ = 0;
    } else {
      offset_ = segment_->Len;
      delta = 0;
    }
  }
  position_ = position;
}

int64_t TEdStream::Read(void* buffer, int64_t count) {
  auto* out = static_cast<char*>(buffer);
  int64_t done = 0;
  while (segment_ && done < count && position_ < count_) {
    int64_t n = std::min<int64_t>({count - done, segment_->Len - offset_, count_ - position_});
    if (n <= 0) break;
    std::memcpy(out + done, segment_->Data + offset_, static_cast<size_t>(n));
    done += n;
    offset_ += static_cast<int32_t>(n);
    position_ += static_cast<int32_t>(n);
    if (offset_ == segment_->Len) {
      segment_ = segment_->Next;  // null at the end of the text
      offset_ = 0;
    }
  }
  return done;
}

int64_t TEdStream::Write(const void*, int64_t) { throw EStreamError(LoadStr(SReadOnlyStreamWrite)); }

int64_t TEdStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::soBeginning:
      SetYYpos(static_cast<int32_t>(offset));
      break;
    case TSeekOrigin::soCurrent:
      if (offset != 0) SetYYpos(position_ + static_cast<int32_t>(offset));
      break;
    case TSeekOrigin::soEnd:
      if (control_) SetYYpos(count_ - static_cast<int32_t>(offset));
      break;
  }
  return position_;
}
