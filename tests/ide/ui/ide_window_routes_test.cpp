// The editing routes of the main window: enabling, clipboard commands by page, printing,
// the selection and text-change handlers, the caret offset and the layout.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>

#include "debugger/inspect/debug_glyphs.h"
#include "editor/control/caret_control.h"
#include "editor/control/lines_adapter.h"
#include "editor/control/script_lines.h"
#include "editor/settings/editor_settings.h"
#include "ide/editing/caret_text_offset.h"
#include "debugger/ui/run_controller.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide_window_fixture.h"
#include "support/pdf_pages.h"

namespace {
class IdeWindowRoutes : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    WriteIni();
    Start();
  }
  bool Enabled(const char* item) { return TIdeWindow::ItemEnabled(form->MenuItem(item)); }
  void ShowPage(QWidget* page) {
    Pages()->setTabVisible(Pages()->indexOf(page), true);
    Pages()->setCurrentWidget(page);
  }
};

std::vector<int> Breakpoints(const editor_rec& rec) { return rec.breakpoints.Lines(); }

}  // namespace

TEST_F(IdeWindowRoutes, EditMenuEnablingFollowsPageSelectionAndClipboard) {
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
  Editor().LoadText("alpha beta\r");
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.page) + (c.selection ? " selection" : "") + (c.clipboard ? " clipboard" : ""));
    ShowPage(std::string(c.page) == "script" ? static_cast<QWidget*>(form->ScriptSheet(0))
             : std::string(c.page) == "output" ? Page("OutputPage")
                                               : Page("InputValuesPage"));
    Editor().SetSelStart(0);
    Editor().SetSelLength(c.selection ? 5 : 0);
    if (c.clipboard) {
      QApplication::clipboard()->setText("clip");
    } else {
      QApplication::clipboard()->clear();
    }
    OpenMenu("EditMenu");
    EXPECT_EQ(Enabled("EditCut"), c.cut);
    EXPECT_EQ(Enabled("EditCopy"), c.copy);
    if (std::string(c.page) == "script") {
      EXPECT_EQ(Enabled("EditPaste"), c.paste);
    }
    EXPECT_EQ(Enabled("EditDelete"), c.del);
    EXPECT_EQ(Enabled("EditFind"), c.find);
    EXPECT_EQ(Enabled("EditBlockIndent"), c.find);
    for (const char* menu : {"ToggleBookmarkMain", "GotoBookmarkMain"})
      EXPECT_EQ(form->Menu(menu)->menuAction()->isEnabled(), c.find) << menu;
    EXPECT_TRUE(Enabled("EditUndo"));
  }
}

TEST_F(IdeWindowRoutes, BookmarkItemsAreCheckedForTheBookmarksTheEditorHolds) {
  Editor().LoadText("alpha\rbeta\r");
  Click("ToggleBookmarkMain3");
  OpenMenu("EditMenu");
  // The editor's pop-up menu, as a right click opens it (closed again once shown).
  QMenu* popup = form->Menu("EditorPopupMenu");
  WhenShown(*popup, [popup] { popup->close(); });
  emit form->ScriptEditor(0)->customContextMenuRequested(QPoint(5, 5));
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    for (const char* item : {"ToggleBookmarkMain", "GotoBookmarkMain"})
      EXPECT_EQ(form->MenuItem(item + std::to_string(i))->isChecked(), i == 3) << item;
    for (const char* item : {"ToggleBookmarkPop", "GotoBookmarkPop"})
      EXPECT_EQ(form->PopupItem(item + std::to_string(i))->isChecked(), i == 3) << item;
  }
  Click("ToggleBookmarkMain3");
  OpenMenu("EditMenu");
  EXPECT_FALSE(form->MenuItem("GotoBookmarkMain3")->isChecked());
}

