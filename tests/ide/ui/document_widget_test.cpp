// The document commands over ten real editor widgets on real pages, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <filesystem>
#include <memory>

#include "editor/control/lines_adapter.h"
#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/documents/document_fixture.h"
#include "ide/ui/documents/select_script_form.h"
#include "ide/ui/documents/vizodi_script_editor.h"
#include "support/fake_tab_sheet.h"

namespace {

// A page of the tab widget: it shows whichever editor sits on it.
class PageSheet : public TFakeTabSheet {
 public:
  // The layout must be set before PlaceEditor runs, because page.layout() is null until then and
  // PlaceEditor adds the widget through it.
  explicit PageSheet(TVizodiScriptEditor* editor) {
    page.setLayout(new QVBoxLayout);
    PlaceEditor(editor);
  }
  // The editor is cast to TVizodiScriptEditor, so only those editors may be placed on a PageSheet.
  // setParent hands ownership of the widget to this page, which takes it away from the page it sat
  // on before.
  void PlaceEditor(IScriptEditor* e) override {
    TFakeTabSheet::PlaceEditor(e);
    static_cast<TVizodiScriptEditor*>(e)->Widget()->setParent(&page);
    page.layout()->addWidget(static_cast<TVizodiScriptEditor*>(e)->Widget());
  }
  QWidget page;
};

// Every slot holds a bare widget, an editor wrapping it, and a sheet showing it; all kMaxDocuments
// slots are filled before Wire is called.
class DocumentWidgetTest : public DocumentCommandsRig {
 protected:
  DocumentWidgetTest() {
    for (size_t i = 0; i < kMaxDocuments; ++i) {
      widgets[i] = new TVizodiViduWidget;
      editors[i] = std::make_unique<TVizodiScriptEditor>(widgets[i]);
      // sheetStore keeps ownership while sheets gets the raw pointer the rig works with.
      sheetStore[i] = std::make_unique<PageSheet>(editors[i].get());
      sheets[i] = sheetStore[i].get();
    }
    Wire();
  }
  // The control is looked up through the document record for the tab rather than through widgets,
  // so after tabs shift it returns whichever editor now serves that tab.
  TVizodiVidu& Control(int tab) {
    return static_cast<TVizodiScriptEditor*>(state->documents.Record(tab)->editor)->Widget()->Control();
  }

