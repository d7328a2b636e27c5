// The store, its line helpers and the read-only buffer stream.
#include "editor/control/control_parts.h"
#include "editor/document/text_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/fast_memory_stream.h"
#include "editor/document/breakpoints.h"
#include "editor/document/line_pool.h"
#include "editor/document/undo_stack.h"
#include "editor/editor_fixture.h"

TEST(TextStore, ANewStoreIsEmpty) {
  TTextStore store;
  EXPECT_EQ(store.FirstLine(), nullptr);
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
  EXPECT_EQ(store.FirstLine(), a);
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
    for (TLine* l = store.FirstLine(); l; l = l->Next()) all += l->Text();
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
  EXPECT_EQ(store.FirstLine(), front[0]);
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
    for (TLine* l = store.FirstLine(); l && row <= to; start += l->Len, l = l->Next(), ++row) {
      if (row < from) continue;
      int32_t found = -1;
      ASSERT_EQ(store.LineAtRow(row, found), l) << what << " row " << row;
      ASSERT_EQ(found, start) << what << " row " << row;
    }
  };
  // Rows changed are found by walking, so that the row looked up last stays the one before.
  auto walk = [&](int32_t row) {
    TLine* l = store.FirstLine();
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
  // The last block handed out grows where it is; another one's characters move out.
  TLine* last = NewLine("last\r", &pool);
  SetLineText(last, std::string(200, 'l'), &pool);
  EXPECT_FALSE(last->Storage & TLine::lsOutside);
  SetLineText(a, std::string(300, 'x'), &pool);
  EXPECT_EQ(a->Len, 300);
  EXPECT_TRUE(a->Storage & TLine::lsOutside);
  EXPECT_EQ(last->Text(), std::string(200, 'l'));
  DisposeLine(a, &pool);
  TLine* b = NewLine("hullo", &pool);
  EXPECT_EQ(static_cast<void*>(a), static_cast<void*>(b));
  TLine* c = NewLine("x", nullptr);
  EXPECT_EQ(c->Next(), nullptr);
  DisposeLine(c);
  DisposeLine(nullptr);
  DisposeLine(b, &pool);
  DisposeLine(last, &pool);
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

// A row's block is as long as its text: characters typed in, texts that grow and shrink, with
// or without highlight bytes, keep to the row's own memory and leave its neighbours' alone
// (the address sanitizer sees every byte read or written beyond the block).
TEST(TextStore, RowsGrowAndShrinkInTheirOwnMemory) {
  const std::initializer_list<size_t> lengths = {0, 1, 2, 3, 4, 5, 7, 8, 11, 300, 1000, 2046};
  for (const bool formats : {false, true}) {
    for (const size_t from : lengths) {
      for (const size_t to : lengths) {
        TTextStore store;
        TLine* before = store.NewSegment("before\r");
        TLine* line = store.NewSegment(std::string(from, 'a'));
        TLine* after = store.NewSegment("after");
        after->SetContinuation(true);
        store.LinkAfter(nullptr, before);
        store.LinkAfter(before, line);
        store.LinkAfter(line, after);
        store.NumChars = static_cast<int32_t>(from) + 12;
        if (formats) std::memset(store.AllocFormats(line), 7, line->Len);
        const std::string text(to, 'b');
        store.ReplaceText(line, text);
        store.NumChars = static_cast<int32_t>(to) + 12;
        ASSERT_EQ(line->Text(), text) << from << " " << to;
        // Typed in at the front, in the block's room while it has some, then beyond.
        std::string typed = text;
        for (int i = 0; i < 6 && typed.size() < kMaxSegmentLen; ++i) {
          if (formats && i == 3) std::memset(store.AllocFormats(line), 9, line->Len);
          store.InsertCharAt(line, 0, 'x');
          typed.insert(typed.begin(), 'x');
          ++store.NumChars;
          ASSERT_EQ(line->Text(), typed) << from << " " << to << " " << i;
        }
        ASSERT_EQ(store.CheckInvariants(), "") << from << " " << to;
        EXPECT_EQ(before->Text(), "before\r");
        EXPECT_EQ(after->Text(), "after");
        store.ReplaceText(line, std::string(from, 'c'));
        EXPECT_EQ(line->Text(), std::string(from, 'c'));
      }
    }
  }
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

// After a load the pool gives the part of its last large slab that nothing took back to the
// system; what comes next goes into small slabs, and every row and node keeps its bytes.
TEST(LinePool, TrimGivesBackWhatTheLastLargeSlabDoesNotHold) {
  TLinePool pool;
  std::vector<TLine*> lines;
  std::vector<uint64_t*> nodes;  // as the index's, taken from the top of the slabs
  auto text = [](size_t i, char c) { return std::to_string(i) + std::string(100, c); };
  auto node = [&] {
    auto* words = static_cast<uint64_t*>(pool.AllocateAligned(64 * sizeof(uint64_t)));
    ASSERT_EQ(reinterpret_cast<uintptr_t>(words) % alignof(uint64_t), 0u);
    std::fill(words, words + 64, nodes.size());
    nodes.push_back(words);
  };
  for (size_t i = 0; i < 40000; ++i) {
    lines.push_back(NewLine(text(i, 'x'), &pool));
    if (i % 64 == 0) node();
  }
  const size_t mapped = pool.Mapped();
  ASSERT_GT(mapped, 0u);
  pool.Trim();
  const size_t trimmed = pool.Mapped();
  EXPECT_LT(trimmed, mapped);
  EXPECT_EQ(trimmed % static_cast<size_t>(sysconf(_SC_PAGESIZE)), 0u);
  pool.Trim();
  EXPECT_EQ(pool.Mapped(), trimmed);
  for (size_t i = 0; i < 2000; ++i) {
    lines.push_back(NewLine(text(40000 + i, 'y'), &pool));
    if (i % 64 == 0) node();
  }
  EXPECT_EQ(pool.Mapped(), trimmed);
  for (size_t n = 0; n < nodes.size(); ++n)
    ASSERT_EQ(std::count(nodes[n], nodes[n] + 64, n), 64) << n;
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i]->Text(), text(i, i < 40000 ? 'x' : 'y'));
  // Rows grow and shrink in the memory that is left.
  for (size_t i = 0; i < lines.size(); i += 7) SetLineText(lines[i], std::string(300, 'z'), &pool);
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i]->Text(), i % 7 ? text(i, i < 40000 ? 'x' : 'y') : std::string(300, 'z'));
  for (TLine* l : lines) DisposeLine(l, &pool);
  for (uint64_t* words : nodes) pool.ReleaseAligned(words, 64 * sizeof(uint64_t));
  pool.Clear();
  EXPECT_EQ(pool.Reserved(), 0u);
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