TEST_F(IdeWindowRoutes, ClipboardCommandsActOnTheEditorOrTheFocusedOutputControl) {
  Editor().LoadText("alpha beta\r");
  Editor().SetSelStart(6);
  Editor().SetSelLength(4);
  // The selection handler enables the clipboard buttons and fills the status panels.
  EXPECT_TRUE(TIdeWindow::ItemEnabled(form->Button("CutButton")));
  EXPECT_TRUE(TIdeWindow::ItemEnabled(form->Button("CopyButton")));
  EXPECT_EQ(form->StatusPanel(0), "Line: 1; Col: 11");
  form->Button("CopyButton")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "beta");
  EXPECT_TRUE(TIdeWindow::ItemEnabled(form->Button("PasteButton")));
  form->Button("CutButton")->trigger();
  EXPECT_EQ(Editor().Text(), "alpha \r");
  Click("EditUndo");
  EXPECT_EQ(Editor().Text(), "alpha beta\r");

  // Input Values: the focused text edit takes Paste, Copy and Undo.
  ShowPage(Page("InputValuesPage"));
  Widget<QTextEdit>("RichEditInputData")->setFocus();
  QApplication::clipboard()->setText("name=value");
  Click("EditPaste");
  EXPECT_EQ(Widget<QTextEdit>("RichEditInputData")->toPlainText(), "name=value");
  Widget<QTextEdit>("RichEditInputData")->selectAll();
  QApplication::clipboard()->clear();
  Click("EditCopy");
  EXPECT_EQ(QApplication::clipboard()->text(), "name=value");

  // The mail pane: the selection is copied whole, its last character too.
  ShowPage(Page("MailPage"));
  Widget<QTextEdit>("MailPane")->setPlainText("To: someone\nBody");
  Widget<QTextEdit>("MailPane")->selectAll();
  Click("EditCopy");
  EXPECT_EQ(QApplication::clipboard()->text(), "To: someone\nBody");

  // Output: HTML/Text copies the output editor's selection.
  ShowPage(Page("OutputPage"));
  OutputPane()->Control().LoadText("<b>bold</b>\r");
  OutputPane()->Control().SetSelStart(3);
  OutputPane()->Control().SetSelLength(4);
  Click("EditCopy");
  EXPECT_EQ(QApplication::clipboard()->text(), "bold");
  EXPECT_FALSE(Widget<QPushButton>("ButtonClosePane")->isVisible());
  ShowPage(form->ScriptSheet(0));
  EXPECT_TRUE(Widget<QPushButton>("ButtonClosePane")->isVisible());
}

TEST_F(IdeWindowRoutes, AWordDoubleClickedInsideQuotesIsSelectedWithoutThem) {
  Editor().LoadText("my $a = 'word';\r");
  TVizodiViduWidget& w = *form->ScriptEditor(0);
  TVizodiVidu& c = w.Control();
  // A double click on the "o" of word.
  const QPoint at(c.LeftRefPoint() + 10 * c.GetCharWidth() + c.GetCharWidth() / 4, c.GetLineHeight() / 2);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(w.viewport()->mapToGlobal(at)), Qt::LeftButton, buttons, {},
                      QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(w.viewport(), &event);
  }
  EXPECT_EQ(Editor().GetSelText(), "word");
  // A selection made otherwise keeps its quotes.
  Editor().SetSelStart(8);
  Editor().SetSelLength(6);
  EXPECT_EQ(Editor().GetSelText(), "'word'");
}

TEST_F(IdeWindowRoutes, PrintGoesToThePrinterChosenFromTabZeroAndTheMailPage) {
  Editor().LoadText("print \"hello\\n\";\r");
  prompter.AnswerSave(dir.file("script.pdf")).AnswerSave(dir.file("mail.pdf")).AnswerSave(std::nullopt);
  Click("FilePrint");
  EXPECT_EQ(dir.read("script.pdf").substr(0, 4), "%PDF");
  ShowPage(Page("MailPage"));
  Widget<QTextEdit>("MailPane")->setPlainText("To: someone\nBody");
  Click("FilePrint");
  EXPECT_EQ(dir.read("mail.pdf").substr(0, 4), "%PDF");
  // A cancelled dialog prints nothing.
  Click("FilePrint");
  EXPECT_EQ(prompter.Pending(), 0u);
  // Print is disabled on Input Values only.
  ShowPage(Page("InputValuesPage"));
  OpenMenu("FileMenu");
  EXPECT_FALSE(Enabled("FilePrint"));
  ShowPage(Page("OutputPage"));
  OpenMenu("FileMenu");
  EXPECT_TRUE(Enabled("FilePrint"));
}

// Print Selection prints the rows of the active editor's selection: the script's, or the
// output pane's on its page. On the input and mail pages it only beeps.
TEST_F(IdeWindowRoutes, PrintSelectionPrintsTheSelectedRowsOfTheActiveEditor) {
  std::string text;
  for (int i = 1; i <= 300; ++i) text += "print \"line " + std::to_string(i) + "\\n\";\r";
  Editor().LoadText(text);
  prompter.AnswerSave(dir.file("all.pdf")).AnswerSave(dir.file("selection.pdf")).AnswerSave(dir.file("output.pdf"));
  Click("FilePrint");
  Editor().SetSelStart(static_cast<int32_t>(text.find("line 120")));
  Editor().SetSelLength(20);
  Click("FilePrintSelection");
  EXPECT_GT(PdfPages(dir.read("all.pdf")), 2);
  EXPECT_EQ(PdfPages(dir.read("selection.pdf")), 1);

  ShowPage(Page("OutputPage"));
  OutputPane()->Control().LoadText(text);
  OutputPane()->Control().SetSelStart(0);
  OutputPane()->Control().SetSelLength(5);
  Click("FilePrintSelection");
  EXPECT_EQ(PdfPages(dir.read("output.pdf")), 1);

  for (const char* page : {"InputValuesPage", "MailPage", "SecondMailPage"}) {
    ShowPage(Page(page));
    Click("FilePrintSelection");
  }
  EXPECT_EQ(prompter.Asked().size(), 3u);
  EXPECT_EQ(prompter.Pending(), 0u);
}

