// The highlighter script compiler: the common grammar and the sections that fill the settings.
#include "highlighter/script/script_compiler.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/key_codes.h"
#include "support/compile_script.h"

namespace {

// Compiles a script that is expected to succeed. EXPECT rather than ASSERT lets the test go on
// checking the result after a failure, and streaming the script names the failing case.
TCompiledScript Compiled(const std::string& script) {
  TCompiledScript c = CompileScriptText(script);
  EXPECT_EQ(c.Error, "") << script;
  return c;
}

// Saves a key map into a memory stream and returns the bytes, so two maps can be compared by their
// saved form rather than entry by entry.
std::string KeyMapBytes(const TKeyboardActionController& map) {
  TMemoryStream m;
  map.SaveToStream(m);
  return m.TakeBytes();
}

// Builds a Ctrl-modified shortcut from a key code. Letters are passed upper case, matching how the
// compiler stores a quoted lower-case character.
TShortCut Ctrl(uint16_t key) { return ShortCut(key, ssCtrl); }

}  // namespace

// Each expression becomes the value of the options item and is read back as a 32-bit value. "or"
// is a bitwise or, so (1 + 2) or 8 is 3 | 8 = 11 and 1 + (2 or 12) is 1 + 14 = 15. Arithmetic
// wraps, so 1 - 2 gives 0xFFFFFFFF.
TEST(ScriptCompiler, Expressions) {
  struct Case {
    const char* expression;
    uint32_t value;
  } cases[] = {
      {"7", 7},
      {"1 + 2", 3},
      {"10 - 3 - 2", 5},  // left to right
      {"__OPT_WORDWRAP + __OPT_AUTOINDENT", 3072},
      {"clRed or 1", 255},
      {"(1 + 2) or 8", 11},
      {"1 + (2 or (4 + 8))", 15},
      {"2147483663", 0x8000000Fu},  // a 32-bit pattern
      {"1 - 2", 0xFFFFFFFFu},
      {"__DEFAULT_OPTIONS", 0x3FFDBF0u},
  };
  // A fresh compile for every case, so nothing carries over from one expression to the next.
  for (const Case& c : cases) {
    TCompiledScript s = Compiled(std::string("%%language options = ") + c.expression);
    EXPECT_EQ(s.Settings().Options, c.value) << c.expression;
  }
}

