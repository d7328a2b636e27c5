// The log record when the wizard reads another form for the same script.
#include "cgi/generator/log_record_renewal.h"

#include <gtest/gtest.h>

#include "cgi/form/html_form_parser.h"

namespace {
// Each name becomes one "<input name=...>" element, and the markup goes through ParseHtmlFormText,
// so a table is filled just as from a form's HTML; callers pass a fresh table each time.
void Read(TFormFieldTable& t, const std::vector<std::string>& names) {
  std::string html;
  for (const std::string& n : names) html += "<input name=\"" + n + "\">";
  ParseHtmlFormText(html, t);
}
}  // namespace

// A format made only of the old form's fields in form order, joined by tabs or commas and
// optionally with $datetime at either end, is rebuilt from the new form with the same separator.
// Any other format stays as typed, and the old fields that the new form lacks are listed once
// each, in order of first appearance. For example, "$city\t$name\t$email" is out of form order and
// so is kept, and it lacks $city and $email but not $name. Names that were never fields, such as
// $count and $ENV{HOST}, are never listed.
TEST(LogRecordRenewal, ABuiltRecordFollowsTheFormAWrittenOneNamesWhatIsGone) {
  const std::vector<std::string> oldForm = {"name", "email", "city"};
  const std::vector<std::string> newForm = {"name", "mail", "phone"};
  const struct {
    const char* what;
    const char* format;
    const char* renewed;
    std::vector<std::string> lacking;
  } cases[] = {
      {"Add All with tabs", "$name\\t$email\\t$city", "$name\\t$mail\\t$phone", {}},
      {"Add All with commas", "$name,$email,$city", "$name,$mail,$phone", {}},
      {"then Add Date/Time", "$name\\t$email\\t$city\\t$datetime", "$name\\t$mail\\t$phone\\t$datetime", {}},
      {"Add Date/Time first", "$datetime,$name,$email,$city", "$datetime,$name,$mail,$phone", {}},
      {"the user's own order", "$city\\t$name\\t$email", "$city\\t$name\\t$email", {"$city", "$email"}},
      {"some of the fields", "$name\\t$email", "$name\\t$email", {"$email"}},
      {"each lacking name once", "$email $email $name", "$email $email $name", {"$email"}},
      {"names that were no fields are the user's", "$name\\t$ENV{HOST}\\t$count", "$name\\t$ENV{HOST}\\t$count", {}},
      {"the date alone", "$datetime", "$datetime", {}},
      {"empty", "", "", {}},
  };
  // LogRecordForNewForm gets only the state captured against the old table and the separately read
  // new table.
  for (const auto& c : cases) {
    TFormFieldTable t;
    Read(t, oldForm);
    const TLogRecordBefore before = LogRecordBeforeNewForm(c.format, t);
    TFormFieldTable renewed;
    Read(renewed, newForm);
    const TLogRecordRenewal r = LogRecordForNewForm(before, renewed);
    EXPECT_EQ(r.format, c.renewed) << c.what;
    EXPECT_EQ(r.lacking, c.lacking) << c.what;
  }
}

// $query and $query_2 both name the field query, which the new form still has, so only $note is
// lacking. With an empty old table, "$datetime" comes back unchanged.
TEST(LogRecordRenewal, FieldsAreNamedAsTemplatesNameThem) {
  // The field query is $query_2 in the lists; the record may say either.
  TFormFieldTable t;
  Read(t, {"query", "note"});
  const TLogRecordBefore before = LogRecordBeforeNewForm("$query;$query_2;$note", t);
  TFormFieldTable again;
  Read(again, {"query"});
  EXPECT_EQ(LogRecordForNewForm(before, again).lacking, std::vector<std::string>{"$note"});
  // No form before: nothing in the record was built from it.
  TFormFieldTable none;
  const TLogRecordBefore first = LogRecordBeforeNewForm("$datetime", none);
  EXPECT_EQ(LogRecordForNewForm(first, again).format, "$datetime");
}

// No names give an empty text. Otherwise the names are joined with ", " on the first line, and the
// second line points to the record format page.
TEST(LogRecordRenewal, TheMessageNamesTheFields) {
  EXPECT_EQ(LogRecordLacksText({}), "");
  EXPECT_EQ(LogRecordLacksText({"$city", "$email"}),
            "The log record names fields that this form does not have: $city, $email\n"
            "Nothing will be logged in their place. Change the record format on the page \"3. Write Data to Text "
            "File\".");
}
