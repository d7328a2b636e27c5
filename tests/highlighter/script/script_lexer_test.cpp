/*
 * Drives the script lexer through table cases and direct probes. Most rows go through LexAll,
 * which joins the lexeme stream into one line. The probes build a lexer over a memory stream and
 * call yylex, NumberValue, DisplayText, GetStrLiteral and the position accessors themselves. The
 * tables pin down keyword spelling and case, number range and wrap-around, string literals with
 * their escapes and continuations, comments, stray bytes, and the line and column that each error
 * names. A fixed-seed random round checks that any mix of awkward pieces still ends in syEOF or in
 * a script error within LexAll's bound.
 */
#include "highlighter/script/script_lexer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <random>
#include <set>

#include "highlighter/script/script_escapes.h"
#include "highlighter/script/script_lex.h"

namespace {
// One table row holds the script and the exact line LexAll must produce: lexemes separated by
// single blanks, with any error last.
struct LexCase {
  const char* script;
  const char* lexemes;
};

// Every row runs even after a failure, and the failing script is printed with the mismatch.
void ExpectLexes(std::initializer_list<LexCase> cases) {
  for (const auto& c : cases) EXPECT_EQ(LexAll(c.script), c.lexemes) << "script: " << c.script;
}

// Lexes SCRIPT and returns the message of the error it must end with.
std::string ErrorOf(const std::string& script) {
  std::string lexed = LexAll(script);
  size_t at = lexed.find("ERROR: ");
  // Seven is the length of the "ERROR: " marker. Without a marker the returned text starts with
  // "no error" and shows what was lexed, so the comparison fails with a readable message.
  return at == std::string::npos ? "no error, lexed: " + lexed : lexed.substr(at + 7);
}

// The stream is destroyed on return, so the lexer must already hold the stream's text after
// construction, as ReadsTheStreamFromItsPosition checks.
std::unique_ptr<TSYM_Compiler> Lexer(const std::string& script) {
  TMemoryStream stream(script);
  return std::make_unique<TSYM_Compiler>(stream, "");
}
}  // namespace

TEST(ScriptLexer, EveryKeywordAndSignHasItsOwnCodeIgnoringCase) {
  const char* spellings[] = {
      "%%language", "%%words", "%%handler", "%%handlers", "%%tokens", "%%map", "%%effects", "%%states",
      "%%containers", "%%keys", "%%autoreplace", "%%templates", "%%kwTables", "name", "case", "options",
      "exampletext", "editablestyles", "wordwrapcolumn", "fontname", "fontsize", "fontcharset", "gutter",
      "guttercolor", "margincolor", "marginwidth", "anchor", "startstate", "contextstates", "indentstep",
      "wrapoverride", "seltextcolor", "seltextback", "rightmargin", "tabcolumns", "tabdefault", "boundstates",
      "GutterFontName", "GutterFontSize", "GutterFontColor", "GutterFontStyle", "InState", "shift", "ctrl",
      "alt", "or", "match", "actionkeys", "hotkey", "forstate", "endswith", "is", "push", "pop", "=", "(", ")",
      "[", "]", ",", "+", "-", "?", "|", "*"};
  // Only spellings as written go into the set; the upper-case forms only have to lex to one code
  // followed by syEOF.
  std::set<int> codes;
  for (const char* s : spellings) {
    std::string upper = s;
    // The char goes through unsigned char because toupper is undefined for negative values, such
    // as bytes above 0x7F.
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    for (const std::string& form : {std::string(s), upper}) {
      auto lex = Lexer(form);
      int code = lex->yylex();
      // Each code must lie above syStray, and one lexeme must take the whole spelling, so the
      // second call already gives syEOF.
      EXPECT_GT(code, syStray) << form;
      EXPECT_EQ(lex->yylex(), syEOF) << form;
      if (form == s) codes.insert(code);
      // SymTokenText gives the spelling back (both %%handler forms share one code).
      if (form == s && std::string(s) != "%%handlers") { EXPECT_EQ(SymTokenText(code), s); }
    }
  }
  EXPECT_EQ(codes.size(), std::size(spellings) - 1);  // only %%handler and %%handlers share
  // Both forms, in any case, come back as %%handler, because SymTokenText maps the shared code to
  // a single spelling.
  EXPECT_EQ(LexAll("%%handler %%handlers %%HANDLERS"), "%%handler %%handler %%handler");
}

