#include "cgi/form/form_reread.h"

#include <gtest/gtest.h>

#include "cgi/simulation/too_many_fields.h"
#include "platform/exceptions.h"
#include "support/temp_dir.h"

// The table holds the new form's fields alone, in its order; a field of the same name keeps its
// rule and comment, its values come from the new form.
TEST(ReadFormAnew, TheNewFormsFieldsAloneWithTheRulesTheyHad) {
  TempDir dir;
  TFormFieldTable t;
  ParseHtmlForm(dir.write("a.htm", "<form><input name=name><input name=email value=old></form>"), t);
  validate_rec& email = t.At(t.FindFieldName("email"));
  email.kind = vkEmail;
  email.errorMessage = "bad";
  email.comment = "who";
  ReadFormAnew(dir.write("b.htm", "<form><input name=x><input name=email value=new></form>"), t);
  ASSERT_EQ(t.Count(), 2);
  EXPECT_EQ(t.At(0).perlName, "$x");
  EXPECT_EQ(t.At(1).perlName, "$email");
  EXPECT_EQ(t.At(1).kind, vkEmail);
  EXPECT_EQ(t.At(1).errorMessage, "bad");
  EXPECT_EQ(t.At(1).comment, "who");
  EXPECT_EQ(t.At(1).defaultValue, "new");
  EXPECT_EQ(t.FindFieldName("name"), -1);

  // A file that cannot be read changes nothing.
  EXPECT_THROW(ReadFormAnew(dir.file("missing.htm"), t), Exception);
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(t.At(1).type, ftText);
}

TEST(TooManyFieldsMessage, NamesEveryCapTheFormGoesPast) {
  TempDir dir;
  struct Case {
    int fields;
    const char* message;
  } cases[] = {
      {300, ""},
      {301, "Your form contains too many fields. Quillmate will simulate only the first 300."},
      {4001,
       "Your form contains too many fields. Quillmate will read only the first 4000 and simulate only the first 300."},
  };
  for (const Case& c : cases) {
    std::string html = "<form>";
    for (int i = 0; i < c.fields; ++i) html += "<input name=f" + std::to_string(i) + ">";
    TFormFieldTable t;
    TFormParseResult r = ReadFormAnew(dir.write("f.htm", html), t);
    EXPECT_EQ(TooManyFieldsMessage(r, t), c.message) << c.fields;
  }
}
