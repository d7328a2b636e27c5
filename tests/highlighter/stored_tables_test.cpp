// The three stored highlighter tables, read as the programs read them: their settings, and the
// token codes they give small texts.
#include "forms/stored_tables.h"

#include <gtest/gtest.h>

#include <map>

#include "editor/settings/default_key_map.h"
#include "highlighter/storage/style_string.h"
#include "platform/string_table.h"
#include "support/compile_script.h"
#include "support/lexer_table_builder.h"
#include "support/perl_settings.h"

namespace {

// Selects which embedded table Load reads: one of the two Perl tables or the HTML one.
enum class Table { PerlQuillmate, PerlQuilledit, Html };

// A script of src/forms compiled here.
TCompiledScript CompileForm(const std::string& name) {
  const std::string folder = std::string(QM_SOURCE_DIR) + "/src/forms/";
  TMemoryStream script;
  script.LoadFromFile(folder + name);
  TCompiledScript compiled = CompileScriptText(script.Bytes(), folder);
  // An empty Error means the script compiled. The result is returned anyway, so a failed compile
  // shows here and then in the caller's own checks.
  EXPECT_EQ(compiled.Error, "") << name;
  return compiled;
}

std::unique_ptr<TVizodiViduParser> Load(Table table) {
  // Reads the bytes a program embeds, not the script, through LoadFromForm.
  // EmbeddedBytesAreTheCompiledScripts holds those bytes equal to what the scripts compile to, so
  // both routes test the same tables.
  auto parser = std::make_unique<TVizodiViduParser>();
  std::string_view bytes = table == Table::PerlQuillmate   ? PerlQuillmateParser()
                           : table == Table::PerlQuilledit ? PerlQuilleditParser()
                                                           : HtmlParser();
  TReadOnlyMemoryStream property(bytes);
  parser->LoadFromForm(property);
  return parser;
}

// One expected format entry; its Hotspot is always expected to be 0.
struct Format {
  uint8_t index, style;
  TColor text, back;
  uint8_t useDefaultText, useDefaultBack;
};

void ExpectFormats(const TSM_Settings& s, std::initializer_list<Format> formats) {
  // Listed entries must be in use with exactly these values, and every other one of the 256 must
  // be unused, so an extra format fails as well as a wrong one. A repeated index keeps its last
  // values.
  std::map<int, Format> expected;
  for (const Format& f : formats) expected[f.index] = f;
  for (int i = 0; i < 256; ++i) {
    TFormatEntry e = s.GetFormatEntry(static_cast<uint8_t>(i));
    auto it = expected.find(i);
    if (it == expected.end()) {
      EXPECT_EQ(e.InUse, 0) << "format " << i;
      continue;
    }
    const Format& f = it->second;
    EXPECT_EQ(e.InUse, 1) << "format " << i;
    EXPECT_EQ(e.Style, f.style) << "format " << i;
    EXPECT_EQ(e.TextColor, f.text) << "format " << i;
    EXPECT_EQ(e.BackColor, f.back) << "format " << i;
    EXPECT_EQ(e.UseDefaultText, f.useDefaultText) << "format " << i;
    EXPECT_EQ(e.UseDefaultBack, f.useDefaultBack) << "format " << i;
    EXPECT_EQ(e.Hotspot, 0) << "format " << i;
  }
}

void ExpectTokenMap(const TSM_Settings& s, std::initializer_list<std::pair<int, int>> map) {
  // Token codes not listed must map to format 0, so only the non-zero entries of the 256 need to
  // be given.
  std::map<int, int> expected(map.begin(), map.end());
  for (int t = 0; t < 256; ++t) {
    auto it = expected.find(t);
    EXPECT_EQ(s.GetMapEntry(static_cast<uint8_t>(t)), it == expected.end() ? 0 : it->second) << "token " << t;
  }
}

void ExpectEditableStyles(const TSM_Settings& s, std::initializer_list<std::pair<const char*, int>> styles) {
  // Editable entries are numbered from 1 in the order given. The one after the last must have an
  // empty name, which checks that nothing follows the list.
  int n = 1;
  for (const auto& [name, format] : styles) {
    EXPECT_EQ(s.GetEditableEntry(n).Name, name) << n;
    EXPECT_EQ(s.GetEditableEntry(n).Format, format) << n;
    ++n;
  }
  EXPECT_EQ(s.GetEditableEntry(n).Name, "");
}

// What all three tables share.
void ExpectCommonSettings(TSM_Settings& s) {
  // Checks the values the three tables share, the key map included.
  EXPECT_EQ(s.WrapOverride, ">|:");
  EXPECT_EQ(s.MarginWidth, 2);
  EXPECT_EQ(s.RightMargin, 80);
  EXPECT_EQ(s.WordWrapColumn, 0);
  EXPECT_EQ(s.GutterWidth, 34);
  EXPECT_EQ(s.IndentStep, 1);
  EXPECT_EQ(s.MarginColor, clWhite);
  // 0x8000000F is the value the golden style string writes as GCL#11#-2147483633.
  EXPECT_EQ(s.GutterColor, static_cast<TColor>(0x8000000F));
  EXPECT_EQ(s.SelTextColor, clWhite);
  EXPECT_EQ(s.SelTextBack, static_cast<TColor>(0x800000));
  EXPECT_EQ(s.TabDefault, 4);
  // Each of the kTabStops stops reads -1, as after the version 1 reset in the style-string test.
  for (int i = 0; i < TSettingsValues::kTabStops; ++i) EXPECT_EQ(s.GetTabStop(i), -1);
  EXPECT_EQ(s.FontName, "Courier New");
  EXPECT_EQ(s.FontCharSet, 0);
  EXPECT_EQ(s.MarginUseDefault + s.SelTextUseDefault + s.SelBackUseDefault + s.GutterUseDefault, 0);
  EXPECT_EQ(s.GutterFont, (TFontAttributes{"MS Sans Serif", 8, 1, static_cast<TColor>(0x80000008), 0}));
  // No keyword table 0, auto-replace entries or template entries are stored, while the
  // auto-replace keys, the template shortcut and the templates' Active flag keep their values.
  EXPECT_EQ(s.KeywordTable(0), nullptr);
  EXPECT_EQ(s.AutoReplace().Entries(), nullptr);
  EXPECT_EQ(s.AutoReplace().ActivationKeysText(), ";,:.=()[]\\{Return}\\{Tab}\\{Space}");
  EXPECT_EQ(s.Templates().Entries(), nullptr);
  EXPECT_EQ(s.Templates().ActivationKey, TextToShortCut("Ctrl+J"));
  EXPECT_TRUE(s.Templates().Active);

  // The key map: the 48 commands by name and the default pairs.
  TKeyboardActionController& keys = s.KeyMap();
  ASSERT_EQ(keys.Names.size(), 48u);
  // Names must come in code order, each taken from the string resource at SCommandNames plus its
  // code.
  for (int32_t code = 0; code < 48; ++code) {
    EXPECT_EQ(keys.Names[static_cast<size_t>(code)].second, code);
    EXPECT_EQ(keys.Names[static_cast<size_t>(code)].first, LoadStr(SCommandNames + code));
  }
  // Keys the pairs by command code, so comparing with DefaultKeyMap ignores the order of the walk,
  // which KeyMapOrder checks on its own.
  auto pairs = [](const TKeyboardActionController& map) {
    std::map<int32_t, std::pair<TShortCut, TShortCut>> out;
    for (const TKeyPair& p : map.Store.Walk()) out[p.Code] = {p.First, p.Second};
    return out;
  };
  // The walk must hold exactly 48 pairs, because a command stored twice would collapse into one
  // entry of the code-keyed map and go unseen.
  EXPECT_EQ(keys.Store.Walk().size(), 48u);
  EXPECT_EQ(pairs(keys), pairs(DefaultKeyMap()));
}

// Where the Ctrl+Q pairs come in the key map's walk: before or after those of Ctrl+K.
bool GotoPairsFirst(const TKeyboardActionController& keys) {
  // Returns at the first pair starting with Ctrl+Q or Ctrl+K, so only their order relative to each
  // other counts; a walk with neither fails the test.
  for (const TKeyPair& p : keys.Store.Walk()) {
    if (p.First == ShortCut('Q', ssCtrl)) return true;
    if (p.First == ShortCut('K', ssCtrl)) return false;
  }
  ADD_FAILURE() << "no two-key pairs";
  return false;
}

// Every state record: valid in, enter, leave, keep state; no bounded records, no stack flags.
struct StateRow {
  // Token codes that share one record.
  std::vector<int> tokens;
  TStateSet valid, enter, leave;
  // When set, Enter and Leave are not compared.
  bool keep;
};

void ExpectStateRecords(const TParserTables& t, const std::vector<StateRow>& rows) {
  // Tokens not in any row must have no record; a token listed in two rows takes the later row.
  std::map<int, const StateRow*> byToken;
  for (const StateRow& r : rows)
    for (int token : r.tokens) byToken[token] = &r;
  for (int code = 0; code < 256; ++code) {
    const TStateRecord* record = t.StateRecords[code].get();
    auto it = byToken.find(code);
    if (it == byToken.end()) {
      EXPECT_EQ(record, nullptr) << "token " << code;
      continue;
    }
    ASSERT_NE(record, nullptr) << "token " << code;
    EXPECT_EQ(record->ValidIn, it->second->valid) << "token " << code;
    EXPECT_EQ(record->KeepState, it->second->keep) << "token " << code;
    if (!it->second->keep) {
      EXPECT_EQ(record->Enter, it->second->enter) << "token " << code;
      EXPECT_EQ(record->Leave, it->second->leave) << "token " << code;
    }
    EXPECT_EQ(record->Bounded, 0) << "token " << code;
    EXPECT_EQ(record->StackFlags, 0) << "token " << code;
  }
}

TStateSet S(std::initializer_list<uint8_t> states) { return TStateSet::Of(states); }

// Declines every custom step and remembers the ParseIDs asked for.
struct TDecliner {
  std::vector<int32_t> ids;
  void Install(TVizodiViduParser& p) {
    // Records the id and returns false to decline, so the lexer goes on as if the custom step had
    // not matched. The handler captures this, so the TDecliner must outlive the lexing.
    p.OnCustomParse = [this](TObject*, int32_t id, TCustomEdStream&, int32_t&, int32_t&) {
      ids.push_back(id);
      return false;
    };
  }
};

}  // namespace

