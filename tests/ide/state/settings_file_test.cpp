/*
 * Tests the settings store that keeps the IDE's options in an INI profile file inside a fresh
 * temporary directory. The fixture's `TSettingsFile` and a separate `TProfileFile` open the same
 * path, so a test can write through one and check the stored text through the other. The tests
 * cover the key table, defaults when nothing is stored, the form each key is written in, and the
 * cutting of long values when read. They also cover window positions, recent files, editor scripts
 * and palette fields, and how unreadable, binary or malformed files fall back to defaults.
 */
#include "ide/state/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "cgi/generator/script_programs.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Every key of `Settings` with the name and default the programs rely on.
struct DefaultCase {
  // The key under test, its name in the `[Settings]` section and its default; `textDefault` is
  // null exactly when the key holds an integer, which the table test checks against the key's
  // form.
  TSetting id;
  const char* name;
  int intDefault;
  const char* textDefault;  // nullptr for integer keys
};

// Rows must stay in the order of the `TSetting` enumerators, because the table test requires row i
// to describe the key whose value is i.
const DefaultCase kDefaults[] = {
    {TSetting::mainDir, "main dir", 0, ""},
    {TSetting::max, "max", 0, nullptr},
    {TSetting::winpos, "winpos", 0, ""},
    {TSetting::qmpfiles, "qmpfiles", 0, nullptr},
    {TSetting::autolastscr, "autolastscr", 1, nullptr},
    {TSetting::marginstyle, "marginstyle", 0, nullptr},
    {TSetting::movbracks, "movbracks", 1, nullptr},
    {TSetting::dofpromt, "dofpromt", 1, nullptr},
    {TSetting::tabblki, "tabblki", 1, nullptr},
    {TSetting::keymap, "keymap", 1, nullptr},
    {TSetting::displayfix, "displayfix", 0, nullptr},
    {TSetting::perl, "Perl", 0, ""},
    {TSetting::docsdir, "docsdir", 0, ""},
    {TSetting::mailProg, "mail prog", 0, ""},  // ReadAll: this machine's sendmail
    {TSetting::headerLine, "header_line", 0, ""},  // ReadAll: "#!" and the perl that runs scripts
    {TSetting::header, "header", 0, ""},
    {TSetting::editor, "editor", 0, ""},  // the edit window
    {TSetting::exteditor, "exteditor", 0, ""},
    {TSetting::defdir, "defdir", 0, ""},
    {TSetting::autoupdate, "autoupdate", 0, nullptr},
    {TSetting::autosave, "autosave", 0, nullptr},
    {TSetting::remoteUrl, "remote_url", 0, ""},
    {TSetting::useRemoteUrl, "use_remote_url", 0, nullptr},
    {TSetting::stopAtFirst, "stop_at_first", 1, nullptr},
    {TSetting::fontFace, "Font Face", 0, "Courier New"},
    {TSetting::browser, "browser", 0, ""},
    {TSetting::autoindent, "autoindent", 2, nullptr},
    {TSetting::intvars, "intvars", 1, nullptr},
    {TSetting::unixsave, "unixsave", 1, nullptr},
    {TSetting::lowprio, "lowprio", 0, nullptr},
    {TSetting::tutor, "tutor", 0, nullptr},
    {TSetting::noModifyCheck, "no modify check", 0, nullptr},
    {TSetting::project, "project", 0, ""},
    {TSetting::source, "source", 0, ""},
    {TSetting::lsttick, "lsttick", 0, ""},
    {TSetting::telapse, "telapse", 0, nullptr},
    {TSetting::emailCommandline, "email commandline", 0, nullptr},
    {TSetting::flag1, "flag1", 0, nullptr},
    {TSetting::submax, "submax", 0, nullptr},
    {TSetting::subsort, "subsort", 0, nullptr},
};

class SettingsFileTest : public ::testing::Test {
 protected:
  std::string IniPath() const { return dir_.file("quillmate2.ini"); }
  // The raw value of KEY in SECTION as the file holds it ("<none>" when missing).
  std::string Raw(const char* section, std::string_view key) const {
    return TProfileFile(IniPath()).ReadString(section, key, "<none>", 4096);
  }

