// Find, Find Again, the word-at-caret search, Highlight All Found, Replace and Go to Line on
// real editors.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

#include "editor/control/caret_control.h"
#include "ide/ui/edit_host_fixture.h"
#include "ide/ui/find_dialogs.h"
#include "ide/ui/goto_line_dialog.h"
#include "support/run_until.h"
#include "support/text_encoding_scope.h"
#include "support/user_input.h"

namespace {
using TPage = TEditDocuments::TPage;
}

// A selection equal to the find text, in any case, is skipped over, so "abc" at 0–3 leads to "ABC"
// at 4–7.
TEST_F(EditUiTest, FindStepsOverASelectedHitInEitherCase) {
  SetText("abc ABC abc");
  comp.FindDialog().SetFindText("abc");
  Select(0, 3);
  comp.FindDialogFind();
  EXPECT_EQ(Sel(), (TChRange{4, 7}));
  comp.FindDialogFind();  // "ABC" selected: stepped over too
  EXPECT_EQ(Sel(), (TChRange{8, 11}));
  // A selection that differs from the find text is searched from its start.
  Select(0, 6);
  // The selection 0–6 is "abc AB", which differs from the find text, so the search starts at 0 and
  // finds 0–3.
  comp.FindDialogFind();
  EXPECT_EQ(Sel(), (TChRange{0, 3}));
  comp.FindDialog().MatchCaseBox().setChecked(true);
  // With Match Case on and 0–3 selected, "ABC" no longer matches, and the next hit is 8–11.
  comp.FindDialogFind();
  EXPECT_EQ(Sel(), (TChRange{8, 11}));
  // After 8–11 there is nothing left, so the queued answer meets the "Text not found." message.
  host.prompter.AnswerMessage(mrOk, "Text not found.");
  comp.FindDialogFind();
  EXPECT_EQ(host.prompter.Messages().back().Caption, "Quillmate");
}