TEST(StoredTables, PerlSettings) {
  // Both Perl tables must share every setting checked here.
  for (Table table : {Table::PerlQuillmate, Table::PerlQuilledit}) {
    SCOPED_TRACE(table == Table::PerlQuillmate ? "quillmate" : "quilledit");
    auto parser = Load(table);
    TSM_Settings& s = parser->Settings();
    ExpectCommonSettings(s);
    EXPECT_EQ(s.LanguageName, "PERL");
    EXPECT_EQ(s.Options, 0x3FFDBF0u);
    EXPECT_EQ(s.FontSize, 10);
    EXPECT_NE(s.ExampleText.find("tr/"), std::string::npos);
    ExpectFormats(s, {{0, 0, clBlack, clWhite, 0, 0},
                      {2, 0, 0x0000FF, clWhite, 0, 0},
                      {3, 0, clBlack, clWhite, 0, 0},
                      {4, fsItalic, 0x800080, clWhite, 0, 0},
                      {5, 0, clBlack, clWhite, 0, 0},
                      {6, 0, 0x008000, clWhite, 0, 0},
                      {9, fsItalic, 0x800080, clWhite, 0, 0},
                      {10, 0, 0x800000, clWhite, 0, 0},
                      {13, 0, clBlack, clWhite, 0, 0},
                      {14, fsBold, clBlack, clWhite, 0, 0}});
    // Codes 23 and 24, the PerlQuilledit string tokens, map to formats 4 and 9 like the string
    // codes 4 and 9, so both programs colour strings alike. Code 15 maps to 5, the number format.
    ExpectTokenMap(s, {{1, 6},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 13},  {9, 9},  {10, 10},
                       {11, 10}, {12, 10}, {13, 13}, {14, 14}, {15, 5},  {16, 2},  {17, 2},  {18, 2}, {19, 2},
                       {20, 2},  {21, 9},  {22, 4},  {23, 4},  {24, 9},  {25, 4},  {26, 9}});
    // Editable styles are listed in display order, not format order, each with the format it
    // edits.
    ExpectEditableStyles(s, {{"Comments", 6},
                             {"Double Quote Literal", 4},
                             {"Single Quote Literal", 9},
                             {"Reserved word", 14},
                             {"Variable", 10},
                             {"Regular Expression", 2},
                             {"Number", 5},
                             {"Identifier", 3},
                             {"Default", 0}});
    // The style string the registry keeps for Perl: the golden value of the style-string test.
    TSM_Settings byHand;
    FillStoredPerlStyles(byHand);
    // Both Perl tables must give exactly what FillStoredPerlStyles builds, which the style-string
    // test pins as its golden text.
    EXPECT_EQ(StylesAsString(s), StylesAsString(byHand));
  }
}

