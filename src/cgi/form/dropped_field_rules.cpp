/*
 * Compares the form read before with a freshly parsed one and lists the fields that would vanish
 * while still carrying a rule, an error message or a comment the user set. It then formats that
 * list as one question with a line per field.
 */
#include "cgi/form/dropped_field_rules.h"

#include "cgi/form/form_field_table.h"

std::vector<TDroppedFieldRule> FieldRulesDroppedBy(const TFormFieldTable& table, const TFormFieldTable& fresh) {
  std::vector<TDroppedFieldRule> dropped;
  for (int i = 0; i < table.Count(); ++i) {
    const validate_rec& r = table.At(i);
    // A record marked ftGone is skipped, and so is any field whose HTML name the fresh form still
    // has.
    if (r.type == ftGone || fresh.FindFieldName(r.fieldName) >= 0) continue;
    TDroppedFieldRule d{r.perlName, r.HasRule(), !r.errorMessage.empty(), !r.comment.empty()};
    if (d.rule || d.errorMessage || d.comment) dropped.push_back(std::move(d));
  }
  return dropped;
}

std::string DroppedFieldRulesQuestion(const std::vector<TDroppedFieldRule>& dropped, const std::string& formPath) {
  if (dropped.empty()) return {};
  std::string text = "The form " + formPath +
                     " does not have these fields. Reading it drops what was set for them:\n";
  for (const TDroppedFieldRule& d : dropped) {
    std::string what;
    // Joins only the flags that are set, with commas: a rule plus a comment gives "validation
    // rule, comment".
    auto add = [&what](bool set, const char* name) {
      if (set) what += (what.empty() ? "" : ", ") + std::string(name);
    };
    add(d.rule, "validation rule");
    add(d.errorMessage, "error message");
    add(d.comment, "comment");
    text += d.perlName + ": " + what + "\n";
  }
  return text + "Read this form all the same?";
}
