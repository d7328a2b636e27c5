/*
 * Feeds the lexer through a stack of nested texts. The script sits at the bottom, and #include
 * files and macro replacements are pushed above it by Nest; CChar pops each one once it has been
 * read to its end. NextChar loops over blanks, line ends, comments, directives and macro names
 * until a character that starts a lexeme remains. Peek, Rest and Advance work only on the
 * innermost text. Conditionals keep a stack of saved skipping flags. Recursion is refused by
 * comparing each new entry's kind and key with every open entry, and every nesting counts toward
 * one expansion limit.
 */
#include "highlighter/script/script_preprocessor.h"

#include <filesystem>

#include "base/char_class.h"
#include "base/string_scanner.h"
#include "highlighter/script/word_store.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

namespace {
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Counts the leading word characters, giving 0 for empty text; "abc+1" gives 3.
size_t WordLength(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && IsWordChar(static_cast<unsigned char>(text[n]))) ++n;
  return n;
}

// Reads a whole regular file; false when there is none or it cannot be read. Devices and
// pipes are refused, so that an include can never wait for input.
bool ReadIncludeFile(const std::string& path, std::string& text) {
  std::error_code ec;
  // With the error_code overload, a missing or unreachable path gives false instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  try {
    TMemoryStream file;
    file.LoadFromFile(path);
    text = file.TakeBytes();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

std::string CanonicalKey(const std::string& path) {
  std::error_code ec;
  // weakly_canonical resolves dot segments and the part of the path that exists, so two spellings
  // of one file give one recursion key; if it fails, the path as given is the key.
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : canonical.string();
}

enum class Directive { None, Define, Ifdef, Ifndef, Else, Endif, Include };

// Names are matched exactly and case-sensitively, so "#Define" is no directive.
Directive DirectiveNamed(std::string_view name) {
  if (name == "define") return Directive::Define;
  if (name == "ifdef") return Directive::Ifdef;
  if (name == "ifndef") return Directive::Ifndef;
  if (name == "else") return Directive::Else;
  if (name == "endif") return Directive::Endif;
  if (name == "include") return Directive::Include;
  return Directive::None;
}
}  // namespace

// A CR already present is copied as is, and an LF right after a CR is dropped, so "a\r\nb\nc\rd"
// becomes "a\rb\rc\rd".
std::string NormaliseLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      if (i == 0 || text[i - 1] != '\r') out += '\r';
    } else {
      out += c;
    }
  }
  return out;
}

TSymPreprocessor::TSymPreprocessor(std::string script, std::string baseFolder, TWordStore& macros)
    : macros_(macros), baseFolder_(std::move(baseFolder)) {
  NestEntry e;
  e.kind = Kind::Script;
  e.text = NormaliseLineEnds(script);
  // CChar never pops this bottom entry, so nest_ is never empty and back() is always valid.
  nest_.push_back(std::move(e));
}

int TSymPreprocessor::CChar() {
  // Expansions that end at the same place all end together.
  while (nest_.size() > 1 && nest_.back().pos >= nest_.back().text.size()) nest_.pop_back();
  return Peek();
}

int TSymPreprocessor::Peek(size_t ahead) const {
  const NestEntry& top = nest_.back();
  if (top.pos + ahead >= top.text.size()) return -1;
  return static_cast<unsigned char>(top.text[top.pos + ahead]);
}

std::string_view TSymPreprocessor::Rest() const {
  const NestEntry& top = nest_.back();
  return std::string_view(top.text).substr(top.pos);
}

void TSymPreprocessor::Advance(size_t n) {
  NestEntry& top = nest_.back();
  // The clamp keeps pos at most at the text's end when a caller passes a count that runs past it.
  n = std::min(n, top.text.size() - top.pos);
  // Macro texts count no lines or columns, since their position is the anchor; after
  // NormaliseLineEnds, CR is the only line end counted.
  if (top.kind != Kind::Macro) {
    for (size_t i = top.pos; i < top.pos + n; ++i) {
      if (top.text[i] == '\r') {
        ++top.line;
        top.column = 0;
      } else {
        ++top.column;
      }
    }
  }
  top.pos += n;
}

