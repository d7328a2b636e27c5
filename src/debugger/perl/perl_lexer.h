#pragma once
// A Perl tokenizer for the debugger. It does not parse Perl, but it follows what perl itself
// expects next (a statement, a term or an operator) closely enough to tell a regex from a
// division, a code block from a hash, a here-document from a shift, and a line that starts
// a new statement from one that continues an expression. The statement scanner and the
// run-copy rewrite are built on it.
//
// Text is bytes; lines end with LF (a CR before it is a blank). Strings, quote-like
// operators, here-document bodies, POD and format pictures are passed over whole.
// Code ends at the end of the text, at __END__ or __DATA__, and at a NUL, ^D or ^Z byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What perl expects at a point of the code.
enum class TPerlExpect : uint8_t {
  Statement,     // the start of a statement
  Term,          // an operand
  Operator,      // an operator after an operand
  Ref,           // after map, grep, sort and the print family: a block, a handle or a term
  Block,         // a block after a condition head, else, sub NAME, package NAME, do, eval
  TermOrDorDor,  // after shift and pop: a term, but "//" is the defined-or operator
};

enum class TPerlTokenKind : uint8_t {
  Word,      // a bareword in code: keyword, function, handle or class
  Name,      // a word that is only a name: hash key, word before =>, method, module name
  Variable,  // $x @x %x &x *x $#x, punctuation variables
  Number,
  Quote,     // string, quote-like operator, regex, <FH>, format picture
  HereDoc,   // a here-document introducer such as <<"EOT" (its body is passed with its line)
  Operator,
  Open,      // ( [ {
  Close,     // ) ] }
  Label,     // LABEL:
  End,       // no more code
};

struct TPerlToken {
  TPerlTokenKind kind = TPerlTokenKind::End;
  size_t start = 0;
  size_t end = 0;
  int depth = 0;                // brackets open before the token
  bool lineFirst = false;       // the first token of its line
  // First of its line and the start of a statement in a code block, where a step call may
  // stand. Not after a constant closure (sub () { $lexical }) up to the end of the block
  // that declares the lexical: the string eval of a step call compiled in the lexical's
  // scope would make perl refuse to build the closure.
  bool statementStart = false;
};

struct TPerlBracket {
  char close = ')';
  bool code = false;                       // holds statements
  TPerlExpect after = TPerlExpect::Operator;  // what follows the closing bracket
  uint8_t cont = 0;                        // words that may continue after a closed block
  uint8_t head = 0;                        // a condition or loop head: a block follows
};

struct TPerlHereDoc {
  std::string terminator;
  bool indented = false;     // <<~
  bool interpolates = true;  // not <<'X' or <<\X
};

class TPerlLexer {
 public:
  // Lexes TEXT from START, which must be a line start where a statement may begin.
  // TEXT must outlive the lexer and stay unchanged.
  explicit TPerlLexer(const std::string& text, size_t start = 0);

  // The next token; then passes blanks, comments, line ends, here-document bodies and POD.
  TPerlToken Next();

  // True when the next token will be the first of its line.
  bool NextIsLineFirst() const { return !lineHasToken_; }
  bool AtEnd() const { return ended_ || pos_ >= text_->size(); }
  size_t Position() const { return pos_; }
  // True when the code ended at __END__, __DATA__ or a NUL, ^D or ^Z byte.
  bool EndMarkerSeen() const { return endMarker_; }
  const std::string& Text() const { return *text_; }

  // Receives, in text order, the position of every "$0" that perl reads as the variable:
  // in code and in interpolating strings, regexes and here-documents.
  void CollectDollarZero(std::vector<size_t>* sink) { dollarZero_ = sink; }

