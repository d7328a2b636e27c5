// The store, its line helpers and the read-only buffer stream.
#include "editor/control/control_parts.h"
#include "editor/document/text_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/fast_memory_stream.h"
#include "editor/document/line_pool.h"
#include "editor/document/undo_stack.h"
#include "editor/editor_fixture.h"

TEST(TextStore, ANewStoreIsEmpty) {
  TTextStore store;
  EXPECT_EQ(store.Buffer, nullptr);
  EXPECT_EQ(store.NumLines, 0);
  EXPECT_EQ(store.NumChars, 0);
  EXPECT_EQ(store.MaxLength, 1);
  EXPECT_EQ(store.SelLineStyle, lsCRLF);
  EXPECT_NE(store.UndoStack, nullptr);
  for (uint8_t i = 0; i < 10; ++i) EXPECT_EQ(store.GetBookmarkCol(i), 0);
  store.SetBookmarkCol(3, 12);
  EXPECT_EQ(store.GetBookmarkCol(3), 12);
  EXPECT_EQ(store.GetBookmarkCol(10), 0);  // out of range reads nothing
  EXPECT_EQ(store.CheckInvariants(), "");
}

TEST(TextStore, LinkingKeepsCountsIndexAndLengths) {
  TTextStore store;
  TLine* a = store.NewSegment("abc\r");
  TLine* b = store.NewSegment("de");
  store.LinkAfter(nullptr, b);
  store.LinkAfter(nullptr, a);
  store.NumChars = 6;
  EXPECT_EQ(store.Buffer, a);
  EXPECT_EQ(store.LastLine(), b);
  EXPECT_EQ(store.NumLines, 2);
  EXPECT_EQ(store.LineStart(b), 4);
  EXPECT_EQ(store.LineRow(b), 1);
  EXPECT_EQ(store.NumBreaks(), 1);
  EXPECT_EQ(store.MaxLength, 4);
  EXPECT_EQ(store.CheckInvariants(), "");
  store.ReplaceText(a, "a\r");
  store.NumChars = 4;
  store.RecomputeMaxLength();
  EXPECT_EQ(store.MaxLength, 2);
  store.InsertCharAt(b, 1, '\t');
  store.NumChars = 5;
  EXPECT_EQ(b->Text(), "d\te");
  EXPECT_TRUE(b->Flags & lfHasTab);
  store.TopLine = b;
  store.Unlink(b);
  EXPECT_EQ(store.TopLine, nullptr);
  store.DisposeSegment(b);
  store.NumChars = 2;
  EXPECT_EQ(store.CheckInvariants(), "");
}

TEST(TextStore, RunsOfSegmentsLinkAsOneByOne) {
  TTextStore store;
  auto run = [&](std::initializer_list<const char*> texts) {
    std::vector<TLine*> lines;
    for (const char* t : texts) lines.push_back(store.NewSegment(t));
    return lines;
  };
  auto text = [&] {
    std::string all;
    for (TLine* l = store.Buffer; l; l = l->Next()) all += l->Text();
    return all;
  };
  std::vector<TLine*> first = run({"bb\r", "cccc\r"});
  store.LinkRunAfter(nullptr, first.data(), 2);  // into the empty store
  std::vector<TLine*> front = run({"a\r"});
  store.LinkRunAfter(nullptr, front.data(), 1);  // at the head
  std::vector<TLine*> end = run({"eeeeeeee\r", "f"});
  store.LinkRunAfter(store.LastLine(), end.data(), 2);  // at the end
  std::vector<TLine*> inside = run({"dd\r"});
  store.LinkRunAfter(first[1], inside.data(), 1);
  store.LinkRunAfter(first[1], inside.data(), 0);  // nothing
  store.NumChars = 23;
  EXPECT_EQ(text(), "a\rbb\rcccc\rdd\reeeeeeee\rf");
  EXPECT_EQ(store.Buffer, front[0]);
  EXPECT_EQ(store.LastLine(), end[1]);
  EXPECT_EQ(store.NumLines, 6);
  EXPECT_EQ(store.MaxLength, 9);
  EXPECT_EQ(store.LineRow(end[0]), 4);
  EXPECT_EQ(store.LineStart(inside[0]), 10);
  EXPECT_EQ(store.CheckInvariants(), "");
}

