/*
 * Tests the scanner that fills a TFormFieldTable from page text or a file and returns a
 * TFormParseResult listing the fields met, the fields left out, the charset and whether the table
 * filled. Table-driven cases parse a snippet into a fresh table and check every record field
 * against Expect rows. Other cases reuse one table across parses to check merging, ftGone marking
 * and that an unreadable file changes nothing. They also pin browser-like rules: only fields
 * before the first "</form" count, comments and text-area content hide tags, references are
 * resolved and line breaks become CR LF.
 */
#include "cgi/form/html_form_parser.h"

#include "cgi/form/form_charset.h"

#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "support/temp_dir.h"

namespace {
// Builds a fixture path from the QM_SOURCE_DIR macro, so fixtures are read from the source tree.
std::string Data(const std::string& name) { return std::string(QM_SOURCE_DIR) + "/tests/cgi/data/" + name; }

// One expected record; options is the whole "!#!"-joined text, or "<null>" when the record has
// none, matching value_or below.
struct Expect {
  const char* perlName;
  const char* fieldName;
  int type;
  int buttonKind;
  const char* options;
  const char* defaultValue;
};

// The count is checked with ASSERT, which in gtest returns from this helper only: a wrong count
// skips the per-record checks, and the calling test goes on.
void ExpectRecords(const TFormFieldTable& t, const std::vector<Expect>& want, const std::string& what) {
  ASSERT_EQ(t.Count(), static_cast<int>(want.size())) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    const validate_rec& r = t.At(static_cast<int>(i));
    const Expect& e = want[i];
    std::string where = what + ": " + e.perlName;
    EXPECT_EQ(r.perlName, e.perlName) << where;
    EXPECT_EQ(r.fieldName, e.fieldName) << where;
    EXPECT_EQ(r.type, e.type) << where;
    EXPECT_EQ(r.buttonKind, e.buttonKind) << where;
    EXPECT_EQ(r.options.value_or("<null>"), e.options) << where;
    EXPECT_EQ(r.defaultValue, e.defaultValue) << where;
    // Every record the parser makes or meets must end valid.
    EXPECT_EQ(r.valid, 1) << where;
  }
}

// The Perl names of the fields the result lists, in its order.
std::vector<std::string> ListedNames(const TFormParseResult& r) {
  std::vector<std::string> names;
  for (const auto& f : r.fields) names.push_back(f.perlName);
  return names;
}
}  // namespace

