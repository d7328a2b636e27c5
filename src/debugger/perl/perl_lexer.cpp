/*
 * Tokenizes Perl source well enough to find where statements begin, guessing as perl does whether
 * an operand or an operator comes next: expect_ decides whether "/", "<", "{" or "%" opens a
 * pattern, a readline, a block or a hash, or is an operator. Next hands out one token at a time,
 * skipping blanks, comments, POD and here-document bodies, and marks a token as a statement start
 * when it opens a line where a statement may begin inside code. A bracket stack records for each
 * open bracket its closer, whether it holds code, what follows it and which continuation words may
 * follow it. Along the way it can collect the offsets of $0, and it tracks lexicals of my and
 * state to spot constant closures.
 */
#include "debugger/perl/perl_lexer.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "base/char_class.h"

namespace {

bool IsAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
// Bytes above 127 count as identifier characters, as they do under "use utf8".
bool IsIdFirst(unsigned char c) { return IsAlpha(c) || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return IsIdFirst(c) || IsDigit(c); }
bool IsSpace(unsigned char c) { return IsSpaceNotLineFeed(c) || c == '\n'; }
// Returns NUL past the end, so lookahead never reads outside the text; LexToken takes that NUL as
// the end of the script.
char CharAt(const std::string& t, size_t p) { return p < t.size() ? t[p] : '\0'; }

// Continuation words after a closed block.
constexpr uint8_t kContElse = 1;      // elsif, else
// Bit flags, so one block can allow several words; kContCatch, given to a try block, lets both
// catch and finally continue its statement.
constexpr uint8_t kContContinue = 2;  // continue
constexpr uint8_t kContCatch = 4;     // catch, finally
constexpr uint8_t kContFinally = 8;   // finally

// Kinds of head parentheses.
constexpr uint8_t kHeadIf = 1;
constexpr uint8_t kHeadLoop = 2;
constexpr uint8_t kHeadPlain = 3;
constexpr uint8_t kHeadCatch = 4;
// A signature's ")" leaves blockAfter_ as the sub header set it.
constexpr uint8_t kHeadSignature = 5;

// The continuation words allowed after the block that follows a head: elsif and else after if,
// continue after a loop, finally after catch, none for the other kinds.
uint8_t ContinuationOfHead(uint8_t head) {
  switch (head) {
    case kHeadIf: return kContElse;
    case kHeadLoop: return kContContinue;
    case kHeadCatch: return kContFinally;
    default: return 0;
  }
}

// Groups of words the lexer handles alike; the table below maps each word to one group.
enum class KW : uint8_t {
  QuoteOp, EndMarker, Format, Sub, Package, Use, Require, Phase, Cond, Elsif, Loop, Given,
  When, Else, Continue, Default, DoEval, Try, Catch, Finally, Declare, Return, ListRef,
  MapGrep, InfixWord, Not, NoArgs, DorDor, Builtin
};

const std::unordered_map<std::string_view, KW>& Keywords() {
  // Built once on first use; the string_view keys point at string literals, so they stay valid for
  // the life of the program.
  static const std::unordered_map<std::string_view, KW> table = [] {
    std::unordered_map<std::string_view, KW> t;
    for (auto w : {"q", "qq", "qw", "qx", "qr", "m", "s", "tr", "y"}) t[w] = KW::QuoteOp;
    t["__END__"] = t["__DATA__"] = KW::EndMarker;
    t["format"] = KW::Format;
    t["sub"] = KW::Sub;
    t["package"] = KW::Package;
    // no is lexed exactly like use.
    t["use"] = t["no"] = KW::Use;
    t["require"] = KW::Require;
    for (auto w : {"BEGIN", "END", "INIT", "CHECK", "UNITCHECK", "ADJUST"}) t[w] = KW::Phase;
    t["if"] = t["unless"] = KW::Cond;
    t["elsif"] = KW::Elsif;
    t["while"] = t["until"] = t["for"] = t["foreach"] = KW::Loop;
    t["given"] = KW::Given;
    t["when"] = KW::When;
    t["else"] = KW::Else;
    t["continue"] = KW::Continue;
    t["default"] = KW::Default;
    t["do"] = t["eval"] = KW::DoEval;
    t["try"] = KW::Try;
    t["catch"] = KW::Catch;
    // defer is lexed like finally: a block follows only when "{" comes next.
    t["finally"] = t["defer"] = KW::Finally;
    for (auto w : {"my", "our", "local", "state"}) t[w] = KW::Declare;
    t["return"] = KW::Return;
    for (auto w : {"print", "printf", "say", "exec", "system", "sort"}) t[w] = KW::ListRef;
    t["map"] = t["grep"] = KW::MapGrep;
    for (auto w : {"x", "lt", "gt", "le", "ge", "eq", "ne", "cmp", "and", "or", "xor", "isa"})
      t[w] = KW::InfixWord;
    t["not"] = KW::Not;
    for (auto w : {"time", "times", "wait", "wantarray", "fork", "getppid", "getlogin",
                   "endgrent", "endhostent", "endnetent", "endprotoent", "endpwent",
                   "endservent", "getgrent", "gethostent", "getnetent", "getprotoent",
                   "getpwent", "getservent", "setgrent", "setpwent", "__FILE__", "__LINE__",
                   "__PACKAGE__", "__SUB__", "__CLASS__", "break"})
      t[w] = KW::NoArgs;
    // After shift and pop a following "//" is defined-or, not an empty pattern.
    t["shift"] = t["pop"] = KW::DorDor;
    for (auto w :
         {"abs", "accept", "alarm", "atan2", "bind", "binmode", "bless", "caller", "chdir",
          "chmod", "chomp", "chop", "chown", "chr", "chroot", "close", "closedir", "connect",
          "cos", "crypt", "dbmclose", "dbmopen", "defined", "delete", "die", "dump", "each",
          "eof", "evalbytes", "exists", "exit", "exp", "fc", "fcntl", "fileno", "flock",
          "formline", "getc", "getpgrp", "getpriority", "getprotobyname", "getpwnam",
          "getgrnam", "gethostbyname", "getnetbyname", "getservbyname", "getpwuid",
          "getgrgid", "getprotobynumber", "gethostbyaddr", "getnetbyaddr", "getservbyport",
          "getpeername", "getsockname", "getsockopt", "glob", "gmtime", "goto", "hex",
          "index", "int", "ioctl", "join", "keys", "kill", "last", "lc", "lcfirst",
          "length", "link", "listen", "localtime", "lock", "log", "lstat", "mkdir",
          "msgctl", "msgget", "msgrcv", "msgsnd", "next", "oct", "open", "opendir", "ord",
          "pack", "pipe", "pos", "prototype", "push", "quotemeta", "rand", "read",
          "readdir", "readline", "readlink", "readpipe", "recv", "redo", "ref", "rename",
          "reset", "reverse", "rewinddir", "rindex", "rmdir", "scalar", "seek", "seekdir",
          "select", "semctl", "semget", "semop", "send", "setpgrp", "setpriority",
          "setsockopt", "shmctl", "shmget", "shmread", "shmwrite", "shutdown", "sin",
          "sleep", "socket", "socketpair", "splice", "split", "sprintf", "sqrt", "srand",
          "stat", "study", "substr", "symlink", "syscall", "sysopen", "sysread", "sysseek",
          "syswrite", "tell", "telldir", "tie", "tied", "truncate", "uc", "ucfirst",
          "umask", "undef", "unlink", "unpack", "unshift", "untie", "utime", "values", "vec",
          "waitpid", "warn", "write", "sethostent", "setnetent", "setprotoent",
          "setservent"})
      t[w] = KW::Builtin;
    return t;
  }();
  return table;
}

const KW* FindKeyword(std::string_view word) {
  // Strips CORE:: first and then GLOBAL::, so CORE::GLOBAL::print finds print; the result points
  // into the static table and is null for unknown words.
  if (word.substr(0, 6) == "CORE::") word.remove_prefix(6);
  if (word.substr(0, 8) == "GLOBAL::") word.remove_prefix(8);
  auto it = Keywords().find(word);
  return it == Keywords().end() ? nullptr : &it->second;
}

bool IsInfixWord(std::string_view w) {
  const KW* k = FindKeyword(w);
  if (k && *k == KW::InfixWord) return true;
  // x followed only by digits, like x3, is repetition by a count.
  if (w.size() > 1 && w[0] == 'x' &&
      std::all_of(w.begin() + 1, w.end(), [](char c) { return IsDigit(c); }))
    return true;
  // Statement modifiers count too, so a word followed by "if" stays an operand and is not taken as
  // a call with arguments.
  return w == "if" || w == "unless" || w == "while" || w == "until" || w == "for" ||
         w == "foreach";
}

bool IsFileTestLetter(char c) {
  // Letters perl accepts after "-" as a file test; LexMinus also checks what follows the letter.
  return std::string_view("rwxoRWXOezsfdlpSbcugktTBAMC").find(c) != std::string_view::npos;
}

char ClosingDelimiter(char open) { return static_cast<char>(ClosingBracket(open)); }

// Passes one delimited part whose opening delimiter stands before P; returns the position
// after its closing delimiter, or the end of the text.
size_t ScanPart(const std::string& t, size_t p, char open) {
  // A backslash skips the next byte unless it is the delimiter itself; with distinct brackets
  // nesting is counted. For "{a{b}c}x" scanned from 1 with "{", the inner pair raises and lowers
  // the count and 7, the offset of x, is returned. An unterminated part yields the text size, also
  // when a final backslash stepped past it.
  const char close = ClosingDelimiter(open);
  const size_t n = t.size();
  int nest = 0;
  while (p < n) {
    char c = t[p];
    if (c == '\\' && close != '\\') {
      p += 2;
      continue;
    }
    if (c == close && open != close) {
      if (nest == 0) return p + 1;
      --nest;
    } else if (c == close) {
      return p + 1;
    } else if (c == open && open != close) {
      ++nest;
    }
    ++p;
  }
  return n;
}

// Passes blanks, line ends and (after a blank) comments before a quote delimiter.
size_t SkipToDelimiter(const std::string& t, size_t p) {
  // A comment is passed only after a blank: in q#text# the "#" right after the word is the
  // delimiter.
  const size_t n = t.size();
  bool spaced = false;
  while (p < n) {
    if (IsSpace(t[p])) {
      spaced = true;
      ++p;
    } else if (t[p] == '#' && spaced) {
      while (p < n && t[p] != '\n') ++p;
    } else {
      break;
    }
  }
  return p;
}

}  // namespace

