// RewriteRunCopy: the rewrite pass of the instrumenter (see instrumenter.h).
#include <algorithm>
#include <iterator>

#include "debugger/perl/instrumenter.h"

namespace {

// One splice of the text: ERASE bytes from POS are replaced by INSERT. The edits are applied in
// order of POS, and each keeps the bytes of the text between them.
struct TEdit {
  size_t pos;
  size_t erase;
  std::string insert;
};

// A view into TEXT, valid only while TEXT is neither changed nor swapped.
std::string_view TokenText(const std::string& text, const TPerlToken& t) {
  return std::string_view(text).substr(t.start, t.end - t.start);
}

bool IsOperator(const std::string& text, const TPerlToken& t, std::string_view op) {
  return t.kind == TPerlTokenKind::Operator && TokenText(text, t) == op;
}

bool IsOpenParen(const std::string& text, const TPerlToken& t) {
  return t.kind == TPerlTokenKind::Open && TokenText(text, t) == "(";
}

// The handle MAIL: "MAIL" not followed by a letter, a digit or "_", which all continue a
// handle's name (MAIL_LOG is the script's own log handle).
bool IsMailHandle(const std::string& text, const TPerlToken& t) {
  if (t.kind != TPerlTokenKind::Word && t.kind != TPerlTokenKind::Name) return false;
  std::string_view w = TokenText(text, t);
  if (w.substr(0, 4) != "MAIL") return false;
  if (w.size() == 4) return true;
  char c = w[4];
  return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
}

// True when T ends the statement going on at DEPTH: ";", a bracket closing below DEPTH,
// or the end.
bool EndsStatement(const std::string& text, const TPerlToken& t, int depth) {
  return t.kind == TPerlTokenKind::End || t.depth < depth ||
         (t.depth == depth && IsOperator(text, t, ";"));
}

// Besides the ends of a statement, a statement modifier or a low-precedence "or", "and" or "xor"
// at the list's depth ends the print list. In "print MAIL $x if $y;" the end mark goes after $x,
// not after $y.
bool EndsPrintList(const std::string& text, const TPerlToken& t, int depth) {
  if (t.kind == TPerlTokenKind::End || t.depth < depth) return true;
  if (t.depth != depth) return false;
  if (IsOperator(text, t, ";")) return true;
  if (t.kind != TPerlTokenKind::Word && t.kind != TPerlTokenKind::Operator) return false;
  std::string_view w = TokenText(text, t);
  return w == "if" || w == "unless" || w == "while" || w == "until" || w == "for" ||
         w == "foreach" || w == "or" || w == "and" || w == "xor";
}

// A "#" before any other visible character counts as blank, because the rest of the line is a
// comment.
bool RestOfLineIsBlank(const std::string& text, size_t pos) {
  for (; pos < text.size() && text[pos] != '\n'; ++pos) {
    if (text[pos] == '#') return true;
    if (text[pos] != ' ' && text[pos] != '\t' && text[pos] != '\r') return false;
  }
  return true;
}

// True when no newline lies in [A, B); A must not be past B.
bool SameLine(const std::string& text, size_t a, size_t b) {
  return std::find(text.begin() + static_cast<std::ptrdiff_t>(a),
                   text.begin() + static_cast<std::ptrdiff_t>(b), '\n') ==
         text.begin() + static_cast<std::ptrdiff_t>(b);
}

// "use strict" and "use warnings": a statement alone on its line becomes a comment
// (#se strict;); otherwise it is blanked out up to its ";", keeping its line breaks.
void DisablePragma(const std::string& text, const TPerlToken& use, const TPerlToken& end,
                   std::vector<TEdit>& edits) {
  const size_t from = use.start;
  const bool semicolon = IsOperator(text, end, ";");
  // A statement cut off by the end of the text is blanked to the end.
  const size_t to = end.kind == TPerlTokenKind::End ? text.size() : end.start;
  // The comment form only replaces the "u". It is used only when the ";" is on the keyword's line
  // and only a comment follows it, so no later code falls into the comment. The blanked form keeps
  // each newline so perl's line numbers stay those of the tab.
  if (semicolon && SameLine(text, from, to) && RestOfLineIsBlank(text, to + 1)) {
    edits.push_back({from, 1, "#"});
    return;
  }
  std::string blank = text.substr(from, to - from);
  for (char& c : blank)
    if (c != '\n') c = ' ';
  edits.push_back({from, blank.size(), blank});
}

// One statement being followed, token by token, from a keyword to the point where its
// rewrite is known: use lib, use strict/warnings, open on MAIL, print/printf to MAIL.
//   print MAIL LIST           -> print 'MAIL~~', LIST, '^#~'
//   printf MAIL FORMAT, LIST  -> printf 'MAIL~~' . (FORMAT) . '^#~', LIST
class TTracker {
 public:
  enum Kind { kUse, kUseLib, kPragma, kOpen, kPrint };

