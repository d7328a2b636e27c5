// The editing routes of the main window: enabling, clipboard commands by page, printing,
// the selection and text-change handlers, the caret offset and the layout.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>

#include "editor/control/caret_control.h"
#include "editor/settings/editor_settings.h"
#include "ide/editing/caret_text_offset.h"
#include "ide/ui/main_window/main_form.h"
#include "main_form_fixture.h"

namespace {
// SetUp writes default settings and starts a new window for each test.
class MainFormRoutes : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    WriteIni();
    Start();
    // Stand-ins for commands other parts bind, so their enabling shows.
    for (const char* h : {"Find1Click", "EditDeleteClick", "BlockIndent1Click"}) form->Bind(h, [] {});
  }
  // Reads the enabled state of a menu item through the form's own check.
  bool Enabled(const char* item) { return TMainForm::ItemEnabled(form->MenuItem(item)); }
  // Makes the tab visible and then current, so a page can be reached whatever its tab's visibility
  // was.
  void ShowPage(QWidget* page) {
    form->PageControl1->setTabVisible(form->PageControl1->indexOf(page), true);
    form->PageControl1->setCurrentWidget(page);
  }
};

// The script lines that carry a breakpoint in a document record.
std::vector<int> Breakpoints(const editor_rec& rec) { return rec.breakpoints.Lines(); }
}  // namespace

TEST_F(MainFormRoutes, EditMenuEnablingFollowsPageSelectionAndClipboard) {
  // Each case names a page, whether the editor has a selection and whether the clipboard holds
  // text, followed by the states expected for Cut, Copy, Paste, Delete and Find. On the output and
  // input pages Cut, Copy and Delete are expected enabled even with no editor selection, and Find
  // disabled.
  struct TCase {
    const char* page;
    bool selection, clipboard;
    bool cut, copy, paste, del, find;
  } cases[] = {
      {"script", false, false, false, false, false, false, true},
      {"script", true, false, true, true, false, true, true},
      {"script", false, true, false, false, true, false, true},
      {"script", true, true, true, true, true, true, true},
      {"output", false, false, true, true, false, true, false},
      {"input", false, true, true, true, false, true, false},
  };
  // The editor keeps "\r" as its line end, and all the editor texts here use it.
  Editor().LoadText("alpha beta\r");
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.page) + (c.selection ? " selection" : "") + (c.clipboard ? " clipboard" : ""));
    ShowPage(std::string(c.page) == "script" ? static_cast<QWidget*>(form->ScriptSheet(0))
             : std::string(c.page) == "output" ? form->TabSheet3
                                               : form->TabSheet2);
    Editor().SetSelStart(0);
    // A length of 5 selects "alpha"; a length of 0 leaves only a caret.
    Editor().SetSelLength(c.selection ? 5 : 0);
    if (c.clipboard) {
      QApplication::clipboard()->setText("clip");
    } else {
      QApplication::clipboard()->clear();
    }
    // Emitting aboutToShow runs the Edit menu's enabling handler, as opening the menu would.
    form->Menu("Edit1")->aboutToShow();
    EXPECT_EQ(Enabled("EditCut"), c.cut);
    EXPECT_EQ(Enabled("EditCopy"), c.copy);
    // Paste is checked on the script page only.
    if (std::string(c.page) == "script") {
      EXPECT_EQ(Enabled("EditPaste"), c.paste);
    }
    EXPECT_EQ(Enabled("EditDelete"), c.del);
    EXPECT_EQ(Enabled("Find1"), c.find);
    // Block Indent is expected to follow the same rule as Find.
    EXPECT_EQ(Enabled("BlockIndent1"), c.find);
    // Undo stays enabled in all six cases.
    EXPECT_TRUE(Enabled("EditUndo"));
  }
}

