#pragma once
// A randomised run of edits against a plain string model: the document must hold exactly
// the model's text after every change, keep its invariants, and undo and redo back to both
// ends. SETUP prepares the control first (word wrap, a measurer); with word wrap on, every
// logical line must also stay cut as a fresh re-format would cut it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/normalise.h"
#include "editor/document/undo_stack.h"

class TModelRun {
 public:
  explicit TModelRun(uint32_t seed, std::function<void(TCustomVizodiVidu&)> setup = {}) : rng_(seed) {
    if (setup) setup(c_);
    c_.OnTextChange = [this](TObject*, int32_t start, int32_t extent) {
      if (extent == 0 && start == 0)
        shadowLen_ = 0;
      else
        shadowLen_ += extent;
    };
  }

  // Edits between two full checks.
  int CheckEvery = 250;

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  char RandomChar() {
    static const std::string common = "abcdefghijklmnopqrstuvwxyz      ;{}()$@=\t";
    int r = Pick(0, 99);
    if (r < 80) return common[Pick(0, static_cast<int>(common.size()) - 1)];
    if (r < 88) return "\r\n"[Pick(0, 1)];
    if (r < 96) return static_cast<char>(Pick(0, 31));
    return static_cast<char>(Pick(128, 255));
  }

  std::string RandomText() {
    int r = Pick(0, 999);
    if (r < 300) return std::string(1, RandomChar());
    if (r < 975) {
      std::string text;
      int n = Pick(1, 40);
      for (int i = 0; i < n; ++i) {
        int k = Pick(0, 19);
        if (k == 0) {
          text += "\r\n";
        } else if (k == 1) {
          text += "\n\r";
        } else {
          text += RandomChar();
        }
      }
      return text;
    }
    if (r < 990) return std::string(Pick(2048, 6000), 'x');  // a line past the segment limit
    // A 20 KB paste with CR LF ends whose 8192nd character is the CR of a pair.
    std::string paste;
    while (paste.size() < 20000) paste += paste.size() % 61 == 0 ? "\r\n" : "p";
    paste[8191] = '\r';
    paste[8192] = '\n';
    paste[8190] = 'q';
    return paste;
  }

  TChRange RandomSelection(bool empty) {
    int32_t n = static_cast<int32_t>(model_.size());
    int32_t a = Pick(0, n);
    if (empty) return {a, a};
    int32_t span = model_.size() > 150000 ? Pick(0, 60000) : Pick(0, 300);
    int32_t b = std::min(n, a + span);
    return Pick(0, 1) ? TChRange{a, b} : TChRange{b, a};
  }

  void Select(TChRange range) { c_.Perform(SM_SELECTION, smSet, reinterpret_cast<intptr_t>(&range)); }

  void Edit() {
    int kind = Pick(0, 2);  // insert, replace, delete
    TChRange sel = RandomSelection(kind == 0);
    std::string text = kind == 2 ? std::string() : RandomText();
    Select(sel);
    TChRange r = Normalise(TControlParts::Selection(c_));
    if (steps_ == 0) firstSel_ = TControlParts::Selection(c_);
    bool bracket = Pick(0, 1) == 1;
    if (bracket) c_.UndoTransBegin(text.size() == 1 ? utTyping : utPaste);
    std::string_view view = text;
    c_.Perform(SM_REPLACESEL, 0, reinterpret_cast<intptr_t>(&view));
    if (bracket) c_.UndoTransEnd(text.size() == 1 ? utTyping : utPaste);
    ++steps_;
    std::string inserted = NormaliseText(text);
    model_.replace(r.Start, r.End - r.Start, inserted);
    int32_t caret = r.Start + static_cast<int32_t>(inserted.size());
    ASSERT_EQ(TControlParts::Selection(c_), (TChRange{caret, caret}));
  }

  // Cheap checks after every edit.
  void CheckCounts() {
    ASSERT_EQ(TControlParts::Store(c_)->NumChars, static_cast<int32_t>(model_.size()));
    ASSERT_EQ(shadowLen_, TControlParts::Store(c_)->NumChars);
    ASSERT_LE(TControlParts::Store(c_)->MaxLength, kMaxSegmentLen);
  }

  // The rows' lengths, top to bottom.
  std::vector<int> RowLengths() const {
    std::vector<int> lengths;
    for (TLine* l = TControlParts::Store(c_)->FirstLine(); l; l = l->Next()) lengths.push_back(l->Len);
    return lengths;
  }

