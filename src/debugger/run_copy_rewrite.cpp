// RewriteRunCopy: the rewrite pass of the instrumenter (see instrumenter.h).
#include <algorithm>

#include "debugger/instrumenter.h"

namespace {

// One replacement: at byte pos of the original text, erase bytes go and insert takes their place.
// All edits are collected first and applied in a single pass at the end, so every position refers
// to the unchanged text.
struct TEdit {
  size_t pos;
  size_t erase;
  std::string insert;
};

using Tokens = std::vector<TPerlToken>;

// The token's bytes [start, end) of text; valid only while text is unchanged.
std::string_view TokenText(const std::string& text, const TPerlToken& t) {
  return std::string_view(text).substr(t.start, t.end - t.start);
}

bool IsOperator(const std::string& text, const TPerlToken& t, std::string_view op) {
  return t.kind == TPerlTokenKind::Operator && TokenText(text, t) == op;
}

// A handle such as MAIL or MAIL_2: "MAIL" not followed by a letter or digit.
bool IsMailHandle(const std::string& text, const TPerlToken& t) {
  // Only Word or Name tokens qualify. "MAILER" is refused because 'E' is a letter; "MAIL_2" is
  // accepted because '_' is neither a letter nor a digit.
  if (t.kind != TPerlTokenKind::Word && t.kind != TPerlTokenKind::Name) return false;
  std::string_view w = TokenText(text, t);
  if (w.substr(0, 4) != "MAIL") return false;
  if (w.size() == 4) return true;
  char c = w[4];
  return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
}

// Index of the token that ends the statement or list that starts at FROM on depth DEPTH:
// ";", a bracket closing below DEPTH, or the end.
size_t StatementEnd(const std::string& text, const Tokens& tokens, size_t from, int depth) {
  size_t i = from;
  while (i < tokens.size()) {
    const TPerlToken& t = tokens[i];
    // A token shallower than depth is the bracket that closes the enclosing list. Since the token
    // list ends in End, the result is at most End's index.
    if (t.kind == TPerlTokenKind::End || t.depth < depth) break;
    if (t.depth == depth && IsOperator(text, t, ";")) break;
    ++i;
  }
  return i;
}

// The end of a print's list (unparenthesised): also a statement modifier or a low
// "or", "and", "xor" ends it.
size_t ListEnd(const std::string& text, const Tokens& tokens, size_t from, int depth) {
  size_t i = from;
  while (i < tokens.size()) {
    const TPerlToken& t = tokens[i];
    if (t.kind == TPerlTokenKind::End || t.depth < depth) break;
    if (t.depth == depth) {
      if (IsOperator(text, t, ";")) break;
      std::string_view w = TokenText(text, t);
      // The modifier and low-precedence words are matched whether the lexer calls them Word or
      // Operator.
      if ((t.kind == TPerlTokenKind::Word || t.kind == TPerlTokenKind::Operator) &&
          (w == "if" || w == "unless" || w == "while" || w == "until" || w == "for" ||
           w == "foreach" || w == "or" || w == "and" || w == "xor"))
        break;
    }
    ++i;
  }
  return i;
}

// True when only spaces, tabs and CR, or a '#' comment, follow pos up to the line end; true at the
// end of the text.
bool RestOfLineIsBlank(const std::string& text, size_t pos) {
  for (; pos < text.size() && text[pos] != '\n'; ++pos) {
    if (text[pos] == '#') return true;
    if (text[pos] != ' ' && text[pos] != '\t' && text[pos] != '\r') return false;
  }
  return true;
}

bool SameLine(const std::string& text, size_t a, size_t b) {
  // find gives npos when no newline follows a, which is never less than b.
  return text.find('\n', a) >= b;
}

// "use strict" and "use warnings": a statement alone on its line becomes a comment
// (#se strict;); otherwise it is blanked out up to its ";", keeping its line breaks.
void DisablePragma(const std::string& text, const Tokens& tokens, size_t use,
                   std::vector<TEdit>& edits) {
  size_t end = StatementEnd(text, tokens, use + 1, tokens[use].depth);
  const size_t from = tokens[use].start;
  const bool hasSemicolon = end < tokens.size() && IsOperator(text, tokens[end], ";");
  const size_t to = end < tokens.size() ? tokens[end].start : text.size();
  // Alone on its line, the statement keeps its text and loses only its first character to '#':
  // "use strict;" becomes "#se strict;". Any statement after the ';' on the same line would be
  // commented out with it, hence the blank-rest check.
  if (hasSemicolon && SameLine(text, from, to) && RestOfLineIsBlank(text, to + 1)) {
    edits.push_back({from, 1, "#"});
    return;
  }
  // Every byte up to, but not including, the ';' becomes a space and newlines stay, so later code
  // keeps its lines and the ';' is left as an empty statement.
  std::string blank = text.substr(from, to - from);
  for (char& c : blank)
    if (c != '\n') c = ' ';
  edits.push_back({from, blank.size(), blank});
}

// print MAIL LIST -> print 'MAIL~~', LIST, '^#~'
// printf MAIL FORMAT, LIST -> printf 'MAIL~~' . (FORMAT) . '^#~', LIST
void RewriteMailPrint(const std::string& text, const Tokens& tokens, size_t print,
                      std::vector<TEdit>& edits, TMailBlockNames& mailNames) {
  const bool printf = TokenText(text, tokens[print]) == "printf";
  size_t handle = print + 1;
  int depth = tokens[print].depth;
  // With "print(MAIL", the handle is the token after the parenthesis and the list is one level
  // deeper.
  if (handle < tokens.size() && tokens[handle].kind == TPerlTokenKind::Open &&
      TokenText(text, tokens[handle]) == "(") {
    ++handle;
    ++depth;
  }
  if (handle >= tokens.size() || !IsMailHandle(text, tokens[handle])) return;
  const size_t listStart = handle + 1;
  if (listStart < tokens.size()) {  // MAIL must be a handle, not an operand
    const TPerlToken& t = tokens[listStart];
    if (t.kind == TPerlTokenKind::Operator && t.depth == depth && !IsOperator(text, t, ";") &&
        !IsOperator(text, t, "\\") && !IsOperator(text, t, "-") && !IsOperator(text, t, "+") &&
        !IsOperator(text, t, "!"))
      return;
  }
  const size_t listEnd = ListEnd(text, tokens, listStart, depth);
  const std::string name(TokenText(text, tokens[handle]));
  const std::string head = "'" + name + "~~'";
  const std::string tail = std::string("'") + kMailBlockEnd + "'";
  const TPerlToken& h = tokens[handle];
  // An empty list prints $_, so $_ is written out between head and tail.
  if (listEnd == listStart) {
    edits.push_back({h.start, h.end - h.start,
                     printf ? head + " . ($_) . " + tail : head + ", $_, " + tail});
  } else if (!printf) {
    // head with a comma takes the handle's place, and tail is appended after the list's last
    // token.
    edits.push_back({h.start, h.end - h.start, head + ","});
    edits.push_back({tokens[listEnd - 1].end, 0, ", " + tail});
  } else {
    // The format is the list's first element, up to the first "," or "=>" at the list's depth; it
    // is wrapped in parentheses and joined to head and tail with ".".
    size_t comma = listStart;
    while (comma < listEnd && !(tokens[comma].depth == depth &&
                                (IsOperator(text, tokens[comma], ",") ||
                                 IsOperator(text, tokens[comma], "=>"))))
      ++comma;
    if (comma == listStart) return;  // printf MAIL , ...: leave it
    edits.push_back({h.start, h.end - h.start, head + " . ("});
    edits.push_back({tokens[comma - 1].end, 0, ") . " + tail});
  }
  // A name is recorded only when its print was rewritten.
  mailNames.Add(name);
}

}  // namespace

