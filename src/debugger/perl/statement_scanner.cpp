/*
 * Finds, one call at a time, the next line of Perl text where a breakable statement starts.
 * NextStatement drives a TPerlLexer to each token it marks as a statement start, reads the rest of
 * that line's tokens, and judges only the first line: here-document statements get a short check,
 * others go through IsBreakableStatement, a text filter that rejects braces, bare variables,
 * declarations, list lines, continuations and marked lines. ScanState keeps the lexer between
 * calls so that a scan resumes where the last one stopped, along with the for-head, semicolon and
 * end-marker flags.
 */
#include "debugger/perl/statement_scanner.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Returns the start of the line holding POS: 0 when POS is 0 or no LF precedes it, else the byte
// after the nearest earlier LF.
size_t LineStartOf(const std::string& text, size_t pos) {
  if (pos == 0) return 0;
  size_t lf = text.rfind('\n', pos - 1);
  return lf == std::string::npos ? 0 : lf + 1;
}

void RemoveAll(std::string& s, char c) { s.erase(std::remove(s.begin(), s.end(), c), s.end()); }

void ReplaceAny(std::string& s, const char* chars, char by) {
  for (char& c : s)
    if (std::strchr(chars, c) && c != '\0') c = by;
}

// Checked after blanks are removed; a line whose first character is in this set is judged
// unbreakable.
bool StartsWithSkippedOperator(const std::string& s) {
  return !s.empty() && std::strchr("=+-*/^<).!~>,", s[0]);
}

// Removes the first span from QUOTE to the next QUOTE (or to the end when unclosed).
void RemoveFirstQuoted(std::string& s, char quote) {
  size_t a = s.find(quote);
  if (a == std::string::npos) return;
  size_t b = s.find(quote, a + 1);
  s.erase(a, b == std::string::npos ? std::string::npos : b - a + 1);
}

// A statement that opens a here-document is breakable unless the user said otherwise or
// it starts with a brace.
bool HereDocStatementBreakable(std::string_view line) {
  if (line.find("#QMNOBRK") != std::string_view::npos) return false;
  size_t i = line.find_first_not_of(" \t");
  return i == std::string_view::npos || (line[i] != '{' && line[i] != '}');
}

}  // namespace

bool HasStatementCharacters(std::string_view text) {
  return text.find_first_of(";'\"$(") != std::string_view::npos;
}

int IsBreakableStatement(std::string_view statement, ScanState& state) {
  // The flag is set by NextStatement for the line being checked; reading and clearing it here
  // makes it apply to this one call only.
  const bool endedWithSemicolon = state.endedWithSemicolon;
  state.endedWithSemicolon = 0;
  // Only the first line is judged; "  $x = 1;\r\n" becomes "  $x = 1;".
  std::string copy(statement.substr(0, statement.find_first_of("\r\n")));
  size_t first = copy.find_first_not_of(" \t");
  std::string_view rest =
      first == std::string::npos ? std::string_view() : std::string_view(copy).substr(first);

  if (StartsWith(rest, "__END__")) {
    state.endSeen = 1;
    return 0;
  }
  if (copy.find("#QMNOBRK") != std::string::npos) return 0;
  if (!rest.empty() && (rest[0] == '{' || rest[0] == '}')) return 0;
  // For example "$x;" or "@list", with only letters, digits, blanks and semicolons after the
  // sigil.
  if (!rest.empty() && (rest[0] == '$' || rest[0] == '@' || rest[0] == '%') &&
      std::all_of(rest.begin() + 1, rest.end(),
                  [](char c) { return IsAlnum(c) || c == ' ' || c == '\t' || c == ';'; }))
    return 0;  // a bare variable such as $x;
  if (StartsWith(rest, "or ") || !HasStatementCharacters(copy)) return 0;
  size_t package = copy.find("package ");
  // A package declaration within the first three characters, with no quote before its semicolon,
  // is not breakable.
  if (package != std::string::npos && package < 3) {
    size_t semicolon = copy.find(';', package);
    if (semicolon != std::string::npos &&
        copy.find_first_of("'\"", package) > semicolon)
      return 0;
  }

  size_t hash = copy.find('#');
  // Cuts a comment but keeps "$#", so "$#a" survives while "f(); # note" becomes "f(); ".
  if (hash != std::string::npos && (hash == 0 || copy[hash - 1] != '$')) copy.resize(hash);
  ReplaceAny(copy, "\r\n\t", ' ');
  RemoveAll(copy, ' ');
  if (StartsWithSkippedOperator(copy)) copy.clear();
  ReplaceAny(copy, "{},;", ' ');

  // While a for head spans lines, its later lines are not breakable; the one holding ")" closes
  // it.
  if (state.forHeadOpen) {
    if (copy.find(')') != std::string::npos) state.forHeadOpen = 0;
    return 0;
  }
  size_t forHead = copy.find("for(");
  if (forHead != std::string::npos && copy.find(')', forHead) == std::string::npos &&
      (forHead == 0 || !IsAlnum(copy[forHead - 1])))
    state.forHeadOpen = 1;

  // Worked case: "$x = foo(1);" reaches here as "$x=foo(1) " and ends as "$x=foo", which is
  // nonempty, so the result is 1.
  ReplaceAny(copy, "()0123456789", ' ');
  RemoveAll(copy, ' ');
  // Each backslash is dropped together with the character after it, so an escaped quote does not
  // open a quoted span below.
  for (size_t i = 0; i + 2 < copy.size();) {
    if (copy[i] == '\\') copy.erase(i, 2);
    else ++i;
  }
  RemoveFirstQuoted(copy, '\'');
  RemoveFirstQuoted(copy, '"');

  for (std::string_view word : {"package", "BEGIN", "else", "elsif", "until", "unless", "while",
                                "use", "require"})
    if (StartsWith(copy, word)) copy.clear();
  // A fat comma makes the line part of a list; "<=>" (sort blocks, comparisons) does not.
  for (size_t at = copy.find("=>"); at != std::string::npos; at = copy.find("=>", at + 2))
    if (at == 0 || copy[at - 1] != '<') {
      copy.clear();
      break;
    }
  // A line starting with "if" whose last token on the line is ";" is not breakable.
  if (endedWithSemicolon && StartsWith(copy, "if")) copy.clear();
  // Removing brackets, digits and quoted spans can bring an operator to the front, so the check
  // runs again.
  if (StartsWithSkippedOperator(copy)) copy.clear();
  return copy.empty() ? 0 : 1;
}

