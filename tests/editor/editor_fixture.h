#pragma once
// A core editor control with a text, and small helpers to edit it and look at its rows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/breakpoints.h"
#include "editor/document/undo_stack.h"

// TControl: the core control or a test's subclass of it.
template <class TControl>
class EditorTestWith : public ::testing::Test {
 protected:
  EditorTestWith() {
    c.OnTextChange = [this](TObject*, int32_t start, int32_t extent) { changes.emplace_back(start, extent); };
  }

  // Replaces the whole text as a load does: nothing recorded for undo.
  void SetText(std::string_view text) {
    c.SelectAll();
    c.BeginLoading();
    c.DoReplaceSel(text);
    c.EndLoading();
    c.Perform(EM_EMPTYUNDOBUFFER, 0, 0);
    Select(0, 0);
    changes.clear();
  }
  void Select(int32_t anchor, int32_t caret) {
    TChRange range{anchor, caret};
    c.Perform(SM_SELECTION, smSet, reinterpret_cast<intptr_t>(&range));
  }
  void Replace(std::string_view text) { c.Perform(SM_REPLACESEL, 0, reinterpret_cast<intptr_t>(&text)); }
  // A key press: one typing transaction.
  void Type(char ch) {
    std::string_view text(&ch, 1);
    c.UndoTransBegin(utTyping);
    c.Perform(SM_REPLACESEL, 0, reinterpret_cast<intptr_t>(&text));
    c.UndoTransEnd(utTyping);
  }
  void Paste(std::string_view text) {
    c.UndoTransBegin(utPaste);
    Replace(text);
    c.UndoTransEnd(utPaste);
  }
  std::vector<std::string> Segments() const {
    std::vector<std::string> rows;
    for (TLine* l = TControlParts::Store(c)->FirstLine(); l; l = l->Next()) rows.emplace_back(l->Text());
    return rows;
  }
  TLine* Row(int32_t row) const {
    int32_t start;
    return TControlParts::Store(c)->LineAtRow(row, start);
  }
  void ExpectSound() const { EXPECT_EQ(TControlParts::Store(c)->CheckInvariants(), ""); }

  TControl c;
  std::vector<std::pair<int32_t, int32_t>> changes;
};

using EditorTest = EditorTestWith<TCustomVizodiVidu>;