// Returns POS unchanged when no quote follows the word (end of text, "q => 1"), else the offset
// after the last delimiter and trailing flag letters. For "s/x/y/g" from 0 the first part ends at
// 4, the second, sharing the middle "/", at 6, and the flag g gives 7. INTERPOLATED, when given,
// receives each interpolating part as a start and an end that lies after its closing delimiter.
size_t SkipQuoteLikeOperator(const std::string& t, size_t pos,
                             std::vector<std::pair<size_t, size_t>>* interpolated) {
  const size_t n = t.size();
  size_t w = pos;
  while (w < n && IsWordChar(t[w])) ++w;
  std::string_view op(t.data() + pos, w - pos);
  int parts = (op == "s" || op == "tr" || op == "y") ? 2 : 1;
  // q, qw, tr and y never interpolate, and a "'" delimiter turns interpolation off for the others
  // as well.
  bool interpolates = !(op == "q" || op == "qw" || op == "tr" || op == "y");
  size_t p = SkipToDelimiter(t, w);
  if (p >= n) return pos;
  if (p == w && IsWordChar(t[p])) return pos;  // a longer word, not an operator
  char open = t[p];
  if (open == '=' && CharAt(t, p + 1) == '>') return pos;
  if (open == '\'') interpolates = false;
  size_t partStart = p + 1;
  p = ScanPart(t, partStart, open);
  if (interpolated && interpolates) interpolated->emplace_back(partStart, p);
  if (parts == 2 && p < n) {
    // Bracketing delimiters give the second part its own pair, possibly after blanks or a comment
    // (s{a} {b}); equal ones share the middle delimiter.
    if (ClosingDelimiter(open) != open) {
      p = SkipToDelimiter(t, p);
      if (p >= n) return n;
      open = t[p];
      ++p;
    }
    partStart = p;
    p = ScanPart(t, partStart, open);
    // Of the two-part operators only s records its second part.
    if (interpolated && interpolates && op == "s") interpolated->emplace_back(partStart, p);
  }
  while (p < n && IsAlpha(t[p])) ++p;
  return p;
}

bool IsHereDocTerminator(std::string_view line, std::string_view terminator, bool indented) {
  // A trailing CR is dropped so CRLF texts match; an indented (<<~) terminator may be preceded by
  // spaces and tabs.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (indented) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    line.remove_prefix(i);
  }
  return line == terminator;
}

TPerlLexer::TPerlLexer(const std::string& text, size_t start)
    : text_(&text), pos_(std::min(start, text.size())) {
  SkipPod();
  SkipSpace();
}

// ---- spacing, here-document bodies, POD ------------------------------------------------

void TPerlLexer::SkipSpace() {
  // Each LF clears lineHasToken_, so the next token counts as first on its line, and then reads
  // any here-document bodies due after that line before POD may begin. A comment stops at its LF,
  // which the loop then handles like any other.
  const std::string& t = *text_;
  const size_t n = t.size();
  while (pos_ < n) {
    char c = t[pos_];
    if (c == '\n') {
      ++pos_;
      lineHasToken_ = false;
      if (!hereDocs_.empty()) SkipHereDocBodies();
      SkipPod();
    } else if (IsSpaceNotLineFeed(c)) {
      ++pos_;
    } else if (c == '#') {
      while (pos_ < n && t[pos_] != '\n') ++pos_;
    } else {
      break;
    }
  }
}

void TPerlLexer::SkipHereDocBodies() {
  // Bodies are read in the order their introducers appeared, each through its terminator line; a
  // body without a terminator takes the rest of the text. Only interpolating bodies are searched
  // for $0.
  const std::string& t = *text_;
  const size_t n = t.size();
  for (const TPerlHereDoc& doc : hereDocs_) {
    while (pos_ < n) {
      size_t lineEnd = t.find('\n', pos_);
      if (lineEnd == std::string::npos) lineEnd = n;
      std::string_view line(t.data() + pos_, lineEnd - pos_);
      size_t next = lineEnd < n ? lineEnd + 1 : n;
      if (IsHereDocTerminator(line, doc.terminator, doc.indented)) {
        pos_ = next;
        break;
      }
      if (doc.interpolates) NoteDollarZero(pos_, lineEnd);
      pos_ = next;
    }
  }
  hereDocs_.clear();
}

// POD begins with "=" and a letter at the start of a line where a statement may begin and
// runs to the end of the line that begins with "=cut".
void TPerlLexer::SkipPod() {
  // The loop passes several POD blocks in a row. The opening line is never taken for =cut,
  // "=cutting" does not end a block, and with no =cut the rest of the text is POD.
  const std::string& t = *text_;
  const size_t n = t.size();
  while (expect_ == TPerlExpect::Statement && pos_ + 1 < n && t[pos_] == '=' &&
         IsAlpha(t[pos_ + 1]) && (pos_ == 0 || t[pos_ - 1] == '\n')) {
    size_t p = pos_;
    for (;;) {
      size_t lineEnd = t.find('\n', p);
      if (lineEnd == std::string::npos) {
        pos_ = n;
        return;
      }
      p = lineEnd + 1;
      if (t.compare(p, 4, "=cut") == 0 && !IsAlpha(CharAt(t, p + 4))) {
        size_t cutEnd = t.find('\n', p);
        pos_ = cutEnd == std::string::npos ? n : cutEnd + 1;
        break;
      }
    }
  }
}

// Only spaces and tabs, so this lookahead never leaves the line.
size_t TPerlLexer::SkipBlanks(size_t p) const {
  while (p < text_->size() && ((*text_)[p] == ' ' || (*text_)[p] == '\t')) ++p;
  return p;
}

// Lookahead across lines and comments that leaves pos_ alone; here-document bodies and POD are not
// recognized here.
size_t TPerlLexer::SkipSpaceAndComments(size_t p) const {
  const std::string& t = *text_;
  while (p < t.size()) {
    if (IsSpace(t[p])) {
      ++p;
    } else if (t[p] == '#') {
      while (p < t.size() && t[p] != '\n') ++p;
    } else {
      break;
    }
  }
  return p;
}

// Only blanks are passed, so a "=>" on the next line is not seen.
bool TPerlLexer::FatCommaAt(size_t p) const {
  p = SkipBlanks(p);
  return At(p) == '=' && At(p + 1) == '>';
}