// Each case compiles one %%language section and runs its own check on the result. Repeated items
// show that the last assignment wins. The gutter case yields 40, so _default_gutter evaluates to
// 34 there.
TEST(ScriptCompiler, LanguageItems) {
  using Check = std::function<void(TCompiledScript&)>;
  // Pairs the items text with a callback, because each item lands in a different field of the
  // settings or tables.
  struct Case {
    const char* items;
    Check check;
  } cases[] = {
      {"name = 'PERL'", [](auto& s) { EXPECT_EQ(s.Settings().LanguageName, "PERL"); }},
      {"name = '1234567890123456789012345678901234567890'",
       [](auto& s) { EXPECT_EQ(s.Settings().LanguageName, "12345678901234567890123456789012345"); }},
      {"name = 'A' name = 'B'", [](auto& s) { EXPECT_EQ(s.Settings().LanguageName, "B"); }},  // the last wins
      {"case = 1", [](auto& s) { EXPECT_EQ(s.Tables().TableCase, 1); }},
      {"case = 1 case = __insensitive", [](auto& s) { EXPECT_EQ(s.Tables().TableCase, 0); }},
      {"exampletext = 'a\\nb'", [](auto& s) { EXPECT_EQ(s.Settings().ExampleText, "a\rb"); }},
      {"wordwrapcolumn = 72", [](auto& s) { EXPECT_EQ(s.Settings().WordWrapColumn, 72); }},
      {"gutter = _default_gutter + 6", [](auto& s) { EXPECT_EQ(s.Settings().GutterWidth, 40); }},
      {"anchor = []", [](auto& s) { EXPECT_EQ(s.Tables().AnchorSet, TStateSet::Of({0})); }},
      {"anchor = [5, 7 9]", [](auto& s) { EXPECT_EQ(s.Tables().AnchorSet, TStateSet::Of({5, 7, 9})); }},
      {"anchor = 5", [](auto& s) { EXPECT_EQ(s.Tables().AnchorSet, TStateSet::Of({5})); }},
      {"startstate = 3", [](auto& s) { EXPECT_EQ(s.Tables().DefaultSet, TStateSet::Of({0, 3})); }},
      {"startstate = [3]", [](auto& s) { EXPECT_EQ(s.Tables().DefaultSet, TStateSet::Of({3})); }},
      {"boundstates = [2, 4]", [](auto& s) { EXPECT_EQ(s.Tables().BoundedSet, TStateSet::Of({2, 4})); }},
      {"boundstates = 4", [](auto& s) { EXPECT_EQ(s.Tables().BoundedSet, TStateSet::Of({4})); }},
      {"indentstep = 20", [](auto& s) { EXPECT_EQ(s.Settings().IndentStep, 20); }},
      {"wrapoverride = '>|:'", [](auto& s) { EXPECT_EQ(s.Settings().WrapOverride, ">|:"); }},
      {"seltextcolor = [*] clRed",
       [](auto& s) {
         // A leading [*] stores the colour and also sets the use-default flag to 1.
         EXPECT_EQ(s.Settings().SelTextColor, clRed);
         EXPECT_EQ(s.Settings().SelTextUseDefault, 1);
       }},
      {"seltextcolor = [*] clRed seltextcolor = [] clBlue",
       [](auto& s) {
         // The second assignment replaces both the colour and the flag. An empty [] clears the
         // flag back to 0.
         EXPECT_EQ(s.Settings().SelTextColor, clBlue);
         EXPECT_EQ(s.Settings().SelTextUseDefault, 0);
       }},
      {"seltextback = clNavy",
       [](auto& s) {
         // With no bracket at all the use-default flag is 0.
         EXPECT_EQ(s.Settings().SelTextBack, clNavy);
         EXPECT_EQ(s.Settings().SelBackUseDefault, 0);
       }},
      {"seltextback = [*] 1", [](auto& s) { EXPECT_EQ(s.Settings().SelBackUseDefault, 1); }},
      {"guttercolor = [*] 2147483663",
       [](auto& s) {
         // The given number reads back equal to clBtnFace, and [*] still sets the flag.
         EXPECT_EQ(s.Settings().GutterColor, clBtnFace);
         EXPECT_EQ(s.Settings().GutterUseDefault, 1);
       }},
      {"margincolor = [*] clYellow",
       [](auto& s) {
         // The margin colour follows the same [*] rule as the selection colours.
         EXPECT_EQ(s.Settings().MarginColor, clYellow);
         EXPECT_EQ(s.Settings().MarginUseDefault, 1);
       }},
      {"rightmargin = 100", [](auto& s) { EXPECT_EQ(s.Settings().RightMargin, 100); }},
      {"fontname = 'Lucida Console'", [](auto& s) { EXPECT_EQ(s.Settings().FontName, "Lucida Console"); }},
      {"fontsize = 11", [](auto& s) { EXPECT_EQ(s.Settings().FontSize, 11); }},
      {"fontcharset = RUSSIAN_CHARSET", [](auto& s) { EXPECT_EQ(s.Settings().FontCharSet, 204); }},
      {"tabcolumns = '5 9;13'",
       [](auto& s) {
         // Columns in the text may be separated by blanks or ";". Each stop is stored one less
         // than its column, so 5 becomes 4 and 13 becomes 12. Index 3 lies past the three stops
         // and gives -1.
         EXPECT_EQ(s.Settings().GetTabStop(0), 4);
         EXPECT_EQ(s.Settings().GetTabStop(2), 12);
         EXPECT_EQ(s.Settings().GetTabStop(3), -1);
       }},
      {"tabdefault = 8", [](auto& s) { EXPECT_EQ(s.Settings().TabDefault, 8); }},
      {"marginwidth = 6", [](auto& s) { EXPECT_EQ(s.Settings().MarginWidth, 6); }},
      {"GutterFontName = 'Arial' GutterFontSize = 9 GutterFontColor = clRed GutterFontStyle = [fsBold, fsUnderline, 9]",
       [](auto& s) {
         // The four gutter-font items combine into one attribute record. The 9 in the style list
         // leaves Style as fsBold | fsUnderline.
         EXPECT_EQ(s.Settings().GutterFont, (TFontAttributes{"Arial", 9, 1, clRed, fsBold | fsUnderline}));
       }},
      {"GutterFontStyle = []", [](auto& s) { EXPECT_EQ(s.Settings().GutterFont.Style, 0); }},
      {"editablestyles ('Comments', 6), ('Default', 0) editablestyles ('Number', 5)",
       [](auto& s) {
         // Editable entries are numbered from 1. A second editablestyles item appends after the
         // existing entries instead of replacing them. A later case shows names cut to 25
         // characters.
         EXPECT_EQ(s.Settings().GetEditableEntry(1).Name, "Comments");
         EXPECT_EQ(s.Settings().GetEditableEntry(1).Format, 6);
         EXPECT_EQ(s.Settings().GetEditableEntry(2).Name, "Default");
         EXPECT_EQ(s.Settings().GetEditableEntry(3).Name, "Number");  // appended
         EXPECT_EQ(s.Settings().GetEditableEntry(3).Format, 5);
         // An index past the last entry gives an empty name rather than failing.
         EXPECT_EQ(s.Settings().GetEditableEntry(4).Name, "");
       }},
      {"editablestyles ('Punctuation { } ; : and more', 150)",
       [](auto& s) { EXPECT_EQ(s.Settings().GetEditableEntry(1).Name, "Punctuation { } ; : and m"); }},
  };
  // Every case is prefixed with "%%language ", so the items text alone is the section body.
  for (const Case& c : cases) {
    TCompiledScript s = Compiled(std::string("%%language ") + c.items);
    c.check(s);
  }
}