TEST(TextStore, CheckInvariantsNamesWhatIsWrong) {
  TTextStore store;
  TLine* a = store.NewSegment("abc");
  store.LinkAfter(nullptr, a);
  EXPECT_NE(store.CheckInvariants().find("NumChars"), std::string::npos);
  store.NumChars = 3;
  TLine* b = store.NewSegment("def");
  store.LinkAfter(a, b);
  store.NumChars = 6;
  EXPECT_NE(store.CheckInvariants().find("continuation"), std::string::npos);
  store.SetMarkBits(b, mbContinuation);
  EXPECT_EQ(store.CheckInvariants(), "");
}

// Rows looked up one after the other are found with a step from the last one; a row that
// comes, goes or changes its length in between does not leave a stale answer.
TEST(TextStore, RowLookupsOneAfterTheOtherFollowEveryChange) {
  TTextStore store;
  TLine* prev = nullptr;
  for (int i = 0; i < 300; ++i) {
    TLine* line = store.NewSegment("row " + std::to_string(i) + "\r");
    store.LinkAfter(prev, line);
    store.NumChars += line->Len;
    prev = line;
  }
  auto expectRows = [&](const char* what, int32_t from, int32_t to) {
    int32_t row = 0, start = 0;
    for (TLine* l = store.Buffer; l && row <= to; start += l->Len, l = l->Next(), ++row) {
      if (row < from) continue;
      int32_t found = -1;
      ASSERT_EQ(store.LineAtRow(row, found), l) << what << " row " << row;
      ASSERT_EQ(found, start) << what << " row " << row;
    }
  };
  // Rows changed are found by walking, so that the row looked up last stays the one before.
  auto walk = [&](int32_t row) {
    TLine* l = store.Buffer;
    while (row-- > 0) l = l->Next();
    return l;
  };
  int32_t start = 0;
  expectRows("in turn", 0, 299);
  // Each change lies above the row looked up last, or is that row.
  store.LineAtRow(50, start);
  store.ReplaceText(walk(10), "a much longer row ten\r");
  expectRows("after a length changed above", 50, 60);
  store.LineAtRow(70, start);
  TLine* gone = walk(20);
  store.Unlink(gone);
  store.DisposeSegment(gone);
  expectRows("after a row above went", 70, 80);
  store.LineAtRow(90, start);
  store.LinkAfter(walk(30), store.NewSegment("new\r"));
  expectRows("after a row above came", 90, 100);
  store.LineAtRow(110, start);
  store.InsertCharAt(walk(5), 0, 'x');
  expectRows("after a character came above", 110, 120);
  store.LineAtRow(130, start);
  gone = walk(130);
  store.Unlink(gone);
  store.DisposeSegment(gone);
  expectRows("after the row itself went", 130, 140);
}

TEST(LineHelpers, NormaliseReverseAndCharacterSets) {
  EXPECT_EQ(Normalise({5, 2}), (TChRange{2, 5}));
  EXPECT_EQ(Normalise({2, 5}), (TChRange{2, 5}));
  EXPECT_EQ(StrReverse("abc"), "cba");
  EXPECT_EQ(StrReverse(""), "");
  auto set = CharSetOf(">|:");
  EXPECT_TRUE(set.test('|'));
  EXPECT_FALSE(set.test('a'));
  EXPECT_EQ(set.count(), 3u);
}

// Row colours are kept by the store: a segment has none until given, and a record that is
// disposed of and handed out again for another segment does not bring them back.
TEST(TextStore, RowColoursGoWithTheirSegment) {
  TTextStore store;
  TLine* a = store.NewSegment("a\r");
  store.LinkAfter(nullptr, a);
  EXPECT_EQ(store.LineColor(a), -1);
  EXPECT_EQ(store.LineTextColor(a), -1);
  store.SetLineColor(a, 0x123);
  store.SetLineTextColor(a, 0x456);
  EXPECT_EQ(store.LineColor(a), 0x123);
  EXPECT_EQ(store.LineTextColor(a), 0x456);
  store.SetLineColor(a, -1);
  EXPECT_EQ(store.LineColor(a), -1);
  EXPECT_EQ(store.LineTextColor(a), 0x456);
  store.Unlink(a);
  store.DisposeSegment(a);
  TLine* b = store.NewSegment("b\r");
  ASSERT_EQ(static_cast<void*>(a), static_cast<void*>(b));
  store.LinkAfter(nullptr, b);
  EXPECT_EQ(store.LineTextColor(b), -1);
  store.SetLineColor(b, 7);
  store.EraseAll();
  TLine* c = store.NewSegment("c");
  store.LinkAfter(nullptr, c);
  EXPECT_EQ(store.LineColor(c), -1);
}