void TPerlLexer::NoteDollarZero(size_t from, size_t to) {
  // Does nothing unless dollarZero_ is set; each "$0" found in the range is recorded by the offset
  // of its "$".
  if (!dollarZero_) return;
  const std::string& t = *text_;
  to = std::min(to, t.size());
  if (from >= to) return;
  const std::string_view range(t.data(), to);  // searches stop at TO, not at the text end
  for (size_t i = range.find("$0", from); i != std::string_view::npos; i = range.find("$0", i + 1)) {
    // Skips $0 followed by a word character ($01), and one right after a word character or "$".
    if (IsWordChar(CharAt(t, i + 2))) continue;
    if (i > 0 && (IsWordChar(t[i - 1]) || t[i - 1] == '$')) continue;
    // An odd run of backslashes escapes the "$": \$0 is skipped, \\$0 is recorded.
    size_t slashes = 0;
    while (slashes < i && t[i - 1 - slashes] == '\\') ++slashes;
    if (slashes % 2 == 1) continue;
    dollarZero_->push_back(i);
  }
}

void TPerlLexer::Push(char close, bool code, TPerlExpect after, uint8_t cont, uint8_t head) {
  stack_.push_back(TPerlBracket{close, code, after, cont, head});
}

// "() { $name }" after an anonymous sub, a closure perl makes a constant: the name.
std::string_view TPerlLexer::ConstantClosureAt(size_t p) const {
  // Blanks, line breaks and comments may stand between the parts, and a ";" before "}" is allowed:
  // "() { $x; }" gives "$x". The view points into the text; any other shape gives an empty view.
  p = SkipSpaceAndComments(p);
  if (At(p) != '(') return {};
  p = SkipSpaceAndComments(p + 1);
  if (At(p) != ')') return {};
  p = SkipSpaceAndComments(p + 1);
  if (At(p) != '{') return {};
  p = SkipSpaceAndComments(p + 1);
  if (At(p) != '$' || !IsIdFirst(At(p + 1))) return {};
  const size_t name = p;
  p += 2;
  while (IsWordChar(At(p))) ++p;
  std::string_view found(text_->data() + name, p - name);
  p = SkipSpaceAndComments(p);
  if (At(p) == ';') p = SkipSpaceAndComments(p + 1);
  return At(p) == '}' ? found : std::string_view();
}

// The scalars declared by "my" or "state" at P: $x, or ($x, @y, $z).
void TPerlLexer::NoteDeclarations(size_t p) {
  // Without a parenthesis only a "$" right at P is taken; a list is read up to ")" or ";" within
  // 512 bytes. Only scalars are noted ("@y" is passed over), each with the current stack depth,
  // which LexClose uses to drop them when their block closes.
  p = SkipBlanks(p);
  const bool list = At(p) == '(';
  const size_t end = list ? std::min(text_->size(), p + 512) : p + 1;
  for (size_t i = p; i < end && At(i) != ')' && At(i) != ';'; ++i) {
    if (At(i) != '$' || !IsIdFirst(At(i + 1))) continue;
    size_t e = i + 1;
    while (IsWordChar(At(e))) ++e;
    lexicals_.push_back({std::string_view(text_->data() + i, e - i), stack_.size()});
    i = e - 1;
  }
}

// ---- tokens ----------------------------------------------------------------------------

TPerlToken TPerlLexer::Next() {
  // Flags meant for one token (cont_, lopFirst_, arrow_, afterLabel_) are copied and cleared
  // before lexing, so they act on this token and no later one. Whether the token starts a
  // statement is judged from the state before it is read, and its end is kept at least one byte
  // past its start, so every call moves forward.
  TPerlToken tok;
  tok.start = tok.end = pos_;
  tok.depth = static_cast<int>(stack_.size());
  if (AtEnd()) {
    ended_ = true;
    return tok;
  }
  tok.lineFirst = !lineHasToken_;
  const bool statement = tok.lineFirst && expect_ == TPerlExpect::Statement && InCode() &&
                         !afterLabel_;
  const uint8_t cont = cont_;
  const bool bareKey = bareKeyNext_;
  const bool lop = lopFirst_;
  const bool arrow = arrow_;
  cont_ = 0;
  afterLabel_ = lopFirst_ = arrow_ = contHit_ = lineEndsToken_ = false;
  LexToken(tok, cont, lop, arrow);
  // bareKeyNext_ survives only a word, a name or a "-" (as in {-key}); any other token ends it.
  if (bareKey && tok.kind != TPerlTokenKind::Word && tok.kind != TPerlTokenKind::Name &&
      (*text_)[tok.start] != '-')
    bareKeyNext_ = false;
  if (tok.kind == TPerlTokenKind::End) {
    ended_ = true;
    tok.end = tok.start;
    return tok;
  }
  tok.end = std::max(pos_, tok.start + 1);
  pos_ = tok.end;
  // A continuation word such as else after "}", or a token in a suppressed region, gets no
  // statement start.
  tok.statementStart = statement && !contHit_ && !StepsSuppressed();
  // A format body runs through its line end, so the token after it opens a new line.
  lineHasToken_ = !lineEndsToken_;
  SkipSpace();
  return tok;
}

void TPerlLexer::LexToken(TPerlToken& tok, uint8_t cont, bool lop, bool arrow) {
  const std::string& t = *text_;
  const unsigned char c = t[pos_];
  const char c1 = At(pos_ + 1);
  const char c2 = At(pos_ + 2);
  const bool operatorPos = expect_ == TPerlExpect::Operator;
  tok.kind = TPerlTokenKind::Operator;
  auto op = [&](size_t len, TPerlExpect next) {
    pos_ += len;
    expect_ = next;
  };
  // A word may also begin with "::", as in ::foo.
  if (IsIdFirst(c) || (c == ':' && c1 == ':' && IsIdFirst(c2))) {
    LexWord(tok, cont, lop, arrow);
    return;
  }
  // A "." before a digit is a number only where a term is expected: ".5" is a number, while in
  // "$x.5" the "." concatenates.
  if (IsDigit(c) || (c == '.' && IsDigit(c1) && !operatorPos)) {
    LexNumber(tok);
    return;
  }
  switch (c) {
    // NUL (also what CharAt gives past the end), ^D and ^Z end the script, as __END__ does.
    case '\0': case '\x04': case '\x1a':
      tok.kind = TPerlTokenKind::End;
      endMarker_ = true;
      return;
    case '$':
      LexDollar(tok, lop);
      return;
    case '@': case '%': case '&': case '*':
      LexSigil(tok, static_cast<char>(c));
      return;
    // Double quotes and backticks interpolate, so they are searched for $0; single quotes are not.
    case '"': case '`': case '\'': {
      size_t start = pos_ + 1;
      pos_ = ScanPart(t, start, static_cast<char>(c));
      if (c != '\'') NoteDollarZero(start, pos_);
      tok.kind = TPerlTokenKind::Quote;
      expect_ = TPerlExpect::Operator;
      return;
    }
    case '/':
      // Where an operator is expected "/" divides (/, /=, //, //=); after shift or pop "//" is
      // defined-or; otherwise it opens a pattern whose flags are passed. "shift // 0" takes the
      // first branch, "split /,/" the second.
      if (operatorPos || (expect_ == TPerlExpect::TermOrDorDor && c1 == '/')) {
        op(c1 == '/' ? (c2 == '=' ? 3 : 2) : (c1 == '=' ? 2 : 1), TPerlExpect::Term);
      } else {
        size_t start = pos_ + 1;
        pos_ = ScanPart(t, start, '/');
        NoteDollarZero(start, pos_);
        while (pos_ < t.size() && IsAlpha(t[pos_])) ++pos_;
        tok.kind = TPerlTokenKind::Quote;
        expect_ = TPerlExpect::Operator;
      }
      return;
    case '<':
      LexLess(tok);
      return;
    case '-':
      LexMinus(tok);
      return;
    case '{':
      LexOpenBrace(tok);
      return;
    case '(': {
      // The head kind left by if, a loop word, catch or a signature goes on the bracket, so its
      // ")" leads into a block.
      uint8_t head = headPending_;
      // A second parenthesis straight after a loop head, as in "for my ($k, $v) (%h)", is a loop
      // head too.
      if (!head && expect_ == TPerlExpect::Block && lastHead_ == kHeadLoop) head = kHeadLoop;
      headPending_ = 0;
      Push(')', false, TPerlExpect::Operator, 0, head);
      tok.kind = TPerlTokenKind::Open;
      op(1, TPerlExpect::Term);
      return;
    }
    case '[':
      Push(']', false, TPerlExpect::Operator);
      tok.kind = TPerlTokenKind::Open;
      op(1, TPerlExpect::Term);
      return;
    case ')': case ']': case '}':
      LexClose(tok, static_cast<char>(c));
      return;
    case ';':
      // A head word whose "(" never came must not mark a later parenthesis.
      headPending_ = 0;
      op(1, TPerlExpect::Statement);
      return;
    case ',':
      op(1, TPerlExpect::Term);
      return;
    case '?':
      op(1, TPerlExpect::Term);
      return;
    case ':':
      // Where a block is expected, as after a sub name, ":" opens attributes; otherwise it is the
      // ternary colon or "::".
      if (expect_ == TPerlExpect::Block) {
        ++pos_;
        LexAttributes();
        return;
      }
      op(c1 == ':' ? 2 : 1, TPerlExpect::Term);
      return;
    case '=':
      op(c1 == '=' || c1 == '~' || c1 == '>' ? 2 : 1, TPerlExpect::Term);
      return;
    case '!':
      op(c1 == '=' || c1 == '~' ? 2 : 1, TPerlExpect::Term);
      return;
    case '>':
      op(c1 == '>' ? (c2 == '=' ? 3 : 2) : (c1 == '=' ? 2 : 1), TPerlExpect::Term);
      return;
    case '~':
      op(c1 == '~' || c1 == '.' ? 2 : 1, TPerlExpect::Term);
      return;
    case '\\':
      op(1, TPerlExpect::Term);
      return;
    case '^':
    case '|': {
      size_t len = 1;
      // Doubled, ^^ or || take two bytes and three with "="; otherwise ^=, |=, ^. and |. take two
      // and ^.= or |.= three. "||=" gives 3.
      if (c1 == static_cast<char>(c)) len = c2 == '=' ? 3 : 2;
      else if (c1 == '=' || c1 == '.') len = (c1 == '.' && c2 == '=') ? 3 : 2;
      op(len, TPerlExpect::Term);
      return;
    }
    case '+':
      // After an operand "++" is postfix and an operator still follows; otherwise it is prefix and
      // a term follows.
      if (c1 == '+') op(2, operatorPos ? TPerlExpect::Operator : TPerlExpect::Term);
      else op(c1 == '=' ? 2 : 1, TPerlExpect::Term);
      return;
    case '.':
      // ".." and "..." are ranges; ".=" assigns.
      if (c1 == '.') op(c2 == '.' ? 3 : 2, TPerlExpect::Term);
      else op(c1 == '=' ? 2 : 1, TPerlExpect::Term);
      return;
    default:
      ++pos_;  // a stray byte: keep what was expected
      return;
  }
}

