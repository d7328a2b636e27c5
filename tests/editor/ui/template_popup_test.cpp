// Templates and auto-replace on the editor widget: Ctrl+J, the pop-up list, two editors of
// one highlighter, and replacement while typing.
#include "editor/control/control_parts.h"
#include "editor/settings/command_action.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "input_events.h"
#include "platform/ui/text_codec.h"
#include "widget_fixture.h"

namespace {
void Fill(TSM_Settings& settings) {
  settings.Templates().Define("for", "for loop", "for (|) {\r\n}");
  settings.Templates().Define("foreach", "loop over a list", "foreach my $| () {\r\n}");
  settings.Templates().Define("while", "", "while (|) {\n}");
  settings.AutoReplace().AddEntry("teh", "the");
}

class TemplateWidgetTest : public WidgetTest {
 protected:
  TemplateWidgetTest() {
    Fill(c.Settings());
    focused = Focus(w);
  }
  void CtrlJ() { SendKey(w, Qt::Key_J, Qt::ControlModifier, "\n"); }
  bool focused = false;
};
}  // namespace

TEST_F(TemplateWidgetTest, ANameThenCtrlJExpandsAndOneUndoTakesItBack) {
  ASSERT_TRUE(focused);
  SetText("");
  SendText(w, "  while");
  CtrlJ();
  EXPECT_EQ(c.Text(), "  while () {\r  }");
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{9, 9}));
  SendKey(w, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(c.Text(), "  while");
}

TEST_F(TemplateWidgetTest, APartialNameOpensThePopupThatNarrowsAsYouType) {
  c.SetHideSelection(true);  // the typed word shows selected while the list is open
  SetText("");
  SendText(w, "x fo");
  CtrlJ();
  TTemplatePopup* list = w.TemplatePopup();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  EXPECT_TRUE(list->hasFocus());
  EXPECT_EQ(list->currentRow(), 0);  // "for" holds the typed word
  EXPECT_EQ(c.GetSelText(), "fo");
  EXPECT_FALSE(c.GetHideSelection());
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(1)->text(), QString("loop over a list\tforeach"));
  SendText(*list, "w");
  EXPECT_EQ(list->currentRow(), 2);
  SendText(*list, "fore");  // no name starts with "wf": the search starts again at "f"
  EXPECT_EQ(list->currentRow(), 1);
  SendKey(*list, Qt::Key_Return, {}, "\r");
  EXPECT_FALSE(list->isVisible());
  EXPECT_TRUE(w.hasFocus());
  EXPECT_EQ(c.Text(), "x foreach my $ () {\r  }");
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{14, 14}));
  EXPECT_TRUE(c.GetHideSelection());
}

TEST_F(TemplateWidgetTest, EscapeClosesThePopupAndKeepsTheTypedWord) {
  SetText("");
  SendText(w, "wh");
  CtrlJ();
  ASSERT_TRUE(w.TemplatePopup() && w.TemplatePopup()->isVisible());
  SendKey(w, Qt::Key_Escape, {}, "\x1b");
  EXPECT_FALSE(w.TemplatePopup()->isVisible());
  EXPECT_EQ(c.Text(), "wh");
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{2, 2}));
}

TEST_F(TemplateWidgetTest, TwoEditorsOfOneHighlighterExpandInTheFocusedOne) {
  TVizodiViduParser perl;
  Fill(perl.Settings());
  TVizodiViduWidget other;
  other.resize(400, 200);
  other.show();
  c.InstallNewParser(1, &perl);
  other.Control().InstallNewParser(1, &perl);
  SetText("");
  SendText(w, "fo");
  CtrlJ();  // the list opens in the first editor ...
  ASSERT_TRUE(w.TemplatePopup() && w.TemplatePopup()->isVisible());
  ASSERT_TRUE(Focus(other));  // ... and closes when the other one takes the focus
  EXPECT_FALSE(w.TemplatePopup()->isVisible());
  SendText(other, "for");
  CtrlJ();
  EXPECT_EQ(other.Control().Text(), "for () {\r}");
  EXPECT_EQ(c.Text(), "fo");
  ASSERT_TRUE(Focus(w));
  SendText(w, "r");
  CtrlJ();
  EXPECT_EQ(c.Text(), "for () {\r}");
  EXPECT_EQ(other.Control().Text(), "for () {\r}");
  other.Control().InstallNewParser(1, nullptr);
  c.InstallNewParser(1, nullptr);
}

TEST_F(TemplateWidgetTest, AutoReplaceWhileTyping) {
  SetText("");
  SendText(w, "teh; xteh; teh(");
  EXPECT_EQ(c.Text(), "the; xteh; the(");
}

// Typing into the list searches by whole characters: "é" then "l" finds "élan", and "ï" is not
// taken for another accented letter that shares its first byte.
TEST_F(TemplateWidgetTest, ThePopupSearchTakesTypedCharactersWhole) {
  for (const char* name : {"\xC3\xA9" "cho", "\xC3\xA9" "lan", "\xC3\xAF" "le"}) c.Settings().Templates().Define(name, "", "x");
  const struct {
    QString typed;
    std::string name;
  } cases[] = {
      {QStringLiteral(u"\u00E9"), "\xC3\xA9" "cho"},
      {QStringLiteral(u"\u00E9l"), "\xC3\xA9" "lan"},
      {QStringLiteral(u"\u00EF"), "\xC3\xAF" "le"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    SetText("");
    CtrlJ();
    TTemplatePopup* list = w.TemplatePopup();
    ASSERT_TRUE(list && list->isVisible());
    SendText(*list, t.typed);
    ASSERT_GE(list->currentRow(), 0);
    EXPECT_EQ(EncodeText(list->currentItem()->text()), "\t" + t.name);
    SendKey(*list, Qt::Key_Escape, {}, "\x1b");
  }
}