// Among the cases: a select's own tag adds an empty entry, so its options start with "!#!"; an
// option without a value uses its text. Each submit button sets the default, so the last,
// "Cancel", remains. "username=x" matches as name=, giving $x.
TEST(HtmlFormParser, ExamplesAndEdgeCases) {
  struct Case {
    const char* what;
    const char* html;
    std::vector<Expect> records;
  } cases[] = {
      {"radio group",
       R"(<input type="radio" name="size" value="S" checked><input type="radio" name="size" value="L">)",
       {{"$size", "size", ftRadio, bkNone, "S!#!L!#!", "S"}}},
      {"multiple select",
       "<select name=\"c\" multiple><option selected>Red\n<option value=\"b\">Blue</select>",
       {{"$c", "c", ftMultiple, bkNone, "!#!Red!#!b!#!", "Red"}}},
      {"two submit buttons",
       R"(<input type="submit" name="go" value="Buy"><input type="submit" name="go" value="Cancel">)",
       {{"$go", "go", ftRadio, bkSubmit, "Buy!#!Cancel!#!", "Cancel"}}},
      {"input without a type is text with its value as default",
       R"(<input name="city" value="Leeds">)",
       {{"$city", "city", ftText, bkNone, "Leeds!#!", "Leeds"}}},
      {"a password keeps an empty default",
       R"(<input type="password" name="pw" value="secret">)",
       {{"$pw", "pw", ftText, bkNone, "secret!#!", ""}}},
      {"minus and dot in names",
       R"(<input name="first-name"><input name="e.mail">)",
       {{"$first_name", "first-name", ftText, bkNone, "!#!", ""}, {"$e_mail", "e.mail", ftText, bkNone, "!#!", ""}}},
      {"a tag in a comment is not read; a tag right after one is",
       R"(<!-- <input name="hidden1"> --><input name="shown">)",
       {{"$shown", "shown", ftText, bkNone, "!#!", ""}}},
      {"a comment without an end ends the scan",
       R"(<input name="a"><!-- <input name="b">)",
       {{"$a", "a", ftText, bkNone, "!#!", ""}}},
      {"only fields before the first </form are read, form start or not",
       R"(<input name="before"><FORM><input name="in"></Form ><form><input name="second"></form>)",
       {{"$before", "before", ftText, bkNone, "!#!", ""}, {"$in", "in", ftText, bkNone, "!#!", ""}}},
      {"name= is found inside another attribute",
       R"(<input username=x name="y">)",
       {{"$x", "x", ftText, bkNone, "!#!", ""}}},
      {"check boxes sharing a name",
       R"(<input type=checkbox name=t value=a checked><input type=checkbox name=t value=b>)",
       {{"$t", "t", ftMultiple, bkNone, "a!#!b!#!", "a"}}},
      {"a lone check box",
       R"(<input type=checkbox name=t value=a>)",
       {{"$t", "t", ftCheckBox, bkNone, "a!#!", ""}}},
      {"hidden, file, image, reset, push button",
       R"(<input type=hidden name=h value=1><input type=file name=f><input type=image name=i value=x>)"
       R"(<input type=reset name=r value=Clear><input type=button name=b value=Push>)",
       {{"$h", "h", ftHidden, bkNone, "1!#!", "1"},
        {"$f", "f", ftText, bkNone, "!#!", ""},
        {"$i", "i", ftText, bkImage, "x!#!", "x"},
        {"$r", "r", ftText, bkReset, "Clear!#!", "Clear"},
        {"$b", "b", ftText, bkButton, "Push!#!", "Push"}}},
      {"a text area",
       R"(<textarea name="msg">typed</textarea>)",
       {{"$msg", "msg", ftTextArea, bkNone, "typed!#!", "typed"}}},
      {"an option before any field name is ignored",
       R"(<option value="x"><select name="s"><option value="y"></select>)",
       {{"$s", "s", ftSelect, bkNone, "!#!y!#!", ""}}},
      {"option text keeps its blanks and stops at the line end",
       "<select name=s><option> Two words \r\nmore<option>Next</select>",
       {{"$s", "s", ftSelect, bkNone, "!#! Two words !#!Next!#!", ""}}},
      {"options of a select with a hyphen in its name stay with it",
       R"(<select name="pay-by"><option>Card<option>Cash</select>)",
       {{"$pay_by", "pay-by", ftSelect, bkNone, "!#!Card!#!Cash!#!", ""}}},
      {"quotes and spellings",
       R"(<input NAME = "a b" VALUE ='it"s'><input Name='c' Value=d>)",
       {{"$a_b", "a b", ftText, bkNone, "it\"s!#!", "it\"s"}, {"$c", "c", ftText, bkNone, "d!#!", "d"}}},
      {"a quoted value without its closing quote is not found",
       R"(<input name="x><input name="ok" value="v)",
       {{"$ok", "ok", ftText, bkNone, "!#!", ""}}},
      {"spellings in other cases are not attributes",
       R"(<input nAmE="x"><input name=y tYpE=checkbox>)",
       {{"$y", "y", ftText, bkNone, "!#!", ""}}},
      {"an empty name and one that starts with a digit",
       R"(<input name=""><input name="2nd">)",
       {{"$field", "", ftText, bkNone, "!#!", ""}, {"$_2nd", "2nd", ftText, bkNone, "!#!", ""}}},
      {"a field named like a script variable",
       R"(<input name="query"><input name="mail_prog">)",
       {{"$query_2", "query", ftText, bkNone, "!#!", ""}, {"$mail_prog_2", "mail_prog", ftText, bkNone, "!#!", ""}}},
  };
  // A fresh table per case keeps one case's records from merging into the next.
  for (const auto& c : cases) {
    TFormFieldTable t;
    ParseHtmlFormText(c.html, t);
    ExpectRecords(t, c.records, c.what);
  }
}

