#pragma once
// Lexes a highlighter script whole into one line of text for table-driven tests: keywords and
// signs as the language spells them, numbers in decimal, strings as written between quotes;
// an error ends the line with "ERROR: " and its message.
#include <string>

#include "highlighter/script/script_lexer.h"
#include "platform/stream.h"

inline std::string LexAll(const std::string& script, const std::string& baseFolder = "") {
  TMemoryStream stream(script);
  std::string out;
  auto add = [&out](const std::string& s) { out += out.empty() ? s : " " + s; };
  try {
    TSYM_Compiler lex(stream, baseFolder);
    // Bounded, so that a lexer that stops advancing fails the test instead of hanging it.
    for (int i = 0; i < 100000; ++i) {
      int t = lex.yylex();
      if (t == syEOF) return out;
      if (t == syNumber) add(std::to_string(lex.NumberValue()));
      else if (t == syString) add("'" + lex.DisplayText() + "'");
      else add(SymTokenText(t));
    }
    add("TOO MANY LEXEMES");
  } catch (const ESYM_COMP_ERROR& e) {
    add("ERROR: " + e.Message());
  }
  return out;
}
