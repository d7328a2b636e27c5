/*
 * Exercises the auto-replace list: how the activation-key text is parsed into key codes, when a
 * key press counts as an activation, and what Clear restores. Its stream form is pinned byte for
 * byte, and loading bad data must leave the list exactly as it was. The last test calls
 * AutoReplaceAllowed through a TEdStream placed at the typed name's start in the fixture's
 * document. The editor's own word-character tests decide where a word may begin and end.
 */
#include "editor/control/control_parts.h"
#include "editor/settings/auto_replace.h"

#include <gtest/gtest.h>

#include "base/stream_primitives.h"
#include "editor/document/ed_stream.h"
#include "editor/editor_fixture.h"

namespace {
// Parses TEXT with a fresh list, and the new text replaces that list's default keys entirely.
std::vector<uint16_t> KeysOf(const std::string& text) {
  TAutoReplace a;
  a.SetActivateKeys(text);
  return a.ActivationKeys();
}

// Serialises an object to bytes; comparing these before and after a load shows whether anything
// changed.
std::string Saved(const TSM_Base& o) {
  TMemoryStream s;
  o.SaveToStream(s);
  return s.Bytes();
}

}  // namespace

TEST(AutoReplace, NewListHasTheDefaultKeysAndFlags) {
  TAutoReplace a;
  EXPECT_EQ(a.ActivationKeysText(), ";,:.=()[]\\{Return}\\{Tab}\\{Space}");
  // ; , : . = ( ) [ ] Return Tab Space on the US layout.
  EXPECT_EQ(a.ActivationKeys(),
            (std::vector<uint16_t>{0xBA, 0xBC, 0x1BA, 0xBE, 0xBB, 0x139, 0x130, 0xDB, 0xDD, 13, 9, 32}));
  // All option flags start off, while the list itself starts active.
  EXPECT_FALSE(a.SwallowKey);
  EXPECT_FALSE(a.IndentBody);
  EXPECT_FALSE(a.CaretMarker);
  EXPECT_FALSE(a.AllowPopup);
  EXPECT_TRUE(a.Active);
}

TEST(AutoReplace, ActivationKeyNotation) {
  struct Case {
    std::string text;
    std::vector<uint16_t> keys;
  } cases[] = {
      {"\\n\\N\\r\\R", {13}},
      {"\\s\\t", {32, 9}},
      {"\\{PageUp}\\{page down}\\{F-12}\\{backspace}", {33, 34, 123, 8}},
      {"\\{nope}", {}},          // a name not in the list gives nothing
      {"\\(", {}},               // "(" needs Shift: nothing
      {"\\a\\A\\;", {0x41, 0xBA}},  // "A" needs Shift: nothing
      {"aA", {0x41, 0x141}},
      {";;;", {0xBA}},           // each value once
      {"", {}},
  };
  // Each case lists the distinct key codes in first-seen order; \n, \N, \r and \R all name Return,
  // so the first case yields a single 13.
  for (const auto& c : cases) EXPECT_EQ(KeysOf(c.text), c.keys) << c.text;
}

TEST(AutoReplace, BadKeySpecifierChangesNothing) {
  TAutoReplace a;
  a.SetActivateKeys(";");
  try {
    // The unterminated "\{" is rejected before anything is stored, so the earlier ";" stays as
    // both text and keys.
    a.SetActivateKeys(",\\{foo");
    FAIL();
  } catch (const EVizodiVidu& e) {
    EXPECT_EQ(e.Message(), "Bad key specifier");
  }
  EXPECT_EQ(a.ActivationKeysText(), ";");
  EXPECT_EQ(a.ActivationKeys(), std::vector<uint16_t>{0xBA});
}

TEST(AutoReplace, IsActivateKey) {
  TAutoReplace a;
  // '9' with Shift matches "(" in the default keys, but '9' alone and Return with Ctrl do not: the
  // modifiers must match too.
  EXPECT_TRUE(a.IsActivateKey('9', ssShift));  // "("
  EXPECT_FALSE(a.IsActivateKey('9', 0));
  EXPECT_TRUE(a.IsActivateKey(13, 0));
  EXPECT_FALSE(a.IsActivateKey(13, ssCtrl));
  EXPECT_FALSE(a.IsActivateKey(0x1BA, 0));  // a key code above 255 has no value
  a.SetActivateKeys("\\(");
  // Once "(" is no longer listed, Shift+9 stops activating.
  EXPECT_FALSE(a.IsActivateKey('9', ssShift));
  a.SetActivateKeys("");
  EXPECT_FALSE(a.IsActivateKey(13, 0));  // no text: auto-replace is off
  a.SetActivateKeys("\\n");
  a.Active = false;
  EXPECT_FALSE(a.IsActivateKey(13, 0));
  EXPECT_FALSE(a.TMacroKeywords::IsActivateKey('J', ssCtrl));
}

TEST(AutoReplace, ClearRestoresTheDefaultKeys) {
  TAutoReplace a;
  a.AddEntry("teh", "the");
  a.SetActivateKeys(";");
  // Clear drops all entries and brings back the twelve default keys.
  a.Clear();
  EXPECT_EQ(a.Entries(), nullptr);
  EXPECT_EQ(a.ActivationKeysText(), TAutoReplace::kDefaultActivationKeys);
  EXPECT_EQ(a.ActivationKeys().size(), 12u);
}

