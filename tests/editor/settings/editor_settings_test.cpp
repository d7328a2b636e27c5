/*
 * Tests the editor settings object: its defaults after Reset, the exact bytes it saves, round
 * trips of stream versions 51 and 50, Assign, its keyword tables, and how it counts editors and
 * shared resources. Saved and Load set StreamVersion for one save or load and then put it back to
 * INT32_MAX. FillAll sets a non-default value in each part of the stream, so a round trip that
 * dropped any part would change the bytes.
 */
#include "editor/settings/editor_settings.h"

#include <gtest/gtest.h>

#include "base/stream_primitives.h"
#include "editor/settings/default_key_map.h"

namespace {
// The const_cast lets callers pass a const object while StreamVersion is changed for this one
// save.
std::string Saved(const TSM_Settings& s, int32_t version = INT32_MAX) {
  const_cast<TSM_Settings&>(s).StreamVersion = version;
  TMemoryStream m;
  s.SaveToStream(m);
  const_cast<TSM_Settings&>(s).StreamVersion = INT32_MAX;
  return m.Bytes();
}

// The version is put back to INT32_MAX on success and also before a thrown error is rethrown, so
// later saves of the same object use the newest format. The final check requires the load to
// consume every byte.
void Load(TSM_Settings& s, const std::string& bytes, int32_t version = INT32_MAX) {
  s.StreamVersion = version;
  TReadOnlyMemoryStream in(bytes);
  try {
    s.LoadFromStream(in);
  } catch (...) {
    s.StreamVersion = INT32_MAX;
    throw;
  }
  s.StreamVersion = INT32_MAX;
  EXPECT_EQ(in.Remaining(), 0);
}

const TSM_CharGroup kNoGroup;

// Settings with something other than the default in every part of the stream.
void FillAll(TSM_Settings& s) {
  s.ExampleText = "#!/usr/bin/perl\rprint \"hi\";\r";
  s.LanguageName = "PERL";
  s.WrapOverride = ">|";
  s.Options = 0x1234567;
  s.MarginWidth = 3;
  s.RightMargin = 72;
  s.WordWrapColumn = 60;
  s.GutterWidth = 40;
  s.IndentStep = 2;
  s.MarginColor = 0x123456;
  s.GutterColor = static_cast<int32_t>(0x80000010u);
  s.SelTextColor = 0xFF;
  s.SelTextBack = 0xFF00;
  s.TabDefault = 8;
  TFormatEntry f;
  f.Style = fsBold | fsItalic;
  f.TextColor = 0x800000;
  f.BackColor = static_cast<int32_t>(0x80000005u);
  f.UseDefaultBack = 1;
  f.Hotspot = 1;
  f.InUse = 1;
  s.SetFormatEntry(7, f);
  f.Style = fsUnderline | fsStrikeOut;
  s.SetFormatEntry(255, f);
  s.SetMapEntry(14, 7);
  s.SetMapEntry(255, 255);
  s.SetMapEntry(3, 0);
  s.SetEditableEntry(1, {"Keywords", 7});
  s.SetEditableEntry(2, {"Comments", 255});
  s.SetTabStop(0, 4);
  s.SetTabStop(31, 100);
  s.FontName = "DejaVu Sans Mono";
  s.FontSize = 11;
  s.FontCharSet = 0;
  s.MarginUseDefault = 1;
  s.GutterUseDefault = 1;
  s.DefineKeywordTable(TSet256::Of({0, 2}), "[^a-z]", {{"print", 14}, {"my", 15}}, 0);
  s.DefineKeywordTable(TSet256::Of({5}), "", {{"SELECT", 20}}, 1);
  s.AutoReplace().AddEntry("teh", "the");
  s.AutoReplace().SetActivateKeys(";\\s");
  s.Templates().Define("for", "for loop", "for (|) {\r}");
  s.SetGutterFont({"Arial", 9, 0, 0x0000FF, fsBold});
}
}  // namespace

