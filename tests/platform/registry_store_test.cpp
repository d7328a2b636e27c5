/*
 * Tests TRegistryStore, which keeps keys and typed values in a text file: a leading comment line,
 * bracketed key headers, and quoted-name lines holding text values as escaped quoted strings and
 * binary values as hex. Most tests write through one store and read back through a second store
 * opened on the same path, so values must come from the file rather than from memory. Writes go
 * through a temporary file beside the target and take a lock shared between processes. The kill
 * and concurrency tests check that, along with case-blind matching and the skipping of corrupt
 * lines.
 */
#include "platform/registry_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
// kOutput sits under kPerl, so writing to both checks that a parent key and its child keep
// separate value lists.
const char kOutput[] = "Software\\Harrowgate\\Quillmate\\Output";
const char kPerl[] = "Software\\Harrowgate\\Quillmate";

// Every byte value from 0 through 255 once, in order, including NUL and the line-break bytes. It
// is used as both a name and a value, so escaping must round-trip all of them.
std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
  return s;
}
}  // namespace

TEST(RegistryStore, ValuesRoundTrip) {
  struct Case {
    const char* what;
    std::string name, value;
  } cases[] = {
      {"style string", "Highlighting - HTML / JS / VBS", "Tavren6:OPT#8#67099632GWD#2#34#END#"},
      {"empty", "Empty", ""},
      {"quotes and backslashes", "a \"quoted\" \\name\\", "C:\\dir\\\"x\"\\"},
      {"line breaks that would forge a line", "n\n[Other]\n\"x\"=\"y", "v\r\n[Other]\r\n\"x\"=\"y\"\n"},
      {"every byte", AllBytes(), AllBytes()},
      {"Windows-1252", "Stil \xE9t\xE9", "\xC4\xD6\xDC\x80"},
      {"brackets and =", "[k]=", "]=[\"hex:00"},
      {"empty name", "", "default value"},
  };
  // Each case gets its own directory and file, so the newline count below covers only that case's
  // two values.
  for (const auto& c : cases) {
    TempDir dir;
    TRegistryStore reg(dir.file("registry.reg"));
    ASSERT_TRUE(reg.WriteString(kOutput, c.name, c.value)) << c.what;
    ASSERT_TRUE(reg.WriteBinary(kOutput, "bin " + c.name, c.value)) << c.what;
    // A second store on the same file rereads it, so the checks below see what reached the disk.
    TRegistryStore again(dir.file("registry.reg"));
    EXPECT_EQ(again.ReadString(kOutput, c.name), c.value) << c.what;
    EXPECT_EQ(again.ReadBinary(kOutput, "bin " + c.name), c.value) << c.what;
    // The line-break case embeds text shaped like a key header and a value line; if escaping
    // failed, these would show up as a real key "Other" and a value "x".
    EXPECT_FALSE(again.KeyExists("Other")) << c.what;
    EXPECT_FALSE(again.ValueExists(kOutput, "x")) << c.what;
    std::string text = dir.read("registry.reg");
    // Whatever bytes the name and value hold, escaping keeps each entry on one line. One comment
    // line, one header, the text value and the hex value give exactly 4 newlines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << c.what << ": comment, key and two values\n" << text;
  }
}

TEST(RegistryStore, WritesAReadableFile) {
  TempDir dir;
  TRegistryStore reg(dir.file("registry.reg"));
  ASSERT_TRUE(reg.WriteString(kPerl, "Highlighting - PERL", "Tavren6:FOS#2#12#END#"));
  // Eleven bytes, including a NUL and 0xFF; the length is passed because the literal holds a NUL.
  ASSERT_TRUE(reg.WriteBinary(kPerl, "Key Assignments - PERL", std::string("\x08Tavren6:\x00\xFF", 11)));
  ASSERT_TRUE(reg.WriteString(kOutput, "Highlighting - HTML / JS / VBS", "a\tb\"c"));
  std::string text = dir.read("registry.reg");
  // Skips the leading comment line and compares the rest. Keys appear in the order first written,
  // binary is two lowercase hex digits per byte (11 bytes give 22 digits), and a tab becomes a
  // backslash-x escape with two hex digits.
  EXPECT_EQ(text.substr(text.find('\n') + 1),
            "[Software\\Harrowgate\\Quillmate]\n"
            "\"Highlighting - PERL\"=\"Tavren6:FOS#2#12#END#\"\n"
            "\"Key Assignments - PERL\"=hex:0854617672656e363a00ff\n"
            "[Software\\Harrowgate\\Quillmate\\Output]\n"
            "\"Highlighting - HTML / JS / VBS\"=\"a\\x09b\\\"c\"\n");
  EXPECT_EQ(text[0], ';');
}