// The stored key maps: quillmate's tables store the Ctrl+Q pairs before those of Ctrl+K (the
// order of the editor's own default map), quilledit's after them (the order of a copy of it).
// A key map is stored in the order its walk gives, so the compiled maps show it.
TEST(StoredTables, KeyMapOrder) {
  EXPECT_TRUE(GotoPairsFirst(CompileForm("perl_quillmate.hls").Settings().KeyMap()));
  EXPECT_TRUE(GotoPairsFirst(CompileForm("html.hls").Settings().KeyMap()));
  EXPECT_FALSE(GotoPairsFirst(CompileForm("perl_quilledit.hls").Settings().KeyMap()));
}

// The programs carry what the scripts compile to.
TEST(StoredTables, EmbeddedBytesAreTheCompiledScripts) {
  struct Case {
    const char* script;
    std::string_view bytes;
  } cases[] = {{"perl_quillmate.hls", PerlQuillmateParser()},
               {"perl_quilledit.hls", PerlQuilleditParser()},
               {"html.hls", HtmlParser()}};
  for (const Case& c : cases) {
    TCompiledScript compiled = CompileForm(c.script);
    TMemoryStream property;
    // Writing the compiled parser's data gives the bytes a program embeds. Equal bytes mean the
    // tables read through Load are what the scripts in src/forms describe.
    compiled.Parser->WriteParserData(property);
    EXPECT_TRUE(property.Bytes() == c.bytes) << c.script;
  }
}