TSymPosition TSymPreprocessor::Position() const {
  const NestEntry& top = nest_.back();
  if (top.kind == Kind::Macro) return top.anchor;
  // A file position carries the file's path, while the script's position has an empty name.
  return TSymPosition{top.line, top.column, top.kind == Kind::File ? top.name : std::string()};
}

void TSymPreprocessor::NextChar() {
  for (;;) {
    int c = CChar();
    if (c < 0) return;
    // Blanks and line ends are passed over here even while skipping; directives and comments are
    // still recognised, so #else and #endif can end a skip.
    if (IsBlankTabOrNoBreakSpace(c) || c == '\r' || c == '\n') {
      Advance();
    } else if (c == '#') {
      if (!RunDirective()) return;  // not a directive: the "#" is left for the lexer
    } else if (c == '/' && Peek(1) == '*') {
      SkipBlockComment();
    } else if (c == '/' && Peek(1) == '/') {
      std::string_view rest = Rest();
      // A line comment stops before its CR, which the next turn skips as a line end.
      Advance(std::min(rest.find('\r'), rest.size()));
    } else if (IsWordStart(c) && !skipping_) {
      if (!ExpandMacro()) return;  // a name that is not a macro is left for the lexer
    } else {
      return;
    }
  }
}

void TSymPreprocessor::SkipBlanks() {
  while (IsBlankTabOrNoBreakSpace(Peek())) Advance();
}

void TSymPreprocessor::SkipBlockComment() {
  TSymPosition at = Position();
  std::string_view rest = Rest();
  size_t end = rest.find("*/", 2);
  if (end == std::string_view::npos) RaiseScriptError(at, "Unterminated comment");
  Advance(end + 2);
}

bool TSymPreprocessor::ExpandMacro() {
  std::string_view rest = Rest();
  // The word comes from the innermost text only, so a name is never joined across a macro's end.
  std::string_view word = rest.substr(0, WordLength(rest));
  const std::string* text = macros_.MacroText(word);
  if (!text) return false;
  TSymPosition at = Position();
  std::string name(word);
  std::string replacement = *text;
  // The name is consumed before the replacement is pushed, so reading resumes just after the name
  // once the replacement runs out.
  Advance(name.size());
  // Keys are lower-cased, so "Foo" whose text uses "FOO" counts as recursion.
  std::string key = TSM_Lowered(name);
  Nest(Kind::Macro, std::move(name), std::move(key), std::move(replacement), at);
  return true;
}

void TSymPreprocessor::Nest(Kind kind, std::string name, std::string key, std::string text,
                            const TSymPosition& at) {
  // Only entries of the same kind are compared, so a file included again after its first copy was
  // popped is allowed.
  for (const NestEntry& e : nest_) {
    if (e.kind == kind && e.key == key)
      RaiseScriptError(at, Format("Recursive expansion of macro '%s'", kind == Kind::File ? "-file-: " + name : name));
  }
  // Pops never lower the counter, so it limits the total number of nestings in one run, not their
  // depth.
  if (++expansions_ > kMaxExpansions)
    RaiseScriptError(at, Format("Too many macro expansions (more than %d)", kMaxExpansions));
  NestEntry e;
  e.kind = kind;
  e.name = std::move(name);
  e.key = std::move(key);
  e.text = std::move(text);
  e.anchor = at;
  nest_.push_back(std::move(e));
}

bool TSymPreprocessor::RunDirective() {
  std::string_view rest = Rest();  // starts with the "#"
  size_t n = 1;
  while (n < rest.size() && IsLetter(static_cast<unsigned char>(rest[n]))) ++n;
  Directive d = DirectiveNamed(rest.substr(1, n - 1));
  // Any other word after "#", or "#" alone, is left unconsumed for the lexer.
  if (d == Directive::None) return false;
  TSymPosition at = Position();
  Advance(n);
  switch (d) {
    case Directive::Define:
      // Text that is passed over defines nothing: the other branch of the conditional may
      // define the same name.
      if (!skipping_) ReadDefine();
      break;
    case Directive::Include:
      if (!skipping_) ReadInclude(at);
      break;
    case Directive::Ifdef:
    case Directive::Ifndef:
      OpenConditional(d == Directive::Ifndef, at);
      break;
    case Directive::Else:
      if (conds_.empty()) RaiseScriptError(at, "#else without #ifdef or #ifndef");
      // While the enclosing text is already being skipped, #else keeps skipping; otherwise it
      // flips the branch.
      if (!conds_.back().savedSkipping) skipping_ = !skipping_;
      break;
    case Directive::Endif:
      if (conds_.empty()) RaiseScriptError(at, "#endif without #ifdef or #ifndef");
      skipping_ = conds_.back().savedSkipping;
      conds_.pop_back();
      break;
    case Directive::None:
      break;
  }
  return true;
}