TEST(RegistryStore, KeysOfOneTreeKeepTheirOwnValues) {
  TempDir dir;
  TRegistryStore reg(dir.file("registry.reg"));
  ASSERT_TRUE(reg.WriteString(kPerl, "Highlighting - PERL", "perl"));
  ASSERT_TRUE(reg.WriteString(kOutput, "Highlighting - HTML / JS / VBS", "html"));
  EXPECT_EQ(reg.ReadString(kPerl, "Highlighting - PERL"), "perl");
  EXPECT_EQ(reg.ReadString(kOutput, "Highlighting - HTML / JS / VBS"), "html");
  EXPECT_FALSE(reg.ValueExists(kPerl, "Highlighting - HTML / JS / VBS"));
  EXPECT_FALSE(reg.ValueExists(kOutput, "Highlighting - PERL"));
  struct Case {
    const char* key;
    bool exists;
  } cases[] = {
      {"Software\\Harrowgate\\Quillmate\\Output", true},
      {"SOFTWARE\\harrowgate\\quillmate\\output", true},
      {"Software\\Harrowgate", true},
      {"Software", true},
      {"Software\\Harrow", false},
      {"Software\\Harrowgate\\Quillmate\\Output\\More", false},
      {"Software\\Harrowgate\\", false},
      {"Other", false},
  };
  // A key exists if it was written, or if it is a whole-component prefix of one, matched without
  // case. A partial component, a deeper key or a trailing backslash does not match.
  for (const auto& c : cases) EXPECT_EQ(reg.KeyExists(c.key), c.exists) << c.key;
  ASSERT_TRUE(reg.CreateKey("Software\\Empty"));
  EXPECT_TRUE(reg.KeyExists("software\\empty"));
  // Creating a key that already exists in another case succeeds and writes no second header.
  EXPECT_TRUE(reg.CreateKey("SOFTWARE\\EMPTY"));
  std::string text = dir.read("registry.reg");
  EXPECT_EQ(text.find("[SOFTWARE\\EMPTY]"), std::string::npos) << "the key was there already";
}

TEST(RegistryStore, NamesMatchWithoutCase) {
  TempDir dir;
  TRegistryStore reg(dir.file("registry.reg"));
  ASSERT_TRUE(reg.WriteString(kOutput, "Highlighting - HTML / JS / VBS", "one"));
  // Key and value name differ from the first write only in case, so this replaces the value rather
  // than adding one.
  ASSERT_TRUE(reg.WriteString("software\\HARROWGATE\\quillmate\\OUTPUT", "HIGHLIGHTING - html / js / vbs", "two"));
  EXPECT_EQ(reg.ReadString(kOutput, "highlighting - Html / Js / Vbs"), "two");
  EXPECT_TRUE(reg.ValueExists("SOFTWARE\\HARROWGATE\\QUILLMATE\\OUTPUT", "HIGHLIGHTING - HTML / JS / VBS"));
  std::string text = dir.read("registry.reg");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << "one key, one value, replaced in place\n" << text;
  EXPECT_NE(text.find("[Software\\Harrowgate\\Quillmate\\Output]"), std::string::npos) << "first spelling kept";
}

TEST(RegistryStore, AValueHasOneType) {
  TempDir dir;
  TRegistryStore reg(dir.file("registry.reg"));
  ASSERT_TRUE(reg.WriteString(kPerl, "v", "text"));
  // Reading a value as the other type gives nullopt; writing binary over text replaces the type,
  // leaving a single value "v".
  EXPECT_EQ(reg.ReadBinary(kPerl, "v"), std::nullopt);
  ASSERT_TRUE(reg.WriteBinary(kPerl, "v", "bytes"));
  EXPECT_EQ(reg.ReadString(kPerl, "v"), std::nullopt);
  EXPECT_EQ(reg.ReadBinary(kPerl, "v"), "bytes");
  EXPECT_TRUE(reg.ValueExists(kPerl, "v"));
}

TEST(RegistryStore, DeletesValues) {
  TempDir dir;
  TRegistryStore reg(dir.file("registry.reg"));
  ASSERT_TRUE(reg.WriteString(kPerl, "a", "1"));
  ASSERT_TRUE(reg.WriteString(kPerl, "b", "2"));
  // Value names match without case, so "A" deletes "a".
  ASSERT_TRUE(reg.DeleteValue(kPerl, "A"));
  EXPECT_FALSE(reg.ValueExists(kPerl, "a"));
  EXPECT_EQ(reg.ReadString(kPerl, "b"), "2");
  EXPECT_TRUE(reg.KeyExists(kPerl)) << "the key stays";
  // Deleting a missing value, or a value under a missing key, still reports success.
  EXPECT_TRUE(reg.DeleteValue(kPerl, "missing"));
  EXPECT_TRUE(reg.DeleteValue("No\\Key", "a"));
}