TEST(EditorSettings, ResetGivesTheDefaults) {
  TSM_Settings s;
  FillAll(s);
  s.Reset();
  EXPECT_EQ(s.Options, 0x3FFDBF0u);
  EXPECT_EQ(s.ExampleText, "");
  EXPECT_EQ(s.LanguageName, "<Custom language>");
  EXPECT_EQ(s.WrapOverride, ">|:");
  EXPECT_EQ(s.TabDefault, 4);
  EXPECT_EQ(s.MarginWidth, 2);
  EXPECT_EQ(s.RightMargin, 80);
  EXPECT_EQ(s.WordWrapColumn, 0);
  EXPECT_EQ(s.GutterWidth, 34);
  EXPECT_EQ(s.IndentStep, 1);
  EXPECT_EQ(s.MarginColor, 0xFFFFFF);
  EXPECT_EQ(static_cast<uint32_t>(s.GutterColor), 0x8000000Fu);
  EXPECT_EQ(static_cast<uint32_t>(s.SelTextColor), 0x8000000Eu);
  EXPECT_EQ(static_cast<uint32_t>(s.SelTextBack), 0x8000000Du);
  EXPECT_EQ(s.FontName, "Courier New");
  EXPECT_EQ(s.FontSize, 10);
  EXPECT_EQ(s.FontCharSet, 1);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(s.GetTabStop(i), -1);
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(s.GetEditableEntry(i).Name, "");
  for (int i = 0; i < 256; ++i) {
    TFormatEntry f = s.GetFormatEntry(static_cast<uint8_t>(i));
    EXPECT_EQ(f.InUse, i == 0 ? 1 : 0);
    EXPECT_EQ(f.TextColor, 0);
    EXPECT_EQ(f.BackColor, 0xFFFFFF);
    EXPECT_EQ(f.Style, 0);
    EXPECT_EQ(s.GetMapEntry(static_cast<uint8_t>(i)), 0);
  }
  EXPECT_EQ(s.KeywordTable(0), nullptr);
  EXPECT_EQ(s.KeywordTrie(), nullptr);
  EXPECT_EQ(s.AutoReplace().Entries(), nullptr);
  EXPECT_EQ(s.AutoReplace().ActivationKeysText(), TAutoReplace::kDefaultActivationKeys);
  EXPECT_EQ(s.Templates().Entries(), nullptr);
  // The gutter font is not the Reset's.
  EXPECT_EQ(s.GutterFont.Name, "Arial");
}

TEST(EditorSettings, DefaultStreamGolden) {
  TSM_Settings s;
  auto str = [](const std::string& t) {
    TMemoryStream m;
    SWriteString(m, t);
    return m.Bytes();
  };
  auto i32 = [](int32_t v) {
    TMemoryStream m;
    SWriteLongint(m, v);
    return m.Bytes();
  };
  // The expected stream is built with the same writers, field by field: three strings, then eleven
  // longints from Options to TabDefault.
  std::string expected = str("") + str("<Custom language>") + str(">|:");
  for (int32_t v : {0x3FFDBF0, 2, 80, 0, 34, 1, 0xFFFFFF, static_cast<int32_t>(0x8000000Fu),
                    static_cast<int32_t>(0x8000000Eu), static_cast<int32_t>(0x8000000Du), 4})
    expected += i32(v);
  // The default formats take 21 bytes here, the amount the editable-style test skips when it looks
  // for the style count.
  expected += i32(1) + std::string("\0\0", 2) + i32(0) + i32(0xFFFFFF) + std::string("\0\0\0", 3) + i32(1);
  // For fresh settings both counts are zero.
  expected += i32(0) + i32(0);  // token map, editable styles
  for (int i = 0; i < 32; ++i) expected += i32(-1);
  expected += str("Courier New") + i32(10) + std::string("\x01\0\0\0\0", 5);
  expected += i32(0);  // keyword tables
  TMemoryStream ar;
  s.AutoReplace().SaveToStream(ar);
  TMemoryStream tp;
  s.Templates().SaveToStream(tp);
  // The default key map as a copy of it saves (a copy lists Ctrl+K's pairs before Ctrl+Q's).
  TKeyboardActionController keys;
  keys.Assign(DefaultKeyMap());
  TMemoryStream km;
  keys.SaveToStream(km);
  expected += ar.Bytes() + tp.Bytes() + km.Bytes();
  // The gutter font comes last; a fresh object holds a default TFontAttributes, and these bytes
  // are how it saves.
  expected += str("MS Sans Serif") + i32(8) + "\x01" + i32(static_cast<int32_t>(0x80000008u)) + std::string(1, '\0');
  EXPECT_EQ(Saved(s), expected);
}

