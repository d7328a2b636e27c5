/*
 * Tests the table that turns HTML field names into records with Perl variable names. PerlSafeName
 * builds the Perl name, validate_rec holds a field's type, options, default and rule, and
 * TFormFieldTable adds, merges, finds and appends records. AddFormField rewrites the caller's name
 * to the Perl name it chose, and a later field with the same HTML name merges into the first
 * record. BeginParse starts a parse: records met again rebuild their type and options, while the
 * user's rule, message and comment stay.
 */
#include "cgi/form/form_field_table.h"

#include <gtest/gtest.h>

namespace {
// Adds "$" + NAME and returns the Perl name the table gave it.
std::string Add(TFormFieldTable& t, const std::string& name, int type = ftText, const std::string& value = "",
                int selected = 0, int buttonKind = bkNone) {
  // AddFormField takes the name by reference and leaves the Perl name in it, so n is what the
  // table gave ("$first-name" becomes "$first_name"); a refused field leaves it as passed.
  std::string n = "$" + name;
  t.AddFormField(n, type, value, selected, buttonKind);
  return n;
}
}  // namespace

// Each byte that is not a letter, digit or underscore becomes "_", one per byte, so two high bytes
// give "$__"; an empty or bare "$" name gives "$field"; a leading digit gets "_" in front.
TEST(PerlSafeName, MakesAPerlVariable) {
  struct Case {
    const char* name;
    const char* perl;
  } cases[] = {
      {"$first-name", "$first_name"}, {"$a.b", "$a_b"},   {"$x y", "$x_y"},     {"$it's", "$it_s"},
      {"$Plain9", "$Plain9"},         {"$", "$field"},    {"", "$field"},       {"$2nd", "$_2nd"},
      {"$9", "$_9"},                  {"$_x", "$_x"},     {"$\xFC\xE9", "$__"}, {"$q\"", "$q_"},
  };
  for (const auto& c : cases) EXPECT_EQ(PerlSafeName(c.name), c.perl) << c.name;
}

// The one-argument constructor gives a record with no options, no rule and type ftGone, and
// derives fieldName by dropping "$"; the five-argument one keeps the raw HTML name and makes the
// Perl name safe.
TEST(ValidateRec, Constructors) {
  validate_rec loaded("$first_name");
  EXPECT_EQ(loaded.perlName, "$first_name");
  EXPECT_EQ(loaded.fieldName, "first_name");
  EXPECT_EQ(loaded.type, ftGone);
  EXPECT_EQ(loaded.valid, 1);
  EXPECT_FALSE(loaded.options.has_value());
  EXPECT_FALSE(loaded.HasRule());

  validate_rec met("$first-name", ftCheckBox, "yes", 1, bkNone);
  EXPECT_EQ(met.perlName, "$first_name");
  EXPECT_EQ(met.fieldName, "first-name");
  EXPECT_EQ(met.type, ftCheckBox);
  // Options are each value followed by "!#!", so one value "yes" gives "yes!#!".
  EXPECT_EQ(*met.options, "yes!#!");
  EXPECT_EQ(met.defaultValue, "yes");
  EXPECT_EQ(met.FirstOption(), "yes");
  EXPECT_EQ(validate_rec("$c", ftCheckBox, "yes", 0, bkNone).defaultValue, "");

  // Pointers to members let one loop show that kind, minLength or maxLength alone, set to 1, makes
  // HasRule true.
  for (auto rule : {&validate_rec::kind, &validate_rec::minLength, &validate_rec::maxLength}) {
    validate_rec r("$x");
    r.*rule = 1;
    EXPECT_TRUE(r.HasRule());
  }
}

// AddFormField returns 1 for a new record (and for a refused one, below) and 0 for a merge;
// lastFieldIndex is the record touched last.
TEST(FormFieldTable, AddsAndMerges) {
  TFormFieldTable t;
  std::string name = "$first-name";
  EXPECT_EQ(t.AddFormField(name, ftText, "Ann", 1, bkNone), 1);
  EXPECT_EQ(name, "$first_name");
  EXPECT_EQ(t.lastFieldIndex, 0);
  name = "$other";
  EXPECT_EQ(t.AddFormField(name, ftText, "", 1, bkNone), 1);
  name = "$first-name";
  // The merge appends "Bob" to the options, but with selected 0 it leaves the default "Ann".
  EXPECT_EQ(t.AddFormField(name, ftText, "Bob", 0, bkNone), 0);
  EXPECT_EQ(name, "$first_name");
  EXPECT_EQ(t.lastFieldIndex, 0);
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(*t.At(0).options, "Ann!#!Bob!#!");
  EXPECT_EQ(t.At(0).defaultValue, "Ann");  // only a selected occurrence sets the default
  EXPECT_EQ(t.FindFormField("$first_name"), 0);
  EXPECT_EQ(t.FindFormField("$First_name"), -1);  // exact comparison
  EXPECT_EQ(t.FindFieldName("first-name"), 0);
}