// Text typed into the find and replace boxes enters as UTF-8: it finds the characters it
// shows and writes them; "ignore case" folds ASCII letters only.
TEST_F(EditUiTest, FindAndReplaceTextsAreUtf8) {
  // The scope makes UTF-8 the text encoding until the test ends.
  TTextEncodingScope utf8("UTF-8");
  // Each character is sent as a key press with key 0 and the character as its text, so the line
  // edit inserts it as typed input.
  auto type = [](QLineEdit* edit, const QString& text) {
    edit->clear();
    for (const QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(edit, &press);
    }
  };
  // Positions are byte offsets, and é takes two bytes, so "Café" spans 0–5 and the second word
  // spans 6–11.
  SetText("Caf\xC3\xA9 caf\xC3\xA9 CAF\xC3\x89");
  TFindDialog& find = comp.FindDialog();
  type(find.findChild<QLineEdit*>(), QString::fromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(find.FindText(), "caf\xC3\xA9");
  Select(0, 0);
  comp.FindDialogFind();
  EXPECT_EQ(Sel(), (TChRange{0, 5}));  // "Café": C and c are one letter
  comp.FindDialogFind();
  EXPECT_EQ(Sel(), (TChRange{6, 11}));
  host.prompter.AnswerMessage(mrOk, "Text not found.");
  comp.FindDialogFind();  // "CAFÉ": É is not é
  EXPECT_EQ(host.prompter.Pending(), 0u);
  comp.ReplaceClick();
  TReplaceDialog& replace = comp.ReplaceDialog();
  const QList<QLineEdit*> edits = replace.findChildren<QLineEdit*>();
  ASSERT_EQ(edits.size(), 2);
  type(edits[0], QString::fromUtf8("caf\xC3\xA9"));
  type(edits[1], QString::fromUtf8("th\xC3\xA9 \xE4\xB8\xAD"));
  Select(0, 0);
  // Only the two lower-case words match, so Replace All reports 2 replacements.
  host.prompter.AnswerMessage(mrOk, "Finished. Made 2 replacements.");
  comp.ReplaceDialogReplace(true);
  EXPECT_EQ(Text(), "th\xC3\xA9 \xE4\xB8\xAD th\xC3\xA9 \xE4\xB8\xAD CAF\xC3\x89");
  replace.close();
  find.close();
}

TEST_F(EditUiTest, FindTakesAShortSelectionAndItsButtonsWaitForText) {
  SetText("one two\rthree");
  TFindDialog& find = comp.FindDialog();
  EXPECT_FALSE(find.FindNextButton().isEnabled());
  Select(4, 7);
  // A selection within one line becomes the find text and enables Find Next.
  comp.FindClick();
  EXPECT_TRUE(find.isVisible());
  EXPECT_EQ(find.FindText(), "two");
  EXPECT_TRUE(find.FindNextButton().isEnabled());
  Select(4, 9);  // across a line end: cut there
  comp.FindClick();
  EXPECT_EQ(find.FindText(), "two");
  find.close();
}

// Escape, Cancel and the close box each close Find and Replace, and the editor gets the focus
// back.
TEST_F(EditUiTest, EscapeCancelAndTheCloseBoxCloseFindAndReplace) {
  SetText("one two");
  const std::vector<std::pair<const char*, std::function<void(TFindDialog&)>>> ways = {
      {"Escape", [](TFindDialog& d) { QTest::keyClick(&d.FindEdit(), Qt::Key_Escape); }},
      {"Cancel", [](TFindDialog& d) { QTest::mouseClick(&d.CancelButton(), Qt::LeftButton); }},
      {"close box", [](TFindDialog& d) { d.close(); }},
  };
  for (const auto& [way, dismiss] : ways) {
    for (const bool replace : {false, true}) {
      // The Replace dialog is handled as a TFindDialog, so the same three ways of closing apply to
      // both windows.
      TFindDialog& dialog = replace ? static_cast<TFindDialog&>(comp.ReplaceDialog()) : comp.FindDialog();
      replace ? comp.ReplaceClick() : comp.FindClick();
      // Showing and activating a window happen through the event loop, so the test waits for
      // activation before sending a key.
      ASSERT_TRUE(RunUntil([&] { return dialog.isActiveWindow(); })) << way;
      dialog.FindEdit().setFocus();
      dismiss(dialog);
      EXPECT_FALSE(dialog.isVisible()) << way << (replace ? " Replace" : " Find");
      // The focus goes back to the editor through the event loop too, so the test waits for it.
      EXPECT_TRUE(RunUntil([&] { return W().hasFocus(); })) << way << (replace ? " Replace" : " Find");
    }
  }
}

// While Find or Replace keeps the focus, the hit it found shows selected in an editor that
// hides its selection without the focus; closing the window gives the editor its setting back.
TEST_F(EditUiTest, TheFoundTextShowsSelectedWhileTheWindowHasTheFocus) {
  SetText("one two three");
  // The editor hides its selection without the focus, so any highlight seen while the dialog is
  // active comes from the found text.
  C().SetHideSelection(true);
  const int y = 1;
  // Returns the x at the middle of a character cell, so a sample never lands on a cell border.
  auto cellX = [&](int column) { return C().LeftRefPoint() + column * C().GetCharWidth() + C().GetCharWidth() / 2; };
  auto back = [&](int column) {
    W().PaintBackBuffer();
    return W().BackBuffer().pixel(cellX(column), y);
  };
  // This sample is the unselected background at column 5, taken before any hit exists.
  const QRgb plain = back(5);
  for (const bool replace : {false, true}) {
    Select(0, 0);
    TFindDialog& dialog = replace ? static_cast<TFindDialog&>(comp.ReplaceDialog()) : comp.FindDialog();
    replace ? comp.ReplaceClick() : comp.FindClick();
    ASSERT_TRUE(RunUntil([&] { return dialog.isActiveWindow(); }));
    TypeInto(&dialog.FindEdit(), "two");
    QTest::keyClick(&dialog.FindEdit(), Qt::Key_Return);  // Find Next, the default button
    ASSERT_EQ(Sel(), (TChRange{4, 7}));
    ASSERT_TRUE(RunUntil([&] { return dialog.isActiveWindow(); }));
    EXPECT_FALSE(W().hasFocus());
    // Column 5 lies inside "two" at 4–7 and must look different; column 1 lies outside it and must
    // stay plain.
    EXPECT_NE(back(5), plain) << (replace ? "Replace" : "Find");
    EXPECT_EQ(back(1), plain);
    QTest::keyClick(&dialog.FindEdit(), Qt::Key_Escape);
    // Closing the dialog leaves the editor's hide-selection setting on.
    EXPECT_TRUE(C().GetHideSelection());
  }
}

TEST_F(EditUiTest, FindAgainWithAnEmptyTextIsSilent) {
  SetText("abc");
  Select(1, 1);
  comp.FindAgainClick();
  // With no find text the caret does not move and no message is shown.
  EXPECT_EQ(Sel(), (TChRange{1, 1}));
  EXPECT_TRUE(host.prompter.Asked().empty());
}

TEST_F(EditUiTest, CtrlF3SearchesForTheWordAtTheCaret) {
  SetText("foo.bar(baz) bar");
  // The caret at 5 is inside the "bar" at 4–7. That word becomes the find text and the search
  // starts past it, so it finds the second "bar" at 13–16.
  Select(5, 5);
  comp.FindNextWordClick();
  EXPECT_EQ(comp.FindDialog().FindText(), "bar");
  EXPECT_EQ(Sel(), (TChRange{13, 16}));
}

TEST_F(EditUiTest, PageGuardsBeepAndChangeNothing) {
  SetText("abc abc");
  comp.FindDialog().SetFindText("abc");
  Select(1, 1);
  // On the form page, five of these commands beep and the word search does nothing; on the output
  // page Replace and Block Indent beep, for 7 beeps in all.
  host.page = TPage::Form;
  comp.FindClick();
  comp.FindAgainClick();
  comp.HighlightAllFoundClick();
  comp.ReplaceClick();
  comp.ToggleCommentClick();
  comp.FindNextWordClick();  // silent
  EXPECT_EQ(host.beeps, 5);
  host.page = TPage::Output;
  comp.ReplaceClick();
  comp.BlockIndentClick();
  EXPECT_EQ(host.beeps, 7);
  EXPECT_FALSE(comp.FindDialog().isVisible());
  EXPECT_FALSE(comp.ReplaceDialog().isVisible());
  EXPECT_EQ(Text(), "abc abc");
  EXPECT_EQ(Sel(), (TChRange{1, 1}));
  EXPECT_EQ(host.highlightAll[0], 0);
  // The caret at 1 lies inside the first "abc", so the next hit is 4–7.
  comp.FindAgainClick();  // Find works on the output page
  EXPECT_EQ(Sel(), (TChRange{4, 7}));
}

TEST_F(EditUiTest, HighlightAllMarksAdjacentHitsInvertedAndASecondUseClearsAll) {
  SetText("abab");
  // This mark at offset 3, one character long, must be cleared along with the hits.
  C().AddMark(3, 1, 0);  // a bracket mark, cleared as well
  W().PaintBackBuffer();
  // The unmarked colour is sampled first, so marked cells can be checked as its bitwise inverse.
  const QRgb plain = W().BackBuffer().pixel(C().LeftRefPoint() + 1, 1) & 0xFFFFFF;
  comp.FindDialog().SetFindText("ab");
  Select(1, 1);
  comp.HighlightAllFoundClick();
  EXPECT_EQ(host.highlightAll[0], 2);
  // The hits at 0 and 2 touch, yet each gets its own mark of length 2.
  EXPECT_EQ(Marks(), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 2}}));
  EXPECT_EQ(Sel(), (TChRange{1, 1}));  // the selection comes back
  W().PaintBackBuffer();
  const int cell = C().GetCharWidth();
  for (int column : {0, 2})
    EXPECT_EQ(W().BackBuffer().pixel(C().LeftRefPoint() + column * cell + 1, 1) & 0xFFFFFF, ~plain & 0xFFFFFF)
        << column;
  // A second use clears every mark, the earlier bracket mark included, and resets the counter.
  comp.HighlightAllFoundClick();
  EXPECT_EQ(host.highlightAll[0], 0);
  EXPECT_TRUE(Marks().empty());
}