  // `dir_` is declared before `settings_` so it is constructed first; `settings_` calls
  // `IniPath()`, which needs the directory to exist already.
  TempDir dir_;
  TSettingsFile settings_{IniPath()};
};

TEST_F(SettingsFileTest, TableListsEveryKeyOnceInOrder) {
  // Equal counts, together with the per-row checks below, mean every key appears in `kDefaults`
  // once and in the same position.
  ASSERT_EQ(SettingKeys().size(), std::size(kDefaults));
  for (size_t i = 0; i < std::size(kDefaults); ++i) {
    const DefaultCase& c = kDefaults[i];
    SCOPED_TRACE(c.name);
    const TSettingKey& k = SettingKey(c.id);
    // The enumerator's value is its index into `SettingKeys()`, and `SettingKey` returns that very
    // element rather than a copy.
    EXPECT_EQ(static_cast<size_t>(c.id), i);
    EXPECT_EQ(&k, &SettingKeys()[i]);
    EXPECT_STREQ(k.name, c.name);
    EXPECT_EQ(k.form == TSettingForm::Text, c.textDefault != nullptr);
  }
}

TEST_F(SettingsFileTest, WithNoFileEveryKeyReadsItsDefault) {
  // The argument is the install directory; with no file, `defdir` takes this value, as the check
  // after the loop shows.
  const TSettings all = settings_.ReadAll("/home/u/.local/share/quillmate/");
  for (const DefaultCase& c : kDefaults) {
    SCOPED_TRACE(c.name);
    const TSettingKey& k = SettingKey(c.id);
    if (c.textDefault) {
      EXPECT_EQ(settings_.ReadText(c.id), c.textDefault);
      // These three text keys are filled in by `ReadAll` rather than taken from their stored
      // defaults, so their expected values are checked separately below.
      if (c.id != TSetting::defdir && c.id != TSetting::mailProg && c.id != TSetting::headerLine) {
        EXPECT_EQ(all.*k.textField, c.textDefault);
      }
    } else {
      EXPECT_EQ(settings_.ReadInt(c.id), c.intDefault);
      EXPECT_EQ(all.*k.intField, c.intDefault);
    }
  }
  EXPECT_EQ(all.defdir, "/home/u/.local/share/quillmate/");
  // With no header line and no usable Perl setting, the header becomes "#!" followed by whatever
  // `FindPerl()` finds on this machine.
  EXPECT_EQ(all.headerLine, "#!" + FindPerl());
  EXPECT_EQ(all.mailProg, DefaultMailProgram());
  EXPECT_EQ(settings_.Problem(), "");
  EXPECT_TRUE(settings_.ReadRecentFiles().empty());
  EXPECT_TRUE(settings_.ReadEdScripts().empty());
  // Reading never creates the file.
  EXPECT_FALSE(fs::exists(IniPath()));
}

