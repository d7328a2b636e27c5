#pragma once
// The highlighter script compiler: turns a highlighter script into a highlighter's tables
// (lexer_tables.h) and its language's editor settings. It pulls the script's lexemes from
// TSYM_Compiler one at a time and compiles section by section:
//
//   %%language  scalar settings, colours, fonts, the anchor, default and bounded state sets
//               and the per-token default state sets
//   %%effects   display formats            %%map        the token-to-format map
//   %%keys      the key map                %%autoreplace, %%templates
//   %%kwTables  the settings' keyword tables
//   %%words     the keyword trie           %%handlers   records that extend keywords
//   %%tokens    start-table and per-state token records
//   %%states, %%containers  state records
//
// Sections may come in any order and more than once; each runs until a lexeme that cannot
// continue it. The first error ends the compilation (ESYM_COMP_ERROR with line and column for
// script errors; EVizodiVidu for a value out of range and a repeated context state; the
// settings' and tries' own exceptions for what they refuse). Position() then says where the
// compiler stood.
//
// Grammar pieces used throughout: E, an expression: terms (numbers or parenthesised E) joined
// by "+", "-" and "or" from left to right, at most kMaxNesting parentheses deep; S, a string
// literal; a state set, "[" E "," ... "]" or a single E.
#include <cstdint>
#include <string>
#include <vector>

#include "highlighter/lexer_tables.h"
#include "highlighter/script/script_lexer.h"
#include "platform/color.h"
#include "platform/key_codes.h"

class TSM_Settings;
class TStream;

class TScriptCompiler {
 public:
  static constexpr int kMaxNesting = 256;
  // The longest word a keyword trie takes from a script: the stored tables keep a word in at
  // most 255 bytes, and a trie spends a node of tens of bytes on each of its characters.
  static constexpr int kMaxWordLength = 255;

  // Compiles into SETTINGS and TABLES, which should come fresh from a Reset: the sections
  // only change what the script names. BASEFOLDER is where #include <name> looks.
  TScriptCompiler(TStream& script, std::string baseFolder, TSM_Settings& settings, TParserTables& tables);

  // Defines a macro before compiling (a script can test it with #ifdef).
  void DefineMacro(std::string_view name, std::string_view text) { lex_.DefineMacro(name, text); }

  // The whole script, then the post-processing: empty per-token default state sets become the
  // default set, and the no-per-state-tables flag is set from the tables made.
  void Compile();

  // Where the last lexeme began (counted from 0).
  const TSymPosition& Position() const { return lex_.LexemePosition(); }

 private:
  // ---- Common grammar (script_compiler.cpp)
  void Fetch();
  void Accept(int token, const char* message);
  void FetchAccept(int token, const char* message);
  void Check(int token, const char* message);
  void FetchCheck(int token, const char* message);
  [[noreturn]] void Error(const std::string& message) const;
  void SkipComma();
  bool StartsExpression() const;
  // With STOPATSIGN the expression ends before a "+" or "-" (a state item's value).
  int32_t Expression(bool stopAtSign = false);
  int32_t Term();
  int32_t ByteValue();  // E, checked to lie in 0..255
  TStateSet ReadByteSet();
  // A bracketed set, or a single E; SINGLE says which it was.
  TStateSet StateSetValue(bool* single = nullptr);
  void CheckRange(int32_t value, int32_t low, int32_t high) const;
  // E, checked to lie in LOW..HIGH (the range the programs accept when they load the value).
  int32_t RangedExpression(int32_t low, int32_t high);
  // The current token must be a string: its resolved value, or as written.
  std::string StringValue();
  std::string StringAsWritten();
  // A string that names a word of a trie: its value, or as written; no longer than
  // kMaxWordLength.
  std::string WordValue(bool asWritten = false);
  uint8_t FontStyleList();

  // ---- Settings sections (script_settings_sections.cpp)
  void CompileLanguageSection();
  void CompileEditableStyles();
  void CompileContextStates();
  TColor ColourItem(uint8_t& useDefault);
  void CompileEffectsSection();
  void CompileMapSection();
  void CompileKeysSection();
  TShiftState ReadModifiers();
  uint8_t ReadKey();
  void CompileAutoReplaceSection();
  void CompileTemplatesSection();
  void CompileKwTablesSection();

  // ---- Lexer table sections (script_table_sections.cpp)
  void CompileWordsSection();
  void CompileHandlerSection();
  void CompileTokensSection();
  void CompileTokenEntry(int state);
  void CompileStatesSection();
  void CompileContainersSection();
  void StateItems(TStateRecord& record);
  uint8_t TokenCode();
  uint16_t SingleGroup(const std::string& text);
  TPartB EndGroups(const std::string& text, bool include);
  TPartA CustomStep();
  TPartA BodyStep();
  TPartB CustomEnd();
  TStateRecord& StateRecord(uint8_t code, const TStateSet& newValidIn, const TStateSet& addValidIn);

  TSYM_Compiler lex_;
  TSM_Settings& settings_;
  TParserTables& tables_;
  int token_ = syEOF;
  // Parentheses open around the current term: each level costs a frame of the stack, so a
  // script cannot nest them without bound.
  int depth_ = 0;
  bool tooDeep_ = false;
};
