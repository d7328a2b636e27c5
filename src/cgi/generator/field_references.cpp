/*
 * Cuts "[$name]" references out of template text, resolves a "$name" to a form field (by Perl name
 * first, then by HTML name), and strips the backslash typed before "@" or a double quote in mail
 * header text.
 */
#include "cgi/generator/field_references.h"

#include "base/perl_literal.h"
#include "cgi/form/form_field_table.h"

void SplitFieldReferences(std::string_view text, const std::function<void(std::string_view)>& literal,
                          const std::function<void(std::string_view)>& reference) {
  constexpr size_t npos = std::string_view::npos;
  size_t plain = 0;
  size_t p = text.find("[$");
  while (p != npos) {
    size_t close = text.find(']', p + 2);
    if (close == npos) break;
    // Starting at p + 1 keeps the "$", so "[$email]" gives "$email".
    std::string_view name = text.substr(p + 1, close - p - 1);
    if (!IsPerlScalarName(name)) {
      // Without a scalar name the search moves one byte on and plain stays put, so the bracketed
      // text joins the next literal.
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

int FieldNamedBy(const TFormFieldTable& table, std::string_view name) {
  const int byPerlName = table.FindFormField(name);
  if (byPerlName >= 0 || !IsPerlScalarName(name)) return byPerlName;
  return table.FindFieldName(name.substr(1));
}

std::string MailTextLiteral(std::string_view plain) {
  std::string out;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == '\\' && i + 1 < plain.size() && (plain[i + 1] == '@' || plain[i + 1] == '"')) continue;
    out.push_back(plain[i]);
  }
  return out;
}