// The programs generated scripts name: a header line or mail program the user set is kept as
// it stands (it names the server's programs, which may differ from this machine's); with none
// set, the header names the perl the settings name when that is a program, else this
// machine's.
TEST_F(SettingsFileTest, TheScriptProgramsAreKeptOrThoseOfThisMachine) {
  // An executable file stands in for a Perl program, so the third case can name a program that
  // exists; the fourth case names a file that does not exist and falls back to `FindPerl()`.
  const std::string perl = dir_.write("bin/perl", "#!/bin/sh\n");
  fs::permissions(perl, fs::perms::owner_all);
  struct Case {
    std::string lines;
    std::string header, mail;
  } cases[] = {
      {"header_line=#!/usr/local/bin/perl\nmail prog=/usr/lib/sendmail\n", "#!/usr/local/bin/perl", "/usr/lib/sendmail"},
      {"header_line=\n", "", DefaultMailProgram()},
      {"Perl=" + perl + "\n", "#!" + perl, DefaultMailProgram()},
      {"Perl=" + dir_.file("bin/none") + "\n", "#!" + FindPerl(), DefaultMailProgram()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // The whole file is rewritten for each case, so no key is left over from the case before.
    dir_.write("quillmate2.ini", "[Settings]\n" + c.lines);
    const TSettings all = settings_.ReadAll("/opt/qm/");
    EXPECT_EQ(all.headerLine, c.header);
    EXPECT_EQ(all.mailProg, c.mail);
  }
}

TEST_F(SettingsFileTest, EachWriterWritesItsForm) {
  struct Case {
    TSetting id;
    int value;
    const char* text;  // written instead of VALUE for text keys
    const char* stored;
  };
  // Boolean keys store "1" for any nonzero value (5 and -1 both give "1"), and `autoindent` stores
  // 2 as "2" and any other value as "0".
  const Case cases[] = {
      {TSetting::max, 1, nullptr, "1"},
      {TSetting::max, 0, nullptr, "0"},
      {TSetting::qmpfiles, 5, nullptr, "1"},  // Booleans are "1" or "0"
      {TSetting::intvars, 0, nullptr, "0"},
      {TSetting::useRemoteUrl, -1, nullptr, "1"},
      {TSetting::tutor, 1, nullptr, "1"},
      {TSetting::lowprio, 1, nullptr, "1"},
      {TSetting::subsort, 1, nullptr, "1"},
      {TSetting::marginstyle, 1, nullptr, "1"},  // "%d"
      {TSetting::keymap, 2, nullptr, "2"},
      {TSetting::autoupdate, 1, nullptr, "1"},
      {TSetting::autosave, 0, nullptr, "0"},
      {TSetting::unixsave, 0, nullptr, "0"},
      {TSetting::telapse, 0, nullptr, "0"},
      {TSetting::telapse, -1234, nullptr, "-1234"},
      {TSetting::autoindent, 2, nullptr, "2"},  // "0" or "2", never "1"
      {TSetting::autoindent, 1, nullptr, "0"},
      {TSetting::autoindent, 0, nullptr, "0"},
      {TSetting::winpos, 0, "10 20 300 400", "10 20 300 400"},
      {TSetting::lsttick, 0, "0", "0"},
      {TSetting::perl, 0, "/usr/bin/perl", "/usr/bin/perl"},
      {TSetting::mailProg, 0, "/usr/sbin/sendmail -oi", "/usr/sbin/sendmail -oi"},
      {TSetting::exteditor, 0, "", ""},
  };
  for (const Case& c : cases) {
    const TSettingKey& k = SettingKey(c.id);
    SCOPED_TRACE(std::string(k.name) + " " + c.stored);
    if (c.text) EXPECT_TRUE(settings_.WriteText(c.id, c.text));
    else EXPECT_TRUE(settings_.WriteInt(c.id, c.value));
    EXPECT_EQ(Raw(kSettingsSection, k.name), c.stored);
  }
  // A key is written only in its own form.
  EXPECT_FALSE(settings_.WriteText(TSetting::max, "1"));
  EXPECT_FALSE(settings_.WriteInt(TSetting::perl, 1));
}

TEST_F(SettingsFileTest, EveryKeyRoundTripsThroughTheFile) {
  TSettings changed;
  for (const TSettingKey& k : SettingKeys()) {
    if (k.form == TSettingForm::Text) changed.*k.textField = std::string("v-") + k.name;
    else changed.*k.intField = k.form == TSettingForm::Int ? 7 : (k.form == TSettingForm::Indent ? 0 : 1 - k.intDefault);
  }
  changed.winpos = "1 2 3 4";
  for (const TSettingKey& k : SettingKeys()) EXPECT_TRUE(settings_.Write(k.id, changed)) << k.name;

  // A second `TSettingsFile` reads the values back, so nothing kept in memory by `settings_` can
  // supply them.
  const TSettings back = TSettingsFile(IniPath()).ReadAll("/install/");
  for (const TSettingKey& k : SettingKeys()) {
    SCOPED_TRACE(k.name);
    if (k.form == TSettingForm::Text) EXPECT_EQ(back.*k.textField, changed.*k.textField);
    else EXPECT_EQ(back.*k.intField, changed.*k.intField);
  }
}

TEST_F(SettingsFileTest, ValuesAreReadAsTheProfileFunctionsDo) {
  struct Case {
    TSetting id;
    std::string stored;
    int expectInt;
    std::string expectText;
  };
  // Each text key is cut to one less than its read buffer. Seventy nines in `winpos` read back as
  // 58, 40 'f's in `fontFace` as 28, and 300 'x's in `perl` as 259. Integer keys take their
  // leading number, so "2 (vs)" gives 2, while "yes" and "" give the default of 1.
  const Case cases[] = {
      // Text keys are cut to one less than their buffer.
      {TSetting::winpos, std::string(70, '9'), 0, std::string(58, '9')},
      {TSetting::fontFace, std::string(40, 'f'), 0, std::string(28, 'f')},
      {TSetting::headerLine, "#!" + std::string(400, 'p'), 0, "#!" + std::string(296, 'p')},
      {TSetting::perl, std::string(300, 'x'), 0, std::string(259, 'x')},
      // Integer keys: the leading number, else the default.
      {TSetting::keymap, "2 (vs)", 2, ""},
      {TSetting::autolastscr, "yes", 1, ""},
      {TSetting::autolastscr, "", 1, ""},
      {TSetting::telapse, "-15", -15, ""},
  };
  for (const Case& c : cases) {
    const TSettingKey& k = SettingKey(c.id);
    SCOPED_TRACE(std::string(k.name) + "=" + c.stored.substr(0, 20));
    // The value is written through the raw profile, so it is stored at full length and only the
    // read path cuts it.
    ASSERT_TRUE(TProfileFile(IniPath()).WriteString(kSettingsSection, k.name, c.stored));
    if (k.form == TSettingForm::Text) EXPECT_EQ(settings_.ReadText(c.id), c.expectText);
    else EXPECT_EQ(settings_.ReadInt(c.id), c.expectInt);
  }
}

// `ParseWinPos` returns how many leading numbers it read and stops at the first token that is not
// a number, so "1,2,3,4" reads only 1. Numbers it did not read keep their earlier values, a fifth
// number is ignored, and out-of-range numbers clamp to `INT_MAX` or `INT_MIN`.
TEST(WinPos, FewerThanFourNumbersChangeOnlyWhatTheySupply) {
  struct Case {
    const char* text;
    int read;
    TWinPos expected;  // starting from {1, 2, 3, 4}
  };
  const Case cases[] = {
      {"10 20 30 40", 4, {10, 20, 30, 40}},
      {"10 20", 2, {10, 20, 3, 4}},
      {"  -5\t+6 7", 3, {-5, 6, 7, 4}},
      {"", 0, {1, 2, 3, 4}},
      {"left", 0, {1, 2, 3, 4}},
      {"1,2,3,4", 1, {1, 2, 3, 4}},
      {"8 x 9", 1, {8, 2, 3, 4}},
      {"10 20 30 40 50", 4, {10, 20, 30, 40}},
      {"99999999999 -99999999999", 2, {INT_MAX, INT_MIN, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TWinPos pos{1, 2, 3, 4};
    EXPECT_EQ(ParseWinPos(c.text, pos), c.read);
    EXPECT_EQ(pos, c.expected);
  }
  // Formatting joins the four numbers with single spaces in the order they are parsed.
  EXPECT_EQ(FormatWinPos({-8, 1024, 0, 768}), "-8 1024 0 768");
}

// The window size of `winpos` at its extremes on a desktop of 1920 x 1080: a size the desktop
// holds is taken, any other is refused with a message naming the file and the size.
TEST(WinPos, SizesNoScreenCanShowAreRefused) {
  struct Case {
    const char* text;
    bool fits;
  } cases[] = {
      {"0 1 0 1", true},
      {"-5000 1920 -5000 1080", true},  // where it stands is not its size
      {"0 1921 0 100", false},
      {"0 100 0 1081", false},
      {"0 0 0 100", false},
      {"0 100 0 -1", false},
      {"0 30000 0 30000", false},
      {"0 2147483647 0 2147483647", false},
      {"0 -2147483648 0 -2147483648", false},
      {"0 99999999999999 0 500", false},
  };
  for (const Case& c : cases) {
    TWinPos pos;
    // Every case parses all four numbers, including the one that clamps 99999999999999 to
    // `INT_MAX`.
    ASSERT_EQ(ParseWinPos(c.text, pos), 4) << c.text;
    // Only `Width` and `Height`, the second and fourth numbers, are checked. Each must be at least
    // 1 and no larger than the screen, so 0, -1, 1921 and 1081 are refused while -5000 as a
    // position is accepted.
    const std::string problem = WinPosSizeProblem(pos, 1920, 1080, "/home/u/quillmate2.ini");
    EXPECT_EQ(problem.empty(), c.fits) << c.text;
    if (!c.fits) {
      // The message shows the size after parsing, so a clamped value appears as 2147483647 and not
      // as the digits the file holds.
      EXPECT_EQ(problem, "The window size " + std::to_string(pos.Width) + " x " + std::to_string(pos.Height) +
                             " in /home/u/quillmate2.ini does not fit on the screen (1920 x 1080); Quillmate uses "
                             "its default window size.")
          << c.text;
    }
  }
}

TEST_F(SettingsFileTest, WinPosLongerThan58CharactersIsCutWhenRead) {
  // 4 numbers of 15 digits with blanks: 63 characters, the last number loses its end.
  std::string longPos = "100000000000000 200000000000000 300000000000000 400000000000000";
  ASSERT_TRUE(settings_.WriteText(TSetting::winpos, longPos));
  EXPECT_EQ(settings_.ReadAll("/i/").winpos, longPos.substr(0, 58));
}

TEST_F(SettingsFileTest, RecentFilesKeepFive) {
  std::vector<std::string> items;
  // Each push puts the newest path at the front; the in-memory list grows to six entries.
  for (int i = 1; i <= 6; ++i) PushRecentFile(items, dir_.file("s" + std::to_string(i) + ".pl"));
  // The menu shows six; the file keeps the newest five.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items.front(), dir_.file("s6.pl"));
  // Only File0 to File4 are written, and File5 stays absent, so the sixth and oldest entry, s1.pl,
  // is lost on disk.
  ASSERT_TRUE(settings_.WriteRecentFiles(items));
  EXPECT_EQ(Raw(kRecentFilesSection, "File0"), dir_.file("s6.pl"));
  EXPECT_EQ(Raw(kRecentFilesSection, "File4"), dir_.file("s2.pl"));
  EXPECT_EQ(Raw(kRecentFilesSection, "File5"), "<none>");
  EXPECT_EQ(settings_.ReadRecentFiles(), std::vector<std::string>(items.begin(), items.begin() + 5));

  // Reopening a listed file under another spelling moves it up; no duplicate remains.
  PushRecentFile(items, dir_.path().string() + "/./s3.pl");
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0], dir_.path().string() + "/./s3.pl");
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const std::string& s) { return s.ends_with("s3.pl"); }), 1);
}

