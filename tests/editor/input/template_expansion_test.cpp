// Templates and auto-replace at work in an editor: expansion by Ctrl+J, the pop-up list's
// choices and search, and replacement while typing.
#include "editor/control/control_parts.h"
#include "editor/document/ed_stream.h"
#include "editor/keyboard_fixture.h"

namespace {
constexpr char kCtrlJ = 10;

class TemplateTest : public KeyboardTest {
 protected:
  TemplateTest() {
    TCodeTemplates& t = c.Settings().Templates();
    t.Define("for", "for loop", "for (|) {\r\n}");
    t.Define("foreach", "loop over a list", "foreach my $| () {\r\n}");
    t.Define("while", "", "while (|) {\n}");
    c.Settings().AutoReplace().AddEntry("teh", "the");
    c.Settings().AutoReplace().AddEntry("(c)", "\xA9");
  }
  void CtrlJ() { Press('J', ssCtrl, kCtrlJ); }
  TCodeTemplates& Templates() { return c.Settings().Templates(); }
};
}  // namespace

TEST_F(TemplateTest, ANameThenCtrlJExpandsIndentedWithTheCaretAtTheBar) {
  SetText("sub x {\r    ");
  Select(12, 12);
  TypeText("while");
  CtrlJ();
  EXPECT_EQ(c.Text(), "sub x {\r    while () {\r    }");
  EXPECT_EQ(Caret(), 8 + 4 + 7);  // inside the parentheses
  EXPECT_EQ(c.Opened, 0);
  Exec(caUNDO);  // one undo takes the expansion back
  EXPECT_EQ(c.Text(), "sub x {\r    while");
  ExpectSound();
}

TEST_F(TemplateTest, TheLongestNameEndingAtTheCaretWinsWhateverPrecedesIt) {
  SetText("xforeach");
  Select(8, 8);
  CtrlJ();
  EXPECT_EQ(c.Text(), "xforeach my $ () {\r }");
  EXPECT_EQ(Caret(), 13);
  SetText("FOR");  // the case of the name does not matter
  Select(3, 3);
  CtrlJ();
  EXPECT_EQ(c.Text(), "for () {\r}");
}

TEST_F(TemplateTest, TheActivationKeyIsConsumed) {
  std::vector<std::string> events;
  c.OnTemplateEvent = [&](TObject&, const std::string& name, std::string& replacement) {
    events.push_back(name);
    replacement = "<" + replacement + ">";
  };
  SetText("for");
  Select(3, 3);
  uint16_t key = 'J';
  c.KeyDown(key, ssCtrl);
  EXPECT_EQ(key, 0);
  char ch = kCtrlJ;
  c.KeyPress(ch);
  EXPECT_EQ(c.Text(), "<for () {\r}>");
  EXPECT_EQ(events, std::vector<std::string>{"for"});
}

TEST_F(TemplateTest, APartialNameOpensThePopupWithThatWordSelected) {
  SetText("x = fo");
  Select(6, 6);
  CtrlJ();
  EXPECT_EQ(c.Opened, 1);
  EXPECT_EQ(Templates().TypedWord, "fo");
  EXPECT_EQ(Sel(), (TChRange{4, 6}));
  ASSERT_EQ(c.Items, (std::vector<std::string>{"for loop\tfor", "loop over a list\tforeach", "\twhile"}));
  EXPECT_EQ(c.Preselected, 0);
  // A name that contains the typed word replaces it.
  Templates().FirePopupItem(c, c.Items[1]);
  EXPECT_EQ(c.Text(), "x = foreach my $ () {\r    }");
  EXPECT_EQ(Caret(), 16);
}

TEST_F(TemplateTest, AChosenNameWithoutTheTypedWordGoesAfterIt) {
  SetText("wh");
  Select(2, 2);
  CtrlJ();
  EXPECT_EQ(c.Preselected, 2);
  Templates().FirePopupItem(c, c.Items[0]);
  EXPECT_EQ(c.Text(), "whfor () {\r  }");
}

TEST_F(TemplateTest, InsideAWordThePopupSelectsNothing) {
  SetText("abcdef");
  Select(3, 3);
  CtrlJ();
  EXPECT_EQ(c.Opened, 1);
  EXPECT_EQ(Templates().TypedWord, "");
  EXPECT_EQ(Sel(), (TChRange{3, 3}));
  EXPECT_EQ(c.Preselected, 0);
  // An empty editor never expands, but the list opens.
  SetText("");
  CtrlJ();
  EXPECT_EQ(c.Opened, 2);
  // No templates at all: nothing happens.
  Templates().Clear();
  CtrlJ();
  EXPECT_EQ(c.Opened, 2);
}