TEST(StoredTables, PerlLexerTables) {
  for (Table table : {Table::PerlQuillmate, Table::PerlQuilledit}) {
    const bool edit = table == Table::PerlQuilledit;
    SCOPED_TRACE(edit ? "quilledit" : "quillmate");
    auto parser = Load(table);
    const TParserTables& t = parser->Tables();
    EXPECT_TRUE(t.Keywords->CaseSensitive());
    // The word count is summed from parts; the PerlQuilledit table holds one word more.
    EXPECT_EQ(t.Keywords->Words().size(), 10u + 1 + 226 + (edit ? 2 : 1));
    EXPECT_EQ(t.AnchorSet, S({0}));
    EXPECT_TRUE(t.BoundedSet.IsEmpty());
    EXPECT_EQ(t.DefaultSet, S({0}));
    // Set because codes 16 to 22 use custom procedures, as checked below.
    EXPECT_EQ(t.UsesCustomProcedures, 1);
    EXPECT_TRUE(t.NoStateTables);
    // Every listed token has one state record, valid in state 0 and keeping the state;
    // PerlQuilledit adds 23, its double-quote string.
    std::vector<int> tokens = {1, 3, 4, 5, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 24};
    if (edit) tokens.push_back(23);
    ExpectStateRecords(t, {{tokens, S({0}), {}, {}, true}});
    for (int code = 16; code <= 22; ++code) {
      // Codes 16 to 21 run custom procedure 65 and code 22 runs 66; these are the ids
      // OnCustomParse receives.
      ASSERT_NE(t.Handlers[code], nullptr) << code;
      const TPartA& body = t.Handlers[code]->Body;
      EXPECT_TRUE(body.Procedure && body.Custom) << code;
      EXPECT_EQ(body.ProcId, code == 22 ? 66 : 65) << code;
    }
    // Strings are start-table tokens: quillmate's codes 4 and 9, quilledit's 23 and 24.
    EXPECT_EQ(t.Handlers[23], nullptr);
    EXPECT_EQ(t.Handlers[24], nullptr);
    for (auto [quote, code] : {std::pair{'"', edit ? 23 : 4}, std::pair{'\'', edit ? 24 : 9}}) {
      // Each quote character starts its string in the start table through procedure 13 or 14, the
      // same in both programs; only the token code differs.
      const TTokenRecord* record = t.StartTable[static_cast<uint8_t>(quote)].get();
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->Token, code);
      EXPECT_TRUE(record->Start.Procedure);
      EXPECT_EQ(record->Start.ProcId, quote == '"' ? 13 : 14);
    }
  }
}

TEST(StoredTables, PerlTokens) {
  struct Case {
    // Token codes as the format map colours them: 14 reserved word, 3 identifier, 10 variable, 11
    // and 12 the '@' and '%' forms coloured as variables, 5 number, 1 comment and 0 the rest.
    // '0x1F' is no single number: its '0' is 15.
    const char* text;
    std::vector<TLexed> tokens;
  } cases[] = {
      {"print $x;", {{"print", 14}, {" ", 0}, {"$x", 10}, {";", 0}}},
      {"printx", {{"printx", 3}}},
      {"0x1F", {{"0", 15}, {"x1F", 3}}},
      {"0.5", {{"0.5", 5}}},
      {"12.5e+3x", {{"12.5e+3", 5}, {"x", 3}}},
      {"# note\r$a", {{"# note", 1}, {"\r", 0}, {"$a", 10}}},
      {"@list %h $Pkg::v", {{"@list", 11}, {" ", 0}, {"%h", 12}, {" ", 0}, {"$Pkg::v", 10}}},
      {"$ENV{HOME}", {{"$ENV", 14}, {"{", 0}, {"HOME", 3}, {"}", 0}}},
      {"sub foo", {{"sub", 14}, {" ", 0}, {"foo", 3}}},
      {"STDERR", {{"STDERR", 14}}},
      {"Print", {{"Print", 3}}},  // case-sensitive
      {"$", {{"$", 10}}},
  };
  for (Table table : {Table::PerlQuillmate, Table::PerlQuilledit}) {
    auto parser = Load(table);
    // Each case must lex alike in both Perl tables.
    for (const Case& c : cases) EXPECT_EQ(LexAll(*parser, c.text), c.tokens) << c.text;
  }
}

