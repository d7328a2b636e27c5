/*
 * Keeps a segment, an offset into it and a reported position in step. Most moves end in Place,
 * which publishes the window read by the base's inline forms, and then recompute bound_. SetYYpos
 * records in overshoot_ how far the position may run past either end of the text, and Place keeps
 * the window empty while overshoot_ is nonzero. yyadvance applies the limit set by BeginToken by
 * pulling lastIndex_ back to the segment edge it crosses, so yyeof ends the token there.
 */
#include "editor/document/ed_stream.h"

#include <algorithm>
#include <cstring>

#include "editor/document/line.h"
#include "editor/document/text_store.h"
#include "platform/string_table.h"

TEdStream::TEdStream(const TTextStore* store) : store_(store), count_(store ? store->NumChars : 0) {}

int32_t TEdStream::Offset() const { return segment_ ? static_cast<int32_t>(cur_ - segment_->Data()) : 0; }

inline void TEdStream::Place(TLine* segment, int32_t offset, int32_t overshoot) {
  segment_ = segment;
  // Every placement clears leaf_; yyadvance sets it again after a step found through NextSegment.
  leaf_ = nullptr;
  overshoot_ = overshoot;
  if (!segment) {
    cur_ = first_ = last_ = readable_ = nullptr;
    return;
  }
  char* const data = segment->Data();
  cur_ = data + offset;
  if (overshoot != 0) {
    // An empty window: every move goes through the virtual operations.
    first_ = cur_ + 1;
    last_ = cur_ - 1;
    readable_ = nullptr;
  } else {
    first_ = data;
    // For an empty segment last_ is data itself.
    last_ = data + std::max(segment->Len - 1, 0);
    readable_ = data + segment->Readable();
  }
}

void TEdStream::UseBuffer(TLine* segment, int32_t offset, int32_t start) {
  Place(segment, offset);
  pos_ = start + offset;
  count_ = store_ ? store_->NumChars : 0;
  // The whole text again: no token's limit holds.
  tokenLimit_ = 0;
  // With empty text lastIndex_ is 0, so yyeof answers false until the position passes 0.
  lastIndex_ = count_ > 0 ? count_ - 1 : 0;
  bound_ = Bound();
}

void TEdStream::yyadvance() {
  if (!segment_) return;
  // The lexer steps off a row's last character once a row, into the next row: the step
  // then needs none of the cases below.
  if (cur_ == last_ && overshoot_ == 0 && tokenLimit_ == 0) {
    if (TLine* next = segment_->Next()) {
      char* const data = next->Data();
      segment_ = next;
      cur_ = first_ = data;
      last_ = data + std::max(next->Len - 1, 0);
      readable_ = data + next->Readable();
      ++pos_;
      bound_ = Bound();
      return;
    }
  }
  // The lexer steps off a row's last character once a row: its offset is known.
  const int32_t offset = cur_ == last_ && overshoot_ == 0 ? static_cast<int32_t>(last_ - first_) : Offset();
  if (offset >= segment_->Len - 1) {
    const TLineLeaf* leaf;
    int slot;
    if (TLine* next = NextSegment(leaf, slot)) {
      Place(next, 0, overshoot_);
      leaf_ = leaf;
      slot_ = slot;
      ++pos_;
      // Example: BeginToken(10) at position 95, then a step onto a segment starting at 107 (12 ≥
      // 10). lastIndex_ becomes 106, so yyeof answers true at 107.
      if (tokenLimit_ > 0 && pos_ - tokenStart_ >= tokenLimit_) lastIndex_ = pos_ - 1;
    } else {
      // Past the last character the position stays where the text ends.
      if (offset == segment_->Len - 1) ++pos_;
      // The stream stands on the terminating 0 at Len. Later advances land here again, with offset
      // Len rather than Len - 1, so the position stops growing.
      Place(segment_, segment_->Len, overshoot_);
    }
  } else {
    Place(segment_, offset + 1, overshoot_);
    ++pos_;
  }
  bound_ = Bound();
}

