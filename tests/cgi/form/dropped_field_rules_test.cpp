// What reading another form drops: the rules, error messages and comments of the fields the
// new form lacks; nothing for a field that returns under the same HTML name.
#include "cgi/form/dropped_field_rules.h"

#include <gtest/gtest.h>

#include "cgi/form/form_field_table.h"
#include "cgi/form/html_form_parser.h"

TEST(DroppedFieldRules, TheFieldsTheNewFormLacksWithWhatWasSetForThem) {
  TFormFieldTable old;
  ParseHtmlFormText("<input name=name><input name=e-mail><textarea name=msg></textarea><input name=age>"
                    "<input name=city><input name=zip><input type=hidden name=ref>",
                    old);
  auto set = [&](const char* field, const std::function<void(validate_rec&)>& change) {
    change(old.At(old.FindFieldName(field)));
  };
  set("e-mail", [](validate_rec& r) { r.kind = vkEmail; });
  set("msg", [](validate_rec& r) {
    r.kind = vkNonBlank;
    r.errorMessage = "Say something.";
    r.comment = "the question";
  });
  set("age", [](validate_rec& r) { r.maxLength = 3; });  // a length alone is a rule
  set("city", [](validate_rec& r) { r.comment = "where"; });
  set("zip", [](validate_rec& r) { r.bound1 = "5"; });  // a bound without its kind is no rule
  set("ref", [](validate_rec& r) { r.comment = "kept"; });
  TFormFieldTable fresh;
  // name and ref return; ref as another type, name in another place.
  ParseHtmlFormText("<input name=ref><input name=phone><input name=name>", fresh);

  const std::vector<TDroppedFieldRule> dropped = FieldRulesDroppedBy(old, fresh);
  std::vector<std::string> shown;
  for (const auto& d : dropped)
    shown.push_back(d.perlName + (d.rule ? " rule" : "") + (d.errorMessage ? " message" : "") +
                    (d.comment ? " comment" : ""));
  EXPECT_EQ(shown, (std::vector<std::string>{"$e_mail rule", "$msg rule message comment", "$age rule", "$city comment"}));
  EXPECT_EQ(DroppedFieldRulesQuestion(dropped, "/w/b.htm"),
            "The form /w/b.htm does not have these fields. Reading it drops what was set for them:\n"
            "$e_mail: validation rule\n"
            "$msg: validation rule, error message, comment\n"
            "$age: validation rule\n"
            "$city: comment\n"
            "Read this form all the same?");

  // A form with all of them drops nothing; an empty table has nothing to drop.
  TFormFieldTable same;
  ParseHtmlFormText("<input name=city><input name=e-mail><input name=msg><input name=age><input name=ref>", same);
  EXPECT_TRUE(FieldRulesDroppedBy(old, same).empty());
  EXPECT_TRUE(FieldRulesDroppedBy(TFormFieldTable(), fresh).empty());
  EXPECT_EQ(DroppedFieldRulesQuestion({}, "/w/b.htm"), "");
}
