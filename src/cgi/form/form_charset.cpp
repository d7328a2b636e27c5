#include "cgi/form/form_charset.h"

#include "platform/exceptions.h"
#include "platform/stream.h"

namespace {
constexpr size_t npos = std::string_view::npos;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

size_t FindNoCase(std::string_view text, std::string_view word, size_t from = 0) {
  for (size_t i = from; i + word.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < word.size() && Lower(text[i + k]) == word[k]) ++k;
    if (k == word.size()) return i;
  }
  return npos;
}

bool IsLabelChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == ':';
}

// The label after KEY (such as "charset") in TAG: past "=", blanks and quotes, up to the first
// character a label cannot hold. Empty when KEY is missing or no label follows.
std::string LabelAfter(std::string_view tag, std::string_view key) {
  size_t at = FindNoCase(tag, key);
  if (at == npos) return {};
  size_t i = at + key.size();
  while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\r' || tag[i] == '\n')) ++i;
  if (i >= tag.size() || tag[i] != '=') return {};
  ++i;
  while (i < tag.size() && (tag[i] == ' ' || tag[i] == '"' || tag[i] == '\'')) ++i;
  size_t end = i;
  while (end < tag.size() && IsLabelChar(tag[end])) ++end;
  return std::string(tag.substr(i, end - i));
}

// The text of the first tag named NAME ("<form") at or after FROM, without its "<" and ">".
std::string_view TagText(std::string_view html, std::string_view name, size_t& from) {
  size_t at = FindNoCase(html, name, from);
  if (at == npos) {
    from = npos;
    return {};
  }
  size_t end = html.find('>', at);
  if (end == npos) end = html.size();
  from = end;
  return html.substr(at + 1, end - at - 1);
}

std::string Normalised(std::string label) { return IsUtf8Charset(label) ? std::string(kDefaultFormCharset) : label; }
}  // namespace

bool IsUtf8Charset(std::string_view charset) {
  std::string lower;
  for (char c : charset) lower += Lower(c);
  return lower == "utf-8" || lower == "utf8";
}

std::string FormCharset(std::string_view html) {
  size_t from = 0;
  std::string_view form = TagText(html, "<form", from);
  // accept-charset lists labels split by blanks or commas; the browser takes the first.
  if (std::string accepted = LabelAfter(form, "accept-charset"); !accepted.empty()) return Normalised(accepted);
  for (size_t at = 0; at != npos;) {
    std::string_view meta = TagText(html, "<meta", at);
    if (std::string label = LabelAfter(meta, "charset"); !label.empty()) return Normalised(label);
  }
  return std::string(kDefaultFormCharset);
}

std::string FormCharsetOfFile(const std::string& path) {
  if (path.empty()) return std::string(kDefaultFormCharset);
  try {
    TMemoryStream file;
    file.LoadFromFile(path);
    return FormCharset(file.Bytes());
  } catch (const Exception&) {
    return std::string(kDefaultFormCharset);
  }
}