// The fixture puts "<input" inside a script and uses dotted and hyphenated names, which become "_"
// in the Perl names.
TEST(HtmlFormParser, RealWorldForm) {
  TFormFieldTable t;
  TFormParseResult r = ParseHtmlForm(Data("order_form.html"), t);
  ExpectRecords(t,
                {
                    {"$fake", "fake", ftText, bkNone, "!#!", ""},  // "<input" inside a script is a tag too
                    {"$form_id", "form-id", ftHidden, bkNone, "order-7!#!", "order-7"},
                    {"$customer_name", "customer.name", ftText, bkNone, "Guest!#!", "Guest"},
                    {"$email", "email", ftText, bkNone, "you@example.com!#!", ""},
                    {"$pin", "pin", ftText, bkNone, "1234!#!", ""},
                    {"$size", "size", ftSelect, bkNone, "!#!s!#!m!#!Large  !#!", "m"},
                    {"$extras", "extras", ftMultiple, bkNone, "!#!Gift wrap!#!card!#!", "Gift wrap"},
                    {"$notes", "notes", ftTextArea, bkNone, "Leave at the door!#!", "Leave at the door"},
                    {"$pay", "pay", ftRadio, bkNone, "card!#!cash!#!", "card"},
                    {"$terms", "terms", ftCheckBox, bkNone, "agreed!#!", ""},
                    {"$action", "action", ftRadio, bkSubmit, "Order!#!Save for later!#!", "Save for later"},
                },
                "order form");
  // Each name appears once in this form, so the listed names follow the table's order exactly.
  EXPECT_EQ(ListedNames(r), (std::vector<std::string>{"$fake", "$form_id", "$customer_name", "$email", "$pin", "$size",
                                                      "$extras", "$notes", "$pay", "$terms", "$action"}));
  EXPECT_FALSE(r.tableFull);
}

// "[" and "]" in "user[name]" each become "_" in the Perl name, giving $user_name_, while
// fieldName keeps the brackets.
TEST(HtmlFormParser, TemplateMarkupInValues) {
  TFormFieldTable t;
  ParseHtmlForm(Data("templated_form.html"), t);
  // As in a browser, a ">" inside a quoted value is part of the value: the tag goes on, and a
  // name written after such a value is read too (nick).
  ExpectRecords(t,
                {
                    {"$csrf_token", "csrf_token", ftHidden, bkNone, "{{ csrf_token() }}!#!", "{{ csrf_token() }}"},
                    {"$user_name_", "user[name]", ftText, bkNone, "[% user.name %]!#!", "[% user.name %]"},
                    {"$city", "city", ftText, bkNone, "${city}!#!", "${city}"},
                    {"$email", "email", ftText, bkNone, "<%= user.email %>!#!", ""},
                    {"$nick", "nick", ftText, bkNone, "<?php echo $nick ?>!#!", "<?php echo $nick ?>"},
                    {"$plan", "plan", ftSelect, bkNone, "!#!{{ p.id }}!#!", ""},
                },
                "templated form");
}