bool NextStatement(const std::string& text, size_t start, ScanState& state,
                   size_t& statementStart, size_t& next) {
  // The lexer from the previous call is reused only when the text is the same object and START is
  // where that call stopped; otherwise lexing restarts at START.
  if (!state.lexer || &state.lexer->Text() != &text || state.resumeAt != start)
    state.lexer.emplace(text, start);
  TPerlLexer& lexer = *state.lexer;
  next = std::string::npos;
  state.resumeAt = std::string::npos;
  while (!lexer.AtEnd()) {
    TPerlToken token = lexer.Next();
    if (token.kind == TPerlTokenKind::End) break;
    if (!token.statementStart) continue;
    const size_t lineStart = LineStartOf(text, token.start);
    bool hereDoc = token.kind == TPerlTokenKind::HereDoc;
    TPerlToken last = token;
    // Takes the remaining tokens of the line so the outer loop resumes on a later line; the lexer
    // passes here-document bodies itself.
    while (!lexer.AtEnd() && !lexer.NextIsLineFirst()) {
      TPerlToken more = lexer.Next();
      if (more.kind == TPerlTokenKind::End) break;
      hereDoc = hereDoc || more.kind == TPerlTokenKind::HereDoc;
      last = more;
    }
    size_t lineEnd = text.find('\n', lineStart);
    std::string_view firstLine(text.data() + lineStart,
                               (lineEnd == std::string::npos ? text.size() : lineEnd) - lineStart);
    state.forHeadOpen = 0;  // the lexer already passes a for head's later lines
    state.endedWithSemicolon =
        last.kind == TPerlTokenKind::Operator && text[last.start] == ';' ? 1 : 0;
    bool breakable = hereDoc ? HereDocStatementBreakable(firstLine)
                             : IsBreakableStatement(firstLine, state) != 0;
    if (!breakable) continue;
    statementStart = lineStart;
    // NEXT is the line start of the following token, past any here-document bodies, POD and blank
    // lines; storing it in resumeAt lets a call with it continue this lexer.
    next = lexer.AtEnd() ? text.size() : LineStartOf(text, lexer.Position());
    state.resumeAt = next;
    state.endSeen = lexer.EndMarkerSeen();
    return true;
  }
  // No breakable statement remains; the flag still reports whether __END__, __DATA__ or an end
  // byte stopped the code.
  state.endSeen = lexer.EndMarkerSeen();
  return false;
}