TEST(EditorSettings, StreamsOfVersions51And50RoundTripByteForByte) {
  TSM_Settings s;
  FillAll(s);
  const std::string v51 = Saved(s, 51), v50 = Saved(s, 50);
  // "Arial" costs a 4-byte length and 5 characters, the size 4 bytes, the charset 1, the colour 4
  // and the style 1: 19 bytes that version 51 appends after everything version 50 writes.
  const size_t gutterPart = 4 + 5 + 4 + 1 + 4 + 1;  // "Arial", size, charset, colour, style
  EXPECT_EQ(v51.size(), v50.size() + gutterPart);
  EXPECT_EQ(v51.substr(0, v50.size()), v50);

  TSM_Settings back51, back50;
  Load(back51, v51, 51);
  Load(back50, v50, 50);
  EXPECT_EQ(Saved(back51, 51), v51);
  EXPECT_EQ(Saved(back50, 50), v50);
  EXPECT_EQ(back51.GutterFont, s.GutterFont);
  // Version 50 has no gutter font: the one before the load stays.
  EXPECT_EQ(back50.GutterFont, TFontAttributes{});
}

TEST(EditorSettings, LoadResetsWhatTheStreamLacks) {
  TSM_Settings s;
  FillAll(s);
  TSM_Settings plain;
  // Assign reads the other object's stream and the load resets first, so the format entry and
  // keyword table from FillAll are gone rather than kept beside the plain values.
  s.Assign(plain);
  EXPECT_EQ(Saved(s), Saved(plain));
  EXPECT_EQ(s.GetFormatEntry(7).InUse, 0);
  EXPECT_EQ(s.KeywordTrie(), nullptr);
}

TEST(EditorSettings, AssignGivesEqualBytes) {
  TSM_Settings a, b;
  FillAll(a);
  b.Assign(a);
  EXPECT_EQ(Saved(b), Saved(a));
  EXPECT_EQ(b.GutterFont.Name, "Arial");  // copies always carry the gutter font
  TKeywords notSettings;
  // Any persistable object may be assigned; what does not parse is a read error.
  EXPECT_THROW(b.Assign(notSettings), EReadError);
  EXPECT_EQ(Saved(b), Saved(a));
}

TEST(EditorSettings, OnlyUsedEntriesAreWritten) {
  TSM_Settings s;
  s.SetMapEntry(9, 0);
  s.SetMapEntry(10, 3);
  s.SetEditableEntry(3, {"Third", 4});
  TSM_Settings back;
  Load(back, Saved(s));
  EXPECT_EQ(back.GetMapEntry(10), 3);
  EXPECT_EQ(back.GetMapEntry(9), 0);
  // Named styles take the numbers 1, 2, ... in stream order.
  EXPECT_EQ(back.GetEditableEntry(1).Name, "Third");
  EXPECT_EQ(back.GetEditableEntry(1).Format, 4);
  EXPECT_EQ(back.GetEditableEntry(3).Name, "");
}