// A type changes only when a name is met again: the first occurrence keeps the given type, the
// second turns check boxes to ftMultiple and submit or image buttons to ftRadio.
TEST(FormFieldTable, GroupsShareAName) {
  struct Case {
    const char* what;
    int type, buttonKind, expectType;
  } cases[] = {
      {"check boxes become a multiple selection", ftCheckBox, bkNone, ftMultiple},
      {"buttons become a choice", ftText, bkSubmit, ftRadio},
      {"image buttons too", ftText, bkImage, ftRadio},
      {"radio buttons stay a radio group", ftRadio, bkNone, ftRadio},
      {"text inputs stay text", ftText, bkNone, ftText},
  };
  for (const auto& c : cases) {
    TFormFieldTable t;
    Add(t, "x", c.type, "a", 0, c.buttonKind);
    EXPECT_EQ(t.At(0).type, c.type) << c.what << ": a lone one keeps its type";
    Add(t, "x", c.type, "b", 0, c.buttonKind);
    Add(t, "x", c.type, "c", 0, c.buttonKind);
    EXPECT_EQ(t.At(0).type, c.expectType) << c.what;
    EXPECT_EQ(*t.At(0).options, "a!#!b!#!c!#!") << c.what;
  }
}

// Trace: "a-b" takes $a_b; "a.b" clashes and gets $a_b_2; "a b" gets $a_b_3; "a_b_2" then clashes
// with a suffixed name and gets $a_b_2_2.
TEST(FormFieldTable, PerlNamesAreUniqueAndApartFromTheScriptsVariables) {
  TFormFieldTable t;
  EXPECT_EQ(Add(t, "a-b"), "$a_b");
  EXPECT_EQ(Add(t, "a.b"), "$a_b_2");
  EXPECT_EQ(Add(t, "a b"), "$a_b_3");
  EXPECT_EQ(Add(t, "a_b_2"), "$a_b_2_2");
  EXPECT_EQ(Add(t, "a.b"), "$a_b_2");  // the same HTML name finds its record again
  for (const char* v : {"query", "mail_prog", "message", "found_err", "errmsg", "recip", "nl_sub", "datetime",
                        "mail_from", "mail_subject"}) {
    std::string perl = Add(t, v);
    EXPECT_EQ(perl, std::string("$") + v + "_2") << v;
    EXPECT_TRUE(IsScriptVariable(std::string("$") + v));
  }
  // "$_" is not handed out, so "_" becomes "$__2"; the empty name already holds "$field", so
  // "field" gets "$field_2".
  EXPECT_EQ(Add(t, "_"), "$__2");
  EXPECT_EQ(Add(t, ""), "$field");
  EXPECT_EQ(Add(t, "field"), "$field_2");
  EXPECT_EQ(Add(t, "1st"), "$_1st");
  EXPECT_EQ(Add(t, "Query"), "$Query");  // Perl names are case-sensitive
}

// Ten marks in three places give 10 × 10 × 10 = 1000 names; the first keeps $a___ and the others
// take suffixes 2 to 1000.
TEST(FormFieldTable, ManyClashingNamesStayCheap) {
  // Names that differ only in punctuation all start from $a___; each still gets its own.
  TFormFieldTable t;
  const std::string marks = "-.!?*+:;,/";
  for (char a : marks)
    for (char b : marks)
      for (char c : marks) Add(t, std::string("a") + a + b + c);
  ASSERT_EQ(t.Count(), 1000);
  EXPECT_EQ(t.At(0).perlName, "$a___");
  EXPECT_EQ(t.At(999).perlName, "$a____1000");
}

