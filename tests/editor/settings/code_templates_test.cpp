/*
 * Tests the code-template list: names are lower-cased, bodies have their line breaks turned into
 * single CRs, and a trie kept beside the entry map finds the template whose name ends at the
 * caret. Templates are saved to a text file of "[name | description]" headers, each followed by
 * body lines. The file is written through a companion ".tmp" file, so a failed write leaves the
 * old file, and it is read back with tolerant parsing rules. The binary stream form is fixed byte
 * for byte, Assign accepts only another template list, and every failed load leaves the list
 * unchanged.
 */
#include "editor/settings/code_templates.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/stream_primitives.h"
#include "platform/atomic_file.h"
#include "support/string_ed_stream.h"
#include "support/temp_dir.h"

namespace {
// NAME = DESCRIPTION : BODY for every template, in order.
std::string Listing(const TMacroKeywords& t) {
  // Lists templates in map order, which the expected strings show as sorted by name; "(none)"
  // tells a null list from an empty one, which lists as "".
  std::string out;
  if (!t.Entries()) return "(none)";
  for (const auto& [name, e] : *t.Entries()) out += name + "=" + e->Description + ":" + e->Body + ";";
  return out;
}

// Mixes LF and CRLF bodies, an upper-case name and an empty body, so both writer and reader meet
// each case.
void Fill(TCodeTemplates& t) {
  t.Define("while", "while loop", "while (|) {\n}\n");
  t.Define("Sub", "", "sub | {\r\n}");
  t.Define("empty", "nothing", "");
}

// Entries come out sorted and lower-cased, and every body line ends in CRLF whatever break the
// body used.
const std::string kGoldenFile =
    "[empty | nothing]\r\n"
    "[sub | ]\r\n"
    "sub | {\r\n"
    "}\r\n"
    "[while | while loop]\r\n"
    "while (|) {\r\n"
    "}\r\n";

// What Fill gives after a trip through the text file: the final line break of a body is gone.
const std::string kReadBack = "empty=nothing:;sub=:sub | {\r};while=while loop:while (|) {\r};";

std::string Saved(const TSM_Base& o) {
  TMemoryStream s;
  o.SaveToStream(s);
  return s.Bytes();
}
}  // namespace

TEST(CodeTemplates, AddMacroLowerCasesNamesAndNormalisesBodies) {
  TCodeTemplates t;
  EXPECT_EQ(t.Entries(), nullptr);
  // CRLF, LF, LF followed by CR, and a lone CR each become one CR; other control characters and
  // the tab stay.
  t.AddMacro("FoR", "loop", "a\r\nb\nc\n\rd\re\x01\x1Bz\tq", false);
  EXPECT_EQ(Listing(t), "for=loop:a\rb\rc\rd\re\x01\x1Bz\tq;");
  t.AddMacro("FOR", "again", "x", false);  // replaces
  EXPECT_EQ(Listing(t), "for=again:x;");
  std::string body;
  EXPECT_TRUE(t.IsTemplateKnown("For", body));
  EXPECT_EQ(body, "x");
  // Only whole names match; "fo" is a prefix of "for" and finds nothing.
  EXPECT_FALSE(t.IsTemplateKnown("fo", body));
}

TEST(CodeTemplates, RemoveAndResetKeepTheTrieInStep) {
  TCodeTemplates t;
  Fill(t);
  // Remove ignores case, and the trie drops the name too: "sub" before the caret no longer
  // matches, while "while" still does.
  t.Remove("SUB");
  EXPECT_EQ(t.Entries()->count("sub"), 0u);
  TStringEdStream s("x sub");
  s.SetYYpos(5);
  EXPECT_EQ(t.MatchBeforeCaret(s), nullptr);
  TStringEdStream w("x while");
  w.SetYYpos(7);
  ASSERT_NE(t.MatchBeforeCaret(w), nullptr);

  t.Remove("while");
  t.Remove("empty");
  ASSERT_NE(t.Entries(), nullptr);  // an empty list, not none
  EXPECT_TRUE(t.Entries()->empty());
  // Reset and Clear both go back to no list at all.
  t.Reset();
  EXPECT_EQ(t.Entries(), nullptr);
  t.Define("sub", "", "s");
  t.Clear();
  EXPECT_EQ(t.Entries(), nullptr);
}