void TPerlLexer::LexNumber(TPerlToken& tok) {
  // A 0x, 0b or 0o prefix takes every following word character, letters included. A "." starts a
  // fraction only if no second "." follows, so "1..5" stops after 1; "e" is an exponent only
  // before a digit, with an optional sign, so "1.5e-3" is one token.
  const std::string& t = *text_;
  const size_t n = t.size();
  tok.kind = TPerlTokenKind::Number;
  expect_ = TPerlExpect::Operator;
  size_t p = pos_;
  if (t[p] == '0' && (At(p + 1) == 'x' || At(p + 1) == 'X' || At(p + 1) == 'b' ||
                      At(p + 1) == 'B' || At(p + 1) == 'o' || At(p + 1) == 'O')) {
    p += 2;
    while (p < n && (IsWordChar(t[p]))) ++p;
    pos_ = p;
    return;
  }
  while (p < n && (IsDigit(t[p]) || t[p] == '_')) ++p;
  if (p < n && t[p] == '.' && At(p + 1) != '.') {
    ++p;
    while (p < n && (IsDigit(t[p]) || t[p] == '_')) ++p;
  }
  if (p < n && (t[p] == 'e' || t[p] == 'E')) {
    size_t q = p + 1;
    if (At(q) == '+' || At(q) == '-') ++q;
    if (IsDigit(At(q))) {
      p = q;
      while (p < n && (IsDigit(t[p]) || t[p] == '_')) ++p;
    }
  }
  pos_ = p;
}

void TPerlLexer::LexWord(TPerlToken& tok, uint8_t cont, bool lop, bool arrow) {
  const std::string& t = *text_;
  const size_t n = t.size();
  const size_t start = pos_;
  size_t e = start;
  // The "::" of a word like ::foo is taken before the name.
  if (t[e] == ':') e += 2;
  while (e < n && IsWordChar(t[e])) ++e;
  std::string_view simple(t.data() + start, e - start);
  // Checked on the first part: after a keyword "'" opens a quote, so print'x' stays print and a
  // string, while Foo'Bar is one name.
  const bool simpleIsKeyword = FindKeyword(simple) != nullptr;
  // Package separators: "::" always, the old "'" only after a word that is no keyword.
  for (;;) {
    if (At(e) == ':' && At(e + 1) == ':') {
      e += 2;
      while (e < n && IsWordChar(t[e])) ++e;
    } else if (At(e) == '\'' && IsIdFirst(At(e + 1)) && !simpleIsKeyword) {
      e += 1;
      while (e < n && IsWordChar(t[e])) ++e;
    } else {
      break;
    }
  }
  std::string_view word(t.data() + start, e - start);
  const KW* kw = FindKeyword(word);
  pos_ = e;
  tok.kind = TPerlTokenKind::Word;

  if (arrow || bareKeyNext_ || FatCommaAt(pos_)) {  // method, bare hash key, key before =>
    bareKeyNext_ = false;
    tok.kind = TPerlTokenKind::Name;
    expect_ = TPerlExpect::Operator;
    return;
  }
  // Version strings: v5.36.0
  if (word.size() > 1 && word[0] == 'v' &&
      std::all_of(word.begin() + 1, word.end(), [](char ch) { return IsDigit(ch); })) {
    while (At(pos_) == '.' && IsDigit(At(pos_ + 1))) {
      pos_ += 2;
      while (IsDigit(At(pos_)) || At(pos_) == '_') ++pos_;
    }
    // A version after use or require is no module name, so the expected name is dropped.
    nameNext_ = false;
    tok.kind = TPerlTokenKind::Number;
    expect_ = TPerlExpect::Operator;
    return;
  }
  // The word after use, no or require is a module name; what follows it was chosen by that
  // keyword.
  if (nameNext_) {
    nameNext_ = false;
    tok.kind = TPerlTokenKind::Name;
    expect_ = nameExpect_;
    return;
  }
  // The word matches the continuation bits of the block just closed (else after an if block), so
  // it continues that statement and is no statement start.
  if ((cont & kContElse && (word == "else" || word == "elsif")) ||
      (cont & kContContinue && word == "continue") ||
      (cont & kContCatch && (word == "catch" || word == "finally")) ||
      (cont & kContFinally && word == "finally"))
    contHit_ = true;
  // A label: WORD ":" where a statement begins.
  if (expect_ == TPerlExpect::Statement && InCode() && !(kw && *kw == KW::QuoteOp) &&
      word.find(':') == std::string_view::npos) {
    // Quote operators are excluded so s:a:b: is no label, and so are words holding "::".
    // afterLabel_ keeps a statement on the line after a lone label from counting as a new start.
    size_t p = SkipBlanks(pos_);
    if (At(p) == ':' && At(p + 1) != ':') {
      pos_ = p + 1;
      tok.kind = TPerlTokenKind::Label;
      afterLabel_ = true;
      return;
    }
  }
  // Keywords go to LexKeywordOrCall; any other word, passed there as an empty view, is guessed by
  // LexUnknownWord.
  LexKeywordOrCall(tok, kw ? word : std::string_view(), lop);
  if (!kw) LexUnknownWord(word, lop);
}