// The anchor, default and per-token default sets: a restart after a character of a code
// assumes that code's set, else the default set.
TEST(ScriptCompiler, ContextStates) {
  // A contextstates group lists codes followed by an optional set, and the set applies to every
  // code of the group. So 30, 38 and 39 all get {2}. Code 8 has no set and takes the startstate
  // set {2}.
  TCompiledScript s = Compiled(
      "%%language startstate = [2]\n"
      "contextstates = (30 38, 39 [2]), (7 [3 4]), (8)\n");
  const TParserTables& t = s.Tables();
  EXPECT_EQ(t.DefaultStateSets[30], TStateSet::Of({2}));
  EXPECT_EQ(t.DefaultStateSets[39], TStateSet::Of({2}));
  EXPECT_EQ(t.DefaultStateSets[7], TStateSet::Of({3, 4}));
  EXPECT_EQ(t.DefaultStateSets[8], TStateSet::Of({2}));  // no set given: the default set
  // Codes not named in any group, 0 among them, also take the default set.
  EXPECT_EQ(t.DefaultStateSets[0], TStateSet::Of({2}));

  // Without contextstates the sets are filled once the script is done, from the last default set.
  TCompiledScript late = Compiled("%%language startstate = 5");
  // startstate = 5 gives {0, 5}, since a bare number adds to state 0, and every code up to 200
  // receives it.
  EXPECT_EQ(late.Tables().DefaultStateSets[200], TStateSet::Of({0, 5}));
}

// The out-of-range indent step is written into the settings first and only checked afterwards, so
// the error and the stored 25 coexist.
TEST(ScriptCompiler, IndentStepIsStoredBeforeItsRangeCheck) {
  TCompiledScript s = CompileScriptText("%%language\n  indentstep = 25\n");
  EXPECT_EQ(s.Error, "Range error, value outwith 0 .. 20");
  EXPECT_EQ(s.Where, "3:1");  // the check follows the value, at the end of the script
  EXPECT_EQ(s.Settings().IndentStep, 25);
}

// Each effects line gives a format, a style list, a text colour and a back colour. A "*" after a
// colour marks it as use-default, and a trailing 'HotSpot' sets the hotspot flag. Format 4 has "*"
// after the text colour only, so UseDefaultText is 1 and UseDefaultBack is 0.
TEST(ScriptCompiler, Effects) {
  TCompiledScript s = Compiled(
      "%%effects\n"
      "  0 [] clBlack clWhite\n"
      "  0 [fsBold] clRed clWhite\n"  // format 0 again: the last entry wins
      "  4 [fsItalic, fsUnderline] clPurple * clWhite\n"
      "  17 [fsBold, fsItalic] 0 * 65535 * 'HotSpot'\n"
      "  104 [] 0 * clYellow\n");
  TFormatEntry f0 = s.Settings().GetFormatEntry(0);
  EXPECT_EQ(f0.Style, fsBold);
  EXPECT_EQ(f0.TextColor, clRed);
  TFormatEntry f4 = s.Settings().GetFormatEntry(4);
  EXPECT_EQ(f4.Style, fsItalic | fsUnderline);
  EXPECT_EQ(f4.UseDefaultText, 1);
  EXPECT_EQ(f4.UseDefaultBack, 0);
  EXPECT_EQ(f4.InUse, 1);
  TFormatEntry f17 = s.Settings().GetFormatEntry(17);
  EXPECT_EQ(f17.Style, fsBold | fsItalic);
  EXPECT_EQ(f17.BackColor, 65535);
  EXPECT_EQ(f17.UseDefaultBack, 1);
  EXPECT_EQ(f17.Hotspot, 1);
  TFormatEntry f104 = s.Settings().GetFormatEntry(104);
  EXPECT_EQ(f104.UseDefaultText, 1);
  EXPECT_EQ(f104.UseDefaultBack, 0);
  EXPECT_EQ(f104.Hotspot, 0);
  // A format no line names stays unused.
  EXPECT_EQ(s.Settings().GetFormatEntry(5).InUse, 0);
}

