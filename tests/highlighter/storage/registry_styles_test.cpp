/*
 * Tests writing a language's highlighting styles and key map to a file-backed registry store and
 * reading them back. A language's styles go in a string value "Highlighting - <language>" and its
 * key map in a binary value "Key Assignments - <language>", which is a 9-byte prefix followed by
 * the map's stream bytes. Reading needs the style string first, skips a key value without the
 * prefix, and on a bad value throws an error that names the entry, changing neither the styles nor
 * the key map.
 */
#include "highlighter/storage/registry_styles.h"

#include <gtest/gtest.h>

#include "editor/settings/editor_settings.h"
#include "highlighter/storage/style_string.h"
#include "platform/key_codes.h"
#include "platform/registry_store.h"
#include "support/temp_dir.h"

namespace {
// Key under which every test writes its values; it also appears in the error message for a bad
// entry.
const char kKey[] = "Software\\Harrowgate\\Quillmate";

// Serialises a key map so that tests can compare two maps byte for byte.
std::string KeyMapBytes(const TKeyboardActionController& map) {
  TMemoryStream m;
  map.SaveToStream(m);
  return m.TakeBytes();
}

// A key map unlike the default one: F2 runs Undo, Ctrl+K then W runs Redo, Undo has a new name.
void ChangeKeys(TKeyboardActionController& map) {
  // Clearing first leaves only these bindings and this name, so the result differs from any
  // default map.
  map.Clear();
  map.DefineKeyAction(VK_F2, 0, 41);
  map.DefineKeyAction(ShortCut('K', ssCtrl), 'W', 42);
  map.SetActionCodeName(41, "Take back");
}

struct RegistryFixture : ::testing::Test {
  TempDir dir;
  // The store lives in a file inside the test's temporary directory, so nothing outside it is read
  // or written.
  TRegistryStore registry{dir.file("registry.reg")};
  TSM_Settings settings;
  // The language name selects the value names, here "... - PERL".
  RegistryFixture() { settings.LanguageName = "PERL"; }
};
}  // namespace

TEST_F(RegistryFixture, StylesAndKeysRoundTrip) {
  TSM_Settings source;
  source.LanguageName = "PERL";
  source.FontSize = 14;
  source.GutterColor = clBtnShadow;
  source.MarginColor = clInfoBk;
  ChangeKeys(source.KeyMap());
  ASSERT_TRUE(WriteStylesToRegistry(registry, kKey, source));

  EXPECT_EQ(registry.ReadString(kKey, "Highlighting - PERL"), StylesAsString(source));
  std::optional<std::string> binary = registry.ReadBinary(kKey, "Key Assignments - PERL");
  ASSERT_TRUE(binary);
  EXPECT_EQ(binary->substr(0, 9), std::string("\x08Tavren6:", 9));
  // After the 9-byte prefix, the binary value is the same stream the map writes with SaveToStream.
  EXPECT_EQ(binary->substr(9), KeyMapBytes(source.KeyMap()));

  ASSERT_TRUE(ReadStylesFromRegistry(registry, kKey, settings));
  EXPECT_EQ(StylesAsString(settings), StylesAsString(source));
  EXPECT_EQ(KeyMapBytes(settings.KeyMap()), KeyMapBytes(source.KeyMap()));
  EXPECT_EQ(settings.KeyMap().GetActionCodeName(41), "Take back");
}

TEST(RegistryStyles, KeyMapBinaryRoundTrip) {
  TKeyboardActionController source, target;
  ChangeKeys(source);
  std::string bytes = KeyMapToRegistryBinary(source);
  ASSERT_TRUE(KeyMapFromRegistryBinary(target, bytes));
  EXPECT_EQ(KeyMapBytes(target), KeyMapBytes(source));
}

// The prefix must stand at the start; a value that only holds it somewhere is not a key map.
TEST(RegistryStyles, KeyMapNeedsThePrefixAtTheStart) {
  TKeyboardActionController source, target;
  ChangeKeys(source);
  const std::string good = KeyMapToRegistryBinary(source);
  const std::string before = KeyMapBytes(target);
  // Cases: the prefix without its first byte, the prefix placed after other bytes, a prefix that
  // differs, an empty value, and only 8 of the 9 prefix bytes. Each returns false and leaves the
  // target as it was.
  for (const std::string& bad : {good.substr(1), "xxxxxxxxx" + good, std::string("\x08Tavren5:") + good.substr(9),
                                 std::string(), good.substr(0, 8)}) {
    EXPECT_FALSE(KeyMapFromRegistryBinary(target, bad));
    EXPECT_EQ(KeyMapBytes(target), before);
  }
  // The prefix alone and a damaged map raise and leave the map.
  EXPECT_THROW(KeyMapFromRegistryBinary(target, good.substr(0, 9)), EReadError);
  EXPECT_THROW(KeyMapFromRegistryBinary(target, good.substr(0, good.size() - 3)), EReadError);
  EXPECT_EQ(KeyMapBytes(target), before);
}