void RewriteRunCopy(std::string& text, const std::string& debugUseLib,
                    TMailBlockNames& mailNames) {
  std::vector<size_t> dollarZero;
  Tokens tokens;
  {
    // The lexer lives only in this scope. Tokens are taken up to and including End, so the last
    // token is always End and tokens[i + 1] below is always valid.
    TPerlLexer lexer(text);
    lexer.CollectDollarZero(&dollarZero);
    do {
      tokens.push_back(lexer.Next());
    } while (tokens.back().kind != TPerlTokenKind::End);
  }

  std::vector<TEdit> edits;
  // Each $0 the lexer found (two bytes) becomes kScriptPathVar.
  for (size_t pos : dollarZero) edits.push_back({pos, 2, kScriptPathVar});
  bool strictDone = false;
  bool warningsDone = false;
  // The open and print rewrites are skipped when the text has no "MAIL" at all.
  const bool mail = text.find("MAIL") != std::string::npos;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    const TPerlToken& t = tokens[i];
    if (t.kind != TPerlTokenKind::Word) continue;
    std::string_view word = TokenText(text, t);
    if (word == "use" && tokens[i + 1].kind == TPerlTokenKind::Name) {
      std::string_view module = TokenText(text, tokens[i + 1]);
      if (module == "lib") {
        // The debug lib is appended only when the "use lib" statement ends in ';' on its own line.
        size_t end = StatementEnd(text, tokens, i + 1, t.depth);
        if (end < tokens.size() && IsOperator(text, tokens[end], ";") &&
            SameLine(text, t.start, tokens[end].start))
          edits.push_back({tokens[end].end, 0, " " + debugUseLib});
      } else if (module == "strict" && !strictDone) {
        strictDone = true;
        DisablePragma(text, tokens, i, edits);
      } else if (module == "warnings" && !warningsDone) {
        warningsDone = true;
        DisablePragma(text, tokens, i, edits);
      }
    } else if (mail && word == "open") {
      size_t h = i + 1;
      // For "open MAIL" or "open(MAIL", the word "open" is replaced by kMailOpenSub.
      if (tokens[h].kind == TPerlTokenKind::Open && TokenText(text, tokens[h]) == "(") ++h;
      if (h < tokens.size() && IsMailHandle(text, tokens[h]))
        edits.push_back({t.start, t.end - t.start, kMailOpenSub});
    } else if (mail && (word == "print" || word == "printf")) {
      RewriteMailPrint(text, tokens, i, edits, mailNames);
    }
  }
  if (edits.empty()) return;

  // The stable sort keeps edits at the same position in the order they were added.
  std::stable_sort(edits.begin(), edits.end(),
                   [](const TEdit& a, const TEdit& b) { return a.pos < b.pos; });
  std::string out;
  // Inserts only: an upper bound on the output size, since erased bytes are not subtracted.
  size_t grow = 0;
  for (const TEdit& e : edits) grow += e.insert.size();
  out.reserve(text.size() + grow);
  size_t copied = 0;
  for (const TEdit& e : edits) {
    if (e.pos < copied) continue;  // overlapping edits cannot happen; be safe anyway
    out.append(text, copied, e.pos - copied);
    out += e.insert;
    // Moving past the erased bytes keeps them out of the output. For {0, 1, "#"} on "use strict;",
    // the output gets "#", copied becomes 1, and the rest "se strict;" follows.
    copied = e.pos + e.erase;
  }
  out.append(text, copied, std::string::npos);
  text.swap(out);
}