// quilledit's strings end at their closing quote, however short, so the rows below keep their
// own colours; a backslash escapes the character after it, so an escaped quote or backslash
// does not end one; a line end not escaped does.
TEST(StoredTables, QuilleditStringsEndAtTheirQuote) {
  struct Case {
    // An empty pair of quotes is not token 23 or 24 but 4 or 9, the codes the keyword list gives
    // it. The format map still colours these as strings.
    const char* text;
    std::vector<TLexed> tokens;
  } cases[] = {
      {"\"D\";\r$z", {{"\"D\"", 23}, {";", 0}, {"\r", 0}, {"$z", 10}}},
      {"\"ab\" x", {{"\"ab\"", 23}, {" ", 0}, {"x", 3}}},
      {"\"a\\\"b\";", {{"\"a\\\"b\"", 23}, {";", 0}}},
      {"\"\" x", {{"\"\"", 4}, {" ", 0}, {"x", 3}}},
      {"\"a\\\\\";\r$z", {{"\"a\\\\\"", 23}, {";", 0}, {"\r", 0}, {"$z", 10}}},
      {"\"\\\\\" x", {{"\"\\\\\"", 23}, {" ", 0}, {"x", 3}}},
      {"\"\\\"\" x", {{"\"\\\"\"", 23}, {" ", 0}, {"x", 3}}},
      {"\"open\r$z", {{"\"open", 23}, {"\r", 0}, {"$z", 10}}},
      {"\"a\\\rb\" x", {{"\"a\\\rb\"", 23}, {" ", 0}, {"x", 3}}},
      {"print 'hello world';", {{"print", 14}, {" ", 0}, {"'hello world'", 24}, {";", 0}}},
      {"'it\\'s' x", {{"'it\\'s'", 24}, {" ", 0}, {"x", 3}}},
      {"'\\\\' x", {{"'\\\\'", 24}, {" ", 0}, {"x", 3}}},
      {"'a \"b\" c' x", {{"'a \"b\" c'", 24}, {" ", 0}, {"x", 3}}},
      {"'' x", {{"''", 9}, {" ", 0}, {"x", 3}}},
      {"'open\r$z", {{"'open", 24}, {"\r", 0}, {"$z", 10}}},
  };
  auto parser = Load(Table::PerlQuilledit);
  for (const Case& c : cases) EXPECT_EQ(LexAll(*parser, c.text), c.tokens) << c.text;
}

TEST(StoredTables, PerlQuoteKeywordsReachTheCustomParser) {
  auto parser = Load(Table::PerlQuillmate);
  TDecliner decliner;
  decliner.Install(*parser);
  // Declined, the "s" is lexed as a one-letter identifier and the rest as it comes.
  std::vector<TLexed> expected = {{"s", 3}, {"/", 0}, {"a", 3}, {"/", 0}, {"b", 3}, {"/", 0}, {";", 0}};
  EXPECT_EQ(LexAll(*parser, "s/a/b/;"), expected);
  ASSERT_FALSE(decliner.ids.empty());
  // Each step asks with id 65, the ProcId of codes 16 to 21.
  EXPECT_EQ(decliner.ids.front(), 65);
  for (int32_t id : decliner.ids) EXPECT_EQ(id, 65);
  decliner.ids.clear();
  LexAll(*parser, "m y t q;");
  EXPECT_EQ(decliner.ids.size(), 8u);  // four in each of LexAll's two passes
  // Without a handler the custom steps reject in the same way.
  auto bare = Load(Table::PerlQuillmate);
  EXPECT_EQ(LexAll(*bare, "q;"), (std::vector<TLexed>{{"q", 3}, {";", 0}}));
  // At the end of the text the handler has nothing to look at: the keyword stands alone.
  EXPECT_EQ(LexAll(*bare, "q"), (std::vector<TLexed>{{"q", 21}}));
}