TEST(EditorSettings, EditableStyleNamesAreCutTo25AndPlacesPast50Dropped) {
  TSM_Settings s;
  std::string bytes = Saved(s);
  // Find the editable-style count (after the options, formats and token map) and replace it
  // with 52 styles, one of them long.
  TMemoryStream m;
  SWriteString(m, "");
  SWriteString(m, "<Custom language>");
  SWriteString(m, ">|:");
  // The offset of the editable-style count: the three strings, eleven longints, the 21 bytes of
  // the default formats, then the 4-byte token-map count.
  size_t at = m.Bytes().size() + 11 * 4 + 4 + 17 + 4;
  std::string styles;
  {
    TMemoryStream st;
    SWriteLongint(st, 52);
    for (int i = 0; i < 52; ++i) {
      // The 40-character first name tests the cut to 25. The others are named s1 to s51, so place
      // 50 holds s49, and s50 and s51 are dropped.
      SWriteString(st, i == 0 ? std::string(40, 'x') : "s" + std::to_string(i));
      SWriteByte(st, static_cast<uint8_t>(i));
    }
    styles = st.Bytes();
  }
  // The 4-byte zero count is replaced by the count 52 and its styles.
  bytes = bytes.substr(0, at) + styles + bytes.substr(at + 4);
  TSM_Settings back;
  Load(back, bytes);
  EXPECT_EQ(back.GetEditableEntry(1).Name, std::string(25, 'x'));
  EXPECT_EQ(back.GetEditableEntry(50).Name, "s49");
  // Editable places run from 1 to 50 and tab stops from 0 to 31; an index outside these throws.
  EXPECT_THROW(back.GetEditableEntry(51), Exception);
  EXPECT_THROW(back.SetTabStop(32, 1), Exception);
}

TEST(EditorSettings, ActiveSites) {
  TSM_Settings s;
  EXPECT_FALSE(s.GetHasActiveSites());
  TFormatEntry f;
  f.Hotspot = 1;
  // A hotspot counts only when its entry is in use.
  s.SetFormatEntry(5, f);  // not in use
  EXPECT_FALSE(s.GetHasActiveSites());
  f.InUse = 1;
  s.SetFormatEntry(5, f);
  EXPECT_TRUE(s.GetHasActiveSites());
  EXPECT_TRUE(s.GetHasActiveSites());
}

TEST(EditorSettings, KeywordTables) {
  TSM_Settings s;
  s.DefineKeywordTable(TStateSet{}, "", {{"print", 14}, {"", 3}}, 0);
  ASSERT_NE(s.KeywordTable(0), nullptr);
  EXPECT_EQ(s.KeywordTable(0)->States, TSet256::Of({0}));  // an empty set stands for {0}
  ASSERT_NE(s.KeywordTrie(), nullptr);
  int unused;
  // With false as the last argument, "PRINT" matches the stored word "print".
  EXPECT_NE(s.KeywordTrie()->MatchKeyword("PRINT", unused, false)->Payloads, nullptr);

  // Exactly the same states replace the table.
  s.DefineKeywordTable(TSet256::Of({0}), "", {{"say", 14}}, 0);
  EXPECT_EQ(s.KeywordTable(1), nullptr);
  EXPECT_EQ(s.KeywordTable(0)->Words.size(), 1u);
  // The trie is rebuilt from the replacing table's words, so "print" no longer matches.
  EXPECT_EQ(s.KeywordTrie()->MatchKeyword("print", unused, false), nullptr);

  try {
    // {0, 1} overlaps the existing {0} without being equal to it, so it is refused instead of
    // replacing it.
    s.DefineKeywordTable(TSet256::Of({0, 1}), "", {}, 0);
    FAIL();
  } catch (const EKeywords& e) {
    EXPECT_EQ(e.Message(), "Ambigious key table state definition");
  }
  // States 1 to 20 add twenty tables beside the one for {0}, 21 in all; the next table is refused.
  for (int st = 1; st < 21; ++st) s.DefineKeywordTable(TSet256::Of({static_cast<uint8_t>(st)}), "", {}, 0);
  try {
    s.DefineKeywordTable(TSet256::Of({99}), "", {}, 0);
    FAIL();
  } catch (const EKeywords& e) {
    EXPECT_EQ(e.Message(), "Too many keyword tables declared");
  }
  // A table without words still makes the trie exist.
  TSM_Settings t;
  t.DefineKeywordTable(TSet256::Of({3}), "x", {}, 1);
  EXPECT_NE(t.KeywordTrie(), nullptr);
}

