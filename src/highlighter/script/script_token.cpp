/*
 * Builds the script lexer's keyword dictionary from one table of spellings, and turns lexeme codes
 * back into text for error messages. ScriptKeywords fills a TWordStore from kKeywords on its first
 * call and returns that same store on every later call. SymTokenText names the value lexemes
 * itself and otherwise searches the same table.
 */
#include "highlighter/script/script_token.h"

#include "highlighter/script/word_store.h"

namespace {
// One spelling and the code it lexes to. Several spellings may share a code: "%%handler" and
// "%%handlers" both give syHandlers.
struct Spelling {
  const char* text;
  TSymToken token;
};

// Every spelling of a keyword or sign; the first spelling of a code is the one SymTokenText gives.
constexpr Spelling kKeywords[] = {
    {"%%language", syLanguage},
    {"%%words", syWords},
    {"%%handler", syHandlers},
    {"%%handlers", syHandlers},
    {"%%tokens", syTokens},
    {"%%map", syMap},
    {"%%effects", syEffects},
    {"%%states", syStates},
    {"%%containers", syContainers},
    {"%%keys", syKeys},
    {"%%autoreplace", syAutoReplace},
    {"%%templates", syTemplates},
    {"%%kwTables", syKwTables},
    {"name", syName},
    {"case", syCase},
    {"options", syOptions},
    {"exampletext", syExampleText},
    {"editablestyles", syEditableStyles},
    {"wordwrapcolumn", syWordWrapColumn},
    {"fontname", syFontName},
    {"fontsize", syFontSize},
    {"fontcharset", syFontCharset},
    {"gutter", syGutter},
    {"guttercolor", syGutterColor},
    {"margincolor", syMarginColor},
    {"marginwidth", syMarginWidth},
    {"anchor", syAnchor},
    {"startstate", syStartState},
    {"contextstates", syContextStates},
    {"indentstep", syIndentStep},
    {"wrapoverride", syWrapOverride},
    {"seltextcolor", sySelTextColor},
    {"seltextback", sySelTextBack},
    {"rightmargin", syRightMargin},
    {"tabcolumns", syTabColumns},
    {"tabdefault", syTabDefault},
    {"boundstates", syBoundStates},
    {"GutterFontName", syGutterFontName},
    {"GutterFontSize", syGutterFontSize},
    {"GutterFontColor", syGutterFontColor},
    {"GutterFontStyle", syGutterFontStyle},
    {"InState", syInState},
    {"shift", syShift},
    {"ctrl", syCtrl},
    {"alt", syAlt},
    {"or", syOr},
    {"match", syMatch},
    {"actionkeys", syActionKeys},
    {"hotkey", syHotKey},
    {"forstate", syForState},
    {"endswith", syEndsWith},
    {"is", syIs},
    {"push", syPush},
    {"pop", syPop},
    {"=", syEquals},
    {"(", syLParen},
    {")", syRParen},
    {"[", syLBracket},
    {"]", syRBracket},
    {",", syComma},
    {"+", syPlus},
    {"-", syMinus},
    {"?", syQuestion},
    {"|", syBar},
    {"*", syStar},
};
}  // namespace

// The lambda runs only once, because a function-local static is initialised once, even when
// several threads call at the same time.
const TWordStore& ScriptKeywords() {
  static const TWordStore store = [] {
    TWordStore s;
    // The store lowers case on entry, so "GutterFontName", "gutterfontname" and "GUTTERFONTNAME"
    // all find syGutterFontName.
    for (const Spelling& k : kKeywords) s.AddKeyword(k.text, k.token);
    return s;
  }();
  return store;
}

// The value lexemes have no entry in kKeywords, so they get a description instead of a spelling.
std::string SymTokenText(int token) {
  switch (token) {
    case syEOF: return "end of script";
    case syNumber: return "number";
    case syString: return "string";
    case syIdentifier: return "identifier";
    case syStray: return "character";
    default: break;
  }
  // The search is linear and the first hit wins, so syHandlers reads as "%%handler".
  for (const Spelling& k : kKeywords)
    if (k.token == token) return k.text;
  // Any code that is not in the table, such as a negative one, reads as a number: -1 gives "lexeme
  // -1".
  return "lexeme " + std::to_string(token);
}