// The names a browser sends: character references resolved, line breaks as CR LF, and a ">"
// or "<" inside a quoted value kept in it.
TEST(HtmlFormParser, NamesAndValuesAsTheBrowserSendsThem) {
  // Line breaks in names become CR LF and each byte of that becomes "_", so "multi\nline" gives
  // fieldName "multi\r\nline" and Perl name $multi__line.
  struct Case {
    const char* html;
    std::vector<Expect> records;
  } cases[] = {
      {R"(<input name="c&quot;d" value="Fish &amp; Chips">)", {{"$c_d", "c\"d", ftText, bkNone, "Fish & Chips!#!", "Fish & Chips"}}},
      {"<input name=\"multi\nline\"><input name=\"cr\rlf\r\nx\"><input name=\"ref&#13;&#10;y&#xA;z\">",
       {{"$multi__line", "multi\r\nline", ftText, bkNone, "!#!", ""},
        {"$cr__lf__x", "cr\r\nlf\r\nx", ftText, bkNone, "!#!", ""},
        {"$ref__y__z", "ref\r\ny\r\nz", ftText, bkNone, "!#!", ""}}},
      {R"(<input name="</script>x" value="a>b"><input name=after>)",
       {{"$__script_x", "</script>x", ftText, bkNone, "a>b!#!", "a>b"}, {"$after", "after", ftText, bkNone, "!#!", ""}}},
      {R"(<input value="</form>" name=v><input name=w value='<input name=z>'>)",
       {{"$v", "v", ftText, bkNone, "</form>!#!", "</form>"}, {"$w", "w", ftText, bkNone, "<input name=z>!#!", "<input name=z>"}}},
      // Numeric references, with and without ";"; 0x80 to 0x9F as windows-1252; no character
      // as U+FFFD; legacy names without ";" unless a word or "=" follows (in an attribute, as
      // here); unknown names stay.
      {R"(<input name="&#x48;&#105;&#33" value="&#128;&#0;&#x110000;">)",
       {{"$Hi_", "Hi!", ftText, bkNone, "\u20ac\ufffd\ufffd!#!", "\u20ac\ufffd\ufffd"}}},
      {R"(<input name="&copy &copyx &copy= &notit; &foo; &amp &AMP;">)",
       {{"$____copyx__copy___notit___foo_____", "\u00a9 &copyx &copy= &notit; &foo; & &", ftText, bkNone, "!#!", ""}}},
      {R"(<select name="s&amp;t"><option>Fish &amp; Chips<option value="&lt;b&gt;"></select>)",
       {{"$s_t", "s&t", ftSelect, bkNone, "!#!Fish & Chips!#!<b>!#!", ""}}},
  };
  // With no charset given the form is UTF-8, so no case here leaves a field out.
  for (const auto& c : cases) {
    TFormFieldTable t;
    TFormParseResult r = ParseHtmlFormText(c.html, t);
    ExpectRecords(t, c.records, c.html);
    EXPECT_TRUE(r.leftOut.empty()) << c.html;
  }
}

// A text area's value is its content as a browser submits it.
TEST(HtmlFormParser, ATextAreasValueIsItsContent) {
  // Only a literal line break right after the start tag is dropped; a referenced one (&#10;) is
  // kept.
  struct Case {
    const char* what;
    const char* html;
    std::vector<Expect> records;
  } cases[] = {
      {"one line break after the tag is dropped, the rest are CR LF",
       "<textarea name=a>\n\nline 1\nline 2\n</textarea>",
       {{"$a", "a", ftTextArea, bkNone, "\r\nline 1\r\nline 2\r\n!#!", "\r\nline 1\r\nline 2\r\n"}}},
      {"CR LF and a lone CR",
       "<TEXTAREA name=a>\r\nx\ry\r\n</TextArea>",
       {{"$a", "a", ftTextArea, bkNone, "x\r\ny\r\n!#!", "x\r\ny\r\n"}}},
      {"references resolved, a referenced line break kept",
       "<textarea name=a>&#10;Fish &amp; Chips &lt;b&gt;&#13;&#10;</textarea>",
       {{"$a", "a", ftTextArea, bkNone, "\r\nFish & Chips <b>\r\n!#!", "\r\nFish & Chips <b>\r\n"}}},
      {"tags in the content are text",
       "<textarea name=a><input name=b></form></textarea><input name=c value=d>",
       {{"$a", "a", ftTextArea, bkNone, "<input name=b></form>!#!", "<input name=b></form>"},
        {"$c", "c", ftText, bkNone, "d!#!", "d"}}},
      {"an empty text area",
       "<textarea name=a></textarea><textarea name=b>\n</textarea>",
       {{"$a", "a", ftTextArea, bkNone, "!#!", ""}, {"$b", "b", ftTextArea, bkNone, "!#!", ""}}},
      {"without an end tag the rest of the page is its content",
       "<textarea name=a>x<input name=b>",
       {{"$a", "a", ftTextArea, bkNone, "x<input name=b>!#!", "x<input name=b>"}}},
      {"a text area without a name hides its content too",
       "<textarea>x<input name=b></textarea><input name=c>",
       {{"$c", "c", ftText, bkNone, "!#!", ""}}},
  };
  // The last two cases show that text-area content hides tags until its end tag, even with no name
  // and no record, and hides the rest of the page when there is no end tag.
  for (const auto& c : cases) {
    TFormFieldTable t;
    ParseHtmlFormText(c.html, t);
    ExpectRecords(t, c.records, c.what);
  }
}

