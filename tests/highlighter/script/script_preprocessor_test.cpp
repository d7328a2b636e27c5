// The preprocessor as the lexer's caller sees it: macros, conditional text and included files.
#include "highlighter/script/script_preprocessor.h"

#include <gtest/gtest.h>

#include "highlighter/script/script_lex.h"
#include "support/temp_dir.h"

namespace {
// Rows use std::string so that expected lines can be built from Err and from temporary file paths.
struct LexCase {
  std::string script;
  std::string lexemes;
};

// BASE goes to every row's lexer as the folder where <...> include names are looked up.
void ExpectLexes(const std::vector<LexCase>& cases, const std::string& base = "") {
  for (const auto& c : cases) EXPECT_EQ(LexAll(c.script, base), c.lexemes) << "script: " << c.script;
}

// WHERE is the line and column, followed by the quoted file when the error lies inside an included
// file.
std::string Err(const std::string& where, const std::string& message) {
  return "ERROR: ** ERROR near " + where + ": " + message;
}
}  // namespace

TEST(ScriptPreprocessor, PredefinedMacrosNameNumbers) {
  struct Case {
    const char* name;
    long long value;
  } cases[] = {
      {"pt_DEFAULT", 0}, {"_discard_", 0}, {"__insensitive", 0}, {"_edge", 0}, {"_DEFAULT_START_ANCHOR", 0},
      {"_use_", 1}, {"__sensitive", 1}, {"_default_gutter", 34}, {"__DEFAULT_OPTIONS", 67099632},
      {"__OPT_LINE_NUMBERS", 1}, {"__OPT_SYNTAX_HIGHLIGHT", 16}, {"__WORD_SELECT", 0x4000},
      {"__OPT_SHOW_RIGHT_MARGIN", 0x8000}, {"__OPT_SHOW_RMARGIN", 0x8000}, {"__OPT_CARET_AFTER_EOL", 0x8000000},
      {"_PASCAL_CHAR", 0}, {"_WEB_CHAR", 1}, {"_ORIGINAL_CHAR", 2}, {"__STD_IDENTIFIER", 10},
      {"__STD_C_NUMBER_OR_FP_SIGNED", 15}, {"__STD_C_STRING_SQ", 20}, {"fsBold", 0}, {"fsStrikeout", 3},
      {"clAqua", 16776960}, {"clBlack", 0}, {"clBlue", 16711680}, {"clDkGray", 8421504}, {"clFuchsia", 16711935},
      {"clGray", 8421504}, {"clGreen", 32768}, {"clLime", 65280}, {"clLtGray", 12632256}, {"clMaroon", 128},
      {"clNavy", 8388608}, {"clOlive", 32896}, {"clPurple", 8388736}, {"clRed", 255}, {"clSilver", 12632256},
      {"clTeal", 8421376}, {"clWhite", 16777215}, {"clYellow", 65535},
      {"caLEFT", 0}, {"caINSTOGGLE", 19}, {"caSETBOOKMARK0", 20}, {"caSETBOOKMARK9", 29}, {"caGOTOBOOKMARK0", 30},
      {"caGOTOBOOKMARK9", 39}, {"caDELETELINE", 40}, {"caUNDO", 41}, {"caDELNEXTWORD", 45},
      {"LEFT", 37}, {"UP", 38}, {"RIGHT", 39}, {"DOWN", 40}, {"PGUP", 33}, {"PGDN", 34}, {"END", 35}, {"HOME", 36},
      {"INSERT", 45}, {"DELETE", 46}, {"BACKSPACE", 8}, {"F1", 112}, {"F10", 121}, {"F12", 123}, {"None", 0},
      {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SHIFTJIS_CHARSET", 128}, {"OEM_CHARSET", 255},
      {"JOHAB_CHARSET", 130}, {"MAC_CHARSET", 77}, {"BALTIC_CHARSET", 186},
  };
  // Each predefined name is a macro whose text is a number, so it lexes as that number in decimal,
  // with nothing else around it.
  for (const auto& c : cases) EXPECT_EQ(LexAll(c.name), std::to_string(c.value)) << c.name;
  // Macro names ignore case, like keywords. A name without a predefined macro is an unknown
  // identifier. ver200 expands into itself, so using it fails, while #ifdef can still test it.
  ExpectLexes({
      {"clred CLRED clRed", "255 255 255"},
      {"clRed or 1", "255 or 1"},
      {"__OPT_WORDWRAP + __OPT_AUTOINDENT", "1024 + 2048"},
      {"caSCROLLUP", Err("line 1, Column 1", "Identifier \"caSCROLLUP\" Unknown")},  // no macro for 46 and 47
      {"F13", Err("line 1, Column 1", "Identifier \"F13\" Unknown")},
      {"name = ver200", "name = " + Err("line 1, Column 8", "Recursive expansion of macro 'ver200'")},
  });
}

TEST(ScriptPreprocessor, Define) {
  // A #define takes the next word as the name, and the rest of that line, without trailing blanks
  // or a // comment, as the text. The text is lexed at each use, so an error inside it is reported
  // at the use. When the text is just the macro's own name, the use stays an unknown identifier.
  // When the macro is reached again after other lexemes or through another macro, the recursion
  // error is raised at the outer use. Only #define written in lower case, right after the #, is a
  // directive.
  ExpectLexes({
      {"#define TOKEN 14\nTOKEN", "14"},
      {"#define token 14\nTOKEN Token", "14 14"},                  // names ignore case
      {"#define EQ =\nname EQ 'x'", "name = 'x'"},
      {"#define S 'a b'   \nS", "'a b'"},                          // trailing blanks cut
      {"#define X 1 + 2 \t\nX", "1 + 2"},
      {"#define X 5 // five\nX 6", "5 6"},                         // the comment goes with the text
      {"#define E\nE 5", "5"},                                     // an empty text
      {"#define X 1\n#define X 2\nX", "2"},                         // redefinition replaces
      {"#define  \t X\t7\r\nX", "7"},
      {"#define BACK clWhite\nBACK 5", "16777215 5"},              // expanded fully, then the script goes on
      {"#define A B\n#define B C\n#define C 3\nA A", "3 3"},       // expansions end together, and again
      {"1 #define X 2\nX", "1 2"},                                  // a directive need not start the line
      {"#define FOO foo\nFOO", Err("line 2, Column 1", "Identifier \"FOO\" Unknown")},  // own name: refused
      {"#define FOO foo\n#ifdef FOO\n1\n#endif\n2", "2"},
      {"#define A B\n#define B A\n5", "5"},                         // defining them is fine,
      {"#define A B\n#define B A\nname = A",                        // using them is not
       "name = " + Err("line 3, Column 8", "Recursive expansion of macro 'A'")},
      {"#define A 1 A\nA", "1 " + Err("line 2, Column 1", "Recursive expansion of macro 'A'")},
      {"#define BAD 1 junk\nname = BAD", "name = 1 " + Err("line 2, Column 8", "Identifier \"junk\" Unknown")},
      {"#define 5 x", Err("line 1, Column 9", "Macro name expected")},
      {"#define\nX 1", Err("line 1, Column 8", "Macro name expected")},
      {"#define", Err("line 1, Column 8", "Macro name expected")},
      {"#Define X 1", Err("line 1, Column 1", "Unknown character in input stream: #$23")},
      {"# define X 1", Err("line 1, Column 1", "Unknown character in input stream: #$23")},
      {"#", Err("line 1, Column 1", "Unknown character in input stream: #$23")},
  });
}

TEST(ScriptPreprocessor, Conditionals) {
  // #ifdef and #ifndef also see predefined names. Skipped text is only scanned for comments and
  // directives: nothing there is lexed, defined or included, a comment there still hides an
  // #endif, and nested conditionals are counted. At the end of the script an unclosed conditional
  // is reported at its own position, and the innermost one is named.
  ExpectLexes({
      {"#ifdef ver200\n1\n#endif", "1"},
      {"#ifdef NOPE\n1\n#endif\n2", "2"},
      {"#ifndef NOPE\n1\n#else\n2\n#endif", "1"},
      {"#ifndef clred\n1\n#else\n2\n#endif", "2"},
      {"#ifdef NOPE\n1\n#else\n2\n#endif 3", "2 3"},
      {"1 #ifdef NOPE 2 #endif 3", "1 3"},
      // An #ifdef in skipped text is skipped whole, up to its own #endif.
      {"#ifdef NOPE\n#ifdef clRed\n1\n#else\n2\n#endif\n3\n#else\n4\n#endif", "4"},
      {"#ifdef clRed\n#ifdef NOPE\n1\n#else\n2\n#endif\n3\n#else\n4\n#endif", "2 3"},
      // Skipped text may hold anything: unknown names, stray characters, open quotes, keywords.
      {"#ifdef NOPE\n foo $ 'abc \\ %%words name = ver200\n#endif\n5", "5"},
      {"#ifdef NOPE /* #endif */ 1 // #endif\n#endif 2", "2"},
      // Text that is passed over defines nothing, so each branch can define the same name.
      {"#ifdef ver200\n#define X 1\n#else\n#define X 2\n#endif\nX", "1"},
      {"#ifdef NOPE\n#define X 1\n#endif\n#ifdef X\n2\n#endif 3", "3"},
      {"#ifdef NOPE\n#include \"/no/such/file.inc\"\n#endif 4", "4"},  // not read there
      {"#ifdef\n", Err("line 1, Column 7", "Macro name expected after #ifdef")},
      {"#ifdef 5\n#endif", Err("line 1, Column 8", "Macro name expected after #ifdef")},
      {"#ifndef 'x'\n#endif", Err("line 1, Column 9", "Macro name expected after #ifdef")},
      {"1\n#else", "1 " + Err("line 2, Column 1", "#else without #ifdef or #ifndef")},
      {"1\n  #endif", "1 " + Err("line 2, Column 3", "#endif without #ifdef or #ifndef")},
      {"#ifdef clRed\n1\n#endif\n#endif", "1 " + Err("line 4, Column 1", "#endif without #ifdef or #ifndef")},
      {"#ifdef clRed\n1", "1 " + Err("line 1, Column 1", "#ifdef without #endif")},
      {"#ifdef NOPE\n1", Err("line 1, Column 1", "#ifdef without #endif")},
      {"#ifdef clRed\n #ifndef NOPE\n1\n#endif", "1 " + Err("line 1, Column 1", "#ifdef without #endif")},
      {"#ifdef clRed\n #ifndef NOPE\n1", "1 " + Err("line 2, Column 2", "#ifndef without #endif")},
  });
}

TEST(ScriptPreprocessor, ExponentialMacrosStopWithAnError) {
  // Each level doubles the one below: 2^21 expansions, stopped after a million.
  std::string script = "#define M0 1\n";
  for (int i = 1; i <= 21; ++i)
    script += "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + " M" + std::to_string(i - 1) + "\n";
  script += "M21";
  TMemoryStream stream(script);
  TSYM_Compiler lex(stream, "");
  std::string message;
  try {
    // 2^21 = 2097152 lexemes fit under the loop's 3000000, so without the cap the script would
    // simply end and leave the message empty.
    for (int i = 0; i < 3000000 && lex.yylex() != syEOF; ++i) {
    }
  } catch (const ESYM_COMP_ERROR& e) {
    message = e.Message();
  }
  EXPECT_EQ(message, "** ERROR near line 23, Column 1: Too many macro expansions (more than 1000000)");
}

// A name in <...> is joined to the base folder, while a quoted name is opened as written. The
// file's lexemes stand in place of the directive, and errors inside the file name its path and its
// own line. Opening failures are reported at the opening delimiter, and a missing closing
// delimiter is reported at the line end.
TEST(ScriptPreprocessor, IncludesReadRealFiles) {
  TempDir dir;
  const std::string base = dir.path().string();
  // The \r\n line ends check that a #define ends at either kind of line end.
  dir.write("colours.inc", "#define BACK clWhite\r\n#define FORE clNavy\r\n");
  dir.write("five.inc", "5");
  dir.write("sub/nested.inc", "#include <five.inc>\n6");
  // bad.inc fails on its second line, so the error must carry the file's line and column with the
  // file's path.
  dir.write("bad.inc", "1\n  2 junk\n");
  // lf.inc holds only line ends, which must not move the script's own line count.
  dir.write("lf.inc", "\n\n");
  const std::string colours = dir.file("colours.inc");
  ExpectLexes(
      {
          {"#include <colours.inc>\nBACK FORE", "16777215 8388608"},
          {"#include \"" + colours + "\"\nBACK", "16777215"},  // a quoted name is taken as written
          {"#include <five.inc> 7", "5 7"},                     // the file's text stands where the directive was
          {"#include <five.inc>\n#include <five.inc>", "5 5"},  // the same file twice in a row is no cycle
          {"#include <sub/nested.inc>", "5 6"},                 // <...> is always taken from the base folder
          {"  #include   <five.inc>", "5"},
          // Positions after an include are those of the script; inside it, those of the file.
          {"#include <lf.inc>\n  $", Err("line 2, Column 3", "Unknown character in input stream: #$24")},
          {"1\n#include <bad.inc>\n3", "1 1 2 ERROR: ** ERROR near line 2, Column 5 in \"" + base +
                                           "/bad.inc\": Identifier \"junk\" Unknown"},
          {"#include five.inc", Err("line 1, Column 10", "#include filename not enclosed in \"...\" or <...>")},
          {"#include", Err("line 1, Column 9", "#include filename not enclosed in \"...\" or <...>")},
          {"#include \"five.inc\n1", Err("line 1, Column 19", "#include filename missing terminating \"")},
          {"#include <five.inc", Err("line 1, Column 19", "#include filename missing terminating >")},
          {"#include <missing.inc>", Err("line 1, Column 10", "Unable to open #include file <missing.inc>")},
          {"\n #include \"/no/such/dir/x.inc\"",
           Err("line 2, Column 11", "Unable to open #include file \"/no/such/dir/x.inc\"")},
          {"#include <sub>", Err("line 1, Column 10", "Unable to open #include file <sub>")},  // a folder
          {"#include <>", Err("line 1, Column 10", "Unable to open #include file <>")},
      },
      base);
  // The base folder may end with its separator; an empty one leaves the name as written.
  EXPECT_EQ(LexAll("#include <five.inc>", base + "/"), "5");
  // With an empty base folder the name between <...> is used unchanged, so a full path opens.
  EXPECT_EQ(LexAll("#include <" + dir.file("five.inc") + ">", ""), "5");
}

TEST(ScriptPreprocessor, IncludeCyclesAreReported) {
  TempDir dir;
  const std::string base = dir.path().string();
  // A file being read counts as a macro named -file- followed by its path. Including it again
  // while it is still open, whether directly, through another file or from a macro's text, raises
  // the macro recursion error. The error is reported at the inner #include, in the file that holds
  // it, and the message gives the path as it was spelled.
  dir.write("self.inc", "1\n#include <self.inc>\n");
  dir.write("a.inc", "#include <b.inc>\n");
  dir.write("b.inc", "2\n#include <a.inc>\n");
  dir.write("dot.inc", "#include <./dot.inc>\n");
  dir.write("mac.inc", "#define AGAIN #include <mac.inc>\nAGAIN\n");
  ExpectLexes(
      {
          {"#include <self.inc>", "1 ERROR: ** ERROR near line 2, Column 1 in \"" + base +
                                      "/self.inc\": Recursive expansion of macro '-file-: " + base + "/self.inc'"},
          {"#include <a.inc>", "2 ERROR: ** ERROR near line 2, Column 1 in \"" + base +
                                   "/b.inc\": Recursive expansion of macro '-file-: " + base + "/a.inc'"},
          // Another spelling of the same file is the same file.
          {"#include <dot.inc>", "ERROR: ** ERROR near line 1, Column 1 in \"" + base +
                                     "/dot.inc\": Recursive expansion of macro '-file-: " + base + "/./dot.inc'"},
          {"#include <mac.inc>", "ERROR: ** ERROR near line 2, Column 1 in \"" + base +
                                     "/mac.inc\": Recursive expansion of macro '-file-: " + base + "/mac.inc'"},
      },
      base);
}

TEST(ScriptPreprocessor, MacrosDefinedByTheCallerSelectVariants) {
  TMemoryStream stream("#ifdef QUILLEDIT\n1\n#else\n2\n#endif");
  TSYM_Compiler lex(stream, "");
  // DefineMacro must come before the first yylex for the #ifdef to see the name; an empty text is
  // enough to count as defined.
  lex.DefineMacro("QUILLEDIT", "");
  EXPECT_EQ(lex.yylex(), syNumber);
  EXPECT_EQ(lex.NumberValue(), 1);
  EXPECT_EQ(lex.yylex(), syEOF);
}

TEST(ScriptPreprocessor, LineEndsAreNormalised) {
  // Each \r\n, lone \n and lone \r becomes one \r, which is also what \n resolves to in string
  // values.
  EXPECT_EQ(NormaliseLineEnds("a\r\nb\nc\rd\n\r\n"), "a\rb\rc\rd\r\r");
  EXPECT_EQ(NormaliseLineEnds(""), "");
}