TEST_F(EditUiTest, ReplaceIsBoundedByASelectionOfElevenNotTen) {
  const std::string text = "a a a a a a a a a a a a";
  comp.ReplaceDialog().SetReplaceText("b");
  SetText(text);
  // The 11-character selection both becomes the find text and bounds Replace All, so only its six
  // "a"s change.
  Select(0, 11);
  comp.ReplaceClick();
  EXPECT_EQ(comp.ReplaceDialog().FindText(), "a a a a a a");  // the short selection
  comp.ReplaceDialog().SetFindText("a");
  host.prompter.AnswerMessage(mrOk, "Finished. Made 6 replacements.");
  comp.ReplaceDialogReplace(true);
  EXPECT_EQ(Text(), "b b b b b b a a a a a a");
  SetText(text);
  // After a 10-character selection, Replace All covers the whole text, all 12 "a"s.
  Select(0, 10);
  comp.ReplaceClick();
  comp.ReplaceDialog().SetFindText("a");
  host.prompter.AnswerMessage(mrOk, "Finished. Made 12 replacements.");
  comp.ReplaceDialogReplace(true);
  EXPECT_EQ(Text(), "b b b b b b b b b b b b");
}

// The block's end follows the replacements: a longer text still reaches the block's last
// match, a shorter one does not reach past the block.
TEST_F(EditUiTest, ReplaceAllKeepsToTheBlockWhateverTheLengths) {
  comp.ReplaceDialog().SetFindText("ab");
  SetText("ab ab ab ab ab ab");
  // The block 0–11 holds four "ab"s, at 0, 3, 6 and 9.
  Select(0, 11);
  comp.ReplaceClick();
  comp.ReplaceDialog().SetFindText("ab");
  comp.ReplaceDialog().SetReplaceText("abab");
  host.prompter.AnswerMessage(mrOk, "Finished. Made 4 replacements.");
  comp.ReplaceDialogReplace(true);
  // Although each replacement lengthens the text, the fourth "ab" is still reached, and the fifth
  // is not touched.
  EXPECT_EQ(Text(), "abab abab abab abab ab ab");
  SetText("ab ab ab ab ab ab");
  Select(0, 11);
  comp.ReplaceClick();
  comp.ReplaceDialog().SetFindText("ab");
  comp.ReplaceDialog().SetReplaceText("");
  host.prompter.AnswerMessage(mrOk, "Finished. Made 4 replacements.");
  comp.ReplaceDialogReplace(true);
  // Although each replacement shortens the text, Replace All stops after the block's four hits,
  // leaving their spaces and the last two "ab"s.
  EXPECT_EQ(Text(), "    ab ab");
}