TEST(CodeTemplates, MatchBeforeCaret) {
  TCodeTemplates t;
  t.Define("for", "", "F");
  t.Define("foreach", "", "FE");
  t.Define("if", "", "I");
  struct Case {
    std::string text;
    int32_t caret;
    const char* body;  // null: no match
    std::string typed;
    int32_t streamPos;  // afterwards
  } cases[] = {
      {"  foreach", 9, "FE", "foreach", 2},
      {"xfor", 4, "F", "for", 1},          // whatever precedes the name
      {"FoR x", 3, "F", "FoR", 0},         // typed as it stands, case ignored
      {"if", 2, "I", "if", 0},
      {"if", 1, nullptr, "", 1},           // "i" names nothing
      {"for", 0, nullptr, "", 0},          // nothing before the caret
      {"fox", 3, nullptr, "", 3},
  };
  // On a match the stream moves back to the name's start: "  foreach" with the caret at 9 matches
  // the longer "foreach" rather than "for" and leaves the position at 2; on a miss it stays at the
  // caret.
  for (const auto& c : cases) {
    TStringEdStream s(c.text, c.caret);
    // Cleared first, so a miss shows up as an empty string.
    t.TypedWord.clear();
    const TTemplateEntry* e = t.MatchBeforeCaret(s);
    if (e && c.body) {
      EXPECT_EQ(e->Body, c.body) << c.text;
    } else {
      EXPECT_EQ(e == nullptr, c.body == nullptr) << c.text;
    }
    EXPECT_EQ(t.TypedWord, c.typed) << c.text;
    EXPECT_EQ(s.GetYYpos(), c.streamPos) << c.text;
  }
}

TEST(CodeTemplates, ActivationKey) {
  TCodeTemplates t;
  // 0x404A is Ctrl+J; the modifiers must match exactly, so Ctrl+Shift+J and plain J do not count.
  EXPECT_EQ(t.ActivationKey, 0x404A);
  EXPECT_TRUE(t.IsActivateKey('J', ssCtrl));
  EXPECT_FALSE(t.IsActivateKey('J', ssCtrl | ssShift));
  EXPECT_FALSE(t.IsActivateKey('J', 0));
  t.Active = false;
  EXPECT_FALSE(t.IsActivateKey('J', ssCtrl));
}

TEST(CodeTemplates, TextFileGoldenWriteAndRead) {
  TempDir dir;
  const std::string file = dir.file("templates.txt");
  TCodeTemplates t;
  Fill(t);
  t.SaveToFile(file);
  EXPECT_EQ(dir.read("templates.txt"), kGoldenFile);
  // After a good save, no ".tmp" companion is left behind.
  EXPECT_FALSE(std::filesystem::exists(CompanionPath(file, ".tmp")));

  TCodeTemplates back;
  back.Define("old", "", "gone");
  // Loading replaces the whole list, so "old" is gone.
  back.LoadFromFile(file);
  EXPECT_EQ(Listing(back), kReadBack);
}

TEST(CodeTemplates, TextFileReading) {
  struct Case {
    const char* name;
    std::string file;
    std::string listing;
  } cases[] = {
      {"LF ends", "[empty | nothing]\n[sub | ]\nsub | {\n}\n[while | while loop]\nwhile (|) {\n}\n", kReadBack},
      {"CR ends and no final break", "[a | d]\rx\ry", "a=d:x\ry;"},
      {"text before the first template and blanks around names",
       "junk\r\n[  Name\t|  some words  ]\r\nbody\r\n", "name=some words:body;"},
      {"no description, no closing bracket", "[abc\r\nline1\r\n\r\nline3\r\n\r\n", "abc=:line1\r\rline3\r;"},
      {"a body line starting with [ starts a template", "[a]\r\none\r\n[two]\r\n", "a=:one;two=:;"},
      {"a [ inside a line stays", "[a]\r\nx[y]\r\n", "a=:x[y];"},
      {"body on the header line", "[a]body\r\n", "a=:body;"},
      {"control characters kept", std::string("[a]\r\nx\0y\x01\r\n", 11), std::string("a=:x\0y\x01;", 8)},
      {"empty file", "", "(none)"},
  };
  TempDir dir;
  // Each case loads a freshly written file into an empty list; "[abc" without a closing bracket
  // still names "abc", its blank lines are kept, and only the final line break goes.
  for (const auto& c : cases) {
    TCodeTemplates t;
    t.LoadFromFile(dir.write("t.txt", c.file));
    EXPECT_EQ(Listing(t), c.listing) << c.name;
  }
}

