#include "cgi/browser/form_rewrite.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "cgi/browser/browser_address_tracker.h"

namespace {
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool MatchesNoCase(std::string_view text, size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(text[at + i]) != word[i]) return false;
  return true;
}

// Index of the next "<form" (any case) followed by a blank, "/" or ">", from FROM; or npos.
size_t FindFormTag(std::string_view text, size_t from) {
  for (size_t i = text.find('<', from); i != std::string_view::npos; i = text.find('<', i + 1)) {
    if (!MatchesNoCase(text, i + 1, "form")) continue;
    size_t after = i + 5;
    if (after < text.size() && (IsSpace(text[after]) || text[after] == '>' || text[after] == '/')) return i;
  }
  return std::string_view::npos;
}

// The ">" that ends the tag starting at START, outside quoted values; npos when none.
size_t FindTagEnd(std::string_view text, size_t start) {
  char quote = 0;
  for (size_t i = start; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      // A quote only opens a value right after "=" (possibly with blanks between).
      size_t j = i;
      while (j > start && IsSpace(text[j - 1])) --j;
      if (j > start && text[j - 1] == '=') quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

struct TAttr {
  std::string name;       // lower-case
  size_t valueBegin = 0;  // span of the value as written, quotes included
  size_t valueEnd = 0;
  bool hasValue = false;
  std::string value;      // without quotes
};

// The attributes of the tag TAG (from after "<form" to before ">").
std::vector<TAttr> ReadAttributes(std::string_view tag) {
  std::vector<TAttr> attrs;
  size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && (IsSpace(tag[i]) || tag[i] == '/')) ++i;
    if (i >= tag.size()) break;
    TAttr a;
    size_t nameBegin = i;
    while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '=' && tag[i] != '/') ++i;
    for (size_t k = nameBegin; k < i; ++k) a.name += Lower(tag[k]);
    size_t j = i;
    while (j < tag.size() && IsSpace(tag[j])) ++j;
    if (j < tag.size() && tag[j] == '=') {
      ++j;
      while (j < tag.size() && IsSpace(tag[j])) ++j;
      a.hasValue = true;
      a.valueBegin = j;
      if (j < tag.size() && (tag[j] == '"' || tag[j] == '\'')) {
        char q = tag[j];
        size_t close = tag.find(q, j + 1);
        if (close == std::string_view::npos) close = tag.size();
        a.value = std::string(tag.substr(j + 1, close - j - 1));
        j = close < tag.size() ? close + 1 : close;
      } else {
        size_t b = j;
        while (j < tag.size() && !IsSpace(tag[j])) ++j;
        a.value = std::string(tag.substr(b, j - b));
      }
      a.valueEnd = j;
      i = j;
    }
    if (a.name.empty() && !a.hasValue) {
      ++i;  // a stray character
      continue;
    }
    attrs.push_back(std::move(a));
  }
  return attrs;
}

std::string HtmlAttributeEscape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// The ASCII character of the numeric character reference at AT ("&#NN;" or "&#xHH;"), and the
// reference's length; 0 when there is none.
std::pair<char, size_t> AsciiReferenceAt(std::string_view s, size_t at) {
  if (s.substr(at, 2) != "&#") return {0, 0};
  const bool hex = at + 2 < s.size() && Lower(s[at + 2]) == 'x';
  size_t j = at + (hex ? 3 : 2);
  const size_t first = j;
  unsigned value = 0;
  for (; j < s.size() && j - first < 4; ++j) {
    const char c = Lower(s[j]);
    const int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) break;
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
  }
  if (j == first || j >= s.size() || s[j] != ';' || value == 0 || value >= 0x80) return {0, 0};
  return {static_cast<char>(value), j + 1 - at};
}

// S with the character references a browser resolves in an attribute value: the five named
// ones of markup and numeric ones of ASCII characters. Others stay as written.
std::string HtmlAttributeUnescape(std::string_view s) {
  static const std::pair<std::string_view, char> kNamed[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < s.size();) {
    std::pair<char, size_t> ref = AsciiReferenceAt(s, i);
    for (const auto& [name, c] : kNamed)
      if (s[i] == '&' && MatchesNoCase(s, i, name)) ref = {c, name.size()};
    out += ref.second ? ref.first : s[i];
    i += ref.second ? ref.second : 1;
  }
  return out;
}

const TAttr* Find(const std::vector<TAttr>& attrs, std::string_view name) {
  for (const auto& a : attrs)
    if (a.name == name && a.hasValue) return &a;
  return nullptr;
}

// The fields of the query an action carries (between "?" and "#"), decoded.
std::vector<std::pair<std::string, std::string>> ActionQueryFields(std::string_view action) {
  std::vector<std::pair<std::string, std::string>> fields;
  size_t q = action.find('?');
  if (q == std::string_view::npos || action.find('#') < q) return fields;
  std::string_view query = action.substr(q + 1);
  query = query.substr(0, query.find('#'));
  while (!query.empty()) {
    std::string_view pair = query.substr(0, query.find('&'));
    query.remove_prefix(std::min(query.size(), pair.size() + 1));
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    fields.emplace_back(UrlDecodeValue(pair.substr(0, eq)),
                        eq == std::string_view::npos ? std::string() : UrlDecodeValue(pair.substr(eq + 1)));
  }
  return fields;
}

