#pragma once
// The lexer protocol over an editor's text: the current character and position, moving
// one character either way, and the end test. Positions are 0-based character indexes
// into the whole text, every line end counting one character.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/stream.h"

class TCustomEdStream : public TStream {
 public:
  // The character at the position; 0 past the end of the text.
  virtual char GetYYchar() = 0;
  virtual int32_t GetYYpos() = 0;
  virtual void SetYYpos(int32_t position) = 0;
  virtual bool yyeof() = 0;
  virtual void yyadvance() = 0;
  virtual void yyretard() = 0;
  // Offset of the current character within its line segment (the position for a stream
  // that has a single segment).
  virtual int32_t GetSegOffset() { return GetYYpos(); }

  const char* ClassName() const override { return "TCustomEdStream"; }

  // Inline forms of the protocol, for the lexer's inner loops: they answer as the virtual
  // operations do, without a call while the stream stands inside the buffer it has
  // published (see below), and through the virtual operations otherwise.
  char Ch() { return cur_ ? *cur_ : GetYYchar(); }
  int32_t Pos() { return cur_ ? pos_ : GetYYpos(); }
  bool Eof() { return cur_ ? pos_ > lastIndex_ : yyeof(); }
  void Advance() {
    if (cur_ < last_) {
      ++cur_;
      ++pos_;
    } else {
      yyadvance();
    }
  }
  void Retard() {
    if (cur_ > first_) {
      --cur_;
      --pos_;
    } else {
      yyretard();
    }
  }
  // Advances over the characters for which PRED holds until the text ends, as stepping with
  // Eof, Ch and Advance would; answers by how many positions the stream moved. Inside the
  // published buffer it runs over the bytes directly.
  // With BLOCK (see AdvanceWhileInBuffer) sixteen characters are tried at once.
  template <class TPred, class TBlock = std::nullptr_t>
  int32_t AdvanceWhile(TPred pred, TBlock block = nullptr) {
    const int32_t from = Pos();
    for (;;) {
      AdvanceWhileInBuffer(pred, block);
      // At the buffer's edge (or without one) a step goes the ordinary way.
      if (Eof() || !pred(Ch())) break;
      const int32_t before = Pos();
      Advance();
      if (Pos() == before) break;
    }
    return Pos() - from;
  }
  // Advances over the characters for which PRED holds without leaving the published buffer:
  // it never steps off the buffer's last character, so the stream stays where a step needs no
  // virtual call. Answers by how many positions the stream moved (0 without a buffer).
  // BLOCK, when given, answers for the sixteen characters from an address at once (bit i:
  // PRED holds for the character i further on): a run then ends without a branch on each
  // character where sixteen lie before the bound.
  template <class TPred, class TBlock = std::nullptr_t>
  int32_t AdvanceWhileInBuffer(TPred pred, TBlock block = nullptr) {
    const char* end = bound_;
    if (!end) {
      if (!cur_ || pos_ > lastIndex_) return 0;
      end = Bound();
    }
    const char* p = cur_;
    bool ended = false;
    if constexpr (!std::is_same_v<TBlock, std::nullptr_t>) {
      // Blocks may be loaded past the bound as far as the buffer is readable (most rows are
      // shorter than a block); what lies beyond the bound is not taken.
      const char* const loadEnd = readable_ > end ? readable_ : end;
      while (!ended && end > p && loadEnd - p >= 16) {
        const int taken = std::countr_one(static_cast<uint32_t>(block(p)) & 0xFFFFu);
        if (taken >= end - p) {
          p = end;
          ended = true;
        } else {
          p += taken;
          ended = taken < 16;
        }
      }
    }
    if (!ended)
      while (p < end && pred(*p)) ++p;
    const auto moved = static_cast<int32_t>(p - cur_);
    cur_ = p;
    pos_ += moved;
    return moved;
  }
  // The address of the current character in the published buffer; null without one.
  const char* Here() const { return cur_; }
  // The two characters after the current one, when the published buffer holds both before
  // the text's end; false otherwise.
  bool PeekTwo(char& c1, char& c2) const {
    if (!cur_ || last_ - cur_ < 2 || lastIndex_ - pos_ < 2) return false;
    c1 = cur_[1];
    c2 = cur_[2];
    return true;
  }
  void SetPos(int32_t position) {
    const int64_t move = static_cast<int64_t>(position) - pos_;
    if (cur_ && move >= first_ - cur_ && move <= last_ - cur_) {
      cur_ += move;
      pos_ = position;
    } else {
      SetYYpos(position);
    }
  }

 protected:
  // A stream that walks a buffer in place publishes here the address of the current
  // character (null: nothing published, every inline form calls the virtual operation), the
  // first and last characters between which moving one character changes nothing but the
  // address and the position, the position and the last index (yyeof is position > last
  // index). FIRST > LAST (an empty window) leaves only the reading forms inline.
  const char* cur_ = nullptr;
  const char* first_ = nullptr;
  const char* last_ = nullptr;
  int32_t pos_ = 0;
  int32_t lastIndex_ = 0;
  // One bound of a run in the published buffer: the buffer's last character (which a run does
  // not take) or just past the text's last index, whichever comes first. A move of the
  // current character and the position together keeps it. A stream that sets it (null: not
  // kept, worked out at each run) sets it anew, with Bound(), wherever it changes the buffer,
  // the last index or one of the current character and the position alone.
  const char* bound_ = nullptr;
  const char* Bound() const {
    if (!cur_) return nullptr;
    return last_ - cur_ <= lastIndex_ - pos_ ? last_ : cur_ + (lastIndex_ - pos_ + 1);
  }
  // The end of the bytes from FIRST on that may be read, though not taken, beyond LAST (null:
  // none beyond it): blocks of sixteen characters are loaded up to it.
  const char* readable_ = nullptr;
};