TEST_F(EditUiTest, ReplaceAllOfAWithAaReportsThree) {
  SetText("a b a b a");
  comp.ReplaceClick();
  comp.ReplaceDialog().SetFindText("a");
  comp.ReplaceDialog().SetReplaceText("aa");
  // Inserted "aa" is not searched again, so each of the three "a"s is replaced once.
  host.prompter.AnswerMessage(mrOk, "Finished. Made 3 replacements.");
  comp.ReplaceDialogReplace(true);
  EXPECT_EQ(Text(), "aa b aa b aa");
  EXPECT_FALSE(comp.ReplaceRunning());
}

TEST_F(EditUiTest, ReplaceAllWithNoMatchHasOneMessage) {
  SetText("abc");
  comp.ReplaceClick();
  comp.ReplaceDialog().SetFindText("x");
  // No match gives one combined message and no second "finished" one.
  host.prompter.AnswerMessage(mrOk, "Text not found. No replacements made.");
  comp.ReplaceDialogReplace(true);
  EXPECT_EQ(host.prompter.Messages().size(), 1u);
}

TEST_F(EditUiTest, ReplaceBeforeAnyFindOnlySelectsTheFirstMatch) {
  SetText("x a a");
  comp.ReplaceClick();
  comp.ReplaceDialog().SetFindText("a");
  comp.ReplaceDialog().SetReplaceText("b");
  // With no current hit, the first Replace only selects the first match, 2–3. The next Replace
  // replaces it and selects the following match, 4–5.
  comp.ReplaceDialogReplace(false);
  EXPECT_EQ(Text(), "x a a");
  EXPECT_EQ(Sel(), (TChRange{2, 3}));
  comp.ReplaceDialogReplace(false);
  EXPECT_EQ(Text(), "x b a");
  EXPECT_EQ(Sel(), (TChRange{4, 5}));
  comp.ReplaceDialog().close();
}

