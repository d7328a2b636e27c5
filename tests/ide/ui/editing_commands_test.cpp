// Toggle Comment, the Tab block indent, braces, bracket matching and its marks, bookmarks and
// the subroutine jump with its return history, through the handlers a host binds.
#include "editor/control/caret_control.h"
#include "ide/ui/edit_host_fixture.h"
#include "ide/ui/find_dialogs.h"
#include "ide/ui/form_pod.h"
#include "ide/ui/form_subs.h"

TEST_F(EditUiTest, ToggleCommentLineByLine) {
  SetText("a\rb\rc\rd");
  Select(0, 6);  // three whole lines with their final line end
  comp.ToggleCommentClick();
  EXPECT_EQ(Text(), "#a\r#b\r#c\rd");
  EXPECT_EQ(Sel(), (TChRange{0, 8}));
  comp.ToggleCommentClick();
  EXPECT_EQ(Text(), "a\rb\rc\rd");

  SetText("#a\rb");
  Select(1, 4);
  comp.ToggleCommentClick();
  EXPECT_EQ(Text(), "a\r#b");

  SetText("x\r#a");
  Select(2, 2);  // column 1, no selection: the line's first character is not seen
  comp.ToggleCommentClick();
  EXPECT_EQ(Text(), "x\r##a");
  Select(4, 4);  // inside the line: its start up to the caret is toggled
  comp.ToggleCommentClick();
  EXPECT_EQ(Text(), "x\r#a");
}

TEST_F(EditUiTest, TabIndentsABlockOfLinesOnly) {
  SetText("ab\rcd\r");
  Select(0, 4);
  Type("\t");
  EXPECT_EQ(Text().find('\t'), std::string::npos);  // indented, no tab typed
  EXPECT_EQ(Text().substr(0, 1), " ");
  EXPECT_NE(Text().find("\r "), std::string::npos);
  SetText("abcd");
  Select(1, 3);
  Type("\t");
  EXPECT_EQ(Text(), "a\td");  // inside one line the editor types it
  host.tabblki = 0;  // the editor's own Tab replaces the selection
  SetText("ab\rcd");
  Select(0, 4);
  Type("\t");
  EXPECT_EQ(Text().find('\r'), std::string::npos);
  EXPECT_EQ(Text().back(), 'd');
}

// Measured in columns: the editor's own auto-indent and Tab may fill with tabs or blanks.
TEST_F(EditUiTest, BraceEnterAddsOneStepOnlyWithAutoIndent) {
  auto columnAfterBrace = [this] {
    SetText("  if (1) ");
    Select(9, 9);
    Type("{\r");
    return C().Caret().GetVisibleColumn();
  };
  host.autoindent = 0;
  const int32_t plain = columnAfterBrace();
  host.autoindent = 2;
  const int32_t more = columnAfterBrace();
  EXPECT_EQ(plain, 3);
  EXPECT_GT(more, plain);  // one step, as the Tab key makes it
  // Only the first Enter after "{".
  Type("x\r");
  EXPECT_EQ(C().Caret().GetVisibleColumn(), more);
}

TEST_F(EditUiTest, ClosingBraceAfterATabTakesTheTab) {
  SetText("{\r\t");
  Select(3, 3);
  Type("}");
  EXPECT_EQ(Text(), "{\r}");
  host.autoindent = 0;
  SetText("\t");
  Select(1, 1);
  Type("}");
  EXPECT_EQ(Text(), "\t}");
}

TEST_F(EditUiTest, CtrlBracketSelectsThePartner) {
  SetText("f(a(b))");
  Select(6, 6);
  Key(Qt::Key_BracketRight, Qt::ControlModifier);
  EXPECT_EQ(Sel(), (TChRange{1, 2}));
  EXPECT_EQ(Text(), "f(a(b))");
  Key(Qt::Key_BracketLeft, Qt::ControlModifier);  // and back
  EXPECT_EQ(Sel(), (TChRange{6, 7}));
  Select(2, 2);  // a letter: nothing
  Key(Qt::Key_BracketRight, Qt::ControlModifier);
  EXPECT_EQ(Sel(), (TChRange{2, 2}));
}

TEST_F(EditUiTest, BracketBarsAreBlueAndRedForAMismatch) {
  SetText("(x) {");
  auto bars = [this](int32_t column) {
    W().PaintBackBuffer();
    const QImage& image = W().BackBuffer();
    return image.pixel(C().LeftRefPoint() + column * C().GetCharWidth(), C().GetLineHeight() / 2) & 0xFFFFFF;
  };
  // The hover hint on the ")": it and its partner are marked, both bars drawn.
  const TEditComponents::THoverBracket hover = comp.MarkHoverBracket(W(), 2, ')');
  ASSERT_NE(comp.BracketMark(), 0);
  EXPECT_EQ(Marks(), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {2, 1}}));
  EXPECT_EQ(bars(0), 0x0000FFu);  // blue
  EXPECT_EQ(hover.row, 1);
  EXPECT_TRUE(hover.onScreen);
  // On the unmatched "{": its own mark only, red, and no partner row.
  const TEditComponents::THoverBracket lone = comp.MarkHoverBracket(W(), 4, '{');
  EXPECT_EQ(lone.row, 0);
  EXPECT_EQ(Marks(), (std::vector<std::pair<int32_t, int32_t>>{{4, 1}}));
  EXPECT_EQ(bars(4), 0xFF0000u);  // red
}

