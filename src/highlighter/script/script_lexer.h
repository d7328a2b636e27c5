#pragma once
// TSYM_Compiler: the front end of the highlighter script compiler. It reads a script, runs the
// preprocessor over it and hands out its lexemes one at a time (yylex); the section compiler
// keeps the last one as its current token and reads its value from here.
//
//   TSYM_Compiler lex(stream, folderOfScript);
//   for (int t = lex.yylex(); t != syEOF; t = lex.yylex()) ...
//
// A lexeme's value stays until the next yylex: NumberValue for syNumber, GetStrLiteral (escapes
// resolved) and DisplayText (as written) for syString. Every error is an ESYM_COMP_ERROR whose
// text says where it happened ("** ERROR near line %d, Column %d: %s"); RaiseError reports the
// section compiler's own errors the same way, at the start of the last lexeme.
#include <cstdint>
#include <string>
#include <string_view>

#include "highlighter/script_position.h"
#include "highlighter/script/script_preprocessor.h"
#include "highlighter/script/script_token.h"
#include "highlighter/script/word_store.h"
#include "platform/exceptions.h"

class TStream;

class TSYM_Compiler : public TObject {
 public:
  // Reads SOURCE from its position to its end (the stream is not kept). BASEFOLDER is the
  // folder for #include <name>, normally the folder of the script's file. Nothing is lexed yet,
  // so every script error comes from yylex, while the compiler can still say where it stands.
  TSYM_Compiler(TStream& source, std::string baseFolder);
  TSYM_Compiler(const TSYM_Compiler&) = delete;
  TSYM_Compiler& operator=(const TSYM_Compiler&) = delete;

  // The next lexeme: a TSymToken keyword or sign, syNumber, syString or, for good, syEOF.
  // An unknown name, a character no lexeme starts with and a conditional left open at the end
  // are errors.
  int yylex();

  // The value of the last string literal, escapes resolved.
  void GetStrLiteral(std::string& text) const { text = strValue_; }
  const std::string& StrLiteral() const { return strValue_; }
  // The last string literal exactly as written between its quotes (character groups and key
  // notations are read from this form).
  const std::string& DisplayText() const { return displayText_; }
  // The value of the last number: decimal digits read as a 32-bit pattern, so 2147483663 is
  // 0x8000000F (the system button-face colour).
  int32_t NumberValue() const { return numberValue_; }
  const std::string& IdentifierText() const { return identifierText_; }
  uint8_t StrayChar() const { return strayChar_; }
  int LastLexeme() const { return lastLexeme_; }

  // Where the last lexeme began (counted from 0); this is where RaiseError reports.
  const TSymPosition& LexemePosition() const { return lexemeAt_; }
  int Line() const { return lexemeAt_.Line; }
  int Column() const { return lexemeAt_.Column; }
  // Where reading stands now: just after the last lexeme.
  TSymPosition CurrentPosition() const { return pre_.Position(); }

  // Raises ESYM_COMP_ERROR "** ERROR near line %d, Column %d: %s" at the last lexeme.
  [[noreturn]] void RaiseError(const std::string& message) const;

  // Defines a macro before (or while) lexing, as #define would; a tool can select the variant
  // of a script this way (#ifdef NAME).
  void DefineMacro(std::string_view name, std::string_view text) { pre_.DefineMacro(name, text); }

  const char* ClassName() const override { return "TSYM_Compiler"; }

 private:
  int NextLexeme();
  void ReadNumber();
  void ReadStringLiteral();

  TWordStore macros_;           // the predefined macros and those of #define
  const TWordStore& keywords_;  // shared by every compilation
  TSymPreprocessor pre_;        // after macros_, which it refers to
  int lastLexeme_ = syEOF;
  TSymPosition lexemeAt_;
  std::string displayText_;
  std::string strValue_;
  std::string identifierText_;
  int32_t numberValue_ = 0;
  uint8_t strayChar_ = 0;
};
