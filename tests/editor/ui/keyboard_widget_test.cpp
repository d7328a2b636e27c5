// Keys on the editor widget: Qt keys arrive as the virtual-key codes of the stored key maps,
// then their characters are typed.
#include "editor/control/control_parts.h"
#include "editor/settings/command_action.h"
#include "input_events.h"
#include "support/text_encoding_scope.h"
#include "widget_fixture.h"

namespace {
class KeyboardWidgetTest : public WidgetTest {
 protected:
  KeyboardWidgetTest() { focused = Focus(w); }
  void Options(uint32_t on, uint32_t off = 0) { c.Settings().Options = (c.Settings().Options | on) & ~off; }
  void Key(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) { SendKey(w, key, modifiers, text); }
  bool focused = false;
};
}  // namespace

TEST_F(KeyboardWidgetTest, ShiftRightExtendsTheSelection) {
  ASSERT_TRUE(focused);
  SetText("hello world");
  Select(2, 2);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{2, 4}));
  Key(Qt::Key_Right);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{5, 5}));
}

TEST_F(KeyboardWidgetTest, EndStopsBeforeTrailingBlanks) {
  SetText("ab  \rnext");
  Key(Qt::Key_End);
  EXPECT_EQ(TControlParts::Selection(c).End, 2);
}

TEST_F(KeyboardWidgetTest, EnterIndentsWithBlanksOrATab) {
  Options(0, smoSmartFill);
  SetText("    word");
  Select(8, 8);
  Key(Qt::Key_Return, {}, "\r");
  EXPECT_EQ(c.Text(), "    word\r    ");
  Key(Qt::Key_Z, Qt::ControlModifier, "\x1a");  // one undo takes the line and its indent away
  EXPECT_EQ(c.Text(), "    word");
  Options(smoSmartFill | smoUseTAB);
  Key(Qt::Key_Enter, Qt::KeypadModifier, "\r");
  EXPECT_EQ(c.Text(), "    word\r\t");
}

TEST_F(KeyboardWidgetTest, OverwriteMode) {
  SetText("abc");
  Select(1, 1);
  Key(Qt::Key_Insert);
  SendText(w, "XY");
  EXPECT_EQ(c.Text(), "aXY");
  SendText(w, "Z");
  EXPECT_EQ(c.Text(), "aXYZ");
}

TEST_F(KeyboardWidgetTest, TabGoesUnderTheNextWordAndKeepsTheFocus) {
  SetText("ab c\r\rxyz");
  Select(5, 5);
  Key(Qt::Key_Tab, {}, "\t");
  EXPECT_EQ(c.Text(), "ab c\r   \rxyz");
  EXPECT_TRUE(w.hasFocus());
}

TEST_F(KeyboardWidgetTest, BackspaceAtTheStartRecordsNothing) {
  SetText("ab");
  Key(Qt::Key_Backspace, {}, "\b");
  EXPECT_EQ(c.Text(), "ab");
  EXPECT_FALSE(c.CanUndo());
}

TEST_F(KeyboardWidgetTest, CtrlKThenIIndentsAndCtrlKThenXTypesX) {
  std::vector<int32_t> commands;
  c.OnCommandRecognised = [&](TObject&, int32_t& code) { commands.push_back(code); };
  SetText("one\rtwo");
  Select(0, 5);
  Key(Qt::Key_Shift, Qt::ShiftModifier);  // a modifier on its own changes nothing
  Key(Qt::Key_K, Qt::ControlModifier, "\x0b");
  Key(Qt::Key_I, {}, "i");
  EXPECT_EQ(commands, std::vector<int32_t>{caBLOCKIND});
  EXPECT_EQ(c.Text(), " one\r two");
  SetText("");
  Key(Qt::Key_K, Qt::ControlModifier, "k");
  Key(Qt::Key_X, Qt::ShiftModifier, "X");
  EXPECT_EQ(c.Text(), "X");
}

TEST_F(KeyboardWidgetTest, CharactersArriveInTheLocalesEncoding) {
  struct Case {
    const char* codeset;
    std::string typed;
  } cases[] = {
      {"UTF-8", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"CP1252", "\xE9\x80?"},  // a character the code page has not is a "?"
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.codeset);
    TTextEncodingScope encoding(k.codeset);
    SetText("");
    Key(Qt::Key_Eacute, {}, QString::fromUtf8("\xC3\xA9"));
    Key(0, {}, QString::fromUtf8("\xE2\x82\xAC"));      // a key the table does not know still types
    Key(0, {}, QString::fromUtf8("\xF0\x9F\x98\x80"));  // a character beyond U+FFFF: one character
    Key(Qt::Key_E, Qt::ControlModifier, "e");            // Ctrl with a letter types nothing
    Key(Qt::Key_E, Qt::AltModifier, "e");                // nor does Alt
    EXPECT_EQ(c.Text(), k.typed);
    // Each character typed is one undo step.
    c.Perform(EM_UNDO, 0, 0);
    EXPECT_EQ(c.Text(), k.typed.substr(0, k.typed.size() - (k.typed.back() == '?' ? 1 : 4)));
  }
}

TEST_F(KeyboardWidgetTest, StoredKeyMapsWorkUnchanged) {
  // A binding stored as virtual-key values: Ctrl with the ";" key, then Shift+9 ("(") alone.
  c.Settings().KeyMap().DefineKeyAction(scCtrl | 0xBA, 0, caDOCEND);
  c.Settings().KeyMap().DefineKeyAction(scShift | '9', 0, caDOCSTART);
  SetText("abc\rdef");
  Key(Qt::Key_Semicolon, Qt::ControlModifier, ";");
  EXPECT_EQ(TControlParts::Selection(c).End, 7);
  Key(Qt::Key_ParenLeft, Qt::ShiftModifier, "(");
  EXPECT_EQ(TControlParts::Selection(c).End, 0);
  EXPECT_EQ(c.Text(), "abc\rdef");
}