TEST_F(TemplateTest, ThePopupSearchNarrowsAsYouType) {
  Templates().Define("format", "", "x");
  SetText("");
  CtrlJ();
  const std::vector<std::string>& items = c.Items;  // for, foreach, format, while
  bool consumed = false;
  EXPECT_EQ(Templates().PopupSearch(items, "F", consumed), 0);
  EXPECT_TRUE(consumed);
  EXPECT_EQ(Templates().PopupSearch(items, "o", consumed), 0);
  EXPECT_EQ(Templates().PopupSearch(items, "r", consumed), 0);
  EXPECT_EQ(Templates().PopupSearch(items, "m", consumed), 2);
  EXPECT_EQ(Templates().SearchText, "Form");
  // No name starts with "formw": the search starts again with "w".
  EXPECT_EQ(Templates().PopupSearch(items, "w", consumed), 3);
  EXPECT_TRUE(consumed);
  EXPECT_EQ(Templates().SearchText, "w");
  // A first character that starts no name is left to the list.
  Templates().SearchText.clear();
  EXPECT_EQ(Templates().PopupSearch(items, "q", consumed), -1);
  EXPECT_FALSE(consumed);
  EXPECT_EQ(Templates().SearchText, "");
}

TEST_F(TemplateTest, TwoEditorsOfOneLanguageExpandInTheOneBoundLast) {
  TPopupRecordingEditor other;
  TControlParts::Slots(other).FSettings = TControlParts::Slots(c).FSettings;
  SetText("for");
  Select(3, 3);
  other.SetUI();
  std::string_view typed = "for";
  other.Perform(SM_REPLACESEL, 0, reinterpret_cast<intptr_t>(&typed));
  c.SetUI();
  CtrlJ();
  EXPECT_EQ(c.Text(), "for () {\r}");
  EXPECT_EQ(other.Text(), "for");
  other.SetUI();
  uint16_t key = 'J';
  other.KeyDown(key, ssCtrl);
  EXPECT_EQ(other.Text(), "for () {\r}");
}

TEST_F(TemplateTest, AutoReplaceWhileTyping) {
  SetText("");
  TypeText("teh;");
  EXPECT_EQ(c.Text(), "the;");
  // The replacement and the key are two undo steps.
  Exec(caUNDO);
  EXPECT_EQ(c.Text(), "the");
  Exec(caUNDO);
  EXPECT_EQ(c.Text(), "teh");
  // Inside a longer word nothing is replaced; the case of the word does not matter.
  SetText("");
  TypeText("xteh; TEH ");
  EXPECT_EQ(c.Text(), "xteh; the ");
  // Typed directly before a word character: not replaced either.
  SetText("teh");
  Select(3, 3);
  Replace("x");
  Select(3, 3);
  TypeText(";");
  EXPECT_EQ(c.Text(), "teh;x");
}

TEST_F(TemplateTest, OpenParenthesisActivatesThroughShiftNine) {
  SetText("teh");
  Select(3, 3);
  Press('9', ssShift, '(');
  EXPECT_EQ(c.Text(), "the(");
  Press('9', 0, '9');  // 9 alone is no activation key
  EXPECT_EQ(c.Text(), "the(9");
}

TEST_F(TemplateTest, OnAutoReplaceMayRefuseOrChange) {
  std::vector<std::string> names;
  c.OnAutoReplace = [&](TObject*, TCustomEdStream& stream, const std::string& name, std::string& replacement,
                        bool& allowed) {
    names.push_back(name + "@" + std::to_string(stream.GetYYpos()));
    if (name == "teh") replacement = "THE";
    if (name == "(c)") allowed = false;
  };
  SetText("a teh");
  Select(5, 5);
  Press(VK_SPACE, 0, ' ');
  EXPECT_EQ(c.Text(), "a THE ");
  TypeText("(c)");
  Press(VK_SPACE, 0, ' ');
  EXPECT_EQ(c.Text(), "a THE (c) ");
  EXPECT_EQ(names, (std::vector<std::string>{"teh@2", "(c)@6"}));
}

TEST_F(TemplateTest, AutoReplaceNeedsAnActiveListWithKeys) {
  c.Settings().AutoReplace().SetActivateKeys("");
  SetText("teh");
  Select(3, 3);
  TypeText(";");
  EXPECT_EQ(c.Text(), "teh;");
}
