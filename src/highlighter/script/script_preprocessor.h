#pragma once
// The preprocessor of highlighter scripts. It reads the script through a chain of nested texts
// (macro replacements and #include files, innermost last), passes over blanks, line ends and
// comments, obeys #define, #ifdef, #ifndef, #else, #endif and #include, and replaces macro names
// by their texts, so that the lexer only ever stands at the start of a lexeme.
//
// Line ends may be CR LF, CR or LF; every form counts one line. Positions are counted in the
// script and in each included file separately; inside a macro's replacement the position is
// that of the macro name in the text that used it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "highlighter/script_position.h"

class TWordStore;

class TSymPreprocessor {
 public:
  // SCRIPT is the whole script text; BASEFOLDER is where #include <name> looks (empty: the
  // name as written); MACROS (not owned) holds the macros, and #define adds to it.
  TSymPreprocessor(std::string script, std::string baseFolder, TWordStore& macros);

  // Skips to the start of the next lexeme: blanks, tabs, 0xA0, line ends, comments and
  // directives are passed over and macros are expanded. While conditional text is skipped,
  // only #ifdef, #ifndef, #else and #endif are obeyed and no name is expanded; the lexer then
  // passes over the skipped text one character (or keyword) at a time.
  void NextChar();

  // The current character (0..255), after leaving every nested text read to its end; -1 only
  // at the end of the script itself.
  int CChar();
  // The character AHEAD places on in the innermost text; -1 past its end (no text is left).
  int Peek(size_t ahead = 0) const;
  // The unread rest of the innermost text: a lexeme never runs past it.
  std::string_view Rest() const;
  // Moves N characters on in the innermost text (at most to its end), counting lines and columns.
  void Advance(size_t n = 1);

  // True while the text of a false #ifdef or #ifndef (or of its #else) is being passed over.
  bool Skipping() const { return skipping_; }
  // Where reading stands (inside a macro's replacement: where the macro's name began).
  TSymPosition Position() const;

  // Enters macro NAME with TEXT, unless TEXT is NAME itself (ignoring case); a new definition
  // replaces an old one.
  void DefineMacro(std::string_view name, std::string_view text);

  // At the end of the script: raises "#ifdef without #endif" (or #ifndef) at the innermost
  // conditional that is still open.
  void CheckConditionalsClosed() const;

  // Nested expansions allowed in one compilation, so that a script whose macros double at
  // every level fails instead of running for hours.
  static constexpr int kMaxExpansions = 1000000;

 private:
  enum class Kind : uint8_t { Script, File, Macro };
  struct NestEntry {
    Kind kind = Kind::Script;
    std::string name;  // the macro's name as used, or the included file's path
    std::string key;   // what recursion is judged by: the lower-cased name, the canonical path
    std::string text;
    size_t pos = 0;
    int line = 0;          // script and files: the position reached in this text
    int column = 0;
    TSymPosition anchor;   // macros: where the (outermost) macro name began
  };
  struct Conditional {
    bool savedSkipping;
    TSymPosition at;
    const char* directive;  // "#ifdef" or "#ifndef"
  };

  bool RunDirective();
  bool ExpandMacro();
  void ReadDefine();
  void ReadInclude(const TSymPosition& at);
  void OpenConditional(bool ifndef, const TSymPosition& at);
  std::string ReadDirectiveName(const char* message);
  void SkipBlanks();
  void SkipBlockComment();
  void Nest(Kind kind, std::string name, std::string key, std::string text, const TSymPosition& at);

  TWordStore& macros_;
  std::string baseFolder_;
  std::vector<NestEntry> nest_;  // nest_[0] is the script
  std::vector<Conditional> conds_;
  bool skipping_ = false;
  int expansions_ = 0;
};

// The text with every CR LF and every lone LF turned into a CR, the one line end the
// preprocessor and the editor know.
std::string NormaliseLineEnds(std::string_view text);