TEST_F(MainFormRoutes, ClipboardCommandsActOnTheEditorOrTheFocusedOutputControl) {
  Editor().LoadText("alpha beta\r");
  Editor().SetSelStart(6);
  // Offset 6 with length 4 selects "beta".
  Editor().SetSelLength(4);
  // The selection handler enables the clipboard buttons and fills the status panels.
  EXPECT_TRUE(TMainForm::ItemEnabled(form->Button("CutButton")));
  EXPECT_TRUE(TMainForm::ItemEnabled(form->Button("CopyButton")));
  // The caret stands after the selection, at index 10, which the panel shows as column 11 because
  // it counts from one.
  EXPECT_EQ(form->StatusPanel(0), "Line: 1; Col: 11");
  form->Button("CopyButton")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "beta");
  EXPECT_TRUE(TMainForm::ItemEnabled(form->Button("PasteButton")));
  form->Button("CutButton")->trigger();
  EXPECT_EQ(Editor().Text(), "alpha \r");
  form->EditUndoClick();
  EXPECT_EQ(Editor().Text(), "alpha beta\r");

  // Input Values: the focused text edit takes Paste, Copy and Undo.
  ShowPage(form->TabSheet2);
  form->RichEditInputData->setFocus();
  QApplication::clipboard()->setText("name=value");
  form->EditPasteClick();
  EXPECT_EQ(form->RichEditInputData->toPlainText(), "name=value");
  form->RichEditInputData->selectAll();
  // The clipboard is emptied first, so the text found afterwards can only come from the Copy of
  // the input edit.
  QApplication::clipboard()->clear();
  form->EditCopyClick();
  EXPECT_EQ(QApplication::clipboard()->text(), "name=value");

  // The mail pane: the selection is copied whole, its last character too.
  ShowPage(form->TabSheet4);
  form->RichEditOut2->setPlainText("To: someone\nBody");
  form->RichEditOut2->selectAll();
  form->EditCopyClick();
  EXPECT_EQ(QApplication::clipboard()->text(), "To: someone\nBody");

  // Output: HTML/Text copies the output editor's selection.
  ShowPage(form->TabSheet3);
  form->RichEditOutput->Control().LoadText("<b>bold</b>\r");
  form->RichEditOutput->Control().SetSelStart(3);
  form->RichEditOutput->Control().SetSelLength(4);
  form->EditCopyClick();
  EXPECT_EQ(QApplication::clipboard()->text(), "bold");
  // The close-pane button is hidden on the Output page and shown again on the script page.
  EXPECT_FALSE(form->ButtonClosePane->isVisible());
  ShowPage(form->ScriptSheet(0));
  EXPECT_TRUE(form->ButtonClosePane->isVisible());
}

TEST_F(MainFormRoutes, AWordDoubleClickedInsideQuotesIsSelectedWithoutThem) {
  Editor().LoadText("my $a = 'word';\r");
  Editor().SetSelStart(8);
  // Offsets 8 to 14 cover 'word' together with its quotes.
  Editor().SetSelLength(6);
  // What the editors' double-click handler leaves behind.
  form->State().doubleClicked = true;
  form->RichEdit0SelectionChange();
  EXPECT_EQ(Editor().GetSelText(), "word");
  // The selection handler trims the quotes and also clears the flag, so the next selection change
  // is not treated as a double click.
  EXPECT_FALSE(form->State().doubleClicked);
}

TEST_F(MainFormRoutes, PrintGoesToThePrinterChosenFromTabZeroAndTheMailPage) {
  Editor().LoadText("print \"hello\\n\";\r");
  // The fixture's print dialog takes a file name from the prompter and prints to it as PDF. Three
  // answers are queued: one for the script, one for the mail page and one cancel.
  prompter.AnswerSave(dir.file("script.pdf")).AnswerSave(dir.file("mail.pdf")).AnswerSave(std::nullopt);
  form->MenuItem("FilePrint")->trigger();
  // "%PDF" is the header of a PDF file, which shows something was actually printed there.
  EXPECT_EQ(dir.read("script.pdf").substr(0, 4), "%PDF");
  ShowPage(form->TabSheet4);
  form->RichEditOut2->setPlainText("To: someone\nBody");
  form->FilePrintClick();
  EXPECT_EQ(dir.read("mail.pdf").substr(0, 4), "%PDF");
  // A cancelled dialog prints nothing.
  form->FilePrintClick();
  // The third answer, the cancel, has also been used.
  EXPECT_EQ(prompter.Pending(), 0u);
  // Print is disabled on Input Values only.
  ShowPage(form->TabSheet2);
  // The File menu's handler sets Print's enabled state for the page that is current.
  form->FileMenuClick();
  EXPECT_FALSE(Enabled("FilePrint"));
  ShowPage(form->TabSheet3);
  form->FileMenuClick();
  EXPECT_TRUE(Enabled("FilePrint"));
}