TEST_F(EditUiTest, GotoLineTakesZeroToFiftyThousand) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "line\r";
  SetText(text);
  Select(12, 12);
  TFormGotoLine& dialog = comp.GotoLineDialog();
  comp.GotoLineClick();
  ASSERT_TRUE(dialog.isVisible());
  // Each input that is too large, negative, not a number or empty brings up the message and keeps
  // the dialog open.
  for (const char* bad : {"50001", "-1", "x", ""}) {
    dialog.EditLineNumber().setText(bad);
    host.prompter.AnswerMessage(mrOk, "Invalid line number");
    dialog.ButtonOk().click();
    EXPECT_TRUE(dialog.isVisible()) << bad;
  }
  dialog.EditLineNumber().setText("0");
  dialog.ButtonOk().click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(C().Caret().GetVisibleRow(), 1);
  comp.GotoLineClick();
  dialog.EditLineNumber().setText("7");
  dialog.ButtonOk().click();
  EXPECT_EQ(C().Caret().GetVisibleRow(), 7);
  EXPECT_EQ(C().Caret().GetVisibleColumn(), 1);
  comp.GotoLineClick();
  EXPECT_EQ(dialog.EditLineNumber().text(), "7");  // kept
  // Cancel closes the dialog without moving the caret.
  dialog.ButtonCancel().click();
  EXPECT_EQ(C().Caret().GetVisibleRow(), 7);
}

// OK reads the decimal number the typed text starts with, as a C "%d" does.
TEST_F(EditUiTest, GotoLineReadsTheNumberTheTextStartsWith) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "line\r";
  SetText(text);
  TFormGotoLine& dialog = comp.GotoLineDialog();
  const std::vector<std::pair<std::string, int>> cases = {
      {"12abc", 12}, {" 7", 7}, {"+3", 3}, {"3.9", 3}, {"15 lines", 15}, {"0x5", 1}};
  for (const auto& [typed, row] : cases) {
    comp.GotoLineClick();
    ASSERT_TRUE(RunUntil([&] { return dialog.EditLineNumber().hasFocus(); })) << typed;
    TypeInto(&dialog.EditLineNumber(), typed);
    QTest::keyClick(&dialog.EditLineNumber(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible()) << typed;
    EXPECT_EQ(C().Caret().GetVisibleRow(), row) << typed;
  }
  // Each of these texts has no digits where a number must start, so it is rejected; Escape then
  // closes the dialog.
  for (const std::string typed : {"abc", "-", "+x", "- 4"}) {
    comp.GotoLineClick();
    TypeInto(&dialog.EditLineNumber(), typed);
    host.prompter.AnswerMessage(mrOk, "Invalid line number");
    QTest::keyClick(&dialog.EditLineNumber(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << typed;
    QTest::keyClick(&dialog.EditLineNumber(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << typed;
  }
}
