/*
 * These tests check BuildSimulatedQuery, which turns the simulation's field entries into the
 * URL-encoded query a browser would send, and UrlEncodeValue beneath it. The result carries raw,
 * the plain query; query, the same text escaped for a double-quoted Perl string; inputs, the name
 * and value pairs remembered per entry; and truncated. Entry and Build fill a TSimEntry and a
 * TSimQueryInput with defaults.
 */
#include "cgi/simulation/simulated_query.h"

#include <gtest/gtest.h>

#include "cgi/form/validate_rec.h"

namespace {
TSimEntry Entry(const std::string& name, int type, const std::string& text = "", bool checked = false,
                std::vector<std::string> selections = {}) {
  TSimEntry e;
  e.fieldName = name;
  e.type = type;
  e.text = text;
  e.checked = checked;
  e.selections = std::move(selections);
  return e;
}

TSimulatedQuery Build(std::vector<TSimEntry> entries, const std::string& pathInfo = "") {
  TSimQueryInput in;
  in.entries = std::move(entries);
  in.pathInfo = pathInfo;
  return BuildSimulatedQuery(in);
}
}  // namespace

// A space becomes "+". Letters, digits and "*-._" stay as they are. Every other byte becomes "%"
// plus two uppercase hex digits, including bytes above 0x7F, CR and LF.
TEST(UrlEncodeValue, EncodesAsBrowsersDo) {
  struct Case {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"John Smith & Co", "John+Smith+%26+Co"},
      {"$10", "%2410"},
      {"a\\b", "a%5Cb"},
      {"1+1", "1%2B1"},
      {"100%", "100%25"},
      {"a=b&c", "a%3Db%26c"},
      {"me@example.com", "me%40example.com"},
      {"keep*-._AZaz09", "keep*-._AZaz09"},
      {"\"quoted\" 'single'", "%22quoted%22+%27single%27"},
      {"caf\xE9\r\n", "caf%E9%0D%0A"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEncodeValue(c.text), c.encoded) << c.text;
}

// Every pair ends with "&", the last one too. With no Perl specials in the text, query equals raw.
TEST(SimulatedQuery, WorkedExample) {
  auto q = Build({Entry("name", ftText, "John Smith & Co"), Entry("subscribe", ftCheckBox, "on", true)});
  EXPECT_EQ(q.query, "name=John+Smith+%26+Co&subscribe=on&");
  EXPECT_EQ(q.raw, q.query);
  EXPECT_EQ(q.inputs, (std::vector<std::pair<std::string, std::string>>{{"name", "John Smith & Co"},
                                                                       {"subscribe", "on"}}));
}

// A text area sends each line break, CRLF or a lone LF alike, as %0D%0A, and remembers the encoded
// text; the other kinds remember the text as typed. An unchecked box or an empty radio sends
// "name=". A multiple selection repeats its name for each chosen value, or sends "c=" when none is
// chosen, and is never remembered. Field names are encoded like values.
TEST(SimulatedQuery, EachKindOfEntry) {
  struct Case {
    const char* what;
    TSimEntry entry;
    const char* query;
    bool remembered;
    const char* saved;
  } cases[] = {
      {"dollar amount", Entry("price", ftText, "$10"), "price=%2410&", true, "$10"},
      {"backslash", Entry("path", ftText, "C:\\temp"), "path=C%3A%5Ctemp&", true, "C:\\temp"},
      {"plus, percent and ampersand", Entry("sum", ftHidden, "1+1 = 2 & 50%"), "sum=1%2B1+%3D+2+%26+50%25&", true,
       "1+1 = 2 & 50%"},
      {"unchecked box", Entry("news", ftCheckBox, "on", false), "news=&", true, ""},
      {"text area lines", Entry("msg", ftTextArea, "one\r\ntwo\nthree"), "msg=one%0D%0Atwo%0D%0Athree&", true,
       "one%0D%0Atwo%0D%0Athree"},
      {"choice with specials", Entry("pick", ftSelect, "a&b @ \"c\""), "pick=a%26b+%40+%22c%22&", true,
       "a&b @ \"c\""},
      {"radio with nothing chosen", Entry("pay", ftRadio, ""), "pay=&", true, ""},
      {"multiple selection sends its name per value", Entry("c", ftMultiple, "", false, {"Red", "Dark blue"}),
       "c=Red&c=Dark+blue&", false, ""},
      {"multiple selection with none", Entry("c", ftMultiple), "c=&", false, ""},
      {"field name encoded", Entry("a b&c", ftText, "v"), "a+b%26c=v&", true, "v"},
  };
  for (const auto& c : cases) {
    auto q = Build({c.entry});
    EXPECT_EQ(q.query, c.query) << c.what;
    ASSERT_EQ(q.inputs.size(), c.remembered ? 1u : 0u) << c.what;
    if (c.remembered) {
      EXPECT_EQ(q.inputs[0].second, c.saved) << c.what;
    }
  }
}