void TPerlLexer::LexKeywordOrCall(TPerlToken& tok, std::string_view word, bool lop) {
  if (word.empty()) return;  // not a keyword: LexUnknownWord decides
  const KW kw = *FindKeyword(word);
  const bool atStatement = expect_ == TPerlExpect::Statement && InCode();
  // The next byte may lie on a later line past comments, so "BEGIN" followed by "{" on the next
  // line is still a block.
  const char next = At(SkipSpaceAndComments(pos_));
  // Sets up the block the keyword expects: what comes after its "}" and which words may continue
  // it.
  auto block = [&](TPerlExpect after, uint8_t cont) {
    expect_ = TPerlExpect::Block;
    blockAfter_ = after;
    blockCont_ = cont;
    lastHead_ = 0;
  };
  switch (kw) {
    case KW::QuoteOp:
      // If no delimiter follows, LexQuoteLike leaves the word an operand.
      LexQuoteLike(tok, pos_);
      return;
    case KW::EndMarker:
      tok.kind = TPerlTokenKind::End;
      endMarker_ = true;
      return;
    case KW::Format:
      // Only where a statement starts is format a declaration.
      if (atStatement) LexFormat(tok);
      else expect_ = TPerlExpect::Term;
      return;
    case KW::Sub:
      LexSubHeader();
      return;
    case KW::Package: {
      // package NAME VERSION: the name and an optional version are passed; then a block or ";" may
      // follow.
      size_t p = SkipSpaceAndComments(pos_);
      while (p < text_->size() && (IsWordChar((*text_)[p]) || (*text_)[p] == ':' ||
                                   (*text_)[p] == '\''))
        ++p;
      p = SkipSpaceAndComments(p);
      if (IsDigit(At(p)) || (At(p) == 'v' && IsDigit(At(p + 1)))) {
        while (p < text_->size() && (IsWordChar((*text_)[p]) || (*text_)[p] == '.')) ++p;
      }
      pos_ = p;
      block(TPerlExpect::Statement, 0);
      return;
    }
    case KW::Use:
      // A module name is expected only when a word follows, so "use 5.010" goes on as a term.
      // After use a term follows the name, for an import list; after require an operator.
      expect_ = TPerlExpect::Term;
      nameNext_ = IsIdFirst(next);
      nameExpect_ = TPerlExpect::Term;
      return;
    case KW::Require:
      expect_ = TPerlExpect::Term;
      nameNext_ = IsIdFirst(next);
      nameExpect_ = TPerlExpect::Operator;
      return;
    case KW::Phase:
      // BEGIN and the other phase words are blocks only before "{"; otherwise they are ordinary
      // words.
      if (next == '{') block(TPerlExpect::Statement, 0);
      else LexUnknownWord(word, lop);
      return;
    case KW::Cond:
    case KW::Loop:
    case KW::Given:
    case KW::When:
      // Only at a statement start do these words head a parenthesis; as modifiers (print if $x)
      // they set nothing. given and when get a plain head, which allows no continuation word.
      if (atStatement) {
        headPending_ = kw == KW::Cond ? kHeadIf : kw == KW::Loop ? kHeadLoop : kHeadPlain;
      }
      expect_ = TPerlExpect::Term;
      return;
    case KW::Elsif:
      // elsif always heads its condition, since it follows a closing "}" rather than a statement
      // start.
      headPending_ = kHeadIf;
      expect_ = TPerlExpect::Term;
      return;
    case KW::Else:
      block(TPerlExpect::Statement, 0);
      return;
    case KW::Continue:
    case KW::Default:
    case KW::Finally:
      // Without a block, continue, default, finally and defer are taken as operands.
      if (next == '{') block(TPerlExpect::Statement, 0);
      else expect_ = TPerlExpect::Operator;
      return;
    case KW::DoEval:
      // do and eval with a block yield a value, so an operator follows the "}" (do {...} while
      // ...); otherwise their argument follows.
      if (next == '{') block(TPerlExpect::Operator, 0);
      else expect_ = TPerlExpect::Term;
      return;
    case KW::Try:
      // The try block lets catch and finally continue its statement; try with no block is an
      // ordinary word.
      if (next == '{') block(TPerlExpect::Statement, kContCatch);
      else LexUnknownWord(word, lop);
      return;
    case KW::Catch:
      // catch ($e) heads a parenthesis whose block then allows finally; catch { ... } allows
      // finally directly.
      if (next == '(') {
        headPending_ = kHeadCatch;
        expect_ = TPerlExpect::Term;
      } else if (next == '{') {
        block(TPerlExpect::Statement, kContFinally);
      } else {
        LexUnknownWord(word, lop);
      }
      return;
    case KW::ListRef:
      // print and the like may take a block or a handle first: "{" becomes a block, and lopFirst_
      // lets the next word or scalar be a handle, as in print STDERR ... or print $fh ....
      expect_ = TPerlExpect::Ref;
      lopFirst_ = true;
      return;
    case KW::MapGrep:
      // map and grep take a block first but no handle.
      expect_ = TPerlExpect::Ref;
      return;
    case KW::InfixWord:
      // x is repetition only where an operator is expected; elsewhere it is an ordinary word. "x="
      // (as in $s x= 3) is taken whole unless the "=" begins "==", "=~" or "=>".
      if (word == "x" && expect_ != TPerlExpect::Operator) {
        LexUnknownWord(word, lop);
        return;
      }
      tok.kind = TPerlTokenKind::Operator;
      if (word == "x" && At(pos_) == '=' && At(pos_ + 1) != '=' && At(pos_ + 1) != '~' &&
          At(pos_ + 1) != '>')
        ++pos_;
      expect_ = TPerlExpect::Term;
      return;
    case KW::Not:
      tok.kind = TPerlTokenKind::Operator;
      expect_ = TPerlExpect::Term;
      return;
    case KW::NoArgs:
      // These take no argument, so "time / 2" divides.
      expect_ = TPerlExpect::Operator;
      return;
    case KW::DorDor:
      expect_ = TPerlExpect::TermOrDorDor;
      return;
    case KW::Declare:
      // Only my and state declarations are noted; our and local are not.
      if (word == "my" || word == "state") NoteDeclarations(pos_);
      expect_ = TPerlExpect::Term;
      return;
    case KW::Return:
    case KW::Builtin:
      expect_ = TPerlExpect::Term;
      return;
  }
}

// A word perl would look up as a sub, a handle, a class or a constant. Perl knows which
// subs exist; here the text after the word decides.
void TPerlLexer::LexUnknownWord(std::string_view word, bool lop) {
  // Tried in order: a word operator after an operand, a handle after print and the like, then the
  // first byte after blanks on the same line. Where no case fits an operator is expected, so
  // "CONST + 1" adds.
  const std::string& t = *text_;
  // "x3" after an operand: repetition by a count.
  if (expect_ == TPerlExpect::Operator && IsInfixWord(word)) {
    // Only x with digits gets here: in "$s x3" the count is inside the word, so an operator
    // follows.
    expect_ = word == "x" ? TPerlExpect::Term : TPerlExpect::Operator;
    return;
  }
  if (lop) {  // print STDERR ..., sort byname @list
    expect_ = TPerlExpect::Term;
    return;
  }
  const size_t p = SkipBlanks(pos_);
  const char c = At(p);
  const char c1 = At(p + 1);
  const bool spaced = p > pos_;
  expect_ = TPerlExpect::Operator;
  // WORD( is a call with arguments.
  if (c == '(') {
    expect_ = TPerlExpect::Term;
  } else if (c == '{' && (spaced || word.find(':') == std::string_view::npos)) {
    // first { ... } @list, try { ... } catch { ... }: a block argument
    expect_ = TPerlExpect::Block;
    // A name holding "::" right before "{" is not taken as a block argument.
    blockAfter_ = TPerlExpect::Term;
    blockCont_ = 0;
    lastHead_ = 0;
  } else if (!spaced) {
    // WORD/2, WORD<3, WORD-1: an operator follows
  } else if (c == '$' || c == '@' || c == '"' || c == '\'' || c == '`' || c == '\\' ||
             IsDigit(c)) {
    // A blank and then a variable, quote, backslash or digit: the word is a list operator with
    // arguments.
    expect_ = TPerlExpect::Term;
  } else if (IsIdFirst(c)) {
    // Another word after a blank is an argument unless it is infix: "foo bar" calls foo with bar,
    // "foo eq $x" compares.
    size_t e = p;
    while (e < t.size() && IsWordChar(t[e])) ++e;
    if (!IsInfixWord(std::string_view(t.data() + p, e - p))) expect_ = TPerlExpect::Term;
  } else if (c == '/') {
    // A word with a lowercase letter before "/" and a non-blank starts a pattern (split /,/); an
    // all-uppercase word divides, as in "MAX /2".
    bool lower = std::any_of(word.begin(), word.end(), [](char ch) { return IsLower(ch); });
    if (lower && c1 != ' ' && c1 != '=' && c1 != '/' && c1 != '\t') expect_ = TPerlExpect::Term;
  } else if (c == '<') {
    // <<"X", <<~X or <<X is a here-document argument, <FH>, <$fh> or <> a readline argument; any
    // other "<" compares.
    if (c1 == '<' && (At(p + 2) == '"' || At(p + 2) == '\'' || At(p + 2) == '~' ||
                      IsIdFirst(At(p + 2))))
      expect_ = TPerlExpect::Term;
    else if (c1 == '$' || IsIdFirst(c1) || c1 == '>') {
      size_t q = p + 1;
      if (At(q) == '$') ++q;
      while (q < t.size() && IsWordChar(t[q])) ++q;
      if (At(q) == '>') expect_ = TPerlExpect::Term;
    }
  } else if ((c == '%' || c == '&' || c == '*') && (IsIdFirst(c1) || c1 == '$' || c1 == '{')) {
    // %name, &name, *name, %$x or %{...}: an argument, not modulo, bitwise and or multiplication.
    expect_ = TPerlExpect::Term;
  }
}