namespace {
// An editor as the document sees it: rows as the store counts them, and a log of what it is told.
class TRecordingEditor : public TTextStoreListener {
 public:
  TRecordingEditor(const TTextStore& store, std::string name, std::vector<std::string>& log)
      : store_(store), name_(std::move(name)), log_(log) {}

  void StoreMarksRepaint() override { Tell("repaint"); }
  int32_t StoreRowOfChar(int32_t index) override {
    int32_t row = 0, start = 0;
    store_.LineAtChar(index, row, start);
    return row;
  }
  int32_t StoreRowStart(int32_t row) override {
    int32_t start = 0;
    store_.LineAtRow(row, start);
    return start;
  }
  void StoreBreakpointFree(TSM_Breakpoints*, TSM_BreakpointData* d) override { Tell("free " + std::to_string(d->Line)); }
  void StoreBreakpointChange(TSM_Breakpoints*, TSM_BreakpointData* d) override { Tell("change " + std::to_string(d->Line)); }
  void StoreBookmarkFree(TObject*, const std::string& name) override { Tell("bookmark " + name); }
  void StoreMarkFree(int32_t) override { Tell("mark free"); }
  void StoreMarkChange(int32_t) override { Tell("mark change"); }
  void StoreTrackFree(TLineTrack*, int32_t id) override { Tell("track " + std::to_string(id)); }

 private:
  void Tell(const std::string& what) { log_.push_back(name_ + ": " + what); }
  const TTextStore& store_;
  std::string name_;
  std::vector<std::string>& log_;
};
}  // namespace

// The document knows its editors only as listeners: it runs without a control, its marks
// report to the one editor ReportTo names, and an editor that left and went is told nothing
// (AddressSanitizer sees a call into it), not even when the document frees its marks after it.
TEST(TextStore, MarksReportToTheEditorNamedAndNeverToOneThatLeft) {
  std::vector<std::string> log;
  auto store = std::make_unique<TTextStore>();
  for (std::string_view text : {"a\r", "bb\r", "c"}) store->LinkAfter(store->LastLine(), store->NewSegment(text));
  store->NumChars = 6;
  TRecordingEditor second(*store, "second", log);
  {
    TRecordingEditor first(*store, "first", log);
    store->AttachEditor(&first);
    store->AttachEditor(&second);
    store->AttachEditor(&first);
    EXPECT_EQ(store->EditorCount(), 2u);
    EXPECT_EQ(store->FirstEditor(), &first);
    store->ReportTo(&first);
    TSM_BreakpointData* mark = store->Breakpoints->EnableBreakpointAtLine(1);
    EXPECT_EQ(mark->CharOffset, 2);
    EXPECT_EQ(mark->CurrentLine(), 1);
    store->CodeBreak->MoveCodeBreakLineTo(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first: change 1", "first: repaint", "first: repaint"}));
    // First leaves, as a control leaves its document: the marks report to who stays.
    store->DetachEditor(&first);
    EXPECT_FALSE(store->HasEditor(&first));
    store->ReportTo(store->FirstEditor());
    store->HandTracksTo(store->FirstEditor());
  }
  log.clear();
  // A character typed at the start of the marked row keeps the mark there (the row asked of
  // the editor that stays); the execution point further down moves.
  int32_t start = 0;
  store->ReplaceText(store->LineAtRow(1, start), "ybb\r");
  store->NumChars = 7;
  store->TextChanged(2, 1);
  EXPECT_EQ(store->Breakpoints->Item(0)->CharOffset, 2);
  EXPECT_EQ(store->CodeBreak->CharOffset(), 6);
  store->Breakpoints->DisableBreakpointAtLine(1);
  EXPECT_EQ(log, (std::vector<std::string>{"second: repaint", "second: change 1", "second: repaint"}));
  log.clear();
  store.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"second: free 1", "second: repaint"}));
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
  EXPECT_EQ(TControlParts::Store(c)->EditorCount(), 1u);
  EXPECT_TRUE(TControlParts::Store(c)->HasEditor(&c));
  EXPECT_EQ(TControlParts::Store(c)->Breakpoints->EditControl, &c);
  EXPECT_EQ(TControlParts::Store(c)->CodeBreak->EditControl, &c);
  TControlParts::Store(c)->AttachEditor(&c);
  EXPECT_EQ(TControlParts::Store(c)->EditorCount(), 1u);
}