TEST(RegistryStore, MissingThingsReadAsMissing) {
  TempDir dir;
  // The folder "none" does not exist, and reads treat the absent file as an empty store.
  TRegistryStore reg(dir.file("none/registry.reg"));
  EXPECT_FALSE(reg.KeyExists(kPerl));
  EXPECT_FALSE(reg.ValueExists(kPerl, "a"));
  EXPECT_EQ(reg.ReadString(kPerl, "a"), std::nullopt);
  EXPECT_EQ(reg.ReadBinary(kPerl, "a"), std::nullopt);
  EXPECT_TRUE(reg.DeleteValue(kPerl, "a"));
  EXPECT_FALSE(fs::exists(dir.path() / "none")) << "nothing to delete writes nothing";
  ASSERT_TRUE(reg.WriteString(kPerl, "a", "1"));
  EXPECT_EQ(reg.ReadString(kPerl, "a"), "1") << "the folder was created";
}

TEST(RegistryStore, RefusesKeysWithControlBytes) {
  TempDir dir;
  TRegistryStore reg(dir.file("registry.reg"));
  // Key names holding CR, LF or NUL are refused with false before any file is created, as such
  // bytes in a header line would split it.
  EXPECT_FALSE(reg.WriteString("a\n[b", "n", "v"));
  EXPECT_FALSE(reg.WriteBinary("a\rb", "n", "v"));
  EXPECT_FALSE(reg.CreateKey(std::string("a\0b", 3)));
  EXPECT_FALSE(fs::exists(dir.file("registry.reg")));
}