// Blanks, tabs and line ends only separate lexemes. A number or a sign ends at the first character
// that cannot continue it, so 12or gives two lexemes. Letters and an underscore run on into one
// word, which must be known as a whole, so nameX and orange are errors at their first column. A %
// that does not begin a whole keyword is reported as a stray character.
TEST(ScriptLexer, LexemesAndWordBoundaries) {
  ExpectLexes({
      {"", ""},
      {"  \t\r\n  ", ""},
      {"name = 'Perl'", "name = 'Perl'"},
      {"name='Perl'", "name = 'Perl'"},
      {"==", "= ="},                       // two equal signs are two keywords
      {"[1,2]", "[ 1 , 2 ]"},
      {"(+-?|*)", "( + - ? | * )"},
      {"%%language %%kwTables %%KWTABLES", "%%language %%kwTables %%kwTables"},
      {"gutterfontname GUTTERFONTSTYLE", "GutterFontName GutterFontStyle"},
      {"instate InState", "InState InState"},
      {"1 or 2", "1 or 2"},
      {"12or", "12 or"},                   // a number ends where the digits end
      {"or(1)", "or ( 1 )"},
      {"%%words\r'if' '' 14", "%%words 'if' '' 14"},
      {"name\xA0=\xA0'x'", "name = 'x'"},  // 0xA0 is a blank
      {"nameX", "ERROR: ** ERROR near line 1, Column 1: Identifier \"nameX\" Unknown"},
      {"orange", "ERROR: ** ERROR near line 1, Column 1: Identifier \"orange\" Unknown"},
      {"name_", "ERROR: ** ERROR near line 1, Column 1: Identifier \"name_\" Unknown"},
      {"%%handlersx", "ERROR: ** ERROR near line 1, Column 1: Unknown character in input stream: #$25"},
      {"12abc", "12 ERROR: ** ERROR near line 1, Column 3: Identifier \"abc\" Unknown"},
  });
}

// Digits are read as an unsigned 32-bit value and returned as a signed int, so values from
// 2147483648 to 4294967295 wrap around: 4294967295 gives -1, and 2147483663 gives 2147483663 -
// 4294967296 = -2147483633. Anything above 4294967295 is an error at the number's first column
// instead of a wrap.
TEST(ScriptLexer, NumbersAreDecimalThirtyTwoBitPatterns) {
  ExpectLexes({
      {"0", "0"},
      {"007", "7"},
      {"255", "255"},
      {"2147483647", "2147483647"},
      {"2147483663", "-2147483633"},  // 0x8000000F, the system button-face colour
      {"4294967295", "-1"},
      {"-5", "- 5"},                   // no sign: the compiler's expressions subtract
      {"0x10", "0 ERROR: ** ERROR near line 1, Column 2: Identifier \"x10\" Unknown"},
      {"1.5", "1 ERROR: ** ERROR near line 1, Column 2: Unknown character in input stream: #$2e"},
      {"4294967296", "ERROR: ** ERROR near line 1, Column 1: Number too large: 4294967296"},
      {"name = 99999999999999999999", "name = ERROR: ** ERROR near line 1, Column 8: Number too large: "
                                      "99999999999999999999"},
  });
}

// A literal runs between single quotes, and a backslash keeps the next character inside it. A
// quote directly after the closing one is consumed, which is why 'it''s' leaves s as a word. A
// backslash before a line end removes that line end, any blank lines after it, the next line's
// leading blanks and one backslash that opens that margin. An unterminated literal is reported at
// its opening quote.
TEST(ScriptLexer, StringLiterals) {
  ExpectLexes({
      {"'abc'", "'abc'"},
      {"''", "''"},
      {"'''", "''"},                      // the quote after the closing one is skipped
      {"'abc'' 5", "'abc' 5"},
      {"'it''s'", "'it' ERROR: ** ERROR near line 1, Column 6: Identifier \"s\" Unknown"},
      {"'don\\'t'", "'don\\'t'"},         // \' does not end the literal
      {"'a\\\\' 1", "'a\\\\' 1"},         // nor does the quote after an escaped backslash end early
      {"'[a-z]' '\\n'", "'[a-z]' '\\n'"}, // kept as written
      {"'a /* b */ // c #define'", "'a /* b */ // c #define'"},
      {"'a\r\nb'", "'a\rb'"},             // a line end inside a literal belongs to it
      {"'abc\\\r\n     \\  def'", "'abc  def'"},  // continued: the margin and its backslash go
      {"'abc\\\r\n\r\n\t def'", "'abcdef'"},
      {"'abc\\\ndef'", "'abcdef'"},
      {"'abc", "ERROR: ** ERROR near line 1, Column 1: Unterminated string literal"},
      {"name = 'abc\\'", "name = ERROR: ** ERROR near line 1, Column 8: Unterminated string literal"},
  });
}