  // DEPTH_ starts at the keyword's bracket depth; a "(" right after print or printf raises it by
  // one.
  TTracker(Kind kind, const TPerlToken& keyword, bool printf = false)
      : kind_(kind), keyword_(keyword), depth_(keyword.depth), printf_(printf) {}

  // Takes the next token; false when the tracker is done.
  bool Feed(const std::string& text, const TPerlToken& t, const std::string& debugUseLib,
            std::vector<TEdit>& edits, TMailBlockNames& names, bool& strictDone,
            bool& warningsDone) {
    switch (kind_) {
      case kUse: {
        // Only the first "use strict" and the first "use warnings" of the text are disabled: the
        // two flags are shared by every tracker of one rewrite.
        if (t.kind != TPerlTokenKind::Name) return false;
        std::string_view module = TokenText(text, t);
        if (module == "lib") {
          kind_ = kUseLib;
        } else if ((module == "strict" && !strictDone) || (module == "warnings" && !warningsDone)) {
          (module == "strict" ? strictDone : warningsDone) = true;
          kind_ = kPragma;
        } else {
          return false;
        }
        return true;
      }
      case kUseLib:
        if (!EndsStatement(text, t, depth_)) return true;
        // DEBUG_USE_LIB goes after the ";" only when the whole statement is on the keyword's line,
        // so the copy gains no line.
        if (!debugUseLib.empty() && IsOperator(text, t, ";") && SameLine(text, keyword_.start, t.start))
          edits.push_back({t.end, 0, " " + debugUseLib});
        return false;
      case kPragma:
        if (!EndsStatement(text, t, depth_)) return true;
        DisablePragma(text, keyword_, t, edits);
        return false;
      case kOpen:
        // Stage 0 lets one "(" pass, so both "open MAIL" and "open(MAIL" replace the keyword
        // "open" by kMailOpenSub.
        if (stage_ == 0 && IsOpenParen(text, t)) {
          stage_ = 1;
          return true;
        }
        if (IsMailHandle(text, t)) edits.push_back({keyword_.start, keyword_.end - keyword_.start, kMailOpenSub});
        return false;
      case kPrint:
        return FeedPrint(text, t, edits, names);
    }
    return false;
  }

 private:
  bool FeedPrint(const std::string& text, const TPerlToken& t, std::vector<TEdit>& edits,
                 TMailBlockNames& names) {
    // For "print(MAIL ...)" the list is followed one level deeper and ends at the closing
    // parenthesis, whose depth is below DEPTH_.
    if (stage_ == 0) {
      stage_ = 1;
      if (IsOpenParen(text, t)) {
        ++depth_;
        return true;
      }
    }
    if (stage_ == 1) {  // the handle
      if (!IsMailHandle(text, t)) return false;
      handle_ = t;
      stage_ = 2;
      return true;
    }
    if (stage_ == 2) {  // MAIL must be a handle, not an operand
      stage_ = 3;
      // An operator after the handle at the list's depth means MAIL was an operand, as in "print
      // MAIL, $x": nothing is rewritten. The operators that may start a list (";", "\", "-", "+",
      // "!") are let through.
      if (t.kind == TPerlTokenKind::Operator && t.depth == depth_ && !IsOperator(text, t, ";") &&
          !IsOperator(text, t, "\\") && !IsOperator(text, t, "-") && !IsOperator(text, t, "+") &&
          !IsOperator(text, t, "!"))
        return false;
    }
    if (!EndsPrintList(text, t, depth_)) {
      // For printf, the format ends at the last token before the first "," or "=>" at the list's
      // depth. In printf MAIL "%d", $n that is the end of "%d".
      if (formatEnd_ == std::string::npos && !empty_ && t.depth == depth_ &&
          (IsOperator(text, t, ",") || IsOperator(text, t, "=>")))
        formatEnd_ = lastEnd_;
      empty_ = false;
      lastEnd_ = t.end;
      return true;
    }
    const std::string name(TokenText(text, handle_));
    const std::string head = "'" + name + "~~'";
    const std::string tail = std::string("'") + kMailBlockEnd + "'";
    const size_t length = handle_.end - handle_.start;
    // With no list, print uses $_, so $_ is written out: "print MAIL;" gets the head, ", $_, " and
    // the tail in place of MAIL.
    if (empty_) {
      edits.push_back({handle_.start, length,
                       printf_ ? head + " . ($_) . " + tail : head + ", $_, " + tail});
    } else if (!printf_) {
      // "print MAIL $a, $b;" becomes "print 'MAIL~~', $a, $b, " followed by the tail: the handle
      // is replaced and the tail goes after the last list token.
      edits.push_back({handle_.start, length, head + ","});
      edits.push_back({lastEnd_, 0, ", " + tail});
    } else {
      edits.push_back({handle_.start, length, head + " . ("});
      // Without a comma the whole list is the format, so the ") . " and the tail close it at
      // LASTEND_.
      edits.push_back({formatEnd_ == std::string::npos ? lastEnd_ : formatEnd_, 0, ") . " + tail});
    }
    names.Add(name);
    return false;
  }

