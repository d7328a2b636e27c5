#include "cgi/generator/html_to_print.h"

#include "base/perl_literal.h"
#include "cgi/generator/field_references.h"
#include "platform/stream.h"

namespace {
constexpr size_t npos = std::string_view::npos;

// What a reference to NAME reads: the field's value, or the script variable NAME itself. On
// the error page [$message] is the script's messages, whatever the form's fields are called.
std::string ReferenceValue(std::string_view name, const TScriptFields& fields, bool forPage, bool* escaped,
                           bool errorPage = false) {
  if (errorPage && name == kErrorMessagesReference) return std::string(name);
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
                 bool* escaped, bool errorPage) {
  char quote = line.find('"') != npos ? '\'' : '"';
  std::string body;
  SplitFieldReferences(
      line, [&](std::string_view plain) { body += EscapeForQuote(plain, quote); },
      [&](std::string_view name) {
        body += quote;
        body += '.';
        body += ReferenceValue(name, fields, mailNumber == 0, escaped, errorPage);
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

bool ConvertHtmlToPrint(std::string_view text, std::string& out, int mailNumber, const TScriptFields& fields,
                        bool errorPage) {
  bool escaped = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    size_t end = lf == npos ? text.size() : lf;
    std::string line;
    for (char c : text.substr(start, end - start))
      if (c != '\r') line.push_back(c);  // a stray CR would split the statement in the editor
    ConvertLine(line, out, mailNumber, fields, &escaped, errorPage);
    start = end + 1;
  }
  return escaped;
}

bool ConvertHtmlFileToPrint(const std::string& path, std::string& out, const TScriptFields& fields, bool errorPage) {
  TMemoryStream file;
  file.LoadFromFile(path);
  return ConvertHtmlToPrint(file.Bytes(), out, 0, fields, errorPage);
}

std::string FormatMailText(std::string_view text, const TScriptFields& fields) {
  std::string expression;
  int parts = 0;
  auto join = [&](const std::string& part) {
    if (parts++) expression += " . ";
    expression += part;
  };
  SplitFieldReferences(
      text,
      [&](std::string_view plain) {
        if (plain.empty()) return;
        std::string literal = "\"";  // built in steps, as above
        literal += PerlDoubleQuoted(MailTextLiteral(plain));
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