TEST(StoredTables, PerlQuoteKeywordsOfEachProgram) {
  // quillmate: strings by the start table's procedures.
  auto mate = Load(Table::PerlQuillmate);
  EXPECT_EQ(LexAll(*mate, "//'"), (std::vector<TLexed>{{"//'", 24}}));
  // Here the strings come out as codes 4 and 9, with the escaped quote kept inside the first.
  EXPECT_EQ(LexAll(*mate, "\"a \\\" b\" 'c'"), (std::vector<TLexed>{{"\"a \\\" b\"", 4}, {" ", 0}, {"'c'", 9}}));
  // quilledit: the same procedures under codes of its own; empty strings are keywords.
  auto edit = Load(Table::PerlQuilledit);
  struct Case {
    const char* text;
    std::vector<TLexed> tokens;
  } cases[] = {
      {"\"\"", {{"\"\"", 4}}},
      {"''", {{"''", 9}}},
      {"\"ab\\\"c\" x", {{"\"ab\\\"c\"", 23}, {" ", 0}, {"x", 3}}},
      {"\"a \\\" b\" 'c'", {{"\"a \\\" b\"", 23}, {" ", 0}, {"'c'", 24}}},
      {"'ab' x", {{"'ab'", 24}, {" ", 0}, {"x", 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(LexAll(*edit, c.text), c.tokens) << c.text;
}

TEST(StoredTables, HtmlSettings) {
  auto parser = Load(Table::Html);
  TSM_Settings& s = parser->Settings();
  ExpectCommonSettings(s);
  EXPECT_EQ(s.LanguageName, "HTML / JS / VBS");
  EXPECT_EQ(s.Options, 0x3FE5BF0u);
  EXPECT_EQ(s.FontSize, 11);
  EXPECT_NE(s.ExampleText.find("<style>"), std::string::npos);
  const TColor W = clWhite;
  // All formats but 0 and 104 take the default back colour. Format 104 has its own back 0x00FFFF
  // and the default text colour; 17, 34, 36 and 39 take the default text colour as well.
  ExpectFormats(s, {{0, 0, clBlack, W, 0, 0},
                    {1, 0, 0xFF0000, W, 0, 1},
                    {2, 0, 0xFF0000, W, 0, 1},
                    {4, 0, 0x800080, W, 0, 1},
                    {7, 0, 0xFF0000, W, 0, 1},
                    {9, 0, 0x000080, W, 0, 1},
                    {12, fsItalic, 0x808080, W, 0, 1},
                    {17, fsBold | fsItalic, clBlack, W, 1, 1},
                    {30, fsBold, 0x800080, W, 0, 1},
                    {34, fsItalic, clBlack, W, 1, 1},
                    {36, 0, clBlack, W, 1, 1},
                    {37, 0, 0xFF00FF, W, 0, 1},
                    {38, 0, 0xFF0000, W, 0, 1},
                    {39, fsBold, clBlack, W, 1, 1},
                    {50, 0, 0x008000, W, 0, 1},
                    {60, 0, 0x808000, W, 0, 1},
                    {70, 0, 0x800000, W, 0, 1},
                    {80, 0, 0x000080, W, 0, 1},
                    {104, 0, clBlack, 0x00FFFF, 1, 0},
                    {120, 0, 0x800000, W, 0, 1},
                    {131, 0, 0xFF00FF, W, 0, 1},
                    {133, 0, 0x800080, W, 0, 1},
                    {134, 0, 0x0000FF, W, 0, 1},
                    {150, fsBold, 0x800080, W, 0, 1}});
  // Many codes share a format; for example, 135 to 138 and 140, the stylesheet punctuation, all
  // map to 150.
  ExpectTokenMap(s, {{1, 1},     {2, 2},     {3, 4},     {4, 4},     {5, 4},     {6, 4},     {7, 7},
                     {9, 9},     {10, 9},    {11, 9},    {12, 12},   {14, 12},   {17, 17},   {30, 30},
                     {31, 12},   {34, 34},   {35, 34},   {36, 36},   {37, 37},   {38, 38},   {39, 39},
                     {40, 37},   {42, 12},   {43, 12},   {50, 50},   {51, 50},   {52, 50},   {60, 60},
                     {61, 60},   {62, 60},   {70, 70},   {71, 70},   {72, 70},   {80, 80},   {81, 80},
                     {82, 80},   {104, 104}, {105, 1},   {106, 12},  {120, 120}, {121, 120}, {122, 120},
                     {130, 12},  {131, 131}, {133, 133}, {134, 134}, {135, 150}, {136, 150}, {137, 150},
                     {138, 150}, {140, 150}, {141, 1},   {142, 2},   {143, 2},   {144, 12},  {145, 1},
                     {150, 150}, {151, 12}});
  // Listed in display order. The names are the texts shown to the user and must match exactly.
  ExpectEditableStyles(s, {{"Default Text", 0},
                           {"HTML Tags", 4},
                           {"HTML Attributes", 7},
                           {"Comments", 12},
                           {"Strings", 2},
                           {"Numbers", 1},
                           {"Microsoft ASP Tags", 104},
                           {"HTML Special Characters", 17},
                           {"HTML Anchor Tags", 50},
                           {"HTML Image Tags", 70},
                           {"HTML Table Tags", 60},
                           {"Script Tags", 9},
                           {"Allaire Cold Fusion Tags", 80},
                           {"HTML Style Tags", 120},
                           {"Punctuation { } ; :", 150},
                           {"JavaScript Keywords", 30},
                           {"JavaScript Methods", 39},
                           {"JavaScript Symbols", 38},
                           {"JavaScript Strings", 34},
                           {"JavaScript Identifiers", 36},
                           {"JavaScript Numbers", 37},
                           {"StyleSheet Selectors", 131},
                           {"StyleSheet Properties", 133},
                           {"StyleSheet Values", 134}});
}

TEST(StoredTables, HtmlLexerTables) {
  auto parser = Load(Table::Html);
  const TParserTables& t = parser->Tables();
  // Keywords ignore case, as '<TD>' lexing like '<td>' in HtmlTokens shows.
  EXPECT_FALSE(t.Keywords->CaseSensitive());
  EXPECT_EQ(t.AnchorSet, S({5}));
  EXPECT_TRUE(t.BoundedSet.IsEmpty());
  EXPECT_EQ(t.DefaultSet, S({0}));
  // No custom procedures: unlike Perl, every HTML token comes from the tables alone.
  EXPECT_EQ(t.UsesCustomProcedures, 0);
  EXPECT_EQ(t.StatesWithTables, S({2, 3, 4, 5, 6, 7, 50, 52, 53}));
  for (int code = 0; code < 256; ++code) {
    // Only codes 30, 38 and 39 (JavaScript keywords, symbols and methods, by the editable names)
    // default to state 2. An empty default set is taken as {0} here, so either form passes for the
    // rest.
    const bool script = code == 30 || code == 38 || code == 39;
    EXPECT_EQ(t.DefaultStateSets[code].IsEmpty() ? S({0}) : t.DefaultStateSets[code], script ? S({2}) : S({0}))
        << code;
  }
  // Opening tokens 51, 61, 71 and 81 enter states 5, 4, 6 and 7 from 0, the names inside are valid
  // only in those states, and the '>' tokens 52, 62, 72 and 82 leave them. Tokens 10 and 11 or 14
  // enter and leave the script state 2. Tokens 121 and 122 do the same for the style states 10 and
  // 50 to 53, where '{', '}', ':' and ';' (135 to 138) move between selector, property and value.
  ExpectStateRecords(t, {
                            {{1, 7}, S({3, 4, 5, 6, 7}), {}, {}, true},
                            {{4}, S({3}), {}, {}, true},
                            {{5}, S({0}), S({3}), {}, false},
                            {{6}, S({0, 3}), {}, S({3}), false},
                            {{10}, S({0}), S({2}), S({0, 3}), false},
                            {{11, 14}, S({0, 2}), S({0}), S({2}), false},
                            {{12, 15, 16, 17, 104, 106}, S({0}), {}, {}, true},
                            {{30, 38, 39, 40, 42, 43, 151}, S({0, 2}), {}, {}, true},
                            {{32, 34, 36, 37, 150}, S({2}), {}, {}, true},
                            {{50}, S({5}), {}, {}, true},
                            {{60}, S({4}), {}, {}, true},
                            {{70}, S({6}), {}, {}, true},
                            {{80}, S({7}), {}, {}, true},
                            {{51}, S({0}), S({5}), {}, false},
                            {{61}, S({0}), S({4}), {}, false},
                            {{71}, S({0}), S({6}), {}, false},
                            {{81}, S({0}), S({7}), {}, false},
                            {{52}, S({0, 5}), {}, S({5}), false},
                            {{62}, S({0, 4}), {}, S({4}), false},
                            {{72}, S({0, 6}), {}, S({6}), false},
                            {{82}, S({0, 7}), {}, S({7}), false},
                            {{121}, S({0}), S({10, 50}), S({0, 2}), false},
                            {{122}, S({0, 10}), S({0}), S({10, 50, 52, 53}), false},
                            {{130, 144}, S({0, 10}), {}, {}, true},
                            {{131}, S({50}), {}, {}, true},
                            {{133}, S({52}), {}, {}, true},
                            {{134, 141, 142, 143}, S({53}), {}, {}, true},
                            {{135}, S({0, 10}), S({52}), S({50, 53}), false},
                            {{136}, S({0, 52, 53}), S({50}), S({52, 53}), false},
                            {{137}, S({0, 52}), S({53}), S({50, 52}), false},
                            {{138}, S({0, 53}), S({52}), S({50, 53}), false},
                            {{140}, S({0, 50}), {}, {}, true},
                            {{145}, S({0, 52, 53}), {}, {}, true},
                        });
}

TEST(StoredTables, HtmlTokens) {
  // Outside tags, 16 is text and 15 is white space; 0 marks characters with no token of their own.
  // An unknown tag such as '<p' lexes as '<' (5), which enters state 3 for its names (4) up to its
  // '>' (6).
  struct Case {
    const char* text;
    // In the style case '<style' is 121 and its '>' is 0. '{' enters the property state, ':' the
    // value state and ';' returns to properties, so 'color' is 133 and 'red' 134, while '}' goes
    // back to selectors.
    std::vector<TLexed> tokens;
  } cases[] = {
      // A table tag: state 4 until ">", so its names are table-tag names.
      {"<td width=\"5\">x", {{"<td", 61}, {" ", 0}, {"width", 60}, {"=", 0}, {"\"5\"", 7}, {">", 62}, {"x", 16}}},
      {"<TD>\r", {{"<TD", 61}, {">", 62}, {"\r", 15}}},  // keywords ignore case
      // ">" needs a character after it (its follow group excludes the end of the text).
      {"<TD>", {{"<TD", 61}, {">", 0}}},
      {"<p class=x>y", {{"<", 5}, {"p", 4}, {" ", 0}, {"class", 4}, {"=", 0}, {"x", 4}, {">", 6}, {"y", 16}}},
      {"<a href=1>y", {{"<a", 51}, {" ", 0}, {"href", 50}, {"=", 0}, {"1", 1}, {">", 52}, {"y", 16}}},
      {"<img src>y", {{"<img", 71}, {" ", 0}, {"src", 70}, {">", 72}, {"y", 16}}},
      {"<cfquery>y", {{"<cf", 81}, {"query", 80}, {">", 82}, {"y", 16}}},
      {"a&nbsp;b", {{"a", 16}, {"&nbsp", 17}, {";", 0}, {"b", 16}}},
      {"<!-- c -->x", {{"<!-- c -->", 12}, {"x", 16}}},
      {"<!--- c --->", {{"<!--- c --->", 106}}},
      {"<% x %>", {{"<% x %>", 104}}},
      {"a  \tb", {{"a", 16}, {"  \t", 15}, {"b", 16}}},
      // A script element: state 2, JavaScript words, then back to text.
      {"<script lang>var x = \"s\";</script>y",
       {{"<script lang>", 10},
        {"var", 30},
        {" ", 32},
        {"x", 36},
        {" ", 32},
        {"=", 38},
        {" ", 32},
        {"\"s\"", 34},
        {";", 0},
        {"</script>", 11},
        {"y", 16}}},
      {"<script>alert(0x1F) // c\r/* d */{:}</script>",
       {{"<script>", 10},
        {"alert", 39},
        {"(", 38},
        {"0x1F", 40},
        {")", 38},
        {" ", 32},
        {"// c", 43},
        {"\r", 32},
        {"/* d */", 42},
        {"{", 150},
        {":", 150},
        {"}", 150},
        {"</script>", 11}}},
      {"<script><!-- x\r-->a</script>\r",
       {{"<script>", 10},
        {"<!-- x", 151},
        {"\r", 32},
        {"-->", 14},
        {"a", 16},
        {"</", 5},
        {"script", 4},
        {">", 6},
        {"\r", 15}}},
      // A style element: selector (50), property (52), value (53).
      {"<style>p.c { color: red; font: \"x\" 'y' 1.5 #80FF00 }</style>z",
       {{"<style", 121}, {">", 0},     {"p", 131},   {".", 140},  {"c", 131},   {" ", 0},        {"{", 135},
        {" ", 0},        {"color", 133}, {":", 137}, {" ", 0},    {"red", 134}, {";", 138},      {" ", 0},
        {"font", 133},   {":", 137},   {" ", 0},     {"\"x\"", 142}, {" ", 0},   {"'y'", 143},    {" ", 0},
        {"1.5", 141},    {" ", 0},     {"#80FF00", 145}, {" ", 0},   {"}", 136},      {"</style", 122},
        {">", 0},        {"z", 16}}},
      {"<style>/* c */<!-- --></style>",
       {{"<style", 121}, {">", 0}, {"/* c */", 144}, {"<!--", 130}, {" ", 0}, {"-->", 130}, {"</style", 122}, {">", 0}}},
  };
  // In the script case with '<!--', '-->' is token 14, which leaves state 2. The '</script>' after
  // it is therefore no longer 11 and lexes as an ordinary tag: '</', 'script', '>'.
  auto parser = Load(Table::Html);
  for (const Case& c : cases) EXPECT_EQ(LexAll(*parser, c.text), c.tokens) << c.text;
}