// The map takes from/to pairs, and two %%map sections accumulate into the same table. A
// parenthesised expression is allowed as a value, so 255 maps to 101. An unmapped code, 3 here,
// reads back as 0.
TEST(ScriptCompiler, Map) {
  TCompiledScript s = Compiled("%%map 1 6 2 2 14 14 %%map 255 (100 + 1)");
  EXPECT_EQ(s.Settings().GetMapEntry(1), 6);
  EXPECT_EQ(s.Settings().GetMapEntry(14), 14);
  EXPECT_EQ(s.Settings().GetMapEntry(255), 101);
  EXPECT_EQ(s.Settings().GetMapEntry(3), 0);
}

// Each keys line names an action, then its key list in parentheses, then an optional display name.
// "|" separates alternative bindings, and "," adds the second key of a two-key chord. The action
// codes read back here are 41 for undo, 42 for redo, 17 for block indent and 21 for bookmark 1.
TEST(ScriptCompiler, Keys) {
  TCompiledScript s = Compiled(
      "%%keys\n"
      "  caUNDO ([ctrl] 'z' | [alt] BACKSPACE) 'Undo'\n"
      "  caREDO ([ctrl, shift] 'a') 'Redo it'\n"
      "  caBLOCKIND ([ctrl] 'k', 'i')\n"
      "  caSETBOOKMARK1 ([ctrl] 'K', '1')\n"
      "  caLEFT (LEFT) 'Cursor left'\n");
  TKeyboardActionController& keys = s.Settings().KeyMap();
  TShortCut first = 0, second = 0;
  // GetFirstKeyPair starts walking the bindings of one action and GetNextKeyPair continues it.
  // Here the second call reaches the Alt+Backspace alternative.
  ASSERT_TRUE(keys.GetFirstKeyPair(41, first, second));
  EXPECT_EQ(first, Ctrl('Z'));  // 'z' is the key of "Z"
  EXPECT_EQ(second, 0);
  ASSERT_TRUE(keys.GetNextKeyPair(41, first, second));
  EXPECT_EQ(first, ShortCut(VK_BACK, ssAlt));
  ASSERT_TRUE(keys.GetFirstKeyPair(42, first, second));
  EXPECT_EQ(first, ShortCut('A', ssCtrl | ssShift));
  // The chord's second key is stored without modifiers, and 'i' becomes the key 'I'.
  ASSERT_TRUE(keys.GetFirstKeyPair(17, first, second));
  EXPECT_EQ(first, Ctrl('K'));
  EXPECT_EQ(second, 'I');
  ASSERT_TRUE(keys.GetFirstKeyPair(21, first, second));
  EXPECT_EQ(second, '1');
  EXPECT_EQ(keys.GetActionCodeName(42), "Redo it");
  EXPECT_EQ(keys.GetActionCodeName(17), "");  // %%keys starts from an empty map
  // An action with no binding reports false from the first lookup.
  EXPECT_FALSE(keys.GetFirstKeyPair(1, first, second));
}

// Without a %%keys section the settings keep the default map. The test proves this by comparing
// saved bytes against freshly constructed settings.
TEST(ScriptCompiler, NoKeysSectionKeepsTheDefaultKeyMap) {
  TCompiledScript s = Compiled("%%language name = 'X'");
  TSM_Settings reset;  // holds a copy of the default key map
  EXPECT_EQ(KeyMapBytes(s.Settings().KeyMap()), KeyMapBytes(reset.KeyMap()));
}