// \n resolves to a carriage return and \r to a line feed. Octal and hexadecimal escapes take every
// digit and keep the low byte: \777 is 511, cut to 255, and \x4142 keeps 0x42. A backslash before
// any other character leaves just that character.
TEST(ScriptLexer, StringValuesResolveEscapes) {
  struct Case {
    const char* written;
    std::string value;
  } cases[] = {
      {"a\\nb", "a\rb"},  // \n is the editor's line end
      {"a\\rb", "a\nb"},
      {"\\t\\b\\e\\s", std::string("\t\b\x1B ")},
      {"\\N\\R\\T\\B\\E\\S", std::string("\r\n\t\b\x1B ")},
      {"\\101\\60", "A0"},
      {"\\0", std::string(1, '\0')},
      {"\\777", "\xFF"},   // every octal digit is taken, the value cut to a byte
      {"\\1018", "A8"},
      {"\\x41\\X42", "AB"},
      {"\\x4142", "B"},    // all hexadecimal digits: 0x4142 cut to 0x42
      {"\\x4g", "\x04g"},
      {"\\xg", "xg"},       // no digit: the x stands for itself
      {"\\8\\q\\\\\\'", "8q\\'"},
      {"", ""},
  };
  // Each form is checked three ways: ResolveScriptEscapes on its own, the lexer's GetStrLiteral
  // value for the same text in quotes, and DisplayText, which must still give the text unresolved.
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveScriptEscapes(c.written), c.value) << c.written;
    auto lex = Lexer(std::string("'") + c.written + "'");
    ASSERT_EQ(lex->yylex(), syString) << c.written;
    std::string value;
    lex->GetStrLiteral(value);
    EXPECT_EQ(value, c.value) << c.written;
    EXPECT_EQ(lex->DisplayText(), c.written);
  }
}

TEST(ScriptLexer, CommentsAndStrayCharacters) {
  ExpectLexes({
      {"1 /* 2 */ 3", "1 3"},
      {"1 /* 2 \r\n 2 */ 3", "1 3"},
      {"1 /* /* 2 */ 3", "1 3"},            // not nested
      {"1 // 2 = 'x'\r\n3", "1 3"},
      {"1 // 2", "1"},
      {"1/**/2", "1 2"},
      {"1 / 2", "1 ERROR: ** ERROR near line 1, Column 3: Unknown character in input stream: #$2f"},
      {"1 /*/ 2", "1 ERROR: ** ERROR near line 1, Column 3: Unterminated comment"},
      {"$", "ERROR: ** ERROR near line 1, Column 1: Unknown character in input stream: #$24"},
      {"\"x\"", "ERROR: ** ERROR near line 1, Column 1: Unknown character in input stream: #$22"},
      {"\xE9", "ERROR: ** ERROR near line 1, Column 1: Unknown character in input stream: #$e9"},
  });
  // The explicit length keeps the 0 byte in the script, where it counts as a stray character
  // instead of an end of text.
  EXPECT_EQ(LexAll(std::string("5 \0 6", 5)),
            "5 ERROR: ** ERROR near line 1, Column 3: Unknown character in input stream: #$00");
}