 private:
  void LexToken(TPerlToken& tok, uint8_t cont, bool lop, bool arrow);
  void LexWord(TPerlToken& tok, uint8_t cont, bool lop, bool arrow);
  void LexKeywordOrCall(TPerlToken& tok, std::string_view word, bool lop);
  void LexUnknownWord(std::string_view word, bool lop);
  void LexDollar(TPerlToken& tok, bool lop);
  void LexSigil(TPerlToken& tok, char sigil);
  void LexOpenBrace(TPerlToken& tok);
  void LexClose(TPerlToken& tok, char c);
  void LexLess(TPerlToken& tok);
  void LexMinus(TPerlToken& tok);
  bool LexHereDoc(TPerlToken& tok, size_t p);
  void LexQuoteLike(TPerlToken& tok, size_t wordEnd);
  void LexFormat(TPerlToken& tok);
  void LexSubHeader();
  void LexAttributes();
  void LexNumber(TPerlToken& tok);
  void AfterScalar(bool lop);

  void SkipSpace();
  void SkipHereDocBodies();
  void SkipPod();
  void Push(char close, bool code, TPerlExpect after, uint8_t cont = 0, uint8_t head = 0);
  std::string_view ConstantClosureAt(size_t p) const;
  void NoteDeclarations(size_t p);
  bool StepsSuppressed() const { return suppressRest_ || stack_.size() > suppressAbove_; }
  bool InCode() const { return stack_.empty() || stack_.back().code; }
  bool BraceIsHash(size_t p) const;
  size_t SkipBlanks(size_t p) const;
  size_t SkipSpaceAndComments(size_t p) const;
  bool FatCommaAt(size_t p) const;
  void NoteDollarZero(size_t from, size_t to);
  char At(size_t p) const { return p < text_->size() ? (*text_)[p] : '\0'; }

  const std::string* text_;
  size_t pos_;
  TPerlExpect expect_ = TPerlExpect::Statement;
  std::vector<TPerlBracket> stack_;
  std::vector<TPerlHereDoc> hereDocs_;  // opened on the current line, bodies follow it
  bool lineHasToken_ = false;
  bool afterLabel_ = false;
  bool lopFirst_ = false;     // the next token directly follows a list operator (print $fh ...)
  bool arrow_ = false;        // the next word is a method name
  bool nameNext_ = false;     // the next word is a module name (use, no, require)
  TPerlExpect nameExpect_ = TPerlExpect::Term;
  bool bareKeyNext_ = false;  // the next word is a bare hash key
  bool contHit_ = false;
  uint8_t cont_ = 0;          // continuation words allowed for the next token
  uint8_t headPending_ = 0;   // the next "(" is a condition or loop head
  uint8_t lastHead_ = 0;
  TPerlExpect blockAfter_ = TPerlExpect::Statement;
  uint8_t blockCont_ = 0;
  size_t suppressAbove_ = SIZE_MAX;  // no statement starts while more brackets are open
  bool suppressRest_ = false;        // no statement starts up to the end
  struct TLexical {
    std::string_view name;  // with its "$"
    size_t depth;           // brackets open where it was declared
  };
  std::vector<TLexical> lexicals_;   // my and state variables in scope
  bool lineEndsToken_ = false;  // the token just lexed ended at a line start (format)
  bool ended_ = false;
  bool endMarker_ = false;
  std::vector<size_t>* dollarZero_ = nullptr;
};

// Passes the quote-like operator (q qq qw qx qr m s tr y) whose word starts at POS and
// returns the position after its last delimiter and modifiers (the end of the text when a
// part is unclosed); POS itself when no delimiter follows the word. Bracketing delimiters
// nest; a backslash escapes the next character. INTERPOLATED, when given, receives the
// ranges of the parts perl interpolates.
size_t SkipQuoteLikeOperator(const std::string& text, size_t pos,
                             std::vector<std::pair<size_t, size_t>>* interpolated = nullptr);

// True when LINE (without its line end) ends the here-document with TERMINATOR: equal to
// it, after leading blanks for an indented (<<~) one. One trailing CR is ignored.
bool IsHereDocTerminator(std::string_view line, std::string_view terminator, bool indented);