TEST_F(MainFormRoutes, EachEditorKeepsItsOwnLineCountAndChangesReachTheirOwnRecord) {
  TIdeState& s = form->State();
  std::string forty;
  for (int i = 1; i <= 40; ++i) forty += "line " + std::to_string(i) + "\r";
  Editor(0).LoadText(forty);
  // Adds a second document record, which the second editor reports its changes to.
  editor_rec* second = s.documents.PlaceNewRecord();
  ASSERT_NE(second, nullptr);
  Editor(1).LoadText("a\rb\rc\r");
  editor_rec* first = s.documents.Record(0);
  first->breakpoints.Set(10, "");
  first->breakpoints.Set(20, "");
  first->runText = "cached";
  first->dirty = 0;

  // An edit in the second tab, then a first edit after switching back that adds no line.
  form->PageControl1->setCurrentWidget(form->ScriptSheet(1));
  Editor(1).SetSelStart(0);
  Editor(1).SetSelText("new\r");
  form->PageControl1->setCurrentWidget(form->ScriptSheet(0));
  ASSERT_EQ(s.documents.activeDocument, 0);
  // A change in the second tab leaves the first record's cached run copy as it was.
  EXPECT_EQ(first->runText, "cached");
  Editor(0).SetSelStart(0);
  Editor(0).SetSelText("x");
  EXPECT_EQ(Breakpoints(*first), (std::vector<int>{10, 20}));
  EXPECT_FALSE(first->runText);
  EXPECT_EQ(form->StatusPanel(1), "MODIFIED");

  // A change of the second tab in the background drops its own run copy.
  second->runText = "stale";
  second->dirty = 0;
  first->runText = "fresh";
  Editor(1).SetSelStart(0);
  Editor(1).SetSelText("more\r");
  EXPECT_FALSE(second->runText);
  EXPECT_EQ(second->dirty, 1);
  EXPECT_EQ(first->runText, "fresh");

  // Three lines removed at line 10 in the active tab.
  Editor(0).SetSelStart(Editor(0).Text().find("line 10"));
  Editor(0).SetSelLength(Editor(0).Text().find("line 13") - Editor(0).Text().find("line 10"));
  Editor(0).SetSelText("");
  EXPECT_EQ(Breakpoints(*first), (std::vector<int>{17}));
}

TEST_F(MainFormRoutes, CaretTextOffsetCountsTwoCharactersPerLineEnd) {
  TVizodiVidu& c = Editor();
  c.LoadText("0123456789\r01234567890123456789\rabcdefgh\r");
  // The first two lines are 11 and 21 characters including "\r", so index 36 is 4 characters into
  // the third line.
  c.SetSelStart(36);  // line 3, column 5
  int32_t line = -1;
  // Worked through: 10+2 plus 20+2 gives 34 for the two line ends counted as two characters each,
  // plus 4, makes 38; the line number counts from zero.
  EXPECT_EQ(GetCaretTextOffset(c, line), 38);
  EXPECT_EQ(line, 2);
  // A wrapped line counts one line end however many rows it takes.
  c.SetWrapColumn(10);
  c.SetWordWrap(true);
  c.LoadText("aaaa bbbb cccc dddd eeee\rxyz\r");
  c.SetSelStart(26);  // line 2, column 2
  ASSERT_GT(c.Caret().GetVisibleRow(), 2);
  // 24, plus 2 for the one line end, plus 1 makes 27, even though the first line wraps over
  // several rows.
  EXPECT_EQ(GetCaretTextOffset(c, line), 27);
  EXPECT_EQ(line, 1);
}