TEST_F(EditUiTest, BookmarkToggleClearsOnItsRowAndMovesElsewhere) {
  SetText("a\rbb\rccc");
  Select(3, 3);
  comp.BookmarkTogClick(3);
  int32_t row = 0, column = 0;
  ASSERT_TRUE(C().IsBookmarkSet(3, row, column));
  EXPECT_EQ(row, 2);
  comp.BookmarkTogClick(3);
  EXPECT_FALSE(C().IsBookmarkSet(3, row, column));
  comp.BookmarkTogClick(3);
  Select(7, 7);
  comp.BookmarkTogClick(3);
  ASSERT_TRUE(C().IsBookmarkSet(3, row, column));
  EXPECT_EQ(row, 3);
  Select(0, 0);
  comp.BookmarkGotoClick(3);
  EXPECT_EQ(C().Caret().GetVisibleRow(), 3);
  comp.ClearBookmarksClick();
  EXPECT_FALSE(C().IsBookmarkSet(3, row, column));
}

TEST_F(EditUiTest, SubroutineJumpFindsAnotherTabAndReturns) {
  std::string calls;
  for (int i = 0; i < 12; ++i) calls += "foo;\r";
  SetText(calls, 0);
  SetText("sub bar {}\rsub foobar {\r}\r", 1);
  EXPECT_FALSE(comp.CanReturnToCall());
  for (int i = 0; i < 12; ++i) {
    host.active = 0;
    Select(i * 5 + 1, i * 5 + 1);
    comp.FindSubroutineDefinitionClick();
    ASSERT_EQ(host.active, 1) << i;
    EXPECT_EQ(Sel(1), (TChRange{11, 11}));
  }
  std::vector<int32_t> back;
  while (comp.CanReturnToCall()) {
    comp.ReturnToSubroutineCallClick();
    EXPECT_EQ(host.active, 0);
    back.push_back(Sel(0).End);
  }
  EXPECT_EQ(back, (std::vector<int32_t>{56, 51, 46, 41, 36, 31, 26, 21, 16, 11, 6, 6}));
  // A word defined nowhere changes nothing.
  SetText("zzz;", 2);
  host.active = 2;
  Select(1, 1, 2);
  comp.FindSubroutineDefinitionClick();
  EXPECT_EQ(host.active, 2);
  EXPECT_FALSE(comp.CanReturnToCall());
}

// Any bytes and a line far longer than a segment: every command runs, nothing is cut.
TEST_F(EditUiTest, AnyBytesAndLongLines) {
  std::string text;
  for (int c = 0; c < 256; ++c) text += static_cast<char>(c);
  text += "\r  sub " + std::string(6000, 'w') + " {\r=head1 " + std::string(6000, 'h') + "\r";
  C().LoadText(text);
  const int32_t length = C().GetNumChars();
  Select(3000, 3000);
  comp.FindNextWordClick();
  EXPECT_EQ(comp.FindDialog().FindText(), std::string(200, 'w'));  // the search reaches 100 each side
  Select(100, 100);
  comp.MatchBracket(0);
  comp.FindSubroutineDefinitionClick();
  Type("print(");
  comp.SubroutineNavigatorClick();
  ASSERT_EQ(comp.Navigator().Items().size(), 1u);
  EXPECT_EQ(comp.Navigator().Items()[0].Name.size(), 6001u);
  comp.Navigator().reject();
  comp.PodViewerClick();
  EXPECT_EQ(comp.PodViewer().Document().Contents.at(0).Title.size(), 6000u);
  Select(0, length);
  comp.ToggleCommentClick();
  comp.ToggleCommentClick();
  EXPECT_GE(C().GetNumChars(), length);
  comp.PodViewer().close();
}

TEST_F(EditUiTest, AWordDoubleClickedInsideSingleQuotesIsSelectedWithoutThem) {
  SetText("say 'word' now");
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(C().LeftRefPoint() + 6 * C().GetCharWidth(), 4),
                    QPointF(W().viewport()->mapToGlobal(QPoint(0, 0))), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(W().viewport(), &click);
  Select(4, 10);
  comp.SelectionChanged(&C());
  EXPECT_EQ(C().GetSelText(), "word");
  // The next change of the selection, made otherwise, keeps the quotes; so does one the
  // host does not act on after a double click.
  Select(4, 10);
  comp.SelectionChanged(&C());
  EXPECT_EQ(C().GetSelText(), "'word'");
  QApplication::sendEvent(W().viewport(), &click);
  comp.SelectionChanged(nullptr);
  Select(4, 10);
  comp.SelectionChanged(&C());
  EXPECT_EQ(C().GetSelText(), "'word'");
}