// An escaped \n inside a script string becomes "\r", as in the template body below. The
// activation-key text is kept exactly as written, while hotkey is compiled into a shortcut.
TEST(ScriptCompiler, AutoReplaceAndTemplates) {
  TCompiledScript s = Compiled(
      "%%autoreplace\n"
      "  'teh' = 'the'\n"
      "  actionkeys = ';,\\{Return}'\n"
      "%%templates\n"
      "  'for' ('for loop') = 'for (|) {\\n}'\n"
      "  'if' = 'if (|)'\n"
      "  hotkey = ([ctrl, shift] 'T')\n");
  TAutoReplace& list = s.Settings().AutoReplace();
  std::string body;
  EXPECT_TRUE(list.IsTemplateKnown("teh", body));
  EXPECT_EQ(body, "the");
  EXPECT_EQ(list.ActivationKeysText(), ";,\\{Return}");  // the key notation as written
  TCodeTemplates& templates = s.Settings().Templates();
  // The template is found by its name, 'for', not by its description, 'for loop'.
  EXPECT_TRUE(templates.IsTemplateKnown("for", body));
  EXPECT_EQ(body, "for (|) {\r}");
  ASSERT_NE(templates.Entries(), nullptr);
  EXPECT_EQ(templates.ActivationKey, ShortCut('T', ssCtrl | ssShift));
}

// case = 1 from %%language ends up as each keyword table's CaseSensitive flag. In a word list, "N
// is" sets the code for the words that follow until the next "is". So 'printf' takes 14 and 'foo'
// takes 3.
TEST(ScriptCompiler, KeywordTables) {
  TCompiledScript s = Compiled(
      "%%language case = 1\n"
      "%%kwTables\n"
      "  forstate [] endswith '[^a-z]' (14 is 'print', 'printf', 3 is 'foo')\n"
      "  forstate [2 3] endswith '' (30 is 'var')\n");
  const TKeywordDefinitions* first = s.Settings().KeywordTable(0);
  ASSERT_NE(first, nullptr);
  // An empty forstate [] means state 0 only, as with anchor.
  EXPECT_EQ(first->States, TStateSet::Of({0}));
  EXPECT_EQ(first->GroupText, "[^a-z]");
  EXPECT_EQ(first->CaseSensitive, 1);
  ASSERT_EQ(first->Words.size(), 3u);
  EXPECT_EQ(first->Words[1], (std::pair<std::string, int32_t>{"printf", 14}));
  EXPECT_EQ(first->Words[2], (std::pair<std::string, int32_t>{"foo", 3}));
  // Tables are indexed from 0 in the order they appear in the script.
  const TKeywordDefinitions* second = s.Settings().KeywordTable(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->States, TStateSet::Of({2, 3}));
}