TEST_F(RegistryFixture, MissingValuesChangeNothing) {
  const std::string styles = StylesAsString(settings), keys = KeyMapBytes(settings.KeyMap());
  // No values exist yet under the key, so the read reports false.
  EXPECT_FALSE(ReadStylesFromRegistry(registry, kKey, settings));  // no key
  TKeyboardActionController other;
  ChangeKeys(other);
  // Key assignments are read only after a style string.
  ASSERT_TRUE(registry.WriteBinary(kKey, "Key Assignments - PERL", KeyMapToRegistryBinary(other)));
  ASSERT_TRUE(registry.WriteString(kKey, "Highlighting - HTML / JS / VBS", "Tavren6:FOS#2#20"));
  // A style string exists only for another language, so the PERL key assignments are not read
  // either.
  EXPECT_FALSE(ReadStylesFromRegistry(registry, kKey, settings));
  EXPECT_EQ(StylesAsString(settings), styles);
  EXPECT_EQ(KeyMapBytes(settings.KeyMap()), keys);
}

TEST_F(RegistryFixture, KeyValueWithoutPrefixIsIgnored) {
  const std::string keys = KeyMapBytes(settings.KeyMap());
  ASSERT_TRUE(registry.WriteString(kKey, "Highlighting - PERL", "Tavren6:FOS#2#20"));
  ASSERT_TRUE(registry.WriteBinary(kKey, "Key Assignments - PERL", "no key map here"));
  // The style string is applied (font size 20), while the binary without the prefix is skipped and
  // the key map stays as it was.
  EXPECT_TRUE(ReadStylesFromRegistry(registry, kKey, settings));
  EXPECT_EQ(settings.FontSize, 20);
  EXPECT_EQ(KeyMapBytes(settings.KeyMap()), keys);
}

// A bad value names its own entry (the highlighting or the key assignments) and changes
// nothing at all: neither the styles nor the key map, whichever of the two was bad.
TEST_F(RegistryFixture, BadValueChangesNothing) {
  TKeyboardActionController other;
  ChangeKeys(other);
  const std::string goodKeys = KeyMapToRegistryBinary(other);
  struct Case {
    const char* what;
    std::string styles, keys;
    // Names the entry expected in the error message; only the key-map case overrides it.
    const char* entry = "Highlighting - PERL";
  } cases[] = {
      {"style string", "Tavren6:FOS#2#20GWD#2#xx", goodKeys},
      {"prefix", "Tavrex6:FOS#2#20", goodKeys},
      {"effect index", "Tavren6:FOS#2#20EFF#11#1,300,0,0,;", goodKeys},
      {"tab width", "Tavren6:FOS#2#20TBD#10#2000000000", goodKeys},
      {"gutter width", "Tavren6:FOS#2#20GWD#11#-2000000000", goodKeys},
      {"key map", "Tavren6:FOS#2#20", goodKeys.substr(0, goodKeys.size() - 2), "Key Assignments - PERL"},
  };
  for (const Case& c : cases) {
    // Fresh settings for each case, so a partial change in one case cannot hide in the next.
    TSM_Settings s;
    s.LanguageName = "PERL";
    const std::string styles = StylesAsString(s), keys = KeyMapBytes(s.KeyMap());
    ASSERT_TRUE(registry.WriteString(kKey, "Highlighting - PERL", c.styles));
    ASSERT_TRUE(registry.WriteBinary(kKey, "Key Assignments - PERL", c.keys));
    try {
      ReadStylesFromRegistry(registry, kKey, s);
      ADD_FAILURE() << c.what;
    } catch (const EVizodiVidu& e) {
      EXPECT_EQ(e.Message(),
                "Invalid data in registry entry \"Software\\Harrowgate\\Quillmate\\" + std::string(c.entry) + "\"")
          << c.what;
    }
    EXPECT_EQ(StylesAsString(s), styles) << c.what;
    EXPECT_EQ(KeyMapBytes(s.KeyMap()), keys) << c.what;
  }
}

TEST(RegistryStyles, UnwritableStoreReportsFailure) {
  TempDir dir;
  // A folder at the store's file path makes every write fail, and WriteStylesToRegistry must
  // return false rather than throw.
  std::filesystem::create_directory(dir.file("registry.reg"));  // a folder where the file should be
  TRegistryStore registry(dir.file("registry.reg"));
  TSM_Settings s;
  EXPECT_FALSE(WriteStylesToRegistry(registry, kKey, s));
}