TEST(RegistryStore, ACorruptLineIsSkipped) {
  struct Case {
    const char* what;
    std::string line;
  } cases[] = {
      {"no value", "\"bad\"="},
      {"unclosed text", "\"bad\"=\"abc"},
      {"text after the value", "\"bad\"=\"abc\" x"},
      {"odd hex", "\"bad\"=hex:0"},
      {"not hex", "\"bad\"=hex:zz"},
      {"unknown type", "\"bad\"=dword:00000001"},
      {"unknown escape", "\"bad\"=\"a\\qb\""},
      {"short escape", "\"bad\"=\"a\\x4\""},
      {"raw control byte", std::string("\"bad\"=\"a\x01z\"")},
      {"raw NUL", std::string("\"bad\"=\"a\0z\"", 11)},
      {"unquoted name", "bad=\"x\""},
      {"garbage", "\xFF\xFE garbage \x01"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // Each corrupt line sits between two good values of key K, so the checks show that parsing
    // resumes on the next line.
    std::string text = "[K]\n\"good1\"=\"1\"\n" + c.line + "\n\"good2\"=hex:02\n";
    dir.write("registry.reg", text);
    TRegistryStore reg(dir.file("registry.reg"));
    EXPECT_FALSE(reg.ValueExists("K", "bad")) << c.what;
    EXPECT_EQ(reg.ReadString("K", "good1"), "1") << c.what;
    EXPECT_EQ(reg.ReadBinary("K", "good2"), "\x02") << c.what;
    ASSERT_TRUE(reg.WriteString("K", "good3", "3")) << c.what;
    // The rewrite keeps the unparsed line verbatim rather than dropping it.
    EXPECT_NE(dir.read("registry.reg").find("\n" + c.line + "\n"), std::string::npos) << c.what << ": kept";
    EXPECT_EQ(reg.ReadString("K", "good3"), "3") << c.what;
  }
}

TEST(RegistryStore, ValuesUnderACorruptKeyAreSkipped) {
  TempDir dir;
  // The file uses CR LF line ends. It has a value before any header, an unclosed header "[K" whose
  // value "b" belongs to no key, and key K split into two blocks around L.
  dir.write("registry.reg",
            "\"before any key\"=\"x\"\r\n"
            "[K]\r\n\"a\"=\"1\"\r\n"
            "[K\r\n\"b\"=\"2\"\r\n"
            "[L]\r\n\"c\"=\"3\"\r\n"
            "[K]\r\n\"d\"=\"4\"\r\n");
  TRegistryStore reg(dir.file("registry.reg"));
  EXPECT_EQ(reg.ReadString("K", "a"), "1") << "CR LF lines read";
  EXPECT_FALSE(reg.ValueExists("K", "b")) << "under the corrupt header";
  // A value before the first header is not filed under the empty key name.
  EXPECT_FALSE(reg.ValueExists("", "before any key"));
  EXPECT_EQ(reg.ReadString("L", "c"), "3");
  EXPECT_EQ(reg.ReadString("K", "d"), "4") << "a key's values may come in two blocks";
  ASSERT_TRUE(reg.WriteString("K", "e", "5"));
  std::string text = dir.read("registry.reg");
  // The rewrite uses LF line ends and keeps the corrupt header. A new value for K goes after the
  // last value of K's first block, ahead of the "[K" line.
  EXPECT_NE(text.find("\"a\"=\"1\"\n\"e\"=\"5\"\n[K\n"), std::string::npos)
      << "new value at the end of the first block\n" << text;
}

TEST(RegistryStore, AWriteKilledHalfWayLeavesTheOldFileWhole) {
  // 256 KiB of 'x', stored as hex, makes the file over half a megabyte. Each rewrite by the child
  // then keeps the temporary file present long enough for the poll below to see it.
  const std::string big(256 << 10, 'x');
  for (int round = 0; round < 3; ++round) {
    TempDir dir;
    std::string path = dir.file("registry.reg");
    // The temporary file a write builds beside the target; while it exists a write is in progress.
    std::string temp = dir.file(".registry.reg.tmp");
    TRegistryStore reg(path);
    ASSERT_TRUE(reg.WriteString(kOutput, "Highlighting - HTML / JS / VBS", "old"));
    ASSERT_TRUE(reg.WriteBinary(kOutput, "Key Assignments - HTML / JS / VBS", big));
    const std::string before = dir.read("registry.reg");
    // KillChildWhen runs the first lambda in a child process that rewrites the file forever. It
    // kills the child once the second lambda sees the temporary file, and returns whether that
    // happened.
    bool midWrite = KillChildWhen(
        [&] {
          TRegistryStore writer(path);
          for (int i = 0;; ++i) writer.WriteString(kOutput, "Highlighting - HTML / JS / VBS", std::to_string(i));
        },
        [&] { return fs::exists(temp); });
    ASSERT_TRUE(midWrite);
    // The file on disk is the old one or one the child finished, never a partial one, so the large
    // binary value still reads back whole.
    EXPECT_EQ(reg.ReadBinary(kOutput, "Key Assignments - HTML / JS / VBS"), big) << "round " << round;
    std::string now = dir.read("registry.reg");
    // Only the text value may differ. "old" is 3 characters, replaced by whichever counter the
    // child last committed, so the size shifts by that counter's length minus 3.
    EXPECT_EQ(now.size(), before.size() + reg.ReadString(kOutput, "Highlighting - HTML / JS / VBS")->size() - 3);
    ASSERT_TRUE(reg.WriteString(kOutput, "after", "1")) << "the lock died with the writer";
    // The next successful write removes the stale temporary file left by the killed child.
    EXPECT_FALSE(fs::exists(temp));
  }
}

TEST(RegistryStore, AFailedWriteReturnsFalseAndLeavesTheOldFileWhole) {
  TempDir dir;
  TRegistryStore reg(dir.file("registry.reg"));
  ASSERT_TRUE(reg.WriteString(kPerl, "a", "1"));
  const std::string before = dir.read("registry.reg");
  // A directory at the temporary path makes writes fail: WriteString and CreateKey both return
  // false and the file stays as it was.
  fs::create_directory(dir.path() / ".registry.reg.tmp");
  EXPECT_FALSE(reg.WriteString(kPerl, "a", "2"));
  EXPECT_FALSE(reg.CreateKey("New"));
  EXPECT_EQ(dir.read("registry.reg"), before);
  // A directory at the store's own path cannot be read as a file, so reads find nothing and writes
  // fail.
  fs::create_directory(dir.path() / "dir.reg");
  TRegistryStore unreadable(dir.file("dir.reg"));
  EXPECT_FALSE(unreadable.KeyExists(kPerl));
  EXPECT_FALSE(unreadable.WriteString(kPerl, "a", "1"));
}

TEST(RegistryStore, TwoProcessesWritingAtOnceLoseNothing) {
  TempDir dir;
  std::string path = dir.file("registry.reg");
  // Each child writes 100 values under its own key through its own store; a failed write makes the
  // child exit with 1.
  auto writer = [&](const char* key) {
    return StartChild([&path, key] {
      TRegistryStore reg(path);
      for (int i = 0; i < 100; ++i)
        if (!reg.WriteString(key, "v" + std::to_string(i), std::to_string(i))) return 1;
      return 0;
    });
  };
  pid_t a = writer(kPerl), b = writer(kOutput);
  EXPECT_EQ(WaitChild(a), 0);
  EXPECT_EQ(WaitChild(b), 0);
  TRegistryStore reg(path);
  // Every value from both children is present, so neither rewrite dropped the other's entries.
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(reg.ReadString(kPerl, "v" + std::to_string(i)), std::to_string(i));
    EXPECT_EQ(reg.ReadString(kOutput, "v" + std::to_string(i)), std::to_string(i));
  }
}