// Every message of the compiler, where it is reported. Numbers are 1-based lines and columns.
TEST(ScriptCompiler, ErrorsNameLineAndColumn) {
  // Builds 1 + 50 = 51 editable styles to pass the limit. The text is 34 + 50 × 10 = 534
  // characters long, so the error's column 535 lies just past its end.
  std::string fiftyOne = "%%language editablestyles ('s', 1)";
  for (int i = 0; i < 50; ++i) fiftyOne += ", ('s', 1)";
  // Each case pairs a script with its full message and a "line:column" position.
  struct Case {
    std::string script;
    const char* message;
    // Range and semantic errors carry no "** ERROR near" prefix, yet a position is still recorded,
    // after the offending value.
    const char* where;  // also checked for errors that carry no position
  } cases[] = {
      {"%%language name 'x'", "** ERROR near line 1, Column 17: '=' expected", "1:17"},
      {"%%language\neditablestyles 'x'", "** ERROR near line 2, Column 16: '(' expected", "2:16"},
      {"%%language editablestyles ('a', 1\n", "** ERROR near line 2, Column 1: ')' expected", "2:1"},
      {"%%language editablestyles ('a' 1)", "** ERROR near line 1, Column 32: ',' expected", "1:32"},
      {"%%effects 1 fsBold", "** ERROR near line 1, Column 13: '[' expected", "1:13"},
      {"%%language anchor = [1 2 'x'", "** ERROR near line 1, Column 26: ']' expected", "1:26"},
      {"%%language name = 5", "** ERROR near line 1, Column 19: String value expected", "1:19"},
      {"\n  options = 1", "** ERROR near line 2, Column 3: Script syntax error", "2:3"},
      {"%%language options = 'x'", "** ERROR near line 1, Column 22: Expression expected", "1:22"},
      {"%%language options = (1 + 2", "** ERROR near line 1, Column 28: Expression expected", "1:28"},
      {"%%language options = 1 + ", "** ERROR near line 1, Column 26: Expression expected", "1:26"},
      {fiftyOne, "** ERROR near line 1, Column 535: Too many editable styles", "1:535"},
      {"%%language editablestyles ('a', 256)", "** ERROR near line 1, Column 36: Value must be 0..255", "1:36"},
      {"%%keys 1 ('ab')", "** ERROR near line 1, Column 11: Single character specifier expected", "1:11"},
      {"%%keys 1 ('')", "** ERROR near line 1, Column 11: Single character specifier expected", "1:11"},
      {"%%effects 5 [] 0 0\n5 [] 0 0", "** ERROR near line 2, Column 3: Duplicate %%effect entry", "2:3"},
      {"%%effects 5 [1 'x'] 0 0", "** ERROR near line 1, Column 16: Bad font style specifier", "1:16"},
      {"%%language GutterFontStyle = [1, 2", "** ERROR near line 1, Column 35: Bad font style specifier", "1:35"},
      {"%%keys 1 ''", "** ERROR near line 1, Column 10: Key function name cannot be blank", "1:10"},
      {"%%keys 1 ([ctrl] )", "** ERROR near line 1, Column 18: Key specification required", "1:18"},
      {"%%language indentstep = 21 name = 'x'", "Range error, value outwith 0 .. 20", "1:28"},
      {"%%language fontcharset = 256", "Range error, value outwith 0 .. 255", "1:29"},
      // Sizes as the programs accept them when they load a style.
      {"%%language tabdefault = 0", "Range error, value outwith 1 .. 64", "1:26"},
      {"%%language tabdefault = 1000", "Range error, value outwith 1 .. 64", "1:29"},
      {"%%language fontsize = 500", "Range error, value outwith 1 .. 72", "1:26"},
      {"%%language GutterFontSize = 0", "Range error, value outwith 1 .. 72", "1:30"},
      {"%%language rightmargin = 100000", "Range error, value outwith 0 .. 65535", "1:32"},
      {"%%language wordwrapcolumn = 70000", "Range error, value outwith 0 .. 65535", "1:34"},
      {"%%language gutter = 200", "Range error, value outwith 0 .. 199", "1:24"},
      // Parentheses nested without end: refused where the limit is passed, not a crash.
      {"%%language options = " + std::string(300, '(') + "1" + std::string(300, ')'),
       "** ERROR near line 1, Column 278: Expression nested deeper than 256 parentheses", "1:278"},
      {"%%words '" + std::string(256, 'w') + "' '' 1", "** ERROR near line 1, Column 9: Word longer than 255 characters", "1:9"},
      {"%%autoreplace '" + std::string(256, 'w') + "' = 'x'", "** ERROR near line 1, Column 15: Word longer than 255 characters", "1:15"},
      {"%%map 1 300", "Range error, value outwith 0 .. 255", "1:12"},
      {"%%language contextstates = (3 [1]), (4 3 [2])", "Token value 3 re-specified in ContextState", "1:46"},
      {"%%kwTables forstate 1", "** ERROR near line 1, Column 21: '[' expected", "1:21"},
      {"%%kwTables forstate [] '[^a]'", "** ERROR near line 1, Column 24: 'endswith' expected", "1:24"},
      {"%%kwTables forstate [] endswith '' (1 'a')", "** ERROR near line 1, Column 39: 'is' expected", "1:39"},
      {"%%language\n  name = nameX", "** ERROR near line 2, Column 10: Identifier \"nameX\" Unknown", "2:10"},
      {"%%language name = 'x' / ", "** ERROR near line 1, Column 23: Unknown character in input stream: #$2f", "1:23"},
      // A lexer error met while an expression is read is reported as the expression's.
      {"%%map 1 2 / 3", "** ERROR near line 1, Column 11: Expression expected", "1:11"},
      {"%%effects 1 [fsBold fsItalic] 0 0", "** ERROR near line 1, Column 21: Bad font style specifier", "1:21"},
      {"%%language tabcolumns = '5 3'", "Tab columns must be in order and unique", "1:30"},
  };
  // Uses CompileScriptText directly because every case here is meant to fail, which Compiled would
  // report as an unexpected error.
  for (const Case& c : cases) {
    TCompiledScript s = CompileScriptText(c.script);
    EXPECT_EQ(s.Error, c.message) << c.script;
    EXPECT_EQ(s.Where, c.where) << c.script;
  }
}