// 1200 characters in a text area are cut to 998 before they are encoded.
TEST(SimulatedQuery, TextAreaSendsAtMost998Characters) {
  auto q = Build({Entry("t", ftTextArea, std::string(1200, 'x'))});
  EXPECT_EQ(q.query, "t=" + std::string(998, 'x') + "&");
}

// Path info becomes the query only when there are no entries. In query, the characters '"', '$',
// '@' and '\' each get a backslash before them.
TEST(SimulatedQuery, PathInfoWhenThereAreNoFields) {
  EXPECT_EQ(Build({}, "/x/y").query, "/x/y");
  EXPECT_EQ(Build({Entry("a", ftText, "1")}, "/x/y").query, "a=1&");
  EXPECT_EQ(Build({}).query, "");
  auto q = Build({}, "/a\"b$c@d\\e");
  EXPECT_EQ(q.raw, "/a\"b$c@d\\e");
  EXPECT_EQ(q.query, "/a\\\"b\\$c\\@d\\\\e") << "safe inside a double-quoted Perl string";
}

// In a browser test the browser's query is used as it stands: the entries are ignored and nothing
// is remembered. An empty browser query gives "".
TEST(SimulatedQuery, BrowserTestTakesTheBrowsersQuery) {
  TSimQueryInput in;
  in.entries = {Entry("a", ftText, "1")};
  in.testInBrowser = true;
  in.browserQuery = "name=Ann&tag=\"x\"";
  auto q = BuildSimulatedQuery(in);
  EXPECT_EQ(q.raw, "name=Ann&tag=\"x\"");
  EXPECT_EQ(q.query, "name=Ann&tag=\\\"x\\\"");
  EXPECT_TRUE(q.inputs.empty());
  in.browserQuery.clear();
  EXPECT_EQ(BuildSimulatedQuery(in).query, "");
}

// Each of the 40 pairs is over 1000 bytes, so together they pass kMaxQuery. Building stops at the
// first pair that does not fit, which drops the small pair after it too. Raw keeps only whole
// pairs, yet all 41 values stay in inputs.
TEST(SimulatedQuery, PairsThatDoNotFitAreLeftOut) {
  std::vector<TSimEntry> entries;
  for (int i = 0; i < 40; ++i) entries.push_back(Entry("f" + std::to_string(i), ftText, std::string(1000, 'v')));
  entries.push_back(Entry("small", ftText, "s"));
  auto q = Build(entries);
  EXPECT_TRUE(q.truncated);
  EXPECT_LE(q.raw.size(), kMaxQuery - 1);
  EXPECT_EQ(q.raw.back(), '&') << "only whole pairs";
  EXPECT_EQ(q.raw.find("small="), std::string::npos) << "nothing after the first pair that does not fit";
  EXPECT_EQ(q.inputs.size(), 41u) << "every value is still remembered";
  EXPECT_FALSE(Build({Entry("a", ftText, "1")}).truncated);
}

TEST(SimulatedQuery, TextAndMultipleSelectionTogether) {
  TSimQueryInput in;
  in.entries = {Entry("a", ftText, "x y"), Entry("c", ftMultiple, "", false, {"1", "2"})};
  const TSimulatedQuery q = BuildSimulatedQuery(in);
  EXPECT_EQ(q.query, "a=x+y&c=1&c=2&");
  EXPECT_EQ(q.inputs, (std::vector<std::pair<std::string, std::string>>{{"a", "x y"}}));
  EXPECT_FALSE(q.truncated);
}