// A reference to a character outside ASCII in the name of a field of a form that is not in
// UTF-8: the browser sends it in the form's charset, which the script cannot be told, so the
// field is left out and the wizard says which and why.
TEST(HtmlFormParser, FieldsTheScriptCannotReadAreLeftOutAndNamed) {
  // Four inputs: only "plain&ok" is read, because &amp; resolves to ASCII; "caf&eacute;" is met
  // twice but listed once, so leftOut has two entries, each with its name as written.
  TFormFieldTable t;
  TFormParseResult r = ParseHtmlFormText(
      "<meta charset=\"iso-8859-1\"><input name=\"caf&eacute;\"><select name=\"&euro;\"><option>1</select>"
      "<input name=\"plain&amp;ok\"><input name=\"caf&eacute;\">",
      t);
  ExpectRecords(t, {{"$plain_ok", "plain&ok", ftText, bkNone, "!#!", ""}}, "iso-8859-1");
  ASSERT_EQ(r.leftOut.size(), 2u);
  EXPECT_EQ(r.leftOut[0].name, "caf&eacute;");
  EXPECT_EQ(r.charset, "iso-8859-1");
  EXPECT_EQ(LeftOutFieldsText(r),
            "The generated script cannot read these fields of the form, so they are left out:\n"
            "\"caf&eacute;\": its name refers to a character outside ASCII, and the form's charset is iso-8859-1.\n"
            "\"&euro;\": its name refers to a character outside ASCII, and the form's charset is iso-8859-1.");
  // In UTF-8 the same names are read.
  TFormFieldTable u;
  // Under UTF-8 the reference is resolved and the field kept with fieldName "café".
  TFormParseResult ru = ParseHtmlFormText("<meta charset=utf-8><input name=\"caf&eacute;\">", u);
  EXPECT_TRUE(ru.leftOut.empty());
  EXPECT_EQ(LeftOutFieldsText(ru), "");
  ASSERT_EQ(u.Count(), 1);
  EXPECT_EQ(u.At(0).fieldName, "caf\u00e9");
}

// Absent a charset, the answer is UTF-8, and "UTF8" is normalized to "UTF-8". The form's
// accept-charset wins over the page's meta, taking its first name whether space- or
// comma-separated. A meta before the charset meta is passed over. A value that is not a plain
// charset name also gives UTF-8.
TEST(FormCharset, FromTheFormOrThePage) {
  struct Case {
    const char* html;
    const char* charset;
  } cases[] = {
      {"<form><input name=a></form>", "UTF-8"},
      {"<meta charset=\"utf-8\"><form>", "UTF-8"},
      {"<META CHARSET=UTF8>", "UTF-8"},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">", "ISO-8859-1"},
      {"<meta charset=\"windows-1252\"><form accept-charset=\"utf-8 iso-8859-1\">", "UTF-8"},
      {"<meta charset=\"utf-8\"><form accept-charset='Shift_JIS, utf-8'>", "Shift_JIS"},
      {"<meta name=viewport><meta charset=koi8-r>", "koi8-r"},
      {"<meta charset=\"\\\";print 1\">", "UTF-8"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormCharset(c.html), c.charset) << c.html;
  TempDir dir;
  // A missing file or an empty path gives UTF-8 instead of throwing.
  EXPECT_EQ(FormCharsetOfFile(dir.write("f.htm", "<meta charset=koi8-r>")), "koi8-r");
  EXPECT_EQ(FormCharsetOfFile(dir.file("missing.htm")), "UTF-8");
  EXPECT_EQ(FormCharsetOfFile(""), "UTF-8");
}