TEST(EditorSettings, EditorsAndResources) {
  struct Counting : TSettingsResources {
    int made = 0, freed = 0, invalidated = 0;
    void MakeResources(TSM_Settings&) override { ++made; }
    void FreeResources(TSM_Settings&) override { ++freed; }
    void InvalidateEditors(TSM_Settings&) override {
      ++invalidated;
      throw Exception("repaint failed");
    }
  } r;
  TSM_Settings s;
  s.Resources = &r;
  auto* e1 = reinterpret_cast<TCustomVizodiVidu*>(0x10);
  auto* e2 = reinterpret_cast<TCustomVizodiVidu*>(0x20);
  // Only the first AddRef makes resources. Adding the same editor twice counts two users but one
  // entry in Editors.
  s.AddRef(e1);
  EXPECT_EQ(r.made, 1);
  s.AddRef(e2);
  s.AddRef(e2);
  EXPECT_EQ(r.made, 1);
  EXPECT_EQ(s.ResourceUsers, 3);
  EXPECT_EQ(s.Editors.size(), 2u);
  // RefreshResources makes the resources again while users remain.
  s.RefreshResources();
  EXPECT_EQ(r.made, 2);
  // Setting the gutter font asks the editors to repaint. The exception from InvalidateEditors does
  // not escape SetGutterFont.
  s.SetGutterFont({"Arial", 9, 0, 0, 0});  // the failing repaint is swallowed
  EXPECT_EQ(r.invalidated, 1);
  // After these two releases e2 still has one use, so nothing is freed even though Editors is
  // empty.
  s.Release(e1);
  s.Release(e2);
  EXPECT_EQ(s.Editors.size(), 0u);
  int freedBefore = r.freed;
  // The last use frees the resources once. A further Release keeps the count at zero.
  s.Release(e2);
  EXPECT_EQ(r.freed, freedBefore + 1);
  EXPECT_EQ(s.ResourceUsers, 0);
  s.Release(e2);
  EXPECT_EQ(s.ResourceUsers, 0);
  s.Resources = nullptr;
}

TEST(EditorSettings, AStoredTabWidthBelowOneIsARefusedRead) {
  TSM_Settings s;
  // A tab width of 0 saves but is refused on load, and the failed load leaves the 6 that back
  // held.
  s.TabDefault = 0;
  const std::string bytes = Saved(s);
  TSM_Settings back;
  back.TabDefault = 6;
  EXPECT_THROW(Load(back, bytes), EReadError);
  EXPECT_EQ(back.TabDefault, 6);
}

// Keyword tables whose states overlap cannot both be defined: a stream that holds them is a
// refused read that names the fault, and the settings keep what they had.
TEST(EditorSettings, OverlappingKeywordTablesInAStreamAreARefusedRead) {
  TSM_Settings s;
  s.DefineKeywordTable(TSet256::Of({0}), "", {{"print", 14}}, 0);
  s.DefineKeywordTable(TSet256::Of({200}), "", {{"say", 15}}, 0);
  std::string bytes = Saved(s);
  // The second table's states, {200}, become {0, 200}.
  std::string states(32, '\0');
  states[25] = '\x01';
  const size_t at = bytes.find(states);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(bytes.find(states, at + 1), std::string::npos);
  // Setting bit 0 of byte 0 adds state 0, which the first table already holds.
  bytes[at] = '\x01';

  TSM_Settings back;
  back.DefineKeywordTable(TSet256::Of({3}), "", {{"mine", 9}}, 0);
  try {
    Load(back, bytes);
    FAIL() << "loaded";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Ambigious key table state definition");
  }
  ASSERT_NE(back.KeywordTable(0), nullptr);
  EXPECT_EQ(back.KeywordTable(0)->States, TSet256::Of({3}));
  EXPECT_EQ(back.KeywordTable(1), nullptr);
}
