/*
 * Works out the charset a browser would read a page in, and converts the page to UTF-8. Detect
 * checks, in order: a byte order mark; each <meta> tag's charset label, mapped through kLabels or
 * accepted by iconv; whether the bytes are valid UTF-8. Failing all of these, it uses
 * windows-1252. Detect returns iconv's name together with the label a form sends in. PageCharset
 * keeps only the name, while PageAsUtf8 also drops a UTF-8 mark and converts.
 */
#include "cgi/browser/page_charset.h"

#include <array>
#include <tuple>
#include <utility>

#include "platform/charset_conversion.h"

namespace {
// ASCII-only lowering, independent of the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string LowerCopy(std::string_view s) {
  std::string out;
  for (char c : s) out += Lower(c);
  return out;
}
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Labels whose browser meaning differs from iconv's reading of the same name, or that iconv
// does not know by that name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kLabels{{
    {"ascii", "WINDOWS-1252"},       {"us-ascii", "WINDOWS-1252"},    {"iso-8859-1", "WINDOWS-1252"},
    {"iso8859-1", "WINDOWS-1252"},   {"iso_8859-1", "WINDOWS-1252"},  {"latin1", "WINDOWS-1252"},
    {"l1", "WINDOWS-1252"},          {"cp1252", "WINDOWS-1252"},      {"x-cp1252", "WINDOWS-1252"},
    {"cp819", "WINDOWS-1252"},       {"iso-8859-9", "WINDOWS-1254"},  {"latin5", "WINDOWS-1254"},
    {"iso-8859-11", "WINDOWS-874"},  {"tis-620", "WINDOWS-874"},      {"shift_jis", "CP932"},
    {"shift-jis", "CP932"},          {"sjis", "CP932"},               {"x-sjis", "CP932"},
    {"ms_kanji", "CP932"},           {"windows-31j", "CP932"},        {"euc-kr", "CP949"},
    {"gb2312", "GBK"},               {"x-gbk", "GBK"},                {"big5", "BIG5-HKSCS"},
    {"utf-16", "UTF-8"},             {"utf-16le", "UTF-8"},           {"utf-16be", "UTF-8"},
}};

// The iconv name of the label LABEL, empty when none can read it.
std::string CharsetOfLabel(std::string_view label) {
  const std::string lower = LowerCopy(label);
  if (lower.empty()) return {};
  if (lower == "utf-8" || lower == "utf8" || lower == "unicode-1-1-utf-8") return "UTF-8";
  for (const auto& [name, charset] : kLabels)
    if (lower == name) return std::string(charset);
  std::string ignored;
  // An unlisted label counts only if iconv accepts it, tested by converting an empty string; the
  // lowered label is then the iconv name.
  return ConvertToUtf8("", lower, ignored) ? lower : std::string();
}

bool IsLabelChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == ':';
}

// The charset label of the <meta> tag whose text (after "<meta") is TAG: after "charset",
// blanks, "=", blanks and quotes.
std::string_view MetaLabel(std::string_view tag) {
  const std::string lower = LowerCopy(tag);
  // Each "charset" is tried in turn, so one not followed by "=" is skipped. For
  // content="text/html; charset=euc-kr" the label read is "euc-kr".
  for (size_t at = lower.find("charset"); at != std::string::npos; at = lower.find("charset", at + 1)) {
    size_t i = at + 7;
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && (IsSpace(tag[i]) || tag[i] == '"' || tag[i] == '\'')) ++i;
    size_t end = i;
    while (end < tag.size() && IsLabelChar(tag[end])) ++end;
    if (end > i) return tag.substr(i, end - i);
  }
  return {};
}

bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // MORE is the count of continuation bytes the lead byte announces, for example 1 for 0xC3 in
    // 0xC3 0xA9. A lead byte of the form 10xxxxxx or 11111xxx gives 4, which is rejected.
    const size_t more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
    // This rejects a sequence cut short by the end of the text.
    if (more == 4 || s.size() - i - 1 < more) return false;
    for (size_t k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}
}  // namespace

namespace {
// The charset (iconv's name) and the label a form of the page sends its fields in.
std::pair<std::string, std::string> Detect(std::string_view html) {
  if (html.starts_with(kUtf8ByteOrderMark)) return {"UTF-8", "UTF-8"};
  // A UTF-16 page is read as UTF-16, but its forms send UTF-8, so the label differs from the
  // charset.
  if (html.starts_with("\xFE\xFF")) return {"UTF-16BE", "UTF-8"};
  if (html.starts_with("\xFF\xFE")) return {"UTF-16LE", "UTF-8"};
  const std::string lower = LowerCopy(html);
  for (size_t at = lower.find("<meta"); at != std::string::npos; at = lower.find("<meta", at + 1)) {
    const size_t end = lower.find('>', at);
    // The tag text runs to the next ">" or to the end. Offsets found in LOWER fit HTML because
    // lowering keeps each byte's place.
    const std::string_view label = MetaLabel(html.substr(at + 5, (end == std::string::npos ? html.size() : end) - at - 5));
    if (std::string charset = CharsetOfLabel(label); !charset.empty())
      return {charset, charset == "UTF-8" ? "UTF-8" : std::string(label)};
  }
  if (IsUtf8(html)) return {"UTF-8", "UTF-8"};
  return {"WINDOWS-1252", "windows-1252"};
}
}  // namespace

std::string PageCharset(std::string_view html) { return Detect(html).first; }

TUtf8Page PageAsUtf8(std::string_view html) {
  TUtf8Page page;
  std::tie(page.charset, page.label) = Detect(html);
  if (html.starts_with(kUtf8ByteOrderMark)) html.remove_prefix(kUtf8ByteOrderMark.size());
  // iconv reads the byte order mark of UTF-16 by itself.
  const std::string from = page.charset.starts_with("UTF-16") ? "UTF-16" : page.charset;
  // If the detected charset fails to convert, the page is converted again as windows-1252.
  if (!ConvertToUtf8(html, from, page.text)) ConvertToUtf8(html, "WINDOWS-1252", page.text);
  return page;
}