// "b" is met twice in the second parse but listed once, in order of first meeting; hasRule reports
// the rule set on it after the first parse.
TEST(HtmlFormParser, ListsShowRulesAndEachNameOnce) {
  TFormFieldTable t;
  ParseHtmlFormText(R"(<input name="a"><input name="b">)", t);
  t.At(1).kind = vkNonBlank;
  TFormParseResult r = ParseHtmlFormText(R"(<input name="b"><input name="a"><input name="b"><input name="c">)", t);
  ASSERT_EQ(r.fields.size(), 3u);
  EXPECT_EQ(r.fields[0].perlName, "$b");
  EXPECT_TRUE(r.fields[0].hasRule);
  EXPECT_EQ(r.fields[1].perlName, "$a");
  EXPECT_FALSE(r.fields[1].hasRule);
  EXPECT_EQ(r.fields[2].perlName, "$c");
}

// Two records come as if from a project: email is met again and keeps its rule and message while
// its options are replaced; phone is not met and becomes ftGone; zip is new and goes at the end.
TEST(HtmlFormParser, ReparseMergesAndMarksTheRestGone) {
  TFormFieldTable t;
  auto loaded = std::make_unique<validate_rec>("$email");
  loaded->type = ftText;
  loaded->kind = vkEmail;
  loaded->errorMessage = "Bad address";
  loaded->options = "old@example.com!#!";
  t.Append(std::move(loaded));
  auto gone = std::make_unique<validate_rec>("$phone");
  gone->type = ftText;
  t.Append(std::move(gone));

  ParseHtmlFormText(R"(<input name="email" value="new@example.com"><input name="zip">)", t);
  ASSERT_EQ(t.Count(), 3);
  EXPECT_EQ(t.At(0).type, ftText);
  EXPECT_EQ(t.At(0).kind, vkEmail);
  EXPECT_EQ(t.At(0).errorMessage, "Bad address");
  EXPECT_EQ(*t.At(0).options, "new@example.com!#!");
  EXPECT_EQ(t.At(1).type, ftGone);
  EXPECT_EQ(t.At(2).perlName, "$zip");

  // The same form again changes nothing.
  ParseHtmlFormText(R"(<input name="email" value="new@example.com"><input name="zip">)", t);
  // Parsing the same form again neither doubles the options nor marks the new zip record gone.
  EXPECT_EQ(*t.At(0).options, "new@example.com!#!");
  EXPECT_EQ(t.At(2).type, ftText);
}

TEST(HtmlFormParser, TooManyFields) {
  std::string html;
  for (int i = 0; i < 4001; ++i) html += "<input name=\"f" + std::to_string(i) + "\">\n";
  TFormFieldTable t;
  TFormParseResult r = ParseHtmlFormText(html, t);
  EXPECT_EQ(t.Count(), 4000);
  EXPECT_TRUE(r.tableFull);
  EXPECT_EQ(r.fields.size(), 4000u) << "a refused field is not listed";
  EXPECT_EQ(t.At(3999).perlName, "$f3999");
  EXPECT_STREQ(kTooManyFieldsText, "Your form contains too many fields. Quillmate will simulate only the first 300.");
  // A later parse that fits clears the flag.
  EXPECT_FALSE(ParseHtmlFormText("<input name=f1>", t).tableFull);
}

// A missing file and a directory both throw before the table is touched: nothing is marked gone
// and the rule stays; the missing file's exception is an EFOpenError.
TEST(HtmlFormParser, AFileThatCannotBeReadLeavesTheTableAlone) {
  TFormFieldTable t;
  ParseHtmlFormText(R"(<input name="kept" value="v">)", t);
  t.At(0).kind = vkNonBlank;
  TempDir dir;
  for (const std::string& path : {dir.file("missing.html"), dir.path().string()}) {
    EXPECT_THROW(ParseHtmlForm(path, t), Exception) << path;
    ASSERT_EQ(t.Count(), 1);
    EXPECT_EQ(t.At(0).type, ftText) << "not marked gone";
    EXPECT_EQ(t.At(0).kind, vkNonBlank);
  }
  EXPECT_THROW(ParseHtmlForm(dir.file("missing.html"), t), EFOpenError);
}