  // With word wrap on, a re-format of the whole text changes nothing: every edit left its
  // lines cut as they should be.
  void CheckWrapped() {
    if (!c_.HasOption(smoWordWrap)) return;
    std::vector<TLine*> rows;
    for (TLine* l = TControlParts::Store(c_)->FirstLine(); l; l = l->Next()) rows.push_back(l);
    std::vector<int> lengths = RowLengths();
    c_.UpdateFormat(nullptr, nullptr);
    ASSERT_EQ(RowLengths(), lengths);
    size_t i = 0;
    for (TLine* l = TControlParts::Store(c_)->FirstLine(); l; l = l->Next(), ++i) ASSERT_EQ(l, rows[i]) << "row " << i << " rebuilt";
  }

  // Everything, now and then: text, invariants, and each logical line's rows.
  void CheckAll() {
    ASSERT_EQ(TControlParts::Store(c_)->CheckInvariants(), "");
    ASSERT_NO_FATAL_FAILURE(CheckWrapped());
    ASSERT_EQ(c_.Text(), model_);
    int32_t expectedRows = 0;
    size_t from = 0;
    while (from < model_.size()) {
      size_t cr = model_.find('\r', from);
      size_t len = (cr == std::string::npos ? model_.size() : cr + 1) - from;
      expectedRows += static_cast<int32_t>((len + kMaxSegmentLen - 1) / kMaxSegmentLen);
      from += len;
    }
    // Long lines may be cut in more places than needed after edits inside them; short
    // ones are always one row.
    ASSERT_GE(TControlParts::Store(c_)->NumLines, expectedRows);
    int32_t rows = 0;
    for (TLine* l = TControlParts::Store(c_)->FirstLine(); l; l = l->Next()) ++rows;
    ASSERT_EQ(rows, TControlParts::Store(c_)->NumLines);
  }

  // Undoes or redoes while there is a step; answers the number of steps.
  int Repeat(uint32_t canMessage, uint32_t doMessage) {
    int steps = 0;
    for (; c_.Perform(canMessage, 0, 0); ++steps) c_.Perform(doMessage, 0, 0);
    return steps;
  }

  void Run(int edits) {
    // The first text, loaded without undo, and a backwards selection in it.
    std::string first;
    for (int i = 0; i < 3000; ++i) first += RandomChar();
    c_.BeginLoading();
    c_.DoReplaceSel(first);
    c_.EndLoading();
    c_.Perform(EM_EMPTYUNDOBUFFER, 0, 0);
    model_ = NormaliseText(first);
    const std::string firstText = model_;
    const std::vector<int> firstRows = RowLengths();
    ASSERT_FALSE(c_.GetModified());

    for (int i = 0; i < edits; ++i) {
      ASSERT_NO_FATAL_FAILURE(Edit());
      ASSERT_NO_FATAL_FAILURE(CheckCounts());
      if (i % CheckEvery == 0) {
        ASSERT_NO_FATAL_FAILURE(CheckAll());
      }
    }
    ASSERT_NO_FATAL_FAILURE(CheckAll());
    std::printf("document of %zu characters, %d rows\n", model_.size(), TControlParts::Store(c_)->NumLines);
    const std::vector<int> lastRows = RowLengths();
    const std::string lastText = model_;
    const TChRange lastSel = TControlParts::Selection(c_);
    ASSERT_TRUE(c_.GetModified());

    EXPECT_EQ(Repeat(EM_CANUNDO, EM_UNDO), steps_);
    EXPECT_EQ(TControlParts::Frame(c_).FBeeps, 0);
    EXPECT_EQ(TControlParts::Store(c_)->CheckInvariants(), "");
    EXPECT_EQ(c_.Text(), firstText);
    if (c_.HasOption(smoWordWrap)) {
      EXPECT_EQ(RowLengths(), firstRows);  // cut as at the start
    }
    EXPECT_EQ(TControlParts::Selection(c_), firstSel_);  // as it was before the first edit
    EXPECT_FALSE(c_.GetModified());

    EXPECT_EQ(Repeat(SM_CANREDO, SM_REDO), steps_);
    EXPECT_EQ(TControlParts::Store(c_)->CheckInvariants(), "");
    EXPECT_EQ(c_.Text(), lastText);
    if (c_.HasOption(smoWordWrap)) {
      EXPECT_EQ(RowLengths(), lastRows);
    }
    EXPECT_EQ(TControlParts::Selection(c_), lastSel);
    EXPECT_TRUE(c_.GetModified());
    EXPECT_EQ(TControlParts::Frame(c_).FBeeps, 0);
  }

 private:
  std::mt19937 rng_;
  TCustomVizodiVidu c_;
  std::string model_;
  int32_t shadowLen_ = 0;
  int steps_ = 0;
  TChRange firstSel_;
};