  std::array<TVizodiViduWidget*, kMaxDocuments> widgets{};  // owned by their pages
  std::array<std::unique_ptr<TVizodiScriptEditor>, kMaxDocuments> editors;
  std::array<std::unique_ptr<PageSheet>, kMaxDocuments> sheetStore;
};

// Five documents each get an insertion, a bookmark and a glyph. Closing tab 2 without saving
// shifts the tabs after it down, and each must keep its whole editor state. A new tab then reuses
// the freed editor, which must come back empty.
TEST_F(DocumentWidgetTest, MovedTabsKeepTheirEditorsAndAReusedEditorStartsClean) {
  for (int i = 0; i < 5; ++i) OpenPath(dir.write("t" + std::to_string(i) + ".pl", "line a " + std::to_string(i) + "\nline b\n"));
  ASSERT_EQ(state->documents.DocumentCount(), 5);
  for (int i = 0; i < 5; ++i) {
    TVizodiVidu& c = Control(i);
    c.SetBookmark(1, 2, 1);
    c.AddLineGlyph(11, 1);
    std::string_view typed = "typed ";
    // Without a selection the text is inserted at the caret, at the start of the file, which makes
    // the document modified and undoable.
    c.SetSelText(typed);
  }
  TVizodiVidu* third = &Control(3);
  TVizodiVidu* closing = &Control(2);
  // Close acts on the shown tab, and the queued "No" answers its save prompt, so t2.pl is never
  // written.
  commands->TabShown(2);
  prompter.AnswerMessage(mrNo, "Save changes to t2.pl?");
  commands->Close();
  ASSERT_EQ(state->documents.DocumentCount(), 4);
  for (int tab = 2; tab < 4; ++tab) {
    TVizodiVidu& c = Control(tab);
    // The tab + 1 is needed because the files moved down by one: tab 2 now holds t3.pl and tab 3
    // holds t4.pl. Lines read back with CR LF ends.
    EXPECT_EQ(c.Lines().GetTextStr(), "typed line a " + std::to_string(tab + 1) + "\r\nline b\r\n");
    int32_t line = 0, column = 0;
    EXPECT_TRUE(c.IsBookmarkSet(1, line, column));
    EXPECT_EQ(line, 2);
    EXPECT_TRUE(c.LineHasGlyph(11, 1));
    EXPECT_TRUE(c.CanUndo());
    // The page now shown at this tab must hold the very widget of the editor recorded for it, so
    // the widget moved along with its document.
    EXPECT_EQ(static_cast<PageSheet*>(state->documents.Sheet(tab))->page.findChild<TVizodiViduWidget*>(),
              static_cast<TVizodiScriptEditor*>(state->documents.Record(tab)->editor)->Widget());
  }
  // The same control object is kept across the close, so the editor was moved rather than rebuilt.
  EXPECT_EQ(&Control(2), third);
  // A single undo removes the whole insertion of "typed ".
  Control(2).DoUndo();
  EXPECT_EQ(Control(2).Lines().GetTextStr(), "line a 3\r\nline b\r\n");

  commands->NewTab();
  // The editor freed by the close comes back as the fifth tab, at index 4.
  ASSERT_EQ(&Control(4), closing);
  int32_t line = 0, column = 0;
  EXPECT_EQ(closing->Lines().GetTextStr(), "");
  EXPECT_FALSE(closing->CanUndo());
  EXPECT_FALSE(closing->GetModified());
  EXPECT_FALSE(closing->IsBookmarkSet(1, line, column));
  EXPECT_EQ(closing->GetLineGlyph(1), 0);
}

// With unixsave set, lines are written with LF; with it cleared, they are written with CR LF. The
// second "x" is inserted next to the first, so the text reads "xxa". A successful save clears the
// modified flag.
TEST_F(DocumentWidgetTest, SavedTextIsTheEditorsAsLfOrCrLf) {
  std::string p = dir.write("s.pl", "a\nb\n");
  OpenPath(p);
  std::string_view typed = "x";
  Control(0).SetSelText(typed);
  state->settings.unixsave = 1;
  EXPECT_EQ(commands->FileSave(), TSaveResult::Saved);
  EXPECT_EQ(dir.read("s.pl"), "xa\nb\n");
  state->settings.unixsave = 0;
  Control(0).SetSelText(typed);
  EXPECT_EQ(commands->FileSave(), TSaveResult::Saved);
  EXPECT_EQ(dir.read("s.pl"), "xxa\r\nb\r\n");
  EXPECT_FALSE(Control(0).GetModified());
}

TEST_F(DocumentWidgetTest, AFileTooBigToLoadLeavesNoTab) {
  OpenPath(dir.write("main.pl", "1;\n"));
  std::string big = dir.write("big.pl", "");
  // The file becomes 2^31 bytes long without using that space on disk.
  std::filesystem::resize_file(big, int64_t{1} << 31);  // sparse: nothing is written
  // The only expected message is the cannot-open one, answered OK; any other message fails the
  // test.
  prompter.AnswerMessage(mrOk, std::string(SCannotOpenFile));
  OpenPath(big);
  // The failed load adds no tab, and the first document stays active; the big file itself is left
  // unchanged.
  EXPECT_EQ(state->documents.DocumentCount(), 1);
  EXPECT_EQ(state->documents.activeDocument, 0);
  EXPECT_EQ(std::filesystem::file_size(big), uint64_t{1} << 31);
}

// Only the two scripts appear in the list, not the module opened as a library, and the first row
// starts selected.
TEST_F(DocumentWidgetTest, SelectScriptDialogListsScriptsAndChoosesOne) {
  OpenPath(dir.write("main.pl", "1;\n"));
  OpenPath(dir.write("other.cgi", "2;\n"));
  commands->OpenModuleLibrary(dir.write("Mod.pm", "3;\n"));
  TFormSelectScript form(*commands);
  form.show();
  ASSERT_EQ(form.ScriptList->count(), 2);
  EXPECT_EQ(form.ScriptList->item(0)->text(), "main.pl");
  EXPECT_EQ(form.ScriptList->item(1)->text(), "other.cgi");
  EXPECT_EQ(form.ScriptList->currentRow(), 0);
  EXPECT_TRUE(form.ButtonOk->isDefault());
  EXPECT_EQ(form.windowTitle(), "Select Active Script");

  // Cancel leaves the main script as it was.
  form.ButtonCancel->click();
  EXPECT_EQ(state->documents.mainScriptDocument, 0);
  form.show();
  form.ScriptList->setCurrentRow(1);
  form.ButtonOk->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(state->documents.mainScriptDocument, 1);
  EXPECT_EQ(state->project.mainScriptPath, dir.file("other.cgi"));

  form.show();
  // On reopening, the form selects the current main script's row.
  EXPECT_EQ(form.ScriptList->currentRow(), 1);
  // When OK is pressed with no row selected, the main script does not change.
  form.ScriptList->clearSelection();
  form.ButtonOk->click();
  EXPECT_EQ(state->documents.mainScriptDocument, 1);
}

}  // namespace
