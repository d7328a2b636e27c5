#pragma once
// The lexemes of highlighter scripts: the codes TSYM_Compiler::yylex returns.
#include <string>

class TWordStore;

enum TSymToken : int {
  // Lexemes with a value.
  syEOF = 0,     // end of the script
  syNumber,      // TSYM_Compiler::NumberValue
  syString,      // TSYM_Compiler::GetStrLiteral (resolved) and DisplayText (as written)
  syIdentifier,  // an unknown name; yylex reports it as an error and never returns it
  syStray,       // a character no lexeme starts with; yylex reports it as an error

  // Section keywords.
  syLanguage,     // %%language
  syWords,        // %%words
  syHandlers,     // %%handler and %%handlers
  syTokens,       // %%tokens
  syMap,          // %%map
  syEffects,      // %%effects
  syStates,       // %%states
  syContainers,   // %%containers
  syKeys,         // %%keys
  syAutoReplace,  // %%autoreplace
  syTemplates,    // %%templates
  syKwTables,     // %%kwTables

  // Items of %%language.
  syName,
  syCase,
  syOptions,
  syExampleText,
  syEditableStyles,
  syWordWrapColumn,
  syFontName,
  syFontSize,
  syFontCharset,
  syGutter,
  syGutterColor,
  syMarginColor,
  syMarginWidth,
  syAnchor,
  syStartState,
  syContextStates,
  syIndentStep,
  syWrapOverride,
  sySelTextColor,
  sySelTextBack,
  syRightMargin,
  syTabColumns,
  syTabDefault,
  syBoundStates,
  syGutterFontName,
  syGutterFontSize,
  syGutterFontColor,
  syGutterFontStyle,

  // Words of the other sections.
  syInState,
  syShift,
  syCtrl,
  syAlt,
  syOr,
  syMatch,
  syActionKeys,
  syHotKey,
  syForState,
  syEndsWith,
  syIs,
  syPush,
  syPop,

  // Signs.
  syEquals,    // =
  syLParen,    // (
  syRParen,    // )
  syLBracket,  // [
  syRBracket,  // ]
  syComma,     // ,
  syPlus,      // +
  syMinus,     // -
  syQuestion,  // ?
  syBar,       // |
  syStar,      // *

  syTokenCount
};

// Every keyword and sign of the script language with its code (built once, never changed).
const TWordStore& ScriptKeywords();

// How a lexeme reads in a script: the keyword or sign as the language spells it ("%%kwTables",
// "="), or a description of the other lexemes ("number", "string", "end of script").
std::string SymTokenText(int token);
