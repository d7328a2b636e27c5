// How pages, mails and the log record name the form's fields: by the field's own name, even
// when its Perl name stepped aside for one of the script's variables ($query for the field
// query, whose variable is $query_2).
#include <gtest/gtest.h>

#include "cgi/form/html_form_parser.h"
#include "cgi/generator/cgi_generator.h"
#include "cgi/generator/field_references.h"
#include "cgi/generator/html_to_print.h"
#include "cgi/generator/log_record_format.h"

namespace {
// The fields query, message and datetime take the script's names; first-name and email do not.
constexpr const char* kForm =
    "<input name=query><input name=message><input name=datetime><input name=first-name><input name=email>";
}  // namespace

TEST(TemplateFields, ANameIsTheFieldsPerlNameElseItsHtmlName) {
  TFormFieldTable t;
  ParseHtmlFormText(std::string(kForm) + "<input name=query_2>", t);
  ASSERT_EQ(t.At(0).perlName, "$query_2");
  ASSERT_EQ(t.At(5).perlName, "$query_2_2");
  const struct {
    const char* name;
    int field;
  } cases[] = {
      {"$query", 0},          // the HTML name
      {"$query_2", 0},        // the Perl name the wizard's lists offer wins over another HTML name
      {"$query_2_2", 5},
      {"$message", 1},        {"$message_2", 1}, {"$datetime_2", 2},
      {"$first_name", 3},     // only a Perl name: first-name is no scalar name
      {"$first-name", -1},    {"$email", 4},     {"$mail_prog", -1},
      {"email", -1},          // no "$": no name at all
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(FieldNamedBy(t, c.name), c.field) << c.name;
}

TEST(TemplateFields, PagesAndMailsPrintTheNamedField) {
  TFormFieldTable t;
  ParseHtmlFormText(kForm, t);
  const struct {
    const char* what;
    bool intvars;
    int method;
    int mail;  // 0 the answer page, -1 the error page
    const char* text;
    const char* out;
  } cases[] = {
      {"the field query, escaped", true, pmCgiPm, 0, "Query: [$query]",
       "print \"Query: \".&HtmlEscape($query_2).\"\\n\" ;\r\n"},
      {"its Perl name names it too", true, pmCgiPm, 0, "[$query_2]", "print \"\".&HtmlEscape($query_2).\"\\n\" ;\r\n"},
      {"read from the parser", false, pmCgiPm, 0, "[$query]",
       "print \"\".&HtmlEscape(scalar($query->param('query'))).\"\\n\" ;\r\n"},
      {"read from the hash", false, pmStandard, 0, "[$message]",
       "print \"\".&HtmlEscape($field{'message'}).\"\\n\" ;\r\n"},
      {"a mail prints it as sent", true, pmStandard, 1, "[$query] [$datetime]",
       "print MAIL \"\".$query_2.\" \".$datetime_2.\"\\n\" ;\r\n"},
      {"the error page's messages stay the messages", true, pmStandard, -1, "[$message] [$query]",
       "print \"\".$message.\" \".&HtmlEscape($query_2).\"\\n\" ;\r\n"},
      {"a name no field has stays the script's", true, pmStandard, 0, "[$mail_prog]",
       "print \"\".$mail_prog.\"\\n\" ;\r\n"},
  };
  for (const auto& c : cases) {
    TScriptFields fields(t, c.intvars, c.method);
    std::string out;
    ConvertHtmlToPrint(c.text, out, std::max(c.mail, 0), fields, c.mail < 0);
    EXPECT_EQ(out, c.out) << c.what;
  }
  TScriptFields fields(t, true, pmCgiPm);
  EXPECT_EQ(FormatMailText("[$query]", fields), "$query_2");
  EXPECT_EQ(FormatMailText("Re: [$message]", fields), "\"Re: \" . $message_2");
}

TEST(TemplateFields, RecordVariablesAreThePlainScalarsPerlInterpolates) {
  const struct {
    const char* format;
    std::vector<std::string> names;
  } cases[] = {
      {"$a\\t$b_2,$datetime", {"$a", "$b_2", "$datetime"}},
      {"\\$a $b", {"$b"}},                       // an escaped "$" is text
      {"\\\\$a", {"$a"}},                        // an escaped backslash is not
      {"$h{x} $l[0] $r->[1] $r->{k} $p::v", {}},  // elements and package names
      {"$name's", {}},                           // Perl reads $name::s
      {"$ $1 $_x", {"$_x"}},
      {"cost: $5.00", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    const std::string_view format = c.format;
    for (const TRecordVariable& v : RecordVariables(format)) names.emplace_back(format.substr(v.offset, v.length));
    EXPECT_EQ(names, c.names) << c.format;
  }
}

TEST(TemplateFields, TheLogRecordWritesTheNamedFieldsVariables) {
  TFormFieldTable t;
  ParseHtmlFormText(kForm, t);
  const struct {
    const char* format;
    const char* printed;
  } cases[] = {
      {"$query\\t$message", "$query_2\\t$message_2"},
      {"$query_2,$first_name,$email", "$query_2,$first_name,$email"},
      {"$datetime\\t$datetime_2", "$datetime\\t$datetime_2"},  // Add Date/Time's item stays the time
      {"\\$query $query{a} $unknown", "\\$query $query{a} $unknown"},
  };
  for (const auto& c : cases) {
    TCgiWizardOptions o;
    o.writeLog = true;
    o.recordFormat = c.format;
    o.mainDir = std::string(QM_SOURCE_DIR) + "/share/";
    const std::string script = GenerateCgiScript(o, t, TMailTable(), "");
    EXPECT_NE(script.find("print LOGFILE \"" + std::string(c.printed) + "\\n\" ;"), std::string::npos)
        << c.format << "\n" << script;
  }
}
