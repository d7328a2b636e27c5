// The references of pages and mails to fields of the form read before that the new form lacks.
#include "cgi/generator/template_references_lacking.h"

#include <gtest/gtest.h>

#include "cgi/form/form_field_table.h"
#include "cgi/form/html_form_parser.h"
#include "support/temp_dir.h"

// ReferencesLacking lists, in text order and each once, the references that name an old-form field
// missing from the new form. A field may be named by its HTML name ([$query]) or by its Perl name
// ([$query_2], [$first_name]). Names that match no old field, such as [$datetime] or [$count], are
// never listed. "[$first-name]", "[msg]" and the unclosed "[$name" are not references. With
// errorPage true, [$message] is the page's own message and not the field.
TEST(TemplateReferencesLacking, NamesTheOldFormsFieldsTheNewOneLacks) {
  TFormFieldTable oldForm, newForm;
  ParseHtmlFormText("<input name=name><input name=email><input name=msg><input name=query><input name=first-name>"
                    "<input name=message>",
                    oldForm);
  ParseHtmlFormText("<input name=email><input name=topic>", newForm);
  const struct {
    const char* what;
    const char* text;
    bool errorPage;
    std::vector<std::string> lacking;
  } cases[] = {
      {"in order, each once", "[$msg] from [$name] <[$email]>: [$msg]", false, {"[$msg]", "[$name]"}},
      {"the user's own variables are not questioned", "[$datetime] [$count] [$topic]", false, {}},
      {"a Perl name the lists offered", "[$query_2] [$first_name]", false, {"[$query_2]", "[$first_name]"}},
      {"the field query by its HTML name", "[$query]", false, {"[$query]"}},
      {"no reference without a scalar name", "[$first-name] [msg] [$name", false, {}},
      {"the error page's messages are no field", "[$message]", true, {}},
      {"elsewhere the field message", "[$message]", false, {"[$message]"}},
      {"empty", "", false, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReferencesLacking(c.text, oldForm, newForm, c.errorPage), c.lacking) << c.what;

  // FileReferencesLacking reads the file's text. A missing file and an empty path both give an
  // empty list instead of an error.
  TempDir dir;
  EXPECT_EQ(FileReferencesLacking(dir.write("a.htm", "<p>[$name]</p>\n"), oldForm, newForm),
            std::vector<std::string>{"[$name]"});
  EXPECT_TRUE(FileReferencesLacking(dir.file("missing.htm"), oldForm, newForm).empty());
  EXPECT_TRUE(FileReferencesLacking("", oldForm, newForm).empty());
}

// One line is written for each place that lacks something, and places with an empty list are
// skipped. One closing sentence follows, and what it says depends on the second member. With only
// false entries it ends "the page files.". With only true entries it names the messages on page
// "4. Send Email". With both it names both, joined by "and". No lacks at all give "".
TEST(TemplateReferencesLacking, TheMessageNamesEachPlaceAndWhereToChangeIt) {
  const TTemplateLack page{"The answer page /w/a.htm", false, {"[$name]", "[$msg]"}};
  const TTemplateLack none{"The error page /w/e.htm", false, {}};
  const TTemplateLack mail{"Message #2", true, {"[$name]"}};
  const std::string pageLine = "The answer page /w/a.htm names fields that this form does not have: [$name], [$msg]\n";
  const std::string mailLine = "Message #2 names fields that this form does not have: [$name]\n";
  const std::string lead = "The script will print nothing in their place. Change ";
  EXPECT_EQ(TemplatesLackText({page, none, mail}),
            pageLine + mailLine + lead + "the page files and the messages on the page \"4. Send Email\".");
  EXPECT_EQ(TemplatesLackText({page}), pageLine + lead + "the page files.");
  EXPECT_EQ(TemplatesLackText({mail}), mailLine + lead + "the messages on the page \"4. Send Email\".");
  EXPECT_EQ(TemplatesLackText({none}), "");
  EXPECT_EQ(TemplatesLackText({}), "");
}
