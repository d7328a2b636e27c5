#include "ide/state/document_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ide/fake_script_editor.h"
#include "ide/state/ide_state.h"

namespace {

class DocumentTableTest : public ::testing::Test {
 protected:
  DocumentTableTest() { Reset(); }

  // Fresh editors, sheets and table.
  void Reset() {
    table_.reset();
    editors_.clear();
    sheets_.clear();
    for (int i = 0; i < kMaxDocuments; ++i) {
      editors_.push_back(std::make_unique<MemoryScriptEditor>());
      sheets_.push_back(std::make_unique<TFakeTabSheet>(editors_.back().get()));
      sheetPtrs_[static_cast<size_t>(i)] = sheets_.back().get();
    }
    table_ = std::make_unique<TDocumentTable>(sheetPtrs_);
    table_->Sheet(0)->SetCaption("Main Script");
  }

  // Opens tabs until COUNT are open, captioned "t1", "t2", ... with paths "/s/tN.pl".
  void OpenUntil(int count) {
    while (table_->DocumentCount() < count) {
      editor_rec* r = table_->PlaceNewRecord();
      ASSERT_NE(r, nullptr);
      int i = table_->DocumentCount() - 1;
      r->path = "/s/t" + std::to_string(i) + ".pl";
      r->tab->SetCaption("t" + std::to_string(i));
    }
  }

  // Every invariant of the table: compact slots, tab i on sheet i with the sheet's editor,
  // tabs visible exactly below the count, ActiveEditor the active record's editor.
  void ExpectInvariants() {
    const TDocumentTable& t = *table_;
    for (int i = 0; i < kMaxDocuments; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(t.Sheet(i)->TabVisible(), i < t.DocumentCount());
      editor_rec* r = t.Record(i);
      EXPECT_EQ(r != nullptr, i < t.DocumentCount());
      if (r) {
        EXPECT_EQ(r->tab, t.Sheet(i));
        EXPECT_EQ(r->editor, t.Sheet(i)->Editor());
      }
    }
    ASSERT_NE(t.ActiveRecord(), nullptr);
    EXPECT_EQ(t.ActiveEditor, t.ActiveRecord()->editor);
  }

  std::vector<std::unique_ptr<MemoryScriptEditor>> editors_;
  std::vector<std::unique_ptr<TFakeTabSheet>> sheets_;
  std::array<ITabSheet*, kMaxDocuments> sheetPtrs_{};
  std::unique_ptr<TDocumentTable> table_;
};

TEST(EditorRec, FreshRecordDefaults) {
  editor_rec r;
  EXPECT_EQ(r.debugEnabled, 1);
  EXPECT_EQ(r.path, "");
  EXPECT_EQ(r.shown + r.isScript + r.highlightAll, 0);
  EXPECT_EQ(r.breakpoints, TBreakpointList{});
  EXPECT_EQ(r.editor, nullptr);
  EXPECT_EQ(r.tab, nullptr);
}

TEST_F(DocumentTableTest, StartsWithTheFirstTabAsMainScript) {
  EXPECT_EQ(table_->DocumentCount(), 1);
  EXPECT_EQ(table_->activeDocument, 0);
  EXPECT_EQ(table_->mainScriptDocument, 0);
  EXPECT_EQ(table_->ActiveEditor, editors_[0].get());
  EXPECT_EQ(table_->Record(1), nullptr);
  EXPECT_EQ(table_->Record(-1), nullptr);
  ExpectInvariants();
}

TEST_F(DocumentTableTest, AppendingMakesTheNewTabActive) {
  OpenUntil(3);
  EXPECT_EQ(table_->DocumentCount(), 3);
  EXPECT_EQ(table_->activeDocument, 2);
  EXPECT_EQ(table_->ActiveEditor, editors_[2].get());
  EXPECT_EQ(table_->mainScriptDocument, 0);
  ExpectInvariants();
}

TEST_F(DocumentTableTest, AnEleventhTabIsRefusedAndNothingChanges) {
  OpenUntil(10);
  table_->activeDocument = 4;
  table_->ActiveEditor = table_->Record(4)->editor;
  std::string refusal;
  EXPECT_EQ(table_->PlaceNewRecord(&refusal), nullptr);
  EXPECT_EQ(refusal,
            "You can only have ten files open in the editor. You must close a file before you can open "
            "another one.");
  EXPECT_EQ(table_->DocumentCount(), 10);
  EXPECT_EQ(table_->activeDocument, 4);
  EXPECT_EQ(table_->Record(9)->path, "/s/t9.pl");
  ExpectInvariants();
}

// Closing tab 3 of five: the records of former tabs 4 and 5 (0-based 3 and 4) move down,
// each onto the sheet of its new index, with its own editor and caption.
TEST_F(DocumentTableTest, CloseMovesLaterRecordsDownWithEditorsAndCaptions) {
  OpenUntil(5);
  editor_rec* third = table_->Record(3);
  editor_rec* fourth = table_->Record(4);
  IScriptEditor* closingEditor = table_->Record(2)->editor;
  IScriptEditor* editor3 = third->editor;
  IScriptEditor* editor4 = fourth->editor;

  ASSERT_TRUE(table_->RemoveRecord(2));
  EXPECT_EQ(table_->DocumentCount(), 4);
  EXPECT_EQ(table_->Record(2), third);
  EXPECT_EQ(table_->Record(3), fourth);
  EXPECT_EQ(third->editor, editor3);
  EXPECT_EQ(fourth->editor, editor4);
  EXPECT_EQ(table_->Sheet(2)->Caption(), "t3");
  EXPECT_EQ(table_->Sheet(3)->Caption(), "t4");
  EXPECT_EQ(third->path, "/s/t3.pl");
  // The closed tab's editor waits on the hidden last sheet for the next new tab.
  EXPECT_EQ(table_->Sheet(4)->Editor(), closingEditor);
  EXPECT_FALSE(table_->Sheet(4)->TabVisible());
  EXPECT_EQ(table_->activeDocument, 1);
  ExpectInvariants();

  // The next new tab takes over the sheet and editor of the closed one.
  editor_rec* again = table_->PlaceNewRecord();
  EXPECT_EQ(again->editor, closingEditor);
  ExpectInvariants();
}

TEST_F(DocumentTableTest, MainScriptDocumentFollowsTheClose) {
  struct Case {
    int main, close;
    int mainAfter, activeAfter;
  };
  const Case cases[] = {
      {4, 2, 3, 1},   // main after the closed tab moves down with its record
      {1, 3, 1, 2},   // main before it stays
      {2, 2, -1, 1},  // the main script's tab itself: the caller chooses the next
      {0, 0, -1, 0},  // closing tab 0 leaves tab 0 active
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main * 10 + c.close);
    Reset();
    OpenUntil(5);
    table_->mainScriptDocument = c.main;
    ASSERT_TRUE(table_->RemoveRecord(c.close));
    EXPECT_EQ(table_->mainScriptDocument, c.mainAfter);
    EXPECT_EQ(table_->activeDocument, c.activeAfter);
    ExpectInvariants();
  }
}