TEST(CodeTemplates, SavingWithoutAListLeavesTheFileAndAnEmptyListEmptiesIt) {
  TempDir dir;
  const std::string file = dir.write("templates.txt", "[keep]\r\nme\r\n");
  TCodeTemplates t;
  // With no list at all the save does nothing, so the file keeps its old text.
  t.SaveToFile(file);
  EXPECT_EQ(dir.read("templates.txt"), "[keep]\r\nme\r\n");
  t.Define("x", "", "y");
  t.Remove("x");
  // An empty list is different: it writes an empty file.
  t.SaveToFile(file);
  EXPECT_EQ(dir.read("templates.txt"), "");
}

TEST(CodeTemplates, AFailedWriteKeepsTheOldFile) {
  TempDir dir;
  const std::string file = dir.write("templates.txt", "[keep]\r\nme\r\n");
  // A directory at the companion path blocks the write; the error names the target file, and the
  // target is not touched.
  std::filesystem::create_directory(CompanionPath(file, ".tmp"));  // the new file cannot be made
  TCodeTemplates t;
  Fill(t);
  try {
    t.SaveToFile(file);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"" + file + "\"");
  }
  EXPECT_EQ(dir.read("templates.txt"), "[keep]\r\nme\r\n");
}

TEST(CodeTemplates, AMissingFileIsReportedAndChangesNothing) {
  TempDir dir;
  TCodeTemplates t;
  t.Define("keep", "", "me");
  const std::string file = dir.file("missing.txt");
  try {
    t.LoadFromFile(file);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + file + "\" for reading");
  }
  // The failed open leaves the entries as they were.
  EXPECT_EQ(Listing(t), "keep=:me;");
}

TEST(CodeTemplates, StreamGoldenAndRoundTrip) {
  TCodeTemplates t;
  t.Define("if", "if block", "if (|) {\r}");
  t.Define("do", "", "");
  t.Active = false;
  // Per entry in name order: the name with a 1-byte length, the description with a 1-byte length
  // and the body with a 4-byte length; then "Ctrl+J" with a 4-byte length and the active flag as 4
  // bytes, here 0.
  const std::string expected = std::string("\x02\0\0\0", 4) +
                               std::string("\x02" "do" "\x00" "\x00\x00\x00\x00", 8) +
                               std::string("\x02" "if" "\x08" "if block" "\x0A\x00\x00\x00" "if (|) {\r}", 26) +
                               std::string("\x06\0\0\0Ctrl+J", 10) + std::string("\0\0\0\0", 4);
  EXPECT_EQ(Saved(t), expected);

  TCodeTemplates back;
  TReadOnlyMemoryStream in(expected);
  back.LoadFromStream(in);
  EXPECT_EQ(Listing(back), "do=:;if=if block:if (|) {\r};");
  EXPECT_FALSE(back.Active);
  EXPECT_EQ(back.ActivationKey, 0x404A);
  EXPECT_EQ(Saved(back), expected);

  TCodeTemplates none;
  // An unset list writes a zero count, the key text and an active flag of 1.
  EXPECT_EQ(Saved(none), std::string("\0\0\0\0\x06\0\0\0Ctrl+J\x01\0\0\0", 18));
}

TEST(CodeTemplates, AssignCopiesOnlyFromTemplates) {
  TCodeTemplates a, b;
  a.Define("x", "d", "y");
  a.ActivationKey = 0x4000 | 'K';
  // Assign copies both the entries and the activation key.
  b.Assign(a);
  EXPECT_EQ(Listing(b), "x=d:y;");
  EXPECT_EQ(b.ActivationKey, 0x404B);
  TKeywords trie;
  try {
    // A plain TKeywords is refused with an exception naming both types.
    b.Assign(trie);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot assign TKeywords to TCodeTemplates");
  }
}

TEST(CodeTemplates, AFailedStreamLoadChangesNothing) {
  TCodeTemplates t;
  t.Define("keep", "", "me");
  t.Active = false;
  const std::string before = Saved(t);
  TCodeTemplates other;
  other.Define("abc", "def", "ghi");
  const std::string good = Saved(other);
  std::string hugeCount = good;
  // Byte 3 is the count's top byte, so the count becomes far larger than the stream can hold.
  hugeCount[3] = 0x10;
  std::string negativeBody = good;
  negativeBody[4 + 4 + 4 + 3] = '\xFF';  // the body length's top byte
  // A stream cut short by one byte, a huge count and a negative body length must each throw
  // EReadError and leave t byte for byte as it was.
  for (const std::string& bad : {good.substr(0, good.size() - 1), hugeCount, negativeBody}) {
    TReadOnlyMemoryStream in(bad);
    EXPECT_THROW(t.LoadFromStream(in), EReadError);
    EXPECT_EQ(Saved(t), before);
  }
}
