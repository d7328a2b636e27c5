/*
 * Builds the query that a simulated run gives the script, or takes a browser's query as it came.
 * PairsOf turns each entry into URL-encoded "name=value&" pairs by field type and names the value
 * to save. BuildSimulatedQuery joins the pairs up to kMaxQuery - 1 characters and quotes the
 * result as a Perl literal.
 */
#include "cgi/simulation/simulated_query.h"

#include "base/lines_text.h"
#include "base/perl_literal.h"
#include "cgi/form/validate_rec.h"

namespace {
bool KeptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + with.size()))
    text.replace(p, what.size(), with);
  return text;
}

// The pairs of one entry ("name=value&" each) and the value to remember for it.
struct EntryPairs {
  std::string pairs;
  bool remember = true;
  std::string remembered;
};

EntryPairs PairsOf(const TSimEntry& e) {
  EntryPairs out;
  std::string name = UrlEncodeValue(e.fieldName);
  auto add = [&](std::string_view value) { out.pairs += name + "=" + UrlEncodeValue(value) + "&"; };
  switch (e.type) {
    case ftTextArea: {
      // A text area is cut to kMaxTextAreaChars and gets CR LF line breaks; the remembered text
      // spells each CR LF as %0D%0A.
      std::string text = WithCrLfLineBreaks(std::string_view(e.text).substr(0, kMaxTextAreaChars));
      add(text);
      out.remembered = ReplaceAll(text, "\r\n", "%0D%0A");
      break;
    }
    case ftCheckBox:
      // An unchecked box still sends its name with an empty value and remembers an empty value.
      add(e.checked ? e.text : std::string());
      if (e.checked) out.remembered = e.text;
      break;
    case ftMultiple:
      out.remember = false;
      // A multiple list with nothing chosen sends one empty pair, and its selections are never
      // saved.
      if (e.selections.empty()) add("");
      for (const auto& item : e.selections) add(item);
      break;
    default:  // text-like, hidden, radio group and selection list: one value as shown
      add(e.text);
      out.remembered = e.text;
      break;
  }
  return out;
}
}  // namespace

std::string UrlEncodeValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (KeptAsIs(c)) {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

TSimulatedQuery BuildSimulatedQuery(const TSimQueryInput& input) {
  TSimulatedQuery q;
  if (input.testInBrowser) {
    q.raw = input.browserQuery;
  } else {
    for (const TSimEntry& e : input.entries) {
      EntryPairs p = PairsOf(e);
      if (p.remember) q.inputs.emplace_back(e.fieldName, p.remembered);
      // Once one entry's pairs would pass kMaxQuery - 1, every later entry is dropped whole even
      // when it would fit, but its value is still remembered.
      if (q.truncated || q.raw.size() + p.pairs.size() > kMaxQuery - 1) {
        q.truncated = true;
        continue;
      }
      q.raw += p.pairs;
    }
    // PATH_INFO is used only when no entry gave any pairs.
    if (q.raw.empty() && !input.pathInfo.empty()) q.raw = input.pathInfo;
  }
  // The final cut also covers a browser query, which can be longer.
  if (q.raw.size() > kMaxQuery - 1) {
    q.raw.resize(kMaxQuery - 1);
    q.truncated = true;
  }
  q.query = PerlDoubleQuoted(q.raw);
  return q;
}
