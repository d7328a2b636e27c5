// The inline forms of the lexer protocol over a published window: a run read sixteen
// characters at a time may load bytes past the window, but never takes them.
#include "base/custom_ed_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A text published as one window of WINDOW characters from its start; READABLE bytes from
// the start may be loaded (what lies past the window stands for a neighbour's bytes).
class TWindowStream : public TCustomEdStream {
 public:
  TWindowStream(std::string text, int32_t window, int32_t readable) : text_(std::move(text)) {
    cur_ = first_ = text_.data();
    last_ = text_.data() + window - 1;
    lastIndex_ = window - 1;
    readable_ = text_.data() + readable;
  }
  char GetYYchar() override { return cur_ ? *cur_ : '\0'; }
  int32_t GetYYpos() override { return pos_; }
  void SetYYpos(int32_t position) override { pos_ = position; }
  bool yyeof() override { return pos_ > lastIndex_; }
  // Off the window's last character the text ends.
  void yyadvance() override {
    ++pos_;
    cur_ = nullptr;
  }
  void yyretard() override {}
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t, TSeekOrigin) override { return pos_; }
  int64_t Size() override { return lastIndex_ + 1; }

 private:
  std::string text_;
};

bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }
// Bit i: the character I further on is a letter.
unsigned Letters16(const char* p) {
  unsigned mask = 0;
  for (int i = 0; i < 16; ++i) mask |= unsigned{IsLetter(p[i])} << i;
  return mask;
}

}  // namespace

TEST(CustomEdStream, BlocksLoadedPastTheWindowTakeNothingBeyondIt) {
  struct Case {
    int32_t window;      // letters in the window, all of it letters
    int32_t start;       // where the run starts
  } cases[] = {{1, 0}, {5, 0}, {5, 3}, {15, 0}, {16, 0}, {17, 0}, {17, 1}, {31, 0}, {40, 7}};
  for (const Case& c : cases) {
    // Letters go on past the window: a run that takes them leaves it.
    TWindowStream s(std::string(64, 'q'), c.window, 64);
    s.SetPos(c.start);
    // Inside the buffer the run stops on the window's last character ...
    EXPECT_EQ(s.AdvanceWhileInBuffer(IsLetter, Letters16), c.window - 1 - c.start) << c.window << "/" << c.start;
    EXPECT_EQ(s.Pos(), c.window - 1);
    EXPECT_EQ(s.Ch(), 'q');
    // ... and a whole run takes that one too, and ends with the text.
    s.SetPos(c.start);
    EXPECT_EQ(s.AdvanceWhile(IsLetter, Letters16), c.window - c.start) << c.window << "/" << c.start;
    EXPECT_TRUE(s.Eof());
  }
  // A run that ends inside the window ends there, read in blocks or not.
  TWindowStream s("abcdefgh" "1bcdefghijklmnopqrstuvwxyz", 30, 34);
  EXPECT_EQ(s.AdvanceWhile(IsLetter, Letters16), 8);
  EXPECT_EQ(s.Ch(), '1');
}