// Columns count characters from 1, with a tab counting as one. \n, \r\n and a lone \r each start a
// new line, and so do line ends inside comments and literals. Expanding a macro such as clRed does
// not shift the columns of later lexemes: junk is still at 16.
TEST(ScriptLexer, ErrorsGiveTheLineAndColumnOfTheLexeme) {
  struct Case {
    std::string script;
    std::string message;
  } cases[] = {
      {"name = foo", "** ERROR near line 1, Column 8: Identifier \"foo\" Unknown"},
      {"\n\n  $", "** ERROR near line 3, Column 3: Unknown character in input stream: #$24"},
      {"\r\n\r\n  $", "** ERROR near line 3, Column 3: Unknown character in input stream: #$24"},
      {"\r\r  $", "** ERROR near line 3, Column 3: Unknown character in input stream: #$24"},
      {"\t\t$", "** ERROR near line 1, Column 3: Unknown character in input stream: #$24"},  // a tab is one column
      {"/* one\r\n two */ x", "** ERROR near line 2, Column 9: Identifier \"x\" Unknown"},
      {"1 // x\n\n y", "** ERROR near line 3, Column 2: Identifier \"y\" Unknown"},
      {"'a\nb' $", "** ERROR near line 2, Column 4: Unknown character in input stream: #$24"},
      {"'a\\\n   \\b'\n$", "** ERROR near line 3, Column 1: Unknown character in input stream: #$24"},
      {"%%language\n  name = 'x'\n  case = clRed junk",
       "** ERROR near line 3, Column 16: Identifier \"junk\" Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.script), c.message) << c.script;
}

TEST(ScriptLexer, RaiseErrorReportsAtTheStartOfTheLastLexeme) {
  auto lex = Lexer("%%language\r\n   name 'Perl'");
  EXPECT_EQ(lex->yylex(), syLanguage);
  EXPECT_EQ(lex->yylex(), syName);
  EXPECT_EQ(lex->yylex(), syString);
  EXPECT_EQ(lex->LastLexeme(), syString);
  EXPECT_EQ(lex->Line(), 1);
  EXPECT_EQ(lex->Column(), 8);
  EXPECT_EQ(lex->CurrentPosition().Column, 14);
  EXPECT_EQ(lex->LexemePosition().File, "");
  try {
    lex->RaiseError("'=' expected");
    FAIL() << "no exception";
  } catch (const EVizodiVidu& e) {  // ESYM_COMP_ERROR is one of the editor pack's errors
    // The class name is checked as text because the exception is caught through its base type.
    EXPECT_STREQ(e.ClassName(), "ESYM_COMP_ERROR");
    EXPECT_EQ(e.Message(), "** ERROR near line 2, Column 9: '=' expected");
  }
}

TEST(ScriptLexer, EndOfScriptStaysTheEnd) {
  auto lex = Lexer("1");
  EXPECT_EQ(lex->yylex(), syNumber);
  EXPECT_EQ(lex->NumberValue(), 1);
  // Calls after the end keep returning syEOF instead of reading past the text or throwing.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lex->yylex(), syEOF);
}

TEST(ScriptLexer, ReadsTheStreamFromItsPosition) {
  TMemoryStream stream("skip 42");
  // The lexer starts at the stream's current position, so the unknown word skip is never lexed;
  // lexed, it would raise an error.
  stream.SetPosition(5);
  TSYM_Compiler lex(stream, "");
  EXPECT_EQ(stream.Remaining(), 0);
  EXPECT_EQ(lex.yylex(), syNumber);
  EXPECT_EQ(lex.NumberValue(), 42);
}

// Random scripts built from the language's awkward pieces ("" stands for a 0 byte) never
// crash, hang or leak: each ends in syEOF or in a script error.
TEST(ScriptLexer, RandomScriptsEndCleanly) {
  // The pieces cover directive starts, open quotes and comments, backslash continuations, a number
  // out of range, a macro that expands into itself, and every kind of line end, so random joins
  // reach unterminated and half-formed cases.
  const char* pieces[] = {"#define ", "#ifdef ", "#ifndef ", "#else", "#endif", "#include ", "#", "\"", "<",
                          ">", "A", "B", "clRed", "ver200", "name", "=", "'", "\\", "\\\r", "/*", "*/", "//",
                          "/", "\r", "\n", "\r\n", " ", "\t", "\xA0", "0", "4294967296", "x", "_", "%%words",
                          "or", "\x01", "", "\xFF", "(", ")", "\\x", "\\1"};
  // A fixed seed makes every round reproducible from the failing script.
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string script;
    int n = static_cast<int>(random() % 40);
    for (int i = 0; i < n; ++i) {
      const char* p = pieces[random() % std::size(pieces)];
      // The empty piece becomes a single 0 byte, which a C string cannot hold.
      script += *p ? std::string(p) : std::string(1, '\0');
    }
    std::string lexed = LexAll(script);
    // Only reaching LexAll's bound fails the round; any script error is an accepted end.
    EXPECT_EQ(lexed.find("TOO MANY LEXEMES"), std::string::npos) << script;
  }
}
