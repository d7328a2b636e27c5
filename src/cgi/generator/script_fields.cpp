/*
 * Names each form field's script variable and builds the Perl text that reads its submitted value:
 * the variable under intvars, otherwise the parsed input itself.
 */
#include "cgi/generator/script_fields.h"

#include <unordered_set>

#include "base/perl_literal.h"
#include "cgi/generator/field_references.h"

TScriptFields::TScriptFields(const TFormFieldTable& table, bool intvars, int parseMethod)
    : table_(table), intvars_(intvars), parseMethod_(parseMethod) {
  std::unordered_set<std::string> used;
  for (int i = 0; i < table.Count(); ++i) {
    std::string name = table.At(i).perlName;
    // A perlName that is not a scalar name, clashes with a script variable or repeats an earlier
    // one is replaced by PerlSafeName of "$" and the HTML name, with _2, _3 and so on appended
    // until the name is free.
    if (!IsPerlScalarName(name) || IsScriptVariable(name) || used.count(name)) {
      std::string base = PerlSafeName("$" + table.At(i).fieldName);
      name = base;
      for (int n = 2; IsScriptVariable(name) || used.count(name); ++n) name = base + "_" + std::to_string(n);
    }
    used.insert(name);
    vars_.push_back(std::move(name));
  }
}

std::string TScriptFields::Source(int i) const {
  // The name's bytes exactly as the browser sends them, CR LF and UTF-8 included.
  std::string name = PerlByteLiteral(table_.At(i).fieldName);
  return parseMethod_ == pmCgiPm ? "$query->param(" + name + ")" : "$field{" + name + "}";
}

std::string TScriptFields::Value(int i) const { return intvars_ ? Variable(i) : Source(i); }

std::string TScriptFields::ScalarValue(int i) const {
  // Without intvars under pmCgiPm the value is a param call, which in list context can give
  // several values; scalar() keeps one.
  return !intvars_ && parseMethod_ == pmCgiPm ? "scalar(" + Source(i) + ")" : Value(i);
}

std::optional<int> TScriptFields::Field(std::string_view name) const {
  int i = FieldNamedBy(table_, name);
  if (i < 0) return std::nullopt;
  return i;
}