void TSymPreprocessor::OpenConditional(bool ifndef, const TSymPosition& at) {
  // The entry is pushed even while skipping, so the matching #else and #endif pair with it and not
  // with an outer conditional.
  conds_.push_back(Conditional{skipping_, at, ifndef ? "#ifndef" : "#ifdef"});
  // While skipping, the name is passed over with the rest of the skipped text.
  if (skipping_) return;
  bool defined = macros_.IsMacro(ReadDirectiveName("Macro name expected after #ifdef"));
  // #ifdef skips when the name is undefined, and #ifndef skips when it is defined.
  skipping_ = ifndef ? defined : !defined;
}

std::string TSymPreprocessor::ReadDirectiveName(const char* message) {
  SkipBlanks();
  if (!IsWordStart(Peek())) RaiseScriptError(Position(), message);
  std::string name(Rest().substr(0, WordLength(Rest())));
  Advance(name.size());
  return name;
}

void TSymPreprocessor::ReadDefine() {
  std::string name = ReadDirectiveName("Macro name expected");
  SkipBlanks();
  std::string_view rest = Rest();
  // The definition runs to the line end; a // comment on that line becomes part of the text,
  // because only NextChar removes comments.
  size_t end = std::min(rest.find('\r'), rest.size());
  std::string_view text = rest.substr(0, end);
  while (!text.empty() && IsBlankTabOrNoBreakSpace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  DefineMacro(name, text);
  Advance(end);
}

void TSymPreprocessor::DefineMacro(std::string_view name, std::string_view text) {
  // "#define Foo FOO" is dropped, while "#define A B" and "#define B A" are both kept and Nest
  // refuses the loop when they are used.
  if (TSM_Lowered(std::string(name)) == TSM_Lowered(std::string(text))) return;  // a macro that names itself would only recurse
  macros_.AddMacro(name, text);
}

void TSymPreprocessor::ReadInclude(const TSymPosition& at) {
  SkipBlanks();
  TSymPosition nameAt = Position();
  int open = Peek();
  if (open != '<' && open != '"') RaiseScriptError(nameAt, "#include filename not enclosed in \"...\" or <...>");
  const char close = open == '<' ? '>' : '"';
  Advance();
  std::string_view rest = Rest();
  // The name must close on its own line, since the search stops at the first closing mark or CR.
  size_t end = rest.find_first_of(std::string{close, '\r'});
  if (end == std::string_view::npos || rest[end] != close) {
    // Moves to where the closing mark was expected, so the error points there.
    Advance(std::min(end, rest.size()));
    RaiseScriptError(Position(), Format("#include filename missing terminating %s", std::string(1, close)));
  }
  std::string name(rest.substr(0, end));
  Advance(end + 1);
  std::string path = name;
  // Only <name> is resolved against the base folder; "name" is opened as written.
  if (open == '<' && !baseFolder_.empty())
    path = baseFolder_.back() == '/' ? baseFolder_ + name : baseFolder_ + "/" + name;
  std::string text;
  if (!ReadIncludeFile(path, text))
    RaiseScriptError(nameAt, Format("Unable to open #include file %s%s%s", std::string(1, static_cast<char>(open)),
                                    name, std::string(1, close)));
  // The canonical path is the key, so a file that includes itself under another spelling is still
  // caught.
  std::string key = CanonicalKey(path);
  Nest(Kind::File, std::move(path), std::move(key), NormaliseLineEnds(text), at);
}

void TSymPreprocessor::CheckConditionalsClosed() const {
  if (conds_.empty()) return;
  // Only the innermost open conditional is reported.
  RaiseScriptError(conds_.back().at, Format("%s without #endif", conds_.back().directive));
}