TEST_F(MainFormRoutes, TheErrorListSitsBetweenTabsAndStatusBarAfterAResize) {
  form->ShowErrorList(true);
  form->resize(820, 520);
  // Lets the resize reach the layout before the geometry below is read.
  QApplication::processEvents();
  const QRect tabs = form->PageControl1->geometry();
  const QRect list = form->ListBoxErrors->geometry();
  const QRect close = form->ButtonCloseErrors->geometry();
  const int clientWidth = form->centralWidget()->width();
  EXPECT_EQ(tabs.width(), clientWidth);
  EXPECT_EQ(list.top(), tabs.bottom() + 1);
  EXPECT_EQ(close.top(), list.top());
  // The close button and the list keep a margin of 2 from the sides, and 2 from each other.
  EXPECT_EQ(close.left(), 2);
  EXPECT_EQ(list.left(), close.right() + 1 + 2);
  EXPECT_EQ(list.right(), clientWidth - 1 - 2);
  // Mapped into window coordinates, the list's bottom must not go below the top of the status bar.
  EXPECT_LE(form->centralWidget()->mapTo(form.get(), list.bottomLeft()).y(), form->statusBar()->y());
  EXPECT_EQ(form->ButtonClosePane->x(), tabs.width() - form->ButtonClosePane->width() - 5);
  form->ShowErrorList(false);
  // With the error list hidden the tabs take the whole client height less 2.
  EXPECT_EQ(form->PageControl1->height(), form->centralWidget()->height() - 2);
}

// Keys go to the window's own focus widget even while another window is the active one (X11
// without a window manager hands them to the window under the pointer): they still run the
// window's commands.
TEST_F(MainFormRoutes, KeysReachingTheFocusedEditorOfAnInactiveWindowRunTheirCommands) {
  // This test needs a window started with a command line, so the one SetUp started is closed
  // first.
  ASSERT_TRUE(Close());
  const std::string script = dir.write("keys.pl", "1;\n");
  Start("\"" + script + "\"");
  // Runs the start timer's handler right away if it is still pending, so the script has been
  // loaded before any keys are sent.
  if (form->Timer1.isActive()) form->Timer1Timer();
  std::vector<std::string> runs;
  // These commands only record their names, so the test sees which command each key ran without
  // any dialog opening.
  for (const char* h : {"FileNewClick", "FileOpenClick", "RunButtonClick"})
    form->Bind(h, [&runs, h] { runs.push_back(h); });
  form->RichEdit(0)->setFocus();
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QApplication::processEvents();
  // Another window is now the active one, but the form's focus widget is still its editor.
  ASSERT_NE(QApplication::activeWindow(), form.get());
  QWidget* target = form->focusWidget();
  ASSERT_EQ(target, form->RichEdit(0));
  auto key = [&](int code, Qt::KeyboardModifiers modifiers) { SendKey(target, code, modifiers); };
  Editor().SetSelStart(0);
  Editor().SetSelText("2;");
  key(Qt::Key_S, Qt::ControlModifier);
  // Ctrl+S saved the inserted "2;" in front of the old text, written with "\n" line ends.
  EXPECT_EQ(dir.read("keys.pl"), "2;1;\n");
  EXPECT_FALSE(Editor().GetModified());
  key(Qt::Key_N, Qt::ControlModifier);
  key(Qt::Key_O, Qt::ControlModifier);
  key(Qt::Key_F9, Qt::NoModifier);
  EXPECT_EQ(runs, (std::vector<std::string>{"FileNewClick", "FileOpenClick", "RunButtonClick"}));
  // Save wrote to the known file without asking, and the bound commands opened no dialog.
  EXPECT_TRUE(prompter.Asked().empty());
}