TEST_F(SettingsFileTest, RecentFilesReplaceTheWholeSection) {
  TProfileFile raw(IniPath());
  // File1 and File2 are missing and "Stray" is not a FileN key; reading keeps only the FileN
  // values that are present.
  raw.WriteString(kRecentFilesSection, "File0", "/old/a.pl");
  raw.WriteString(kRecentFilesSection, "File3", "/old/d.pl");
  raw.WriteString(kRecentFilesSection, "Stray", "x");
  // Start-up skips empty keys.
  EXPECT_EQ(settings_.ReadRecentFiles(), (std::vector<std::string>{"/old/a.pl", "/old/d.pl"}));

  // Writing clears the old section, skips the empty path and numbers the keys from File0 with no
  // gaps, so only File0 and File1 remain.
  ASSERT_TRUE(settings_.WriteRecentFiles({"/new/b.pl", "", "/new/c.pl"}));
  EXPECT_EQ(raw.ReadKeys(kRecentFilesSection), (std::vector<std::string>{"File0", "File1"}));
  EXPECT_EQ(settings_.ReadRecentFiles(), (std::vector<std::string>{"/new/b.pl", "/new/c.pl"}));
  // Paths are cut to 259 characters when read.
  ASSERT_TRUE(settings_.WriteRecentFiles({"/" + std::string(300, 'p')}));
  EXPECT_EQ(settings_.ReadRecentFiles().at(0).size(), 259u);
}