TLine* TEdStream::NextSegment(const TLineLeaf*& leaf, int& slot) const {
  leaf = leaf_ ? leaf_ : segment_->Leaf();
  slot = leaf_ ? slot_ : segment_->Slot();
  if (!leaf) return nullptr;
  if (++slot < leaf->Count) return leaf->Items[slot];
  leaf = leaf->NextLeaf;
  slot = 0;
  return leaf ? leaf->Items[0] : nullptr;
}

void TEdStream::yyretard() {
  if (!segment_) return;
  if (const int32_t offset = Offset(); offset > 0) {
    Place(segment_, offset - 1, overshoot_);
    --pos_;
  } else if (segment_->Prev()) {
    Place(segment_->Prev(), segment_->Prev()->Len - 1, overshoot_);
    --pos_;
  }
  bound_ = Bound();
}

void TEdStream::SetYYpos(int32_t position) {
  if (!segment_) return;
  TLine* segment = segment_;
  int32_t offset = Offset();
  // The distance is measured from where the stream really stands, which is the reported position
  // minus the overshoot.
  int64_t move = static_cast<int64_t>(position) - (pos_ - overshoot_);
  while (move < 0) {
    if (-move <= offset) {
      offset += static_cast<int32_t>(move);
      move = 0;
    } else if (!segment->Prev()) {
      move += offset;
      offset = 0;
      break;
    } else {
      move += offset;
      segment = segment->Prev();
      // Offset Len of the previous segment is the same place as offset 0 of this one, so the next
      // pass subtracts the rest from there.
      offset = segment->Len;
    }
  }
  while (move > 0) {
    if (offset + move < segment->Len) {
      offset += static_cast<int32_t>(move);
      move = 0;
    } else if (!segment->Next()) {
      // Example: at offset 2 of a last segment of length 5 with position 10, SetYYpos(20) gives
      // MOVE 10. The segment holds 3 more characters, so the stream stands at offset 5, overshoot
      // 7, and reports 20.
      move -= segment->Len - offset;
      offset = segment->Len;
      break;
    } else {
      move -= segment->Len - offset;
      segment = segment->Next();
      offset = 0;
    }
  }
  pos_ = position;
  // Whatever MOVE could not cover becomes the overshoot, which is negative before the text's
  // start.
  Place(segment, offset, static_cast<int32_t>(move));
  bound_ = Bound();
}

int64_t TEdStream::Read(void* buffer, int64_t count) {
  char* out = static_cast<char*>(buffer);
  int64_t done = 0;
  while (segment_ && count > done && pos_ - overshoot_ < count_ && Offset() < segment_->Len) {
    const int32_t offset = Offset();
    // N is limited by the rest of the request, the rest of the segment and the rest of the text.
    const int64_t n = std::min<int64_t>({count - done, segment_->Len - offset, count_ - (pos_ - overshoot_)});
    std::memcpy(out + done, segment_->Data() + offset, static_cast<size_t>(n));
    done += n;
    pos_ += static_cast<int32_t>(n);
    // At the text's end the stream is left without a segment.
    if (offset + n == segment_->Len) Place(segment_->Next(), 0, overshoot_);
    else Place(segment_, static_cast<int32_t>(offset + n), overshoot_);
  }
  bound_ = Bound();
  return done;
}

int64_t TEdStream::Write(const void*, int64_t) { throw EStreamError(LoadStr(SReadOnlyStreamWrite)); }

int64_t TEdStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::soBeginning: SetYYpos(static_cast<int32_t>(offset)); break;
    case TSeekOrigin::soCurrent:
      if (offset != 0) SetYYpos(static_cast<int32_t>(pos_ + offset));
      break;
    case TSeekOrigin::soEnd:
      // Without a store, a seek from the end leaves the stream where it is.
      if (store_) SetYYpos(static_cast<int32_t>(count_ - offset));
      break;
  }
  // A stream without a segment ignores any move and answers its old position.
  return pos_;
}
