#include "cgi/generator/html_to_print.h"

#include <functional>

#include "base/perl_literal.h"
#include "platform/stream.h"

namespace {
constexpr size_t npos = std::string_view::npos;

// Calls LITERAL for the plain stretches of TEXT and REFERENCE for each "[$name]" in it, in
// order. A reference is "[$" and a Perl scalar name up to the next "]"; anything else in
// brackets stays plain text.
void SplitReferences(std::string_view text, const std::function<void(std::string_view)>& literal,
                     const std::function<void(std::string_view)>& reference) {
  size_t plain = 0;
  size_t p = text.find("[$");
  while (p != npos) {
    size_t close = text.find(']', p + 2);
    if (close == npos) break;
    std::string_view name = text.substr(p + 1, close - p - 1);
    if (!IsPerlScalarName(name)) {
      p = text.find("[$", p + 1);
      continue;
    }
    literal(text.substr(plain, p - plain));
    reference(name);
    plain = close + 1;
    p = text.find("[$", plain);
  }
  literal(text.substr(plain));
}

// What a reference to NAME reads: the field's value, or the script variable NAME itself.
std::string ReferenceValue(std::string_view name, const TScriptFields& fields, bool forPage, bool* escaped) {
  auto field = fields.Field(name);
  if (!field) return std::string(name);
  if (!forPage) return fields.Value(*field);
  *escaped = true;
  std::string call = "&";  // built in steps: GCC 12 warns falsely on "&" + std::string
  call += kHtmlEscapeSub;
  call += '(';
  call += fields.ScalarValue(*field);
  call += ')';
  return call;
}

// Plain template text inside QUOTE; in double quotes the single quote gets its backslash too,
// as it always has.
std::string EscapeForQuote(std::string_view text, char quote) {
  if (quote == '\'') return PerlSingleQuoted(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || c == '"' || c == '$' || c == '@' || c == '\'') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

void ConvertLine(std::string_view line, std::string& out, int mailNumber, const TScriptFields& fields,
                 bool* escaped) {
  char quote = line.find('"') != npos ? '\'' : '"';
  std::string body;
  SplitReferences(
      line, [&](std::string_view plain) { body += EscapeForQuote(plain, quote); },
      [&](std::string_view name) {
        body += quote;
        body += '.';
        body += ReferenceValue(name, fields, mailNumber == 0, escaped);
        body += '.';
        body += quote;
      });
  out += "print";
  out += mailNumber ? " MAIL " : " ";
  out += quote;
  out += body;
  if (quote == '"')
    out += "\\n\" ;\r\n";
  else
    out += "'.\"\\n\" ;\r\n";
}
}  // namespace

bool ConvertHtmlToPrint(std::string_view text, std::string& out, int mailNumber, const TScriptFields& fields) {
  bool escaped = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    size_t end = lf == npos ? text.size() : lf;
    std::string line;
    for (char c : text.substr(start, end - start))
      if (c != '\r') line.push_back(c);  // a stray CR would split the statement in the editor
    ConvertLine(line, out, mailNumber, fields, &escaped);
    start = end + 1;
  }
  return escaped;
}

bool ConvertHtmlFileToPrint(const std::string& path, std::string& out, const TScriptFields& fields) {
  TMemoryStream file;
  file.LoadFromFile(path);
  return ConvertHtmlToPrint(file.Bytes(), out, 0, fields);
}

std::string FormatMailText(std::string_view text, const TScriptFields& fields) {
  std::string expression;
  int parts = 0;
  auto join = [&](const std::string& part) {
    if (parts++) expression += " . ";
    expression += part;
  };
  SplitReferences(
      text,
      [&](std::string_view plain) {
        if (plain.empty()) return;
        std::string unescaped;
        for (size_t i = 0; i < plain.size(); ++i) {
          if (plain[i] == '\\' && i + 1 < plain.size() && (plain[i + 1] == '@' || plain[i + 1] == '"')) continue;
          unescaped.push_back(plain[i]);
        }
        std::string literal = "\"";  // built in steps, as above
        literal += PerlDoubleQuoted(unescaped);
        literal += '"';
        join(literal);
      },
      [&](std::string_view name) { join(ReferenceValue(name, fields, false, nullptr)); });
  return parts == 0 ? "\"\"" : expression;
}

std::string HtmlEscapeSubText() {
  return "\r\nsub " + std::string(kHtmlEscapeSub) +
         " {\r\n"
         "\tmy ($text) = @_ ;\r\n"
         "\t$text = '' unless defined $text ;\r\n"
         "\t$text =~ s/&/&amp;/g ;\r\n"
         "\t$text =~ s/</&lt;/g ;\r\n"
         "\t$text =~ s/>/&gt;/g ;\r\n"
         "\t$text =~ s/\"/&quot;/g ;\r\n"
         "\t$text =~ s/'/&#39;/g ;\r\n"
         "\treturn $text ;\r\n"
         "}\r\n";
}
