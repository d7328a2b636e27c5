#include "cgi/browser/form_copy_policy.h"

#include <cctype>
#include <initializer_list>
#include <map>

namespace {
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
// A browser reads a lone CR as a line break: white space in a tag as well.
bool IsTagSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool MatchesNoCase(std::string_view text, size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(text[at + i]) != word[i]) return false;
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && MatchesNoCase(a, 0, b); }

// Reads the start tag whose attributes begin at FROM as a browser's tokenizer does, and calls
// SEEN with each attribute's name, the name's position and its value.
template <typename Seen>
void ReadStartTag(std::string_view html, size_t from, Seen seen) {
  size_t i = from;
  const size_t n = html.size();
  while (i < n) {
    // Before an attribute name.
    while (i < n && (IsTagSpace(html[i]) || html[i] == '/')) ++i;
    if (i >= n || html[i] == '>') return;
    const size_t nameBegin = i;
    ++i;  // a first "=" is part of the name
    while (i < n && !IsTagSpace(html[i]) && html[i] != '/' && html[i] != '>' && html[i] != '=') ++i;
    const std::string_view name = html.substr(nameBegin, i - nameBegin);
    // After the name: a value follows an "=", else another attribute begins.
    size_t j = i;
    while (j < n && IsTagSpace(html[j])) ++j;
    std::string_view value;
    if (j < n && html[j] == '=') {
      i = j + 1;
      while (i < n && IsTagSpace(html[i])) ++i;
      if (i < n && (html[i] == '"' || html[i] == '\'')) {
        const char quote = html[i];
        const size_t end = html.find(quote, i + 1);
        if (end == std::string_view::npos) return;  // the tag never ends: a browser drops it
        value = html.substr(i + 1, end - i - 1);
        i = end + 1;
      } else if (i < n && html[i] != '>') {
        const size_t begin = i;
        while (i < n && !IsTagSpace(html[i]) && html[i] != '>') ++i;
        value = html.substr(begin, i - begin);
      }
    } else {
      i = j;
    }
    seen(name, nameBegin, value);
  }
}

// HTML with the attributes that CHOOSE picks, in the start tags named one of TAGS, renamed with
// "data-off-" and the lower-case name, so that a browser ignores them. Every "<" + tag is read as a browser
// reads a start tag from there, even one inside a comment or another tag's value, so that no
// real one is missed.
template <typename Choose>
std::string WithAttributesOff(std::string_view html, std::initializer_list<std::string_view> tags, Choose choose) {
  std::map<size_t, size_t> rename;  // position of a name -> its length
  for (size_t i = html.find('<'); i != std::string_view::npos; i = html.find('<', i + 1)) {
    for (std::string_view tag : tags) {
      if (!MatchesNoCase(html, i + 1, tag)) continue;
      const size_t after = i + 1 + tag.size();
      if (after < html.size() && !IsTagSpace(html[after]) && html[after] != '/' && html[after] != '>') continue;
      ReadStartTag(html, after, [&](std::string_view name, size_t at, std::string_view value) {
        if (choose(name, value)) rename[at] = name.size();
      });
    }
  }
  constexpr std::string_view kOff = "data-off-";
  std::string out;
  out.reserve(html.size() + rename.size() * kOff.size());
  size_t copied = 0;
  for (const auto& [at, length] : rename) {
    out.append(html.substr(copied, at - copied));
    out += kOff;
    for (char c : html.substr(at, length)) out += Lower(c);
    copied = at + length;
  }
  out.append(html.substr(copied));
  return out;
}
}  // namespace

std::string WithoutMetaRefresh(std::string_view html) {
  return WithAttributesOff(html, {"meta"}, [](std::string_view name, std::string_view value) {
    return EqualsNoCase(name, "http-equiv") && !EqualsNoCase(value, "content-type");
  });
}

std::string WithoutSubmitOverrides(std::string_view html) {
  return WithAttributesOff(html, {"button", "input"}, [](std::string_view name, std::string_view) {
    for (std::string_view override : {"formaction", "formtarget", "formmethod", "formenctype"})
      if (EqualsNoCase(name, override)) return true;
    return false;
  });
}

namespace {
// A character a policy source may hold (no blank, ";", ",", quote).
bool IsSourceChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~:/%@!$&()*+=[]").find(c) != std::string_view::npos;
}
}  // namespace

std::string FormActionSource(std::string_view submitTo) {
  if (!submitTo.empty() && submitTo.front() == '/') return "file:";
  std::string_view address = submitTo.substr(0, submitTo.find_first_of("?#"));
  while (!address.empty() && IsTagSpace(address.back())) address.remove_suffix(1);
  while (!address.empty() && IsTagSpace(address.front())) address.remove_prefix(1);
  if (address.empty() || address.find("://") == std::string_view::npos) return "'none'";
  for (char c : address)
    if (!IsSourceChar(c)) return "'none'";
  return std::string(address);
}

std::string WithFormCopyPolicy(std::string_view html, std::string_view formActionSource) {
  const std::string policy =
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
      "img-src file: data:; font-src file: data:; base-uri 'none'; form-action " +
      std::string(formActionSource) + "\"><meta http-equiv=\"x-dns-prefetch-control\" content=\"off\">";
  const std::string page = WithoutSubmitOverrides(WithoutMetaRefresh(html));
  // Before the doctype the policy would put the page into quirks mode, before a byte order
  // mark hide it; after any other text it would land in the body, where a browser ignores it.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  size_t at = page.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  size_t first = page.find_first_not_of(" \t\r\n\f", at);
  if (first != std::string::npos && MatchesNoCase(page, first, "<!doctype")) {
    size_t end = page.find('>', first);
    if (end != std::string::npos) at = end + 1;
  }
  std::string out = page.substr(0, at);
  out += policy;
  out.append(page, at);
  return out;
}