// Ctrl+K, P in an editor is Print Selection: the print dialog, then the selected rows; in the
// output pane too. A cancelled dialog prints nothing.
TEST_F(IdeWindowRoutes, CtrlKPPrintsTheSelectionAfterThePrintDialog) {
  std::string text;
  for (int i = 1; i <= 300; ++i) text += "print \"line " + std::to_string(i) + "\\n\";\r";
  auto pressCtrlKP = [](QWidget* editor) {
    editor->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_P);
    QApplication::processEvents();
  };
  Editor().LoadText(text);
  Editor().SetSelStart(static_cast<int32_t>(text.find("line 120")));
  Editor().SetSelLength(20);
  prompter.AnswerSave(dir.file("selection.pdf"));
  pressCtrlKP(form->ScriptEditor(0));
  EXPECT_EQ(prompter.Pending(), 0u) << "no print dialog";
  EXPECT_EQ(PdfPages(dir.read("selection.pdf")), 1);
  EXPECT_EQ(Editor().Text(), text) << "the key changed the text";

  ShowPage(Page("OutputPage"));
  OutputPane()->Control().LoadText(text);
  OutputPane()->Control().SetSelStart(0);
  OutputPane()->Control().SetSelLength(5);
  prompter.AnswerSave(dir.file("output.pdf")).AnswerSave(std::nullopt);
  pressCtrlKP(OutputPane());
  EXPECT_EQ(PdfPages(dir.read("output.pdf")), 1);
  pressCtrlKP(OutputPane());
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(prompter.Asked().size(), 3u);
}

TEST_F(IdeWindowRoutes, EachEditorsChangesReachTheirOwnRecord) {
  TIdeState& s = form->State();
  std::string forty;
  for (int i = 1; i <= 40; ++i) forty += "$line = " + std::to_string(i) + ";\r";
  Editor(0).LoadText(forty);
  editor_rec* first = s.documents.Record(0);
  for (int line : {10, 20}) {
    PlaceCaretOnScriptLine(Editor(0), line);
    form->MenuItem("RunToggleBreakpoint")->trigger();
  }
  ASSERT_EQ(Breakpoints(*first), (std::vector<int>{10, 20}));
  editor_rec* second = s.documents.PlaceNewRecord();
  ASSERT_NE(second, nullptr);
  Editor(1).LoadText("$a;\r$b;\r$c;\r");

  // An edit in the second tab, then a first edit after switching back that adds no line.
  Pages()->setCurrentWidget(form->ScriptSheet(1));
  Editor(1).SetSelStart(0);
  Editor(1).SetSelText("new\r");
  EXPECT_EQ(Breakpoints(*first), (std::vector<int>{10, 20}));
  Pages()->setCurrentWidget(form->ScriptSheet(0));
  ASSERT_EQ(s.documents.activeDocument, 0);
  Editor(0).SetSelStart(0);
  Editor(0).SetSelText("x");
  EXPECT_EQ(Breakpoints(*first), (std::vector<int>{10, 20}));
  EXPECT_EQ(form->StatusPanel(1), "MODIFIED");

  Editor(1).SetSelStart(0);
  Editor(1).SetSelText("more\r");
  EXPECT_EQ(Breakpoints(*first), (std::vector<int>{10, 20}));

  // Three lines removed at line 10 in the active tab.
  Editor(0).SetSelStart(Editor(0).Text().find("$line = 10;"));
  Editor(0).SetSelLength(Editor(0).Text().find("$line = 13;") - Editor(0).Text().find("$line = 10;"));
  Editor(0).SetSelText("");
  EXPECT_EQ(Breakpoints(*first), (std::vector<int>{17}));
  EXPECT_TRUE(Breakpoints(*second).empty());
}