TEST(AutoReplace, StreamGoldenAndRoundTrip) {
  TAutoReplace a;
  a.AddEntry("teh", "the");
  a.AddEntry("Recieve", "receive");
  a.AddEntry("teh", "the");  // replaced, not doubled
  a.SetActivateKeys(";\\s");
  // The key is stored as text: 0x4000 with 'T' is written as "Ctrl+T" and read back as 0x4054.
  a.ActivationKey = 0x4000 | 'T';
  // A 4-byte entry count; then, per entry in name order, the lower-cased name with a 1-byte
  // length, an empty description with a 1-byte length and the body with a 4-byte length; then the
  // key text with a 4-byte length, a 4-byte active flag of 1, and the key notation with a 1-byte
  // length.
  const std::string expected = std::string("\x02\0\0\0", 4) +
                               std::string("\x07recieve\x00\x07\x00\x00\x00receive", 20) +
                               std::string("\x03teh\x00\x03\x00\x00\x00the", 12) +
                               std::string("\x06\0\0\0Ctrl+T", 10) + std::string("\x01\0\0\0", 4) +
                               std::string("\x03;\\s", 4);
  EXPECT_EQ(Saved(a), expected);

  TAutoReplace back;
  TReadOnlyMemoryStream in(expected);
  back.LoadFromStream(in);
  EXPECT_EQ(Saved(back), expected);
  EXPECT_EQ(back.ActivationKeysText(), ";\\s");
  EXPECT_EQ(back.ActivationKeys(), (std::vector<uint16_t>{0xBA, 32}));
  EXPECT_EQ(back.ActivationKey, 0x4054);
  std::string body;
  // Lookup ignores case, so the stored "recieve" is found as "RECIEVE".
  EXPECT_TRUE(back.IsTemplateKnown("RECIEVE", body));
  EXPECT_EQ(body, "receive");
}

TEST(AutoReplace, AFailedLoadChangesNothing) {
  TAutoReplace a;
  a.AddEntry("keep", "me");
  const std::string before = Saved(a);
  TAutoReplace other;
  other.AddEntry("x", "y");
  other.SetActivateKeys(";");
  std::string good = Saved(other);
  // good ends with the key notation ";" and its 1-byte length; these two bytes are swapped for a
  // 6-byte notation with no closing brace.
  std::string badKeys = good.substr(0, good.size() - 2) + std::string("\x06\\{oops", 7);
  // One input is cut short by a byte, and one is complete but has a bad key text; both must throw
  // and leave a as it was.
  for (const std::string& bad : {good.substr(0, good.size() - 1), badKeys}) {
    TReadOnlyMemoryStream in(bad);
    EXPECT_THROW(a.LoadFromStream(in), Exception);
    EXPECT_EQ(Saved(a), before);
  }
}

class AutoReplaceBoundaries : public EditorTest {};

TEST_F(AutoReplaceBoundaries, WordBoundaries) {
  // The editor's own character classes: word characters are letters, digits, "_", "-" and
  // the apostrophe; words start with letters and "_".
  const TWordCharTests tests{[this](char ch) { return c.IsWordChar(ch); }, [this](char ch) { return c.IsWordStart(ch); }};
  struct Case {
    const char* name;
    std::string text;  // the caret stands at its end
    std::string word;  // the list word typed before the caret
    std::string replacement;
    std::string after;  // text after the caret
    bool allowed;
  } cases[] = {
      {"alone", "x teh", "teh", "the", "", true},
      {"at the text's start", "teh", "teh", "the", "", true},
      {"inside a longer word", "xteh", "teh", "the", "", false},
      {"after a word character that starts no word", "3teh", "teh", "the", "", false},
      {"after a hyphen", "a-teh", "teh", "the", "", false},
      {"after punctuation", "(teh", "teh", "the", "", true},
      {"on the next line", "word\rteh", "teh", "the", "", true},
      {"before a word character", "teh", "teh", "the", "x", false},
      {"before a digit", "teh", "teh", "the", "1", false},
      {"before a blank", "teh", "teh", "the", " ", true},
      {"replacement starts with no word start", "xteh", "teh", "1the", "", true},
      {"empty replacement", "xteh", "teh", "", "", true},
      {"name ending in punctuation, before a word", "a :)", ":)", "smile", "x", true},
      {"replacement joining the word before", "a:)", ":)", "smile", "", false},
  };
  for (const auto& k : cases) {
    SetText(k.text + k.after);
    // The typed name ends at the caret, so it starts at the text length minus the name length; "x
    // teh" gives 5 - 3 = 2.
    const int32_t nameStart = static_cast<int32_t>(k.text.size() - k.word.size());
    TEdStream s(&c.Document());
    int32_t row, start;
    // LineAtChar returns the line holding that offset and the line's start offset, from which the
    // stream's position within the line is computed.
    TLine* line = TControlParts::Store(c)->LineAtChar(nameStart, row, start);
    s.UseBuffer(line, nameStart - start, start);
    // For example, "xteh" is refused because "x" would join onto the replacement, but it is
    // allowed when the replacement starts with "1", which starts no word.
    EXPECT_EQ(AutoReplaceAllowed(s, nameStart, k.word, k.replacement, tests), k.allowed) << k.name;
  }
}