// Each case bounds record counts and option sizes on hostile input. A NUL byte does not stop the
// scan, and unclosed quotes swallow the only name. The first unended text area takes the other
// 49,999 as content, so one record remains.
TEST(HtmlFormParser, MalformedInputStaysBounded) {
  struct Case {
    const char* what;
    std::string html;
    int records;
  } cases[] = {
      {"only <", std::string(200000, '<'), 0},
      {"tags that never close", std::string("<input name=a") + std::string(100000, '<') + "<input name=b", 2},
      {"overlapping option tags", "<select name=s>" + [] {
         std::string s;
         for (int i = 0; i < 20000; ++i) s += "<option";
         return s + ">" + std::string(100000, 'x') + "<";
       }(), 1},
      {"binary bytes", std::string(1, '\0') + "<input name=z>\xff\xfe<", 1},
      {"unclosed quotes everywhere", std::string(50000, '"') + "<input name=\"q" + std::string(50000, '\''), 0},
      {"text areas without an end tag", [] {
         std::string s;
         for (int i = 0; i < 50000; ++i) s += "<textarea name=t>x";
         return s;
       }(), 1},
  };
  for (const auto& c : cases) {
    TFormFieldTable t;
    ParseHtmlFormText(c.html, t);
    EXPECT_EQ(t.Count(), c.records) << c.what;
    for (int i = 0; i < t.Count(); ++i)
      EXPECT_LE(t.At(i).options->size(), TFormFieldTable::kMaxOptionsText) << c.what;
  }
}

// Names and values longer than kMaxAttributeText, here 6000 and 7000 bytes, are cut to exactly
// that length.
TEST(HtmlFormParser, LongNamesAndValuesAreCut) {
  TFormFieldTable t;
  std::string name(6000, 'n');
  std::string value(7000, 'v');
  ParseHtmlFormText("<input name=\"" + name + "\" value=\"" + value + "\">", t);
  ASSERT_EQ(t.Count(), 1);
  EXPECT_EQ(t.At(0).fieldName.size(), kMaxAttributeText);
  EXPECT_EQ(t.At(0).defaultValue.size(), kMaxAttributeText);
}

TEST(HtmlFormParser, ATagInsideAnotherReadsTheSameAttributes) {
  // A tag that starts inside the previous field tag is searched through the index; it must
  // read exactly what the direct search reads.
  const char* tags[] = {
      R"(<input type="radio" name="size" value="S" checked>)",
      R"(<input NAME = "a b" VALUE ='it"s' TYPE=Submit>)",
      "<input type=checkbox name=t value=a>",
      "<input type=hidden name=h value=1>",
      "<input username=x name=y>",
      R"(<input name="unclosed>)",
      "<select name=s multiple>",
      "<textarea name=m>",
      "<input name=\"n\" value=\"a\tb\" type=text>",
  };
  // The unclosed-quote tag gives no record either way, so for it only the counts are compared.
  for (const char* tag : tags) {
    TFormFieldTable direct, nested;
    ParseHtmlFormText(tag, direct);
    ParseHtmlFormText(std::string("<option ") + tag, nested);  // an option before any name is ignored
    ASSERT_EQ(nested.Count(), direct.Count()) << tag;
    for (int i = 0; i < direct.Count(); ++i) {
      EXPECT_EQ(nested.At(i).perlName, direct.At(i).perlName) << tag;
      EXPECT_EQ(nested.At(i).type, direct.At(i).type) << tag;
      EXPECT_EQ(nested.At(i).buttonKind, direct.At(i).buttonKind) << tag;
      EXPECT_EQ(*nested.At(i).options, *direct.At(i).options) << tag;
      EXPECT_EQ(nested.At(i).defaultValue, direct.At(i).defaultValue) << tag;
    }
  }
}