// With word wrap on, typing that gives a line another row moves no mark, and lines inserted
// above move the marks by lines, not rows; their glyphs stay on their lines' rows.
TEST_F(IdeWindowRoutes, MarksFollowLinesNotRowsWithWordWrap) {
  TVizodiVidu& c = Editor();
  c.SetWrapColumn(12);
  c.SetWordWrap(true);
  c.LoadText("my $a = 1;\rmy $b = 2;\rprint 3;\rprint 4;\r");
  editor_rec* rec = form->State().documents.Record(0);
  PlaceCaretOnScriptLine(c, 4);
  form->MenuItem("RunToggleBreakpoint")->trigger();
  ASSERT_EQ(Breakpoints(*rec), (std::vector<int>{4}));
  // Words typed at the end of line 1 wrap it into more rows.
  c.SetSelStart(10);
  const int rows = c.Lines().GetCount();
  c.SetSelText(" and more words here");
  ASSERT_GT(c.Lines().GetCount(), rows);
  EXPECT_EQ(Breakpoints(*rec), (std::vector<int>{4}));
  EXPECT_TRUE(ScriptLineHasGlyph(c, dgBreakpoint, 4));
  // A long line inserted above: one more line, several more rows.
  c.SetSelStart(0);
  c.SetSelText("# one two three four five six seven\r");
  EXPECT_EQ(Breakpoints(*rec), (std::vector<int>{5}));
  for (int row = 1; row <= c.Lines().GetCount(); ++row)
    EXPECT_EQ(c.LineHasGlyph(dgBreakpoint, row), ScriptLineOfRow(c, row) == 5) << row;
}

TEST_F(IdeWindowRoutes, CaretTextOffsetCountsTwoCharactersPerLineEnd) {
  TVizodiVidu& c = Editor();
  c.LoadText("0123456789\r01234567890123456789\rabcdefgh\r");
  c.SetSelStart(36);  // line 3, column 5
  int32_t line = -1;
  EXPECT_EQ(GetCaretTextOffset(c, line), 38);
  EXPECT_EQ(line, 2);
  // A wrapped line counts one line end however many rows it takes.
  c.SetWrapColumn(10);
  c.SetWordWrap(true);
  c.LoadText("aaaa bbbb cccc dddd eeee\rxyz\r");
  c.SetSelStart(26);  // line 2, column 2
  ASSERT_GT(c.Caret().GetVisibleRow(), 2);
  EXPECT_EQ(GetCaretTextOffset(c, line), 27);
  EXPECT_EQ(line, 1);
}

TEST_F(IdeWindowRoutes, TheErrorListSitsBetweenTabsAndStatusBarAfterAResize) {
  // A run's errors show the list.
  emit form->RunController().ErrorsListed({"syntax error at line 1"}, 0, 0);
  form->resize(820, 520);
  QApplication::processEvents();
  const QRect tabs = Pages()->geometry();
  const QRect list = Widget<QListWidget>("ListBoxErrors")->geometry();
  const QRect close = Widget<QPushButton>("ButtonCloseErrors")->geometry();
  const int clientWidth = form->centralWidget()->width();
  EXPECT_EQ(tabs.width(), clientWidth);
  EXPECT_EQ(list.top(), tabs.bottom() + 1);
  EXPECT_EQ(close.top(), list.top());
  EXPECT_EQ(close.left(), 2);
  EXPECT_EQ(list.left(), close.right() + 1 + 2);
  EXPECT_EQ(list.right(), clientWidth - 1 - 2);
  EXPECT_LE(form->centralWidget()->mapTo(form.get(), list.bottomLeft()).y(), form->statusBar()->y());
  EXPECT_EQ(Widget<QPushButton>("ButtonClosePane")->x(), tabs.width() - Widget<QPushButton>("ButtonClosePane")->width() - 5);
  Widget<QPushButton>("ButtonCloseErrors")->click();
  EXPECT_FALSE(Widget<QListWidget>("ListBoxErrors")->isVisible());
  EXPECT_EQ(Pages()->height(), form->centralWidget()->height() - 2);
}

// Keys go to the window's own focus widget even while another window is the active one (X11
// without a window manager hands them to the window under the pointer): they still run the
// window's commands.
TEST_F(IdeWindowRoutes, KeysReachingTheFocusedEditorOfAnInactiveWindowRunTheirCommands) {
  ASSERT_TRUE(Close());
  const std::string script = dir.write("keys.pl", "1;\n");
  Start("\"" + script + "\"");
  ASSERT_TRUE(RunUntil([&] { return !Widget<QTimer>("StartTimer")->isActive(); }));
  form->ScriptEditor(0)->setFocus();
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QApplication::processEvents();
  ASSERT_NE(QApplication::activeWindow(), form.get());
  ASSERT_EQ(form->focusWidget(), form->ScriptEditor(0));
  // Each key goes to the window's focus widget, where the user left it.
  auto key = [&](int code, Qt::KeyboardModifiers modifiers) { SendKey(form->focusWidget(), code, modifiers); };
  Editor().SetSelStart(0);
  Editor().SetSelText("2;");
  key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dir.read("keys.pl"), "2;1;\n");
  EXPECT_FALSE(Editor().GetModified());
  key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Editor().GetSelText(), "2;1;\r\n");  // the whole text, as the window reads it
  key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(form->State().documents.DocumentCount(), 2);
  prompter.AnswerOpen(std::nullopt);
  key(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(prompter.Asked().size(), 1u);
  EXPECT_EQ(prompter.Pending(), 0u);
}