TEST(LineHelpers, SegmentsFromAPoolAreRecycled) {
  TLinePool pool;
  TLine* a = NewLine("hello", &pool);
  EXPECT_EQ(a->Text(), "hello");
  EXPECT_EQ(a->Data()[a->Len], '\0');
  EXPECT_EQ(a->Flags & (lfRepaint | lfReparse), lfRepaint | lfReparse);
  // Growing past the record's own room moves the characters out.
  SetLineText(a, std::string(300, 'x'), &pool);
  EXPECT_EQ(a->Len, 300);
  DisposeLine(a, &pool);
  TLine* b = NewLine("hullo", &pool);
  EXPECT_EQ(static_cast<void*>(a), static_cast<void*>(b));
  TLine* c = NewLine("x", nullptr);
  EXPECT_EQ(c->Next(), nullptr);
  DisposeLine(c);
  DisposeLine(nullptr);
  DisposeLine(b, &pool);
}

// The characters and the highlight bytes of a row neither reach into each other nor into
// another row's memory, for any length, also after the text changes.
TEST(LineHelpers, HighlightBytesAndCharactersKeepApart) {
  TLinePool pool;
  std::vector<TLine*> lines;
  std::vector<std::string> texts;
  for (int len : {0, 1, 2, 3, 7, 8, 15, 16, 21, 100, 1000, 2046, 2047}) {
    texts.push_back(std::string(static_cast<size_t>(len), static_cast<char>('a' + len % 26)));
    lines.push_back(NewLine(texts.back(), &pool));
  }
  auto paint = [&](uint8_t code) {
    for (TLine* l : lines) std::memset(AllocFormats(l, &pool), code, l->Len);
  };
  auto check = [&](uint8_t code) {
    for (size_t i = 0; i < lines.size(); ++i) {
      TLine* l = lines[i];
      ASSERT_EQ(l->Text(), texts[i]);
      ASSERT_EQ(l->Data()[l->Len], '\0');
      ASSERT_NE(l->Formats(), nullptr);
      for (int k = 0; k < l->Len; ++k) ASSERT_EQ(l->Formats()[k], code) << texts[i].size();
    }
  };
  paint(0xAB);
  check(0xAB);
  // A text change drops the bytes; longer texts move out of the block, shorter ones stay.
  for (size_t i = 0; i < lines.size(); ++i) {
    texts[i] = i % 2 ? texts[i] + "xy" : texts[i].substr(0, texts[i].size() / 2);
    if (texts[i].size() > kMaxSegmentLen) texts[i].resize(kMaxSegmentLen);
    SetLineText(lines[i], texts[i], &pool);
    EXPECT_EQ(lines[i]->Formats(), nullptr);
  }
  paint(0x5C);
  check(0x5C);
  FreeFormats(lines[0]);
  EXPECT_EQ(lines[0]->Formats(), nullptr);
  for (TLine* l : lines) DisposeLine(l, &pool);
}

// A row's tab and high-byte flags follow its characters wherever the tab or the byte lies,
// also in a recycled block or buffer whose room still holds tabs and high bytes of before.
TEST(LineHelpers, RowsKnowWhetherTheyHoldTabsAndHighBytes) {
  TLinePool pool;
  const std::string dirt(64, '\t');
  const std::string highDirt(64, '\xC3');
  auto flags = [](const TLine* l) { return l->Flags & (lfHasTab | lfHasHighByte); };
  for (size_t len = 0; len <= 24; ++len) {
    for (size_t at = 0; at <= len; ++at) {  // AT == LEN: neither
      for (const char mark : {'\t', '\xC3'}) {
        std::string text(len, 'a');
        if (at < len) text[at] = mark;
        const int expected = at == len ? 0 : mark == '\t' ? lfHasTab : lfHasHighByte;
        // A block of the same size class given back full of tabs and high bytes first.
        DisposeLine(NewLine(dirt.substr(0, len), &pool), &pool);
        DisposeLine(NewLine(highDirt.substr(0, len), &pool), &pool);
        TLine* line = NewLine(text, &pool);
        ASSERT_EQ(flags(line), expected) << len << " " << at;
        ASSERT_EQ(line->Text(), text);
        // In a buffer of its own, of the least room highlight bytes allow.
        SetLineText(line, std::string(1, 'b'), &pool);
        AllocFormats(line, &pool);
        SetLineText(line, dirt.substr(0, 2), &pool);
        ASSERT_EQ(flags(line), lfHasTab);
        SetLineText(line, text, &pool);
        ASSERT_EQ(flags(line), expected) << len << " " << at;
        ASSERT_EQ(line->Text(), text);
        ASSERT_EQ(line->Data()[len], '\0');
        DisposeLine(line, &pool);
      }
    }
  }
}