void TPerlLexer::LexQuoteLike(TPerlToken& tok, size_t wordEnd) {
  const std::string& t = *text_;
  // Walks back from the end of the word to its start, since SkipQuoteLikeOperator reads the
  // operator name itself. Interpolated parts are collected only when $0 offsets are wanted.
  size_t start = wordEnd;
  while (start > 0 && IsWordChar(t[start - 1])) --start;
  std::vector<std::pair<size_t, size_t>> parts;
  size_t end = SkipQuoteLikeOperator(t, start, dollarZero_ ? &parts : nullptr);
  if (end == start) {  // no delimiter: a plain word after all
    expect_ = TPerlExpect::Operator;
    return;
  }
  for (auto [from, to] : parts) NoteDollarZero(from, to);
  pos_ = end;
  tok.kind = TPerlTokenKind::Quote;
  expect_ = TPerlExpect::Operator;
}

// format NAME =
// picture lines
// .
void TPerlLexer::LexFormat(TPerlToken& tok) {
  // Reads a whole format declaration as one token: "NAME =" (not "==" or "=>") and picture lines
  // up to a line holding only "." and blanks, or to the end of the text. Without that "=" a term
  // follows the word.
  const std::string& t = *text_;
  const size_t n = t.size();
  size_t p = SkipBlanks(pos_);
  while (p < n && (IsWordChar(t[p]) || t[p] == ':')) ++p;
  p = SkipBlanks(p);
  if (At(p) != '=' || At(p + 1) == '=' || At(p + 1) == '>') {
    expect_ = TPerlExpect::Term;
    return;
  }
  size_t lineEnd = t.find('\n', p);
  p = lineEnd == std::string::npos ? n : lineEnd + 1;
  while (p < n) {
    size_t end = t.find('\n', p);
    if (end == std::string::npos) end = n;
    size_t q = p;
    if (At(q) == '.') {
      ++q;
      while (q < end && IsSpaceNotLineFeed(t[q])) ++q;
      if (q == end) {
        p = end < n ? end + 1 : n;
        break;
      }
    }
    p = end < n ? end + 1 : n;
  }
  pos_ = p;
  tok.kind = TPerlTokenKind::Quote;
  // The token runs through its last line break, so a statement may begin next, and lineEndsToken_
  // makes the next token first on its line.
  expect_ = TPerlExpect::Statement;
  lineEndsToken_ = true;
}

// sub NAME PROTOTYPE ATTRIBUTES {, or a signature in place of the prototype.
void TPerlLexer::LexSubHeader() {
  // pos_ moves past a name only; a parenthesis after it is left for later tokens unless it is a
  // prototype. A named sub's block ends a statement; an anonymous sub's block is a value, so an
  // operator follows its "}".
  const std::string& t = *text_;
  const size_t n = t.size();
  size_t p = SkipSpaceAndComments(pos_);
  bool named = false;
  if (IsIdFirst(At(p)) || (At(p) == ':' && At(p + 1) == ':')) {
    named = true;
    while (p < n && (IsWordChar(t[p]) || t[p] == ':' ||
                     (t[p] == '\'' && IsIdFirst(At(p + 1)))))
      ++p;
    pos_ = p;
    p = SkipSpaceAndComments(p);
  }
  expect_ = TPerlExpect::Block;
  blockAfter_ = named ? TPerlExpect::Statement : TPerlExpect::Operator;
  blockCont_ = 0;
  lastHead_ = 0;
  if (std::string_view closure = named ? std::string_view() : ConstantClosureAt(pos_);
      !closure.empty()) {
    // For sub () { $x } the newest lexical of that name, the one in scope, decides: declared at
    // depth 0 it sets suppressRest_, deeper it lowers suppressAbove_ to its depth minus one, which
    // LexClose clears once the stack shrinks to that level.
    for (size_t i = lexicals_.size(); i-- > 0;) {
      if (lexicals_[i].name != closure) continue;
      if (lexicals_[i].depth == 0) suppressRest_ = true;
      else suppressAbove_ = std::min(suppressAbove_, lexicals_[i].depth - 1);
      break;
    }
  }
  if (At(p) == '(') {
    // Contents made only of prototype characters form a prototype, passed whole: "($$)" and "()"
    // are prototypes, "($x, $y)" is a signature, whose "(" becomes a head so its ")" leads into
    // the block.
    size_t close = t.find(')', p);
    bool prototype = close != std::string::npos;
    for (size_t i = p + 1; prototype && i < close; ++i)
      prototype = std::string_view("$@%&*;\\[]_+ \t\r\n").find(t[i]) != std::string_view::npos;
    if (prototype) pos_ = close + 1;
    else headPending_ = kHeadSignature;
  }
}

// Attribute lists: ":lvalue :method", ":prototype($)".
void TPerlLexer::LexAttributes() {
  // Called after the first ":" was taken; passes names with an optional parenthesized argument,
  // nesting counted, each possibly preceded by another ":". It stops before the first byte that
  // starts no name, such as "{", leaving expect_ at Block.
  const std::string& t = *text_;
  for (;;) {
    size_t p = SkipSpaceAndComments(pos_);
    if (At(p) == ':' && At(p + 1) != ':') p = SkipSpaceAndComments(p + 1);
    if (!IsIdFirst(At(p))) return;
    while (p < t.size() && IsWordChar(t[p])) ++p;
    if (At(p) == '(') p = ScanPart(t, p + 1, '(');
    pos_ = p;
  }
}

