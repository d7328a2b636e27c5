#pragma once
// What reading another form would cost: the validation rules, error messages and comments of
// the fields that the new form does not have. The wizard asks before it reads such a form.
#include <string>
#include <vector>

class TFormFieldTable;

struct TDroppedFieldRule {
  std::string perlName;
  bool rule = false;          // a validation rule (a kind or a length)
  bool errorMessage = false;
  bool comment = false;
};

// The fields of TABLE (the form read before) that hold something the user set and whose HTML
// name FRESH (the new form) lacks, in TABLE's order.
std::vector<TDroppedFieldRule> FieldRulesDroppedBy(const TFormFieldTable& table, const TFormFieldTable& fresh);

// The question that names DROPPED and the form file FORMPATH; empty when nothing is dropped.
std::string DroppedFieldRulesQuestion(const std::vector<TDroppedFieldRule>& dropped, const std::string& formPath);
