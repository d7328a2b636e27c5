#pragma once
// How the generated script names and reads each field of the form field table.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cgi/form/form_field_table.h"

// Input parse methods (wizard page 1).
enum : int { pmStandard = 0, pmCgiLib = 1, pmCgiPm = 2 };

class TScriptFields {
 public:
  TScriptFields(const TFormFieldTable& table, bool intvars, int parseMethod);

  const TFormFieldTable& Table() const { return table_; }
  bool Intvars() const { return intvars_; }
  int ParseMethod() const { return parseMethod_; }

  // The field's Perl variable: its perlName, which the table keeps valid, unique and apart
  // from the script's own variables; a record that breaks that rule gets a free name here.
  const std::string& Variable(int i) const { return vars_.at(static_cast<size_t>(i)); }
  // Where the field's value is read: the variable with intermediate variables, else
  // $query->param('name') (CGI.pm) or $field{'name'}.
  std::string Value(int i) const;
  // Value(i) where a list would be wrong, such as a sub's argument.
  std::string ScalarValue(int i) const;
  // The reading of the field's value from what the parse method filled in.
  std::string Source(int i) const;
  // The field a template's NAME ("$" and a name) stands for (FieldNamedBy).
  std::optional<int> Field(std::string_view name) const;

 private:
  const TFormFieldTable& table_;
  bool intvars_;
  int parseMethod_;
  std::vector<std::string> vars_;
};