// A long document outgrows the small slabs and goes on in large ones: every block stays
// its own, and blocks given back are handed out again.
TEST(LinePool, ALongDocumentGoesOnInLargeSlabsAndGivesThemBack) {
  TLinePool pool;
  std::vector<TLine*> lines;
  for (int i = 0; i < 40000; ++i) lines.push_back(NewLine(std::to_string(i) + std::string(120, 'x'), &pool));
  EXPECT_GT(pool.Reserved(), 4u * 1024 * 1024);
  EXPECT_GT(pool.Mapped(), 0u);
  for (int i = 0; i < 40000; ++i) ASSERT_EQ(lines[static_cast<size_t>(i)]->Text(), std::to_string(i) + std::string(120, 'x'));
  const size_t reserved = pool.Reserved();
  for (int i = 0; i < 40000; i += 2) DisposeLine(lines[static_cast<size_t>(i)], &pool);
  for (int i = 0; i < 40000; i += 2) lines[static_cast<size_t>(i)] = NewLine(std::to_string(i) + std::string(120, 'y'), &pool);
  EXPECT_EQ(pool.Reserved(), reserved);
  for (int i = 0; i < 40000; ++i)
    ASSERT_EQ(lines[static_cast<size_t>(i)]->Text(), std::to_string(i) + std::string(120, i % 2 ? 'x' : 'y'));
  for (TLine* l : lines) DisposeLine(l, &pool);
  // A document erased as a whole gives its slabs back; the next one (here on slabs kept for
  // reuse) starts afresh.
  pool.Clear();
  EXPECT_EQ(pool.Reserved(), 0u);
  for (int i = 0; i < 40000; ++i) lines[static_cast<size_t>(i)] = NewLine(std::to_string(i) + "z", &pool);
  for (int i = 0; i < 40000; ++i) ASSERT_EQ(lines[static_cast<size_t>(i)]->Text(), std::to_string(i) + "z");
  for (TLine* l : lines) DisposeLine(l, &pool);
}

TEST(FastMemoryStream, ReadsTheBufferAndRefusesWrites) {
  TFastMemoryStream stream("abc");
  EXPECT_EQ(stream.Size(), 3);
  char buf[4] = {};
  EXPECT_EQ(stream.Read(buf, 10), 3);
  EXPECT_STREQ(buf, "abc");
  try {
    stream.Write("x", 1);
    FAIL();
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), "Cannot write to a read-only stream");
  }
  stream.Initialize(static_cast<const char*>(nullptr));
  EXPECT_EQ(stream.Size(), 0);
  std::string withNul("a\0b", 3);
  stream.Initialize(std::string_view(withNul));
  EXPECT_EQ(stream.Size(), 3);
  stream.Seek(-1, TSeekOrigin::soEnd);
  EXPECT_EQ(stream.Read(buf, 1), 1);
  EXPECT_EQ(buf[0], 'b');
}

class ControlStoreTest : public EditorTest {};

TEST_F(ControlStoreTest, ClearEmptiesTextAndLog) {
  SetText("abc");
  Type('x');
  c.Clear();
  EXPECT_EQ(TControlParts::Store(c)->NumChars, 0);
  EXPECT_FALSE(c.GetModified());
  EXPECT_TRUE(TControlParts::View(c).FRedraw);
}

TEST_F(ControlStoreTest, TheControlIsAttachedToItsStoreAndItsMarks) {
  EXPECT_EQ(TControlParts::Store(c)->Editors, (std::vector<TCustomVizodiVidu*>{&c}));
  EXPECT_EQ(TControlParts::Store(c)->Breakpoints->EditControl, &c);
  EXPECT_EQ(TControlParts::Store(c)->CodeBreak->EditControl, &c);
  TControlParts::Store(c)->AttachEditor(&c);
  EXPECT_EQ(TControlParts::Store(c)->Editors.size(), 1u);
}