TEST_F(DocumentTableTest, TheOnlyTabIsNeverRemoved) {
  EXPECT_FALSE(table_->RemoveRecord(0));
  EXPECT_EQ(table_->DocumentCount(), 1);
  OpenUntil(2);
  EXPECT_FALSE(table_->RemoveRecord(2));
  EXPECT_FALSE(table_->RemoveRecord(-1));
  EXPECT_EQ(table_->DocumentCount(), 2);
}

TEST_F(DocumentTableTest, FirstScriptForANewMainScript) {
  OpenUntil(4);
  for (int i = 0; i < 4; ++i) table_->Record(i)->isScript = 0;
  EXPECT_EQ(table_->FirstScriptDocument(), 0);  // only modules: tab 0
  table_->Record(2)->isScript = 1;
  table_->Record(3)->isScript = 1;
  EXPECT_EQ(table_->FirstScriptDocument(), 2);
}

TEST_F(DocumentTableTest, UntitledCaptionsCompareWithoutCase) {
  OpenUntil(3);
  table_->Sheet(0)->SetCaption("Main Script");
  table_->Sheet(1)->SetCaption("Untitled");
  table_->Sheet(2)->SetCaption("UNTITLED1");
  EXPECT_EQ(table_->UntitledCaption(3), "Untitled2");
  EXPECT_EQ(table_->UntitledCaption(1), "Untitled");  // a tab's own caption does not count
  table_->Sheet(1)->SetCaption("report.pl");
  EXPECT_EQ(table_->UntitledCaption(3), "Untitled");
}

// The shared state around the table, on the same sheets.
TEST_F(DocumentTableTest, IdeStateDerivedPathsAndCutTexts) {
  Reset();
  table_.reset();
  TIdeState state(sheetPtrs_);
  EXPECT_EQ(state.documents.DocumentCount(), 1);
  EXPECT_EQ(state.settings.unixsave, 1);

  state.SetInstallFolder("/home/o'neil/qm");
  EXPECT_EQ(state.installFolder, "/home/o'neil/qm/");
  EXPECT_EQ(state.debugUseLibLine, "use lib '/home/o\\'neil/qm/debug' ; ");

  state.SetCommandLine(std::string(400, 'a'));
  EXPECT_EQ(state.commandLine.size(), 299u);
  EXPECT_EQ(PerlSingleQuoted("a\\b'c"), "a\\\\b\\'c");
}

}  // namespace