void TPerlLexer::LexDollar(TPerlToken& tok, bool lop) {
  const std::string& t = *text_;
  const size_t n = t.size();
  const size_t start = pos_;
  size_t p = pos_ + 1;
  const char c = At(p);
  tok.kind = TPerlTokenKind::Variable;
  // "::" and word characters extend the name; the old "'" separator only after the first character
  // and before a name start.
  auto name = [&](size_t q) {
    for (;;) {
      if (At(q) == ':' && At(q + 1) == ':') q += 2;
      else if (IsWordChar(At(q))) ++q;
      else if (At(q) == '\'' && IsIdFirst(At(q + 1)) && q > p) ++q;
      else return q;
    }
  };
  auto operatorWord = [&](TPerlExpect next) {  // "$" or "$#" before a nested variable
    tok.kind = TPerlTokenKind::Operator;
    expect_ = next;
  };
  // For $#{ expr } and $#$x, "$#" becomes a prefix with a term next; $#name and a bare "$#" are
  // single variables.
  if (c == '#') {
    const char d = At(p + 1);
    if (d == '{') {
      pos_ = p + 2;
      Push('}', false, TPerlExpect::Operator);
      operatorWord(TPerlExpect::Term);
      return;
    }
    if (d == '$') {
      pos_ = p + 1;
      operatorWord(TPerlExpect::Term);
      return;
    }
    pos_ = (IsIdFirst(d) || (d == ':' && At(p + 2) == ':')) ? name(p + 1) : p + 1;
    expect_ = TPerlExpect::Operator;
    return;
  }
  // In $$name or $${...} the first "$" is a prefix and the rest lexes as its own token; "$$" alone
  // is the process id.
  if (c == '$') {
    const char d = At(p + 1);
    if (IsIdFirst(d) || d == '{' || d == '$' || (d == ':' && At(p + 2) == ':')) {
      pos_ = p;
      operatorWord(TPerlExpect::Term);
      return;
    }
    pos_ = p + 1;  // $$, the process id
    AfterScalar(lop);
    return;
  }
  // ${^NAME} and ${name} are single variables; any other "${" opens a block whose value is
  // dereferenced.
  if (c == '{') {
    size_t q = SkipBlanks(p + 1);
    if (At(q) == '^') {
      size_t close = t.find('}', q);
      pos_ = close == std::string::npos ? n : close + 1;
      AfterScalar(lop);
      return;
    }
    if (IsIdFirst(At(q))) {
      size_t e = SkipBlanks(name(q));
      if (At(e) == '}') {
        pos_ = e + 1;
        AfterScalar(lop);
        return;
      }
    }
    pos_ = p + 1;
    Push('}', false, TPerlExpect::Operator);
    operatorWord(TPerlExpect::Term);
    return;
  }
  // $^W and the like: a caret and one more character.
  if (c == '^' && (IsAlpha(At(p + 1)) || std::string_view("[]^_?\\").find(At(p + 1)) !=
                                              std::string_view::npos)) {
    pos_ = p + 2;
  } else if (IsIdFirst(c) || (c == ':' && At(p + 1) == ':')) {
    pos_ = name(p);
  } else if (IsDigit(c)) {
    size_t q = p;
    while (q < n && IsDigit(t[q])) ++q;
    // Only a lone "$0" is recorded: not $01, and not right after a word character or "$".
    if (c == '0' && q == p + 1 && dollarZero_ && !IsWordChar(At(q)) &&
        !(start > 0 && (IsWordChar(t[start - 1]) || t[start - 1] == '$')))
      dollarZero_->push_back(start);
    pos_ = q;
  } else if (c != '\0' && std::string_view("&`'+!@/\\,;.<>()[]|?:^=~%-\"").find(c) !=
                              std::string_view::npos) {
    pos_ = p + 1;
  } else {
    pos_ = p;  // a lone "$": the name follows after blanks
    operatorWord(TPerlExpect::Term);
    return;
  }
  AfterScalar(lop);
}

// After a scalar: normally an operator, but "print $fh LIST" makes the variable a handle.
void TPerlLexer::AfterScalar(bool lop) {
  // Only after print and the like, and only when a blank follows, can the scalar be a handle. Then
  // what comes after decides: "print $fh $x" or "print $fh -1" expects a term, while "print $x +
  // 1" or "print $x -= 1" keeps an operator.
  expect_ = TPerlExpect::Operator;
  if (!lop || !IsSpaceNotLineFeed(At(pos_))) return;
  const std::string& t = *text_;
  size_t p = SkipBlanks(pos_);
  const char c = At(p);
  const char c1 = At(p + 1);
  auto term = [&] { expect_ = TPerlExpect::Term; };
  if (c == '$' || c == '@' || c == '"' || c == '\'' || c == '`' || c == 'q') {
    term();
  } else if ((c == '&' || c == '*' || c == '<' || c == '%') && IsIdFirst(c1)) {
    term();
  } else if (IsIdFirst(c)) {
    size_t e = p;
    while (e < t.size() && IsWordChar(t[e])) ++e;
    if (!IsInfixWord(std::string_view(t.data() + p, e - p))) term();
  } else if (IsDigit(c) || (c == '.' && IsDigit(c1))) {
    term();
  } else if ((c == '?' || c == '-' || c == '+') && !IsSpace(c1) && c1 != '=') {
    term();
  } else if (c == '/' && !IsSpace(c1) && c1 != '=' && c1 != '/') {
    term();
  } else if (c == '<' && c1 == '<' && !IsSpace(At(p + 2)) && At(p + 2) != '=') {
    term();
  }
}

void TPerlLexer::LexSigil(TPerlToken& tok, char sigil) {
  const std::string& t = *text_;
  const size_t p = pos_ + 1;
  const char c = At(p);
  const char c1 = At(p + 1);
  // Where an operator is expected, %, & and * are operators: %=, &=, &&, &&=, &., &.=, *=, ** and
  // **=, "**=" taking 3 bytes. "@" is never an operator.
  if (expect_ == TPerlExpect::Operator && sigil != '@') {
    size_t len = 1;
    if ((sigil == '&' || sigil == '*') && c == sigil) len = c1 == '=' ? 3 : 2;
    else if (c == '=') len = 2;
    else if (sigil == '&' && c == '.') len = c1 == '=' ? 3 : 2;
    pos_ += len;
    expect_ = TPerlExpect::Term;
    return;
  }
  if (sigil == '&' && c == '&') {  // && where an operand was expected
    pos_ += c1 == '=' ? 3 : 2;
    expect_ = TPerlExpect::Term;
    return;
  }
  // @{, %{, &{ or *{ dereference a block.
  if (c == '{') {
    pos_ = p + 1;
    Push('}', false, TPerlExpect::Operator);
    expect_ = TPerlExpect::Term;
    return;
  }
  if (c == '$') {  // @$x, %$x, &$x, *$x
    pos_ = p;
    expect_ = TPerlExpect::Term;
    return;
  }
  tok.kind = TPerlTokenKind::Variable;
  expect_ = TPerlExpect::Operator;
  if (IsIdFirst(c) || (c == ':' && c1 == ':')) {
    size_t q = p;
    for (;;) {
      if (At(q) == ':' && At(q + 1) == ':') q += 2;
      else if (IsWordChar(At(q))) ++q;
      else if (At(q) == '\'' && IsIdFirst(At(q + 1))) ++q;
      else break;
    }
    pos_ = q;
    return;
  }
  // %^H and the like.
  if (sigil == '%' && c == '^' && IsAlpha(c1)) {
    pos_ = p + 2;
    return;
  }
  // @-, @+, %-, %+ and %! are punctuation variables.
  if ((sigil == '@' || sigil == '%') && (c == '-' || c == '+' || (sigil == '%' && c == '!'))) {
    pos_ = p + 1;
    return;
  }
  // Any other sigil stands alone as a prefix and a term follows.
  tok.kind = TPerlTokenKind::Operator;
  pos_ = p;
  expect_ = TPerlExpect::Term;
  (void)t;
}

// "{": a code block, a hash constructor or a subscript, as perl would guess.
void TPerlLexer::LexOpenBrace(TPerlToken& tok) {
  // Chooses what "{" opens from expect_. The token's depth is taken before the push, so "{" and
  // its "}" share one depth.
  tok.kind = TPerlTokenKind::Open;
  const size_t after = pos_ + 1;
  switch (expect_) {
    case TPerlExpect::Block:
      // After a head, a sub, else, do and the like, a code block: its "}" brings back blockAfter_
      // and the continuation words of blockCont_.
      Push('}', true, blockAfter_, blockCont_);
      expect_ = TPerlExpect::Statement;
      lastHead_ = 0;
      break;
    case TPerlExpect::Statement:  // a bare block
    case TPerlExpect::Ref:        // the block of map, grep, sort or a print handle
      if (BraceIsHash(after)) {
        Push('}', false, TPerlExpect::Operator);
        expect_ = TPerlExpect::Term;
      } else if (expect_ == TPerlExpect::Statement) {
        // A bare block may be followed by continue.
        Push('}', true, TPerlExpect::Statement, kContContinue);
      } else {
        // A block after map, grep, sort or print is an argument, so a term follows its "}".
        Push('}', true, TPerlExpect::Term);
      }
      // Only a code block just pushed holds statements; a hash constructor expects a term.
      if (stack_.back().code) expect_ = TPerlExpect::Statement;
      break;
    case TPerlExpect::Operator: {  // subscript; a lone word in it is a string
      Push('}', false, TPerlExpect::Operator);
      // $h{key} or $h{-key}: a lone word before "}" becomes a bare key.
      size_t p = SkipBlanks(after);
      if (At(p) == '-') p = SkipBlanks(p + 1);
      if (IsIdFirst(At(p))) {
        while (IsWordChar(At(p))) ++p;
        if (At(SkipBlanks(p)) == '}') bareKeyNext_ = true;
      }
      expect_ = TPerlExpect::Term;
      break;
    }
    default:
      // Where a term is expected, "{" builds an anonymous hash.
      Push('}', false, TPerlExpect::Operator);
      expect_ = TPerlExpect::Term;
      break;
  }
  pos_ = after;
}

