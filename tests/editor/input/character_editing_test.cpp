// Caret moves and edits over characters of several bytes: in UTF-8 the caret steps over a
// whole sequence, Delete and BackSpace take it whole, word moves and word selection never end
// inside it; a byte that is no character is one character of its own.
#include "editor/control/control_parts.h"
#include "editor/keyboard_fixture.h"
#include "support/text_encoding_scope.h"

namespace {
const std::string kZoe = "Zo\xC3\xAB \xE2\x80\x94 caf\xC3\xA9";  // Zoë — café

class CharacterEditingTest : public KeyboardTest {
 protected:
  TTextEncodingScope utf8{"UTF-8"};
  // The caret positions that repeated COMMANDs visit from FROM until it stops.
  std::vector<int32_t> Walk(int32_t from, int32_t command) {
    Select(from, from);
    std::vector<int32_t> seen;
    for (int i = 0; i < 20; ++i) {
      Exec(command);
      if (!seen.empty() && seen.back() == Caret()) break;
      seen.push_back(Caret());
    }
    return seen;
  }
};

TEST_F(CharacterEditingTest, LeftAndRightStepOverWholeCharacters) {
  SetText(kZoe + "\r\xF0\x9F\x98\x80\xE9x");
  EXPECT_EQ(Walk(0, caRIGHT), (std::vector<int32_t>{1, 2, 4, 5, 8, 9, 10, 11, 12, 14, 15, 19, 20, 21}));
  EXPECT_EQ(Walk(21, caLEFT), (std::vector<int32_t>{20, 19, 15, 14, 12, 11, 10, 9, 8, 5, 4, 2, 1, 0}));
  // Shift+Right selects the whole character; the column follows characters.
  Select(2, 2);
  Exec(caRIGHT, true);
  EXPECT_EQ(Sel(), (TChRange{2, 4}));
  EXPECT_EQ(TControlParts::Model(c).CaretColumn(), 3);
}

TEST_F(CharacterEditingTest, DeleteAndBackspaceTakeWholeCharacters) {
  struct Case {
    const char* name;
    std::string text;
    int32_t caret;
    int32_t command;
    std::string after;
  } cases[] = {
      {"backspace over a 4-byte character", "a\xF0\x9F\x98\x80" "b", 5, caBACKSPACE, "ab"},
      {"backspace over a 2-byte character", kZoe, 14, caBACKSPACE, "Zo\xC3\xAB \xE2\x80\x94 caf"},
      {"delete of a 3-byte character", kZoe, 5, caDELETE, "Zo\xC3\xAB  caf\xC3\xA9"},
      {"delete of a stray byte only", "a\xE9\xC3\xA9", 1, caDELETE, "a\xC3\xA9"},
      {"backspace over a stray byte only", "\xC3\xA9\xA9", 3, caBACKSPACE, "\xC3\xA9"},
      {"delete previous word", "x caf\xC3\xA9", 7, caDELPREVWORD, "x "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetText(k.text);
    Select(k.caret, k.caret);
    Exec(k.command);
    EXPECT_EQ(c.Text(), k.after);
    // One undo step gives the bytes back.
    c.Perform(EM_UNDO, 0, 0);
    EXPECT_EQ(c.Text(), k.text);
    ExpectSound();
  }
}

TEST_F(CharacterEditingTest, WordsHoldTheirCharacters) {
  SetText("Zo\xC3\xAB caf\xC3\xA9 \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(Walk(0, caWORDRIGHT), (std::vector<int32_t>{5, 11, 16}));
  EXPECT_EQ(Walk(16, caWORDLEFT), (std::vector<int32_t>{11, 5, 0}));
  // A double click on the é of "café" selects the word.
  Select(8, 8);
  c.DoSelectWord();
  EXPECT_EQ(Sel(), (TChRange{5, 10}));
}

TEST_F(CharacterEditingTest, TypingAndOverwritingACharacter) {
  SetText("ab\xC3\xA9" "c");
  Select(2, 2);
  c.TypeCharacter("\xE2\x82\xAC");  // €
  EXPECT_EQ(c.Text(), "ab\xE2\x82\xAC\xC3\xA9" "c");
  Exec(caINSTOGGLE);
  c.TypeCharacter("x");  // overwrites é whole
  EXPECT_EQ(c.Text(), "ab\xE2\x82\xAC" "xc");
  Select(0, 0);
  c.TypeCharacter("\xC3\xBC");  // ü over a
  EXPECT_EQ(c.Text(), "\xC3\xBC" "b\xE2\x82\xAC" "xc");
  ExpectSound();
}

TEST_F(CharacterEditingTest, UpAndDownKeepTheColumnInCharacters) {
  Options(smoColumnTrack);
  SetText("caf\xC3\xA9 au lait\rabcdefghijk\r\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
  Select(6, 6);  // before "au": column 5
  Exec(caDOWN);
  EXPECT_EQ(Caret(), 14 + 5);
  Exec(caDOWN);
  EXPECT_EQ(Caret(), 26 + 10);  // the fifth é
}

TEST_F(CharacterEditingTest, ASingleByteCodePageStepsByBytes) {
  TTextEncodingScope cp1252("CP1252");
  SetText(kZoe);
  EXPECT_EQ(Walk(0, caRIGHT).size(), kZoe.size());
  Select(14, 14);
  Exec(caBACKSPACE);
  EXPECT_EQ(c.Text(), kZoe.substr(0, 13));
}

TEST_F(CharacterEditingTest, KeysOfSeveralBytesAreTypedWhole) {
  SetText("");
  c.KeyPressCharacter("\xC3\xA9");
  c.KeyPressCharacter("\xF0\x9F\x98\x80");
  c.KeyPressCharacter("x");
  EXPECT_EQ(c.Text(), "\xC3\xA9\xF0\x9F\x98\x80x");
  // A key press handler sees the first byte; clearing it types nothing.
  c.OnKeyPress = [](TObject*, char& key) {
    if (static_cast<unsigned char>(key) == 0xF0) key = 0;
  };
  c.KeyPressCharacter("\xF0\x9F\x98\x80");
  c.KeyPressCharacter("\xC3\xA9");
  EXPECT_EQ(c.Text(), "\xC3\xA9\xF0\x9F\x98\x80x\xC3\xA9");
}

}  // namespace