  Kind kind_;
  TPerlToken keyword_;
  TPerlToken handle_;
  int depth_;
  bool printf_;
  // Stage: 0 before the first token, 1 waiting for the handle, 2 checking the token after it, 3 in
  // the list. EMPTY_ stays true until a list token is seen.
  int stage_ = 0;
  bool empty_ = true;
  size_t lastEnd_ = 0;
  size_t formatEnd_ = std::string::npos;
};

}  // namespace

// The text is lexed once. Each token goes first to the live trackers and then may start a new one.
// open and print trackers start only when "MAIL" occurs somewhere in the text. The collected
// edits, together with one for each "$0" the lexer reports, are then applied in a single copy.
void RewriteRunCopy(std::string& text, const std::string& debugUseLib,
                    TMailBlockNames& mailNames) {
  std::vector<size_t> dollarZero;
  std::vector<TEdit> edits;
  std::vector<TTracker> trackers;
  bool strictDone = false;
  bool warningsDone = false;
  const bool mail = text.find("MAIL") != std::string::npos;
  TPerlLexer lexer(text);
  lexer.CollectDollarZero(&dollarZero);
  for (;;) {
    const TPerlToken t = lexer.Next();
    // The trackers are walked from the back so erasing one does not skip the next. The End token
    // reaches them too, so a tracker whose statement runs to the end still makes its edit.
    for (size_t i = trackers.size(); i-- > 0;)
      if (!trackers[i].Feed(text, t, debugUseLib, edits, mailNames, strictDone, warningsDone))
        trackers.erase(trackers.begin() + static_cast<std::ptrdiff_t>(i));
    if (t.kind == TPerlTokenKind::End) break;
    if (t.kind != TPerlTokenKind::Word) continue;
    const std::string_view word = TokenText(text, t);
    if (word == "use") trackers.emplace_back(TTracker::kUse, t);
    else if (mail && word == "open") trackers.emplace_back(TTracker::kOpen, t);
    else if (mail && (word == "print" || word == "printf"))
      trackers.emplace_back(TTracker::kPrint, t, word == "printf");
  }
  // The edits come in text order as a rule; the "$0" ones are merged in.
  auto byPosition = [](const TEdit& a, const TEdit& b) { return a.pos < b.pos; };
  if (!std::is_sorted(edits.begin(), edits.end(), byPosition))
    std::stable_sort(edits.begin(), edits.end(), byPosition);
  if (!dollarZero.empty()) {
    std::vector<TEdit> zero;
    zero.reserve(dollarZero.size());
    // Each "$0", two bytes, is replaced by kScriptPathVar.
    for (size_t pos : dollarZero) zero.push_back({pos, 2, kScriptPathVar});
    std::vector<TEdit> merged;
    merged.reserve(edits.size() + zero.size());
    // On equal positions std::merge takes the tracker edit before the "$0" one.
    std::merge(edits.begin(), edits.end(), zero.begin(), zero.end(), std::back_inserter(merged),
               byPosition);
    edits.swap(merged);
  }
  if (edits.empty()) return;

  std::string out;
  size_t grow = 0;
  for (const TEdit& e : edits) grow += e.insert.size();
  out.reserve(text.size() + grow);
  size_t copied = 0;
  for (const TEdit& e : edits) {
    // An edit starting inside the bytes the previous edit erased is dropped whole.
    if (e.pos < copied) continue;  // overlapping edits cannot happen; be safe anyway
    out.append(text, copied, e.pos - copied);
    out += e.insert;
    copied = e.pos + e.erase;
  }
  out.append(text, copied, std::string::npos);
  text.swap(out);
}