// Perl's guess for "{" where a block may stand: a hash when, on the same line, it is empty
// or its first string or word is followed by "," or "=>".
bool TPerlLexer::BraceIsHash(size_t p) const {
  // "{ 'a', 1 }", "{ 1, 2 }" and "{ Foo, 1 }" are hashes; "{ foo, 1 }" is a block, since a
  // lowercase word may be a call; "{ foo => 1 }" is a hash again.
  const std::string& t = *text_;
  p = SkipBlanks(p);
  const char first = At(p);
  if (first == '}') return true;
  if (first == '\'' || first == '"' || first == '`') {
    ++p;
    while (p < t.size() && t[p] != first && t[p] != '\n') p += t[p] == '\\' ? 2 : 1;
    ++p;
  } else if (IsWordChar(first)) {
    while (IsWordChar(At(p))) ++p;
  } else {
    return false;
  }
  p = SkipBlanks(p);
  if (At(p) == ',' && (first == 'q' || !IsLower(first))) return true;
  return At(p) == '=' && At(p + 1) == '>';
}

void TPerlLexer::LexClose(TPerlToken& tok, char c) {
  tok.kind = TPerlTokenKind::Close;
  ++pos_;
  // The nearest open bracket with the same closer is matched and any unclosed brackets above it
  // are dropped; a closer with no opener changes only the expectation. Lexicals declared deeper
  // than the new stack go out of scope.
  size_t i = stack_.size();
  while (i > 0 && stack_[i - 1].close != c) --i;
  if (i == 0) {  // a stray closing bracket
    expect_ = TPerlExpect::Operator;
    return;
  }
  TPerlBracket b = stack_[i - 1];
  stack_.resize(i - 1);
  if (stack_.size() <= suppressAbove_) suppressAbove_ = SIZE_MAX;
  while (!lexicals_.empty() && lexicals_.back().depth > stack_.size()) lexicals_.pop_back();
  tok.depth = static_cast<int>(stack_.size());
  // A head's ")" leads into its block: continuation words come from the head kind, and a signature
  // keeps the blockAfter_ its sub header set.
  if (b.head) {
    expect_ = TPerlExpect::Block;
    if (b.head != kHeadSignature) blockAfter_ = TPerlExpect::Statement;
    blockCont_ = ContinuationOfHead(b.head);
    lastHead_ = b.head;
    return;
  }
  expect_ = b.after;
  // cont_ reaches only the next token, through Next.
  if (b.code) cont_ = b.cont;
}

void TPerlLexer::LexLess(TPerlToken& tok) {
  const std::string& t = *text_;
  const char c1 = At(pos_ + 1);
  const char c2 = At(pos_ + 2);
  // A here-document after "<<" when a quote or "~" follows, or, where a term is expected, also a
  // backtick, backslash, blank or word; "$x << 2" stays a shift. If LexHereDoc refuses, "<" is
  // lexed as below.
  if (c1 == '<' && (c2 == '"' || c2 == '\'' || c2 == '~' ||
                    (expect_ != TPerlExpect::Operator && (c2 == '`' || c2 == '\\' ||
                                                          c2 == ' ' || IsIdFirst(c2))))) {
    if (LexHereDoc(tok, pos_ + 2)) return;
  }
  if (expect_ == TPerlExpect::Operator) {
    // <, <=, <=>, << and <<=.
    size_t len = 1;
    if (c1 == '=') len = c2 == '>' ? 3 : 2;
    else if (c1 == '<') len = c2 == '=' ? 3 : 2;
    pos_ += len;
    expect_ = TPerlExpect::Term;
    return;
  }
  if (c1 == '<' && c2 == '>' && At(pos_ + 3) == '>') {  // <<>>
    pos_ += 4;
    tok.kind = TPerlTokenKind::Quote;
    expect_ = TPerlExpect::Operator;
    return;
  }
  // <FH>, <$fh>, <*.c>: up to ">" on the same line (a long search is no readline).
  size_t limit = std::min(t.size(), pos_ + 4096);
  for (size_t p = pos_ + 1; p < limit && t[p] != '\n'; ++p) {
    if (t[p] == '>') {
      pos_ = p + 1;
      tok.kind = TPerlTokenKind::Quote;
      expect_ = TPerlExpect::Operator;
      return;
    }
    if (t[p] == '<' || t[p] == ';') break;
  }
  // A "<" or ";" before any ">", or no ">" on the line, rules out a readline; "<" is then an
  // operator with a term next.
  pos_ += (c1 == '<' || c1 == '=') ? 2 : 1;
  expect_ = TPerlExpect::Term;
}

// A here-document introducer after "<<" at P: <<"X", <<'X', <<`X`, <<\X, <<X, <<~X, << "X".
bool TPerlLexer::LexHereDoc(TPerlToken& tok, size_t p) {
  // A quoted terminator must close on the same line, and blanks may precede it only when quoted,
  // so "<< X" is refused. Single quotes and "\X" turn interpolation off. The body is read by
  // SkipSpace after the line ends, so the token itself is only the introducer.
  const std::string& t = *text_;
  TPerlHereDoc doc;
  if (At(p) == '~') {
    doc.indented = true;
    ++p;
  }
  size_t q = SkipBlanks(p);
  const char quote = At(q);
  if (quote == '"' || quote == '\'' || quote == '`') {
    size_t close = q + 1;
    while (close < t.size() && t[close] != quote && t[close] != '\n') ++close;
    if (At(close) != quote) return false;
    doc.terminator.assign(t, q + 1, close - q - 1);
    doc.interpolates = quote != '\'';
    pos_ = close + 1;
  } else {
    bool literal = At(p) == '\\';
    if (literal) ++p;
    if (!IsIdFirst(At(p))) return false;
    size_t e = p;
    while (e < t.size() && IsWordChar(t[e])) ++e;
    doc.terminator.assign(t, p, e - p);
    doc.interpolates = !literal;
    pos_ = e;
  }
  hereDocs_.push_back(std::move(doc));
  tok.kind = TPerlTokenKind::HereDoc;
  expect_ = TPerlExpect::Operator;
  return true;
}

void TPerlLexer::LexMinus(TPerlToken& tok) {
  const char c1 = At(pos_ + 1);
  const char c2 = At(pos_ + 2);
  if (c1 == '>') {  // -> and what may follow it (also after shift and pop)
    {
      pos_ += 2;
      const char d = At(pos_);
      const char d1 = At(pos_ + 1);
      // ->[, ->{ and ->( subscript or call; ->@*, ->%*, ->$*, ->&*, ->** and ->$#* dereference
      // whole; ->@[ and ->@{ (also with %) take the sigil and leave the bracket for the next
      // token; ->name makes the next word a method name.
      if (d == '[' || d == '{' || d == '(') {
        expect_ = TPerlExpect::Operator;
      } else if ((d == '@' || d == '%' || d == '$' || d == '&' || d == '*') && d1 == '*') {
        pos_ += 2;
        expect_ = TPerlExpect::Operator;
      } else if (d == '$' && d1 == '#' && At(pos_ + 2) == '*') {
        pos_ += 3;
        expect_ = TPerlExpect::Operator;
      } else if ((d == '@' || d == '%') && (d1 == '[' || d1 == '{')) {
        pos_ += 1;
        expect_ = TPerlExpect::Operator;
      } else if (IsIdFirst(d)) {
        arrow_ = true;
        expect_ = TPerlExpect::Operator;
      } else {
        expect_ = TPerlExpect::Term;  // ->$method
      }
      return;
    }
  }
  if (expect_ == TPerlExpect::Operator) {
    // Postfix "--" keeps an operator expected; "-=" and "-" want a term.
    if (c1 == '-') {
      pos_ += 2;
      return;
    }
    pos_ += c1 == '=' ? 2 : 1;
    expect_ = TPerlExpect::Term;
    return;
  }
  if (c1 == '-') {
    pos_ += 2;
    expect_ = TPerlExpect::Term;
    return;
  }
  // A file test such as "-e $f": one letter not followed by a word character or "=>", and not a
  // bare key like $h{-f}.
  if (!bareKeyNext_ && IsFileTestLetter(c1) && !IsWordChar(c2) && !FatCommaAt(pos_ + 2)) {
    pos_ += 2;
    expect_ = TPerlExpect::Term;
    return;
  }
  (void)tok;
  // Otherwise unary minus.
  pos_ += 1;
  expect_ = TPerlExpect::Term;
}