// An entry is "script;menu~~shortcut". The semicolon is required, and both the "~~" and the
// shortcut may be missing.
TEST(EdScripts, EntryForms) {
  struct Case {
    const char* value;
    bool valid;
    TEdScriptEntry entry;
  };
  const Case cases[] = {
      {"upper.pl;", true, {"upper.pl", "", ""}},
      {"upper.pl;&Upper~~Ctrl+U", true, {"upper.pl", "&Upper", "Ctrl+U"}},
      {"upper.pl;&Upper~~", true, {"upper.pl", "&Upper", ""}},
      {"upper.pl;&Upper", true, {"upper.pl", "&Upper", ""}},
      {"x", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TEdScriptEntry e;
    ASSERT_EQ(ParseEdScriptEntry(c.value, e), c.valid);
    if (c.valid) {
      EXPECT_EQ(e, c.entry);
    }
  }
  // A shortcut is written only when there is menu text; without menu text the entry is just
  // "script;".
  EXPECT_EQ(FormatEdScriptEntry({"upper.pl", "", "Ctrl+U"}), "upper.pl;");
  EXPECT_EQ(FormatEdScriptEntry({"upper.pl", "&Upper", ""}), "upper.pl;&Upper~~");
  EXPECT_EQ(FormatEdScriptEntry({"upper.pl", "&Upper", "Ctrl+U"}), "upper.pl;&Upper~~Ctrl+U");
}

TEST_F(SettingsFileTest, EdScriptsSkipADeletedEntryAndReuseItsKey) {
  ASSERT_TRUE(settings_.WriteEdScript(0, {"a.pl", "&A", "Ctrl+1"}));
  ASSERT_TRUE(settings_.WriteEdScript(1, {"b.pl", "", ""}));
  ASSERT_TRUE(settings_.WriteEdScript(2, {"c.pl", "&C", ""}));
  EXPECT_EQ(Raw(kEdScriptsSection, "0"), "a.pl;&A~~Ctrl+1");
  EXPECT_EQ(settings_.ReadEdScripts().size(), 3u);
  EXPECT_EQ(settings_.FreeEdScriptKey(), 3);

  // Deleting an entry stores "x" under its key instead of removing the key, and reading skips that
  // slot without ending the list.
  ASSERT_TRUE(settings_.DeleteEdScript(1));
  EXPECT_EQ(Raw(kEdScriptsSection, "1"), "x");
  // The deleted entry hides nothing after it, and the next new entry takes its key.
  EXPECT_EQ(settings_.ReadEdScripts(),
            (std::vector<TEdScriptSlot>{{0, {"a.pl", "&A", "Ctrl+1"}}, {2, {"c.pl", "&C", ""}}}));
  // `FreeEdScriptKey` returns the lowest key that holds no live entry; here that is the deleted
  // slot 1 rather than 3.
  EXPECT_EQ(settings_.FreeEdScriptKey(), 1);
  ASSERT_TRUE(settings_.WriteEdScript(1, {"d.pl", "&D", ""}));
  EXPECT_EQ(settings_.ReadEdScripts().size(), 3u);
  EXPECT_EQ(settings_.FreeEdScriptKey(), 3);
  // A negative key is refused.
  EXPECT_FALSE(settings_.WriteEdScript(-1, {"e.pl", "", ""}));
}

TEST_F(SettingsFileTest, FieldsAreRewrittenForThePalette) {
  // Each call replaces the whole section, keyed "0" to n-1; the second call leaves no trace of
  // "$c" from the first.
  ASSERT_TRUE(settings_.WriteFields({{"$a", "1"}, {"$b", "2"}, {"$c", "3"}}));
  ASSERT_TRUE(settings_.WriteFields({{"$email", "the sender's address"}, {"$note", "two\r\nlines"}}));
  TProfileFile raw(IniPath());
  EXPECT_EQ(raw.ReadKeys(kFieldsSection), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(Raw(kFieldsSection, "0"), "[$email] ;the sender's address");
  // The value is "[name] ;text". Each of the two characters of CR LF becomes a space, which gives
  // "two  lines" with two spaces.
  EXPECT_EQ(Raw(kFieldsSection, "1"), "[$note] ;two  lines");
  // An empty table leaves no field behind.
  ASSERT_TRUE(settings_.WriteFields({}));
  EXPECT_TRUE(raw.ReadKeys(kFieldsSection).empty());
}

TEST_F(SettingsFileTest, OtherSectionsAndKeysAreLeftAlone) {
  TProfileFile raw(IniPath());
  // A foreign key in `[Settings]` and a foreign section must both survive writes made through all
  // three writers.
  raw.WriteString("Settings", "somebody else's", "kept");
  raw.WriteString("Other", "k", "v");
  ASSERT_TRUE(settings_.WriteInt(TSetting::max, 1));
  ASSERT_TRUE(settings_.WriteRecentFiles({"/a.pl"}));
  ASSERT_TRUE(settings_.WriteFields({{"$a", ""}}));
  EXPECT_EQ(Raw("Settings", "somebody else's"), "kept");
  EXPECT_EQ(Raw("Other", "k"), "v");
}

// A settings file that is not text: defaults and a message, the file untouched until a
// setting changes; then the old file is kept aside and the change sticks.
TEST_F(SettingsFileTest, GarbageFileGivesDefaultsAndIsKeptUntilASettingChanges) {
  // These are binary bytes with section-like text inside them. The file is still treated as
  // unreadable, so `max` stays at its default of 0 and does not become 1.
  static const char kGarbage[] = "\x7f" "ELF\x02\x01\x01\0\0\0[Settings]\nmax=1\nautolastscr=0\n\xff\xfe\0\0";
  const std::string garbage(kGarbage, sizeof(kGarbage) - 1);
  WriteFileBytes(IniPath(), garbage);

  // The problem is reported before any read is made through `settings_`, and the message names the
  // file path and mentions default settings.
  std::string problem = settings_.Problem();
  EXPECT_NE(problem.find(IniPath()), std::string::npos) << problem;
  EXPECT_NE(problem.find("default settings"), std::string::npos) << problem;
  TSettings s = settings_.ReadAll("/i/");
  EXPECT_EQ(s.max, 0);
  EXPECT_EQ(s.autolastscr, 1);
  EXPECT_EQ(settings_.ReadInt(TSetting::autolastscr), 1);
  EXPECT_TRUE(settings_.ReadRecentFiles().empty());
  // Reading the bad file leaves its bytes unchanged on disk.
  EXPECT_EQ(ReadFileBytes(IniPath()), garbage);

  // The first successful write moves the old bytes to "<path>.bad", clears the problem and stores
  // the new value.
  ASSERT_TRUE(settings_.WriteInt(TSetting::autosave, 1));
  EXPECT_EQ(ReadFileBytes(IniPath() + ".bad"), garbage);
  EXPECT_EQ(settings_.Problem(), "");
  EXPECT_EQ(settings_.ReadInt(TSetting::autosave), 1);
}

TEST_F(SettingsFileTest, TextThatIsNoIniGivesDefaults) {
  // None of these texts forms a usable INI file, so every read gives defaults and the file is left
  // as it was.
  const char* texts[] = {
      "max\nautolastscr\n=0\n",
      "[[Settings]]\nmax=1\n",
      "\xef\xbb\xbf\r\r\r====\n[]\n=\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    WriteFileBytes(IniPath(), text);
    TSettings s = settings_.ReadAll("/i/");
    EXPECT_EQ(s.max, 0);
    EXPECT_EQ(s.autolastscr, 1);
    EXPECT_EQ(ReadFileBytes(IniPath()), text);
  }
}

// A settings path that cannot be read as a file: defaults, a message, no crash, and a write
// that says it failed.
TEST_F(SettingsFileTest, UnreadableFileGivesDefaultsAndAMessage) {
  // A directory at the settings path cannot be read or written as a file.
  fs::create_directory(IniPath());
  EXPECT_NE(settings_.Problem(), "");
  EXPECT_EQ(settings_.ReadAll("/i/").keymap, 1);
  // The write reports failure, and the directory is left in place.
  EXPECT_FALSE(settings_.WriteInt(TSetting::keymap, 2));
  EXPECT_TRUE(fs::is_directory(IniPath()));
}

}  // namespace