// tableFull is set only by a refused add, not by reaching 4000, and BeginParse clears it.
TEST(FormFieldTable, FullTableRefusesAndSaysSo) {
  TFormFieldTable t;
  for (int i = 0; i < 4000; ++i) Add(t, "f" + std::to_string(i));
  EXPECT_FALSE(t.tableFull);
  std::string name = "$one-more";
  EXPECT_EQ(t.AddFormField(name, ftText, "", 0, bkNone), 1);
  EXPECT_EQ(name, "$one-more");  // refused: left as it was
  EXPECT_TRUE(t.tableFull);
  EXPECT_EQ(t.Count(), 4000);
  EXPECT_EQ(t.lastFieldIndex, 3999);
  EXPECT_EQ(Add(t, "f7", ftText, "again"), "$f7");  // merging still works
  EXPECT_EQ(t.Append(std::make_unique<validate_rec>("$late")), -1);
  t.BeginParse();
  EXPECT_FALSE(t.tableFull);
}

// Append applies the same clash rules to a loaded record, keeps fieldName as the unsuffixed HTML
// name and returns its index.
TEST(FormFieldTable, AppendKeepsNamesApart) {
  TFormFieldTable t;
  EXPECT_EQ(t.Append(std::make_unique<validate_rec>("$query")), 0);
  EXPECT_EQ(t.At(0).perlName, "$query_2");
  EXPECT_EQ(t.At(0).fieldName, "query");
  EXPECT_EQ(t.Append(std::make_unique<validate_rec>("$x")), 1);
  EXPECT_EQ(t.Append(std::make_unique<validate_rec>("$x")), 2);
  EXPECT_EQ(t.At(2).perlName, "$x_2");
  // Clear empties the records and the name lookup, so "x" gets the bare "$x" again.
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.FindFormField("$x"), -1);
  EXPECT_EQ(Add(t, "x"), "$x");
}

// Without fresh options per parse, meeting a lone check box or button in two parses would merge
// them into a group and repeat radio options; "extra", not met in the second parse, is marked
// ftGone.
TEST(FormFieldTable, ASecondParseStartsEachRecordAfresh) {
  TFormFieldTable t;
  auto parse = [&] {
    t.BeginParse();
    Add(t, "news", ftCheckBox, "yes", 1);
    Add(t, "go", ftText, "Go", 1, bkSubmit);
    Add(t, "size", ftRadio, "S", 1);
    Add(t, "size", ftRadio, "L", 0);
  };
  parse();
  t.At(0).kind = vkNonBlank;
  t.At(0).errorMessage = "Tick it";
  t.At(0).comment = "newsletter";
  Add(t, "extra");  // met in the first parse only
  parse();
  EXPECT_EQ(t.At(0).type, ftCheckBox) << "a lone check box stays a check box";
  EXPECT_EQ(*t.At(0).options, "yes!#!");
  EXPECT_EQ(t.At(1).type, ftText) << "a lone button stays a button";
  EXPECT_EQ(*t.At(1).options, "Go!#!");
  EXPECT_EQ(t.At(2).type, ftRadio);
  EXPECT_EQ(*t.At(2).options, "S!#!L!#!") << "no duplicate options";
  EXPECT_EQ(t.At(2).defaultValue, "S");
  EXPECT_EQ(t.At(3).type, ftGone);
  EXPECT_EQ(t.At(0).kind, vkNonBlank) << "the user's rule stays";
  EXPECT_EQ(t.At(0).errorMessage, "Tick it");
  EXPECT_EQ(t.At(0).comment, "newsletter");
}

// A record appended from a project has its old options and default replaced when first met, even
// without BeginParse.
TEST(FormFieldTable, RecordsFromTheProjectStartAfreshToo) {
  TFormFieldTable t;
  auto loaded = std::make_unique<validate_rec>("$news");
  loaded->options = "old!#!";
  loaded->defaultValue = "old";
  loaded->type = ftCheckBox;
  t.Append(std::move(loaded));
  Add(t, "news", ftCheckBox, "yes", 0);
  EXPECT_EQ(t.At(0).type, ftCheckBox);
  EXPECT_EQ(*t.At(0).options, "yes!#!");
  EXPECT_EQ(t.At(0).defaultValue, "");
}

// Each add is 1003 bytes (1000 plus "!#!"), so options stop within one add of kMaxOptionsText and
// never pass it.
TEST(FormFieldTable, OptionsStopGrowingAtTheirLimit) {
  TFormFieldTable t;
  std::string big(1000, 'v');
  for (int i = 0; i < 2000; ++i) Add(t, "s", ftSelect, big);
  EXPECT_LE(t.At(0).options->size(), TFormFieldTable::kMaxOptionsText);
  EXPECT_GT(t.At(0).options->size(), TFormFieldTable::kMaxOptionsText - 2000);
}