bool IsPost(const TAttr* method) {
  if (!method) return false;
  std::string_view v = method->value;
  while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
  return v.size() == 4 && MatchesNoCase(v, 0, "post");
}
}  // namespace

std::string ScriptNameOfAction(std::string_view action) {
  // The script's path ends where its query or fragment begins.
  std::string_view v = action.substr(0, action.find_first_of("?#"));
  if (size_t p = v.rfind('\\'); p != std::string_view::npos) v = v.substr(p + 1);
  if (size_t p = v.rfind('/'); p != std::string_view::npos) v = v.substr(p + 1);
  while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
  return std::string(v);
}

TFormRewrite RewriteFormsForBrowser(std::string_view source, int mode, std::string_view submitTo,
                                    const std::function<std::string()>& newToken, std::string_view ownScript,
                                    std::string_view charset) {
  TFormRewrite r;
  r.text.reserve(source.size() + 256);
  size_t copied = 0;
  size_t pos = 0;
  while (true) {
    size_t tagStart = FindFormTag(source, pos);
    if (tagStart == std::string_view::npos) break;
    size_t tagEnd = FindTagEnd(source, tagStart + 5);
    // No ">" after this tag means none after any later one either: the rest stays as it is.
    if (tagEnd == std::string_view::npos) break;
    std::string_view inner = source.substr(tagStart + 5, tagEnd - tagStart - 5);
    std::vector<TAttr> attrs = ReadAttributes(inner);
    const TAttr* action = Find(attrs, "action");
    ++r.formsRewritten;
    const std::string actionValue = action ? HtmlAttributeUnescape(action->value) : std::string();
    // A form without an action (or with one naming no file) is sent to its own page: the
    // script whose output it is, none for a form file.
    std::string script = ScriptNameOfAction(actionValue);
    if (script.empty()) script = std::string(ownScript);
    const TAttr* method = Find(attrs, "method");
    // A browser sends the fields of a GET form instead of the action's query, and those of a
    // POST form in the body, beside the action's query. The copy submits by GET, so a POST
    // form's action query goes along as hidden fields, ahead of the form's own.
    std::vector<std::pair<std::string, std::string>> actionFields;
    if (IsPost(method)) actionFields = ActionQueryFields(actionValue);
    // The tag with its action and method values replaced, everything else as written.
    std::string tag(source.substr(tagStart, 5));
    size_t at = 0;
    auto replace = [&](const TAttr& a, const std::string& with) {
      tag.append(inner.substr(at, a.valueBegin - at));
      tag += with;
      at = a.valueEnd;
    };
    const std::string quotedTarget = "\"" + HtmlAttributeEscape(submitTo) + "\"";
    // The form is sent where the IDE sees it, in the tab it is shown in.
    const TAttr* target = Find(attrs, "target");
    std::vector<std::pair<const TAttr*, std::string>> values;
    if (action) values.emplace_back(action, quotedTarget);
    if (method) values.emplace_back(method, "GET");
    if (target) values.emplace_back(target, "_self");
    std::sort(values.begin(), values.end(),
              [](const auto& a, const auto& b) { return a.first->valueBegin < b.first->valueBegin; });
    for (const auto& [attr, with] : values) replace(*attr, with);
    tag.append(inner.substr(at));
    while (tag.size() > 5 && (IsSpace(tag.back()) || tag.back() == '/')) tag.pop_back();
    if (!action) tag += " action=" + quotedTarget;
    if (!method) tag += " method=GET";
    if (!target) tag += " target=_self";
    // The fields go in the page's own charset, as the original page would send them.
    if (!charset.empty() && !Find(attrs, "accept-charset"))
      tag += " accept-charset=\"" + HtmlAttributeEscape(charset) + "\"";
    tag += '>';
    tag += "<input name=QMINST type=hidden value=";
    tag += mode == 1 ? "2" : "1";
    tag += "><input name=QMS type=hidden value=\"" + HtmlAttributeEscape(script) + "\">";
    TFormTicket& form = r.forms.emplace_back(TFormTicket{newToken(), script});
    tag += std::string("<input name=") + kFormTokenField + " type=hidden value=" + form.token + ">";
    for (const auto& [name, value] : actionFields)
      tag += "<input type=hidden name=\"" + HtmlAttributeEscape(name) + "\" value=\"" + HtmlAttributeEscape(value) + "\">";
    r.text.append(source.substr(copied, tagStart - copied));
    r.text += tag;
    copied = tagEnd + 1;
    pos = tagEnd + 1;
  }
  r.text.append(source.substr(copied));
  return r;
}

std::string BrowserFormFileName(int mode, int formsRewritten) {
  if (mode == 0) return "qmform.htm";
  return formsRewritten > 0 ? "qmform2.htm" : "qmout.htm";
}
