// Generated scripts run by the real perl: compiled with -c, then run as a web server would
// run them, with QUERY_STRING set and a fake mail program that records what it was given.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "cgi/generator/cgi_generator.h"
#include "cgi/generator/script_sections.h"
#include "cgi/simulation/simulated_query.h"
#include "contact_fixture.h"
#include "perl_run.h"
#include "support/run_until.h"

namespace {
// A small stand-in for the old cgi-lib.pl: ReadParse(*field) fills %field, several values of
// one name joined by "\0", as the library did.
constexpr const char* kCgiLib = R"PERL(
sub ReadParse {
  local (*in) = @_ if @_;
  local ($i, $key, $val);
  if ($ENV{'REQUEST_METHOD'} eq "POST") { read(STDIN, $in, $ENV{'CONTENT_LENGTH'}); }
  else { $in = $ENV{'QUERY_STRING'}; }
  @in = split(/[&;]/, $in);
  foreach $i (0 .. $#in) {
    $in[$i] =~ s/\+/ /g;
    ($key, $val) = split(/=/, $in[$i], 2);
    $key =~ s/%(..)/pack("c", hex($1))/ge;
    $val =~ s/%(..)/pack("c", hex($1))/ge;
    $in{$key} .= "\0" if (defined($in{$key}));
    $in{$key} .= $val;
  }
  return scalar(@in);
}
1;
)PERL";

// Joins the pairs in the given order as name=value, with "&" before every pair but the first; each
// name and value goes through UrlEncodeValue, duplicates are kept, and an empty list gives an
// empty string, so {{"a","1"},{"b","2"}} becomes "a=1&b=2".
std::string Query(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string q;
  for (const auto& [name, value] : pairs) q += (q.empty() ? "" : "&") + UrlEncodeValue(name) + "=" + UrlEncodeValue(value);
  return q;
}

// A folder with the fake mail program, the cgi-lib.pl stand-in and the scripts.
class ScriptBench {
 public:
  ScriptBench() {
    dir_.write("cgi-lib.pl", kCgiLib);
    mailProg_ = dir_.write("fakemail",
                           "#!" + PerlPath() +
                               "\n# Records its arguments and its input as mailN.txt.\n"
                               "my $dir = '" + dir_.path().string() + "';\n"
                               "my $n = 1; $n++ while -e \"$dir/mail$n.txt\";\n"
                               "open(my $fh, '>', \"$dir/mail$n.txt\") or die;\n"
                               "binmode($fh); binmode(STDIN);\n"
                               "print $fh \"ARG: $_\\n\" foreach @ARGV;\n"
                               "local $/; my $in = <STDIN>; print $fh \"INPUT:\\n$in\"; close($fh);\n"
                               "exit(-e \"$dir/fail\" ? 1 : 0);\n");
    // Without the execute bit the generated script could not start the fake mail program;
    // owner_all also drops every group and other permission.
    std::filesystem::permissions(mailProg_, std::filesystem::perms::owner_all);
  }

  const TempDir& Dir() const { return dir_; }
  const std::string& MailProg() const { return mailProg_; }
  // The one log every script written through Use appends to; Reset empties it before each Get or
  // Post.
  std::string LogPath() const { return dir_.file("log.txt"); }

  // Options that make the script use this folder.
  void Use(TCgiWizardOptions& o) const {
    // The header line names the perl this test found, so a script file can also be started by
    // itself; mainDir points at the source tree's share folder, the one the ParseDat test reads
    // parse.dat from.
    o.headerLine = "#!" + PerlPath();
    o.mailProg = mailProg_;
    o.logFile = LogPath();
    o.mainDir = std::string(QM_SOURCE_DIR) + "/share/";
  }

  // The fixture's script, generated to use this folder, written as a file.
  std::string WriteGenerated(ContactFixture& f) {
    // The options are changed before Generate, so the generated text already holds this folder's
    // mail program and log paths.
    Use(f.options);
    return Write(f.Generate());
  }

  // Each call takes the next number (script1.cgi, script2.cgi, ...), so a script written earlier
  // in a test is never overwritten; the text goes through WithLf before it is written.
  std::string Write(const std::string& script) { return dir_.write("script" + std::to_string(++scripts_) + ".cgi", WithLf(script)); }

  ProgramRun Compile(const std::string& path) const {
    return RunProgram({PerlPath(), "-I" + dir_.path().string(), "-c", path}, {}, "", dir_);
  }

  // Reset comes first, so Mails and LogLines afterwards show only what this run did; the form data
  // go in QUERY_STRING and standard input stays empty.
  ProgramRun Get(const std::string& path, const std::string& query) {
    Reset();
    return RunProgram({PerlPath(), "-I" + dir_.path().string(), path}, {"REQUEST_METHOD=GET", "QUERY_STRING=" + query},
                      "", dir_);
  }

  ProgramRun Post(const std::string& path, const std::string& body) {
    Reset();
    return RunProgram({PerlPath(), "-I" + dir_.path().string(), path},
                      {"REQUEST_METHOD=POST", "CONTENT_LENGTH=" + std::to_string(body.size()),
                       "CONTENT_TYPE=application/x-www-form-urlencoded"},
                      body, dir_);
  }

  // What the fake mail program recorded, one text per mail, in order.
  std::vector<std::string> Mails() const {
    // Counts up from mail1.txt and stops at the first missing number, the same order the fake mail
    // program uses when it picks a name, so index 0 is the first mail sent.
    std::vector<std::string> mails;
    for (int n = 1; std::filesystem::exists(dir_.file("mail" + std::to_string(n) + ".txt")); ++n)
      mails.push_back(dir_.read("mail" + std::to_string(n) + ".txt"));
    return mails;
  }

  // Splits on LF only and keeps any CR; because the loop stops once start reaches the end,
  // "a\nb\n" and "a\nb" both give {"a","b"}, "a\n\nb" keeps its empty middle line, and an empty
  // log gives no lines at all.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::string log = dir_.read("log.txt");
    for (size_t start = 0; start < log.size();) {
      size_t lf = log.find('\n', start);
      lines.push_back(log.substr(start, lf - start));
      if (lf == std::string::npos) break;
      start = lf + 1;
    }
    return lines;
  }

  // The fake mail program checks for this file on every run, so it stays in effect until it is
  // removed; removing a file that does not exist does nothing.
  void FailMail(bool fail) const {
    if (fail)
      dir_.write("fail", "");
    else
      std::filesystem::remove(dir_.file("fail"));
  }

 private:
  // rfind with position 0 tests for a prefix, so every entry whose name starts with "mail" goes,
  // which covers each mailN.txt but not fakemail.
  void Reset() {
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      if (e.path().filename().string().rfind("mail", 0) == 0) std::filesystem::remove(e.path());
    std::filesystem::remove(LogPath());
    // The old log is removed and an empty one written, so no record from an earlier run is left in
    // it.
    WriteFileBytes(LogPath(), "");  // the log must exist, as the script's comment says
  }

  TempDir dir_;
  std::string mailProg_;
  // Only Write raises this counter, to number the script files.
  int scripts_ = 0;
};

// Unlike LogLines, Split keeps every empty part: "a\t\tb" gives {"a","","b"}, a trailing separator
// adds an empty last part, and "" gives {""}, so a column count is exact.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t p = text.find(sep); p != std::string::npos; p = text.find(sep, start)) {
    parts.push_back(text.substr(start, p - start));
    start = p + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// On a failure both macros print the part that was looked for and the whole text that was
// searched.
#define EXPECT_HAS(text, part) EXPECT_NE((text).find(part), std::string::npos) << "missing: " << (part) << "\nin:\n" << (text)
#define EXPECT_LACKS(text, part) EXPECT_EQ((text).find(part), std::string::npos) << "present: " << (part) << "\nin:\n" << (text)

// Indexed by the parse-method value itself, so its order has to follow the values of pmStandard,
// pmCgiLib and pmCgiPm.
const char* const kMethodNames[] = {"Standard", "cgi-lib.pl", "CGI.pm"};

// Values meant to pass the fixture's rules; code holds a quote, a dollar sign and a backslash, and
// comments holds a CR LF, so each parse method has to carry them through unchanged.
std::vector<std::pair<std::string, std::string>> GoodContact() {
  return {{"first-name", "Ann"},        {"email", "ann@example.com"},
          {"age", "30"},                {"qty", "2"},
          {"code", "open \"$esame\\"},  {"zip", "12345"},
          {"comments", "Hello there, a long comment\r\nsecond line"},
          {"colour", "Green"},          {"news", "yes"},
          {"send", "Send"}};
}
}  // namespace

TEST(CgiScriptPerl, GoldenScriptCompiles) {
  ScriptBench bench;
  // The golden script from the test data goes through WithLf like every other script and is only
  // compiled, never run.
  ProgramRun run = bench.Compile(bench.Write(ReadFileBytes(CgiTestData("contact_golden.pl"))));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_HAS(run.err, "syntax OK");
}

// Each variant edits a fresh fixture before generation, so one variant's changes never leak into
// the next.
TEST(CgiScriptPerl, EveryVariantCompiles) {
  struct Variant {
    const char* what;
    std::function<void(ContactFixture&)> change;
  } variants[] = {
      {"as the fixture", [](ContactFixture&) {}},
      {"no intermediate variables, no log",
       [](ContactFixture& f) {
         f.options.intvars = false;
         f.options.writeLog = false;
       }},
      {"recipients on the command line", [](ContactFixture& f) { f.options.emailCommandLine = true; }},
      {"redirect, comma log, no error page",
       [](ContactFixture& f) {
         f.options.redirect = true;
         // The redirect address holds a quote, an ampersand and a dollar sign, which the generated
         // code has to keep as text for the script to compile.
         f.options.redirectAddress = "http://example.com/thanks?a=\"1\"&b=$x";
         f.options.commaDelimiter = true;
         f.options.errorHtmlPath.clear();
       }},
      {"no rules, no mails, no pages",
       [](ContactFixture& f) {
         // Every field gets the vkAnything rule with an empty message.
         for (int i = 0; i < f.fields.Count(); ++i) SetRule(f.fields, f.fields.At(i).perlName.c_str(), vkAnything, "");
         f.mails.Clear();
         f.options.htmlOutputPath.clear();
         f.options.errorHtmlPath.clear();
       }},
      {"an empty form", [](ContactFixture& f) { f.fields.Clear(); }},
  };
  ScriptBench bench;
  // Three methods times six variants gives eighteen scripts, each in its own numbered file; a
  // failure names both the method and the variant.
  for (int method : {pmStandard, pmCgiLib, pmCgiPm}) {
    for (const auto& v : variants) {
      ContactFixture f(method);
      v.change(f);
      ProgramRun run = bench.Compile(bench.WriteGenerated(f));
      EXPECT_EQ(run.exitCode, 0) << kMethodNames[method] << ", " << v.what << "\n" << run.err;
    }
  }
}

TEST(CgiScriptPerl, EachParseMethodAnswersLogsAndMails) {
  // Each method gets a new bench, so mail numbering and the log start empty for it.
  for (int method : {pmStandard, pmCgiLib, pmCgiPm}) {
    SCOPED_TRACE(kMethodNames[method]);
    ScriptBench bench;
    ContactFixture f(method);
    std::string path = bench.WriteGenerated(f);
    ProgramRun check = bench.Compile(path);
    // ASSERT stops this method at once when the script does not compile, since running it would
    // only add noise.
    ASSERT_EQ(check.exitCode, 0) << check.err;

    ProgramRun run = bench.Get(path, Query(GoodContact()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // rfind with position 0 returning 0 is a prefix test: the answer has to begin with exactly
    // this header and heading.
    EXPECT_EQ(run.out.rfind("Content-type: text/html; charset=UTF-8\n\n<html><body>\n<h1>Thank you, Ann!</h1>\n", 0), 0u)
        << run.out;
    EXPECT_HAS(run.out, "<p class=\"note\">We will write to ann@example.com.</p>\n");
    // Dollar, at and percent signs written in the template come out as text, not as Perl values.
    EXPECT_HAS(run.out, "<p>Colour: Green; total $5 @ 10% off;  ");
    // Brackets that do not hold a Perl name, and one left unclosed, are printed as they stand.
    EXPECT_HAS(run.out, "; [$ not a name] [$open\n</body></html>\n");

    auto log = bench.LogLines();
    ASSERT_EQ(log.size(), 1u);
    auto columns = Split(log[0], '\t');
    // The record has to split into exactly five tab-separated columns; the fifth is only checked
    // for being non-empty.
    ASSERT_EQ(columns.size(), 5u) << log[0];
    EXPECT_EQ(columns[0], "Ann");
    EXPECT_EQ(columns[1], "ann@example.com");
    // The CR LF sent in comments shows up in the log as two spaces, so the record stays on one
    // line.
    EXPECT_EQ(columns[2], "Hello there, a long comment  second line");
    EXPECT_EQ(columns[3], "Green");
    EXPECT_FALSE(columns[4].empty());

    auto mails = bench.Mails();
    // Two mails in order, to the visitor and then to sales; each shows only "-t" as its argument,
    // so the recipients come from the To header.
    ASSERT_EQ(mails.size(), 2u);
    // The log replaces the text area's line breaks; the mail keeps them.
    const std::string mime = "MIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n";
    EXPECT_EQ(mails[0],
              "ARG: -t\nINPUT:\nTo: ann@example.com\nReply-to: webmaster@example.com\nFrom: webmaster@example.com\n"
              "Subject: Thanks, Ann\n" + mime + "\n\nDear Ann,\nYou wrote: Hello there, a long comment\r\nsecond line\n"
              "Our \"best\" price: $10 @ shop\n\n\n");
    // The second mail's body is empty, leaving only the blank lines after its headers.
    EXPECT_EQ(mails[1],
              "ARG: -t\nINPUT:\nTo: sales@example.com\nReply-to: ann@example.com\nFrom: ann@example.com\n"
              "Subject: Newsletter order\n" + mime + "\n\n\n\n");
  }
}

// Every rule of the fixture fails here, first-name because it is not sent at all, so each method
// must print one message per rule, in field order.
TEST(CgiScriptPerl, FailedRulesShowTheErrorPageAndNothingElse) {
  for (int method : {pmStandard, pmCgiLib, pmCgiPm}) {
    SCOPED_TRACE(kMethodNames[method]);
    ScriptBench bench;
    ContactFixture f(method);
    std::string path = bench.WriteGenerated(f);
    ProgramRun run = bench.Get(path, Query({{"email", "<b>bad</b>"}, {"age", "12"}, {"qty", "1000"}, {"code", "x"},
                                            {"zip", "123"}, {"comments", "short"}}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The error page ends with the rejected email value HTML-escaped.
    EXPECT_EQ(run.out,
              "Content-type: text/html; charset=UTF-8\n\n<html><body>\n<h1>Please correct the following:</h1>\n"
              "<p>Field 'first-name' must be filled in.</p>\n<p>Please enter a valid email address</p>\n"
              "<p>The value in field 'age' is not valid</p>\n<p>Order 1 to 999</p>\n"
              "<p>The password you entered is not valid.</p>\n<p>A post code has 5 characters</p>\n"
              "<p>Write 10 to 500 characters</p>\n\n"
              "<p>You entered &lt;b&gt;bad&lt;/b&gt;.</p>\n</body></html>\n");
    // A run with failed rules sends no mail and, since Reset left the log empty, writes no record.
    EXPECT_TRUE(bench.Mails().empty());
    EXPECT_TRUE(bench.LogLines().empty());
  }
}

TEST(CgiScriptPerl, ValuesAreEscapedOnPagesAndKeptInMailAndLog) {
  ScriptBench bench;
  ContactFixture f(pmStandard);
  std::string path = bench.WriteGenerated(f);
  auto query = GoodContact();
  // The first field, first-name, now holds markup, a CR LF and a tab.
  query[0].second = "<script>alert('x')</script>\r\nforged\tline";
  ProgramRun run = bench.Get(path, Query(query));
  // On the page the markup and the apostrophe are escaped while the CR LF and the tab are kept.
  EXPECT_HAS(run.out, "<h1>Thank you, &lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;\r\nforged\tline!</h1>");
  EXPECT_LACKS(run.out, "<script>");
  auto log = bench.LogLines();
  ASSERT_EQ(log.size(), 1u) << "a line break in a value cannot start a record";
  EXPECT_EQ(Split(log[0], '\t').size(), 5u) << "nor can a tab add a column";
  // In the log "\r\nforged\tline" turns into " forged line": the line break becomes one space and
  // the tab becomes another.
  EXPECT_EQ(Split(log[0], '\t')[0], "<script>alert('x')</script> forged line");
  auto mails = bench.Mails();
  ASSERT_EQ(mails.size(), 2u);
  // The subject loses the CR LF but keeps the tab; the body a line further on keeps the whole
  // value.
  EXPECT_HAS(mails[0], "Subject: Thanks, <script>alert('x')</script>forged\tline\n");
  EXPECT_HAS(mails[0], "\nDear <script>alert('x')</script>\r\nforged\tline,\n");
}

// commandLine picks recipients as mail-program arguments instead of -t; for each case with sent
// false, the mail program must not run at all and only the fatal error page is printed.
TEST(CgiScriptPerl, RecipientsAreChecked) {
  struct Case {
    const char* what;
    bool commandLine;
    const char* email;
    const char* name;
    bool sent;
    const char* recorded;  // what the mail program must have seen
  } cases[] = {
      {"a plain address", false, "ann@example.com", "Ann", true, "ARG: -t\nINPUT:\nTo: ann@example.com\n"},
      {"a plain address as an argument", true, "ann@example.com", "Ann", true, "ARG: ann@example.com\nINPUT:\n"},
      {"a trailing line break is stripped", true, "ann@example.com\r\n", "Ann", true, "ARG: ann@example.com\nINPUT:\n"},
      {"a header forged with a line break", false, "victim@example.com\r\nBcc: spam@example.com", "Ann", false, ""},
      {"a line break and a second header", false, "victim@example.com\nX-Spam: yes", "Ann", false, ""},
      {"an option for the mail program", true, "-oQ/tmp/x@example.com", "Ann", false, ""},
      {"an option in -t mode", false, "-bi@example.com", "Ann", false, ""},
      {"a From line break stays in one header", false, "ann@example.com", "Ann\r\nBcc: spam@example.com", true,
       "Reply-to: AnnBcc: spam@example.com <shop@example.com>\nFrom: AnnBcc: spam@example.com <shop@example.com>\n"},
  };
  ScriptBench bench;
  // The answer page prints [$email], so a run that mails also proves which value reached the page.
  std::string answer = bench.Dir().write("answer.html", "<p>Sent to [$email]</p>\n");
  for (const auto& c : cases) {
    TFormFieldTable fields;
    ParseHtmlFormText("<input name=email><input name=name>", fields);
    TMailTable mails = OneMail("[$email]", "[$name] <shop@example.com>", "Hello");
    TCgiWizardOptions o;
    bench.Use(o);
    o.emailCommandLine = c.commandLine;
    o.htmlOutputPath = answer;
    std::string path = bench.Write(GenerateCgiScript(o, fields, mails, ""));
    ProgramRun run = bench.Get(path, Query({{"email", c.email}, {"name", c.name}}));
    auto sent = bench.Mails();
    if (c.sent) {
      ASSERT_EQ(sent.size(), 1u) << c.what << run.out << run.err;
      EXPECT_HAS(sent[0], c.recorded) << c.what;
      EXPECT_LACKS(sent[0], "\nBcc:") << c.what;
      // No closing tag is matched, so text after the address on the page does not fail this check.
      EXPECT_HAS(run.out, "<p>Sent to ann@example.com") << c.what;
    } else {
      EXPECT_TRUE(sent.empty()) << c.what;
      EXPECT_EQ(run.out, "Content-type: text/html; charset=UTF-8\n\n<p>Fatal Error - Invalid email</p>\n") << c.what;
    }
  }
}

// A field used as a recipient holds one plain address: local part, "@", domain. A list or a
// decorated address is refused, by the script's recipient check and by the wizard's e-mail
// rule alike, with the error page and no call of the mail program.
TEST(CgiScriptPerl, OnlyOnePlainAddressIsMailed) {
  // Each address is run through two methods, each with and without the e-mail rule; plain marks
  // the only addresses that may reach the mail program.
  struct Case {
    const char* email;
    bool plain;
  } cases[] = {
      {"ann@example.com", true},
      {"o'brien+orders@mail.example.co.uk", true},
      {"Ann_1@Example.COM", true},
      {"root, postmaster, eve@example.com", false},
      {"eve@example.com, root", false},
      {"eve@example.com,", false},
      {"eve@example.com;ann@example.com", false},
      {"eve@example.com ann@example.com", false},
      {"Eve <eve@example.com>", false},
      {"<eve@example.com>", false},
      {"\"eve\"@example.com", false},
      {"\"eve@example.com\"", false},
      {"friends: eve@example.com, ann@example.com;", false},
      {"undisclosed-recipients:;", false},
      {"eve@example.com (Eve)", false},
      {"eve@ann@example.com", false},
      {"eve@example.com\tann@example.com", false},
      {"eve@[127.0.0.1]", false},
      {"root", false},
      {"eve@localhost", false},
      {".eve@example.com", false},
      {"eve.@example.com", false},
      {"e..ve@example.com", false},
      {"eve@example..com", false},
      {"eve@-example.com", false},
      {"-eve@example.com", false},
      {"", false},
  };
  ScriptBench bench;
  const std::string answer = bench.Dir().write("answer.html", "<p>Sent</p>\n");
  for (int method : {pmStandard, pmCgiPm}) {
    // With rule false only the script's own recipient check can refuse an address; with rule true
    // the wizard's e-mail rule refuses it first.
    for (bool rule : {false, true}) {
      SCOPED_TRACE(std::string(kMethodNames[method]) + (rule ? ", the e-mail rule" : ", the recipient check"));
      TFormFieldTable fields;
      ParseHtmlFormText("<input name=email>", fields);
      if (rule) SetRule(fields, "$email", vkEmail, "Please enter a valid email address");
      TCgiWizardOptions o;
      bench.Use(o);
      o.parseMethod = method;
      o.htmlOutputPath = answer;
      const std::string path = bench.Write(GenerateCgiScript(o, fields, OneMail("[$email]", "shop@example.com"), ""));
      for (const Case& c : cases) {
        ProgramRun run = bench.Get(path, Query({{"email", c.email}}));
        EXPECT_EQ(run.exitCode, 0) << c.email << run.err;
        const std::vector<std::string> sent = bench.Mails();
        if (c.plain) {
          EXPECT_EQ(run.out, "Content-type: text/html; charset=UTF-8\n\n<p>Sent</p>\n") << c.email;
          ASSERT_EQ(sent.size(), 1u) << c.email;
          // The To header has to hold the address exactly as sent, nothing added or changed.
          EXPECT_EQ(sent[0].rfind("ARG: -t\nINPUT:\nTo: " + std::string(c.email) + "\nReply-to:", 0), 0u) << sent[0];
        } else {
          // Which message appears shows which check refused the address.
          const char* message = rule ? "Please enter a valid email address" : "Fatal Error - Invalid email";
          EXPECT_EQ(run.out, "Content-type: text/html; charset=UTF-8\n\n<p>" + std::string(message) + "</p>\n")
              << c.email;
          EXPECT_TRUE(sent.empty()) << c.email;
        }
      }
    }
  }
}

// The log is opened with three arguments and locked while a record is written; a log that
// cannot be opened gives the error page, and no mail goes out.
TEST(CgiScriptPerl, TheLogIsLockedAndAFailureToOpenItIsShown) {
  ScriptBench bench;
  TFormFieldTable fields;
  ParseHtmlFormText("<input name=name>", fields);
  TCgiWizardOptions o;
  bench.Use(o);
  o.writeLog = true;
  o.recordFormat = "$name";
  const TMailTable mails = OneMail("shop@example.com", "shop@example.com");
  const std::string path = bench.Write(GenerateCgiScript(o, fields, mails, ""));

  // Another writer holds the lock: the script waits for it, then appends its record whole.
  bench.Get(path, Query({{"name", "first"}}));
  // An exclusive flock taken through another descriptor on the same log, so a script asking for
  // its own lock must wait.
  const int fd = open(bench.LogPath().c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  const std::string query = Query({{"name", "second"}});
  // StartProgram returns while the script is still running, so the test keeps the lock while the
  // script tries to take it.
  const pid_t pid = StartProgram({PerlPath(), path}, {"REQUEST_METHOD=GET", "QUERY_STRING=" + query}, "", bench.Dir());
  struct stat st {};
  ASSERT_EQ(fstat(fd, &st), 0);
  // In /proc/locks a lock is shown by device and inode, as in "08:01:123456 ", so a colon before
  // and a space after match this file's inode only.
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  // Lines that begin with "->" in /proc/locks are waiters blocked behind a held lock, so a FLOCK
  // waiter on this inode means the script is waiting.
  auto waiting = [&] {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
      if (line.find("-> FLOCK") != std::string::npos && line.find(inode) != std::string::npos) return true;
    return false;
  };
  // The check is polled every 100 microseconds for up to 20 seconds.
  const bool blocked = WaitUntil(waiting, std::chrono::seconds(20), std::chrono::microseconds(100));
  EXPECT_TRUE(blocked) << "the script waits for the lock";
  // While the script waits it has written nothing, and the record from the first run is still the
  // only line.
  EXPECT_EQ(bench.Dir().read("log.txt"), "first\n");
  // The test appends its own line while it holds the lock; the script's record has to come after
  // it, whole.
  ASSERT_EQ(write(fd, "held\n", 5), 5);
  flock(fd, LOCK_UN);
  close(fd);
  ProgramRun run = FinishProgram(pid, bench.Dir());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(bench.Dir().read("log.txt"), "first\nheld\nsecond\n");

  // A log that cannot be opened: the error page, nothing mailed.
  for (const std::string& log : {bench.Dir().file("no-such-folder/log.txt"), bench.Dir().file("> other.txt")}) {
    o.logFile = log;
    const std::string failing = bench.Write(GenerateCgiScript(o, fields, mails, ""));
    if (log.find('>') != std::string::npos) {
      // A name that would have been a mode for a two-argument open is just a name.
      ProgramRun named = bench.Get(failing, query);
      // This script has no answer template, so a successful run prints the empty default page; the
      // record lands in the file literally named "> other.txt" and no other.txt appears.
      EXPECT_EQ(named.out, "Content-type: text/html; charset=UTF-8\n\n<html><body></body></html>\n") << named.err;
      EXPECT_EQ(ReadFileBytes(log), "second\n");
      EXPECT_FALSE(std::filesystem::exists(bench.Dir().file("other.txt")));
      continue;
    }
    ProgramRun failed = bench.Get(failing, query);
    EXPECT_EQ(failed.exitCode, 0) << failed.err;
    // A log that cannot be opened gives this page, and Mails stays empty, so no mail went out.
    EXPECT_EQ(failed.out, "Content-type: text/html; charset=UTF-8\n\n<p>Fatal Error - The log file could not be opened</p>\n");
    EXPECT_TRUE(bench.Mails().empty());
  }
}

TEST(CgiScriptPerl, AMailThatCannotBeSentShowsTheErrorPage) {
  // Both a missing mail program and one that exits 1 must give the same error page; FailMail
  // writes the fail file only in the second case.
  for (bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "no mail program" : "the mail program fails");
    ScriptBench bench;
    ContactFixture f(pmCgiPm);
    bench.Use(f.options);
    if (missing) f.options.mailProg = bench.Dir().file("no-such-sendmail");
    bench.FailMail(!missing);
    std::string path = bench.Write(f.Generate());
    ProgramRun run = bench.Get(path, Query(GoodContact()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_HAS(run.out, "<p>Fatal Error - The email could not be sent</p>");
    EXPECT_LACKS(run.out, "Thank you");
  }
}

TEST(CgiScriptPerl, FieldNamesThatClashOrHoldQuotes) {
  // query, mail_prog and message clash with names the script uses itself, and two names hold
  // quotes, so every one of these fields is given a different Perl variable.
  const char* html = R"(<input name="query"><input name="mail_prog"><input name="it's"><input name='say"hi'>)"
                     R"(<input name="message">)";
  ScriptBench bench;
  std::string answer = bench.Dir().write("answer.html", "<p>[$query_2]|[$mail_prog_2]|[$it_s]|[$say_hi]|[$message_2]</p>\n");
  for (int method : {pmStandard, pmCgiLib, pmCgiPm}) {
    for (bool intvars : {true, false}) {
      SCOPED_TRACE(std::string(kMethodNames[method]) + (intvars ? " with" : " without") + " intermediate variables");
      TFormFieldTable fields;
      ParseHtmlFormText(html, fields);
      ASSERT_EQ(fields.At(0).perlName, "$query_2");
      ASSERT_EQ(fields.At(3).perlName, "$say_hi");
      // The message holds an apostrophe, quotes and "$5", all of which have to be printed as
      // written.
      SetRule(fields, "$it_s", vkNonBlank, "Fill in it's \"box\" for $5");
      SetRule(fields, "$say_hi", vkExact, "Say \"hi\"", 0, 0, 0, "\"hi\"");
      TMailTable mails = OneMail("shop@example.com", "[$query_2]@example.com", "",
                                 "[$query_2] [$mail_prog_2] [$it_s] [$say_hi]");
      TCgiWizardOptions o;
      bench.Use(o);
      o.parseMethod = method;
      o.intvars = intvars;
      o.htmlOutputPath = answer;
      std::string path = bench.Write(GenerateCgiScript(o, fields, mails, ""));
      ProgramRun check = bench.Compile(path);
      ASSERT_EQ(check.exitCode, 0) << check.err;

      // If the field mail_prog replaced the mail program, /bin/false would run and no mail would
      // be recorded.
      ProgramRun run = bench.Get(path, Query({{"query", "q1"}, {"mail_prog", "/bin/false"}, {"it's", "yes"},
                                              {"say\"hi", "\"hi\""}, {"message", "m"}}));
      // On the page the quotes in the value are escaped as &quot;, while the mail below keeps
      // them.
      EXPECT_HAS(run.out, "<p>q1|/bin/false|yes|&quot;hi&quot;|m</p>\n");
      auto sent = bench.Mails();
      ASSERT_EQ(sent.size(), 1u) << "the field mail_prog does not change the mail program\n" << run.out << run.err;
      EXPECT_HAS(sent[0], "From: q1@example.com\n");
      EXPECT_HAS(sent[0], "q1 /bin/false yes \"hi\"\n");

      // it's is left empty and say"hi gets the wrong value, so both messages appear and no mail is
      // sent.
      ProgramRun failed = bench.Get(path, Query({{"query", "q1"}, {"say\"hi", "no"}}));
      EXPECT_HAS(failed.out, "<p>Fill in it's \"box\" for $5</p>\n<p>Say \"hi\"</p>\n");
      EXPECT_TRUE(bench.Mails().empty());
    }
  }
}

// Each field is read under the name the browser sends: its character references resolved,
// its line breaks as CR LF, its UTF-8 bytes as they are, whatever the script is saved with.
TEST(CgiScriptPerl, FieldsAreReadUnderTheNamesBrowsersSend) {
  ScriptBench bench;
  const std::string answer = bench.Dir().write("answer.html", "<p>[$c_d]|[$multi__line]|[$caf__]</p>\n");
  for (int method : {pmStandard, pmCgiLib, pmCgiPm}) {
    for (bool intvars : {true, false}) {
      SCOPED_TRACE(std::string(kMethodNames[method]) + (intvars ? " with" : " without") + " intermediate variables");
      TFormFieldTable fields;
      // The field names hold a character reference, a line break and an entity; each resolved name
      // is what the query below sends.
      ParseHtmlFormText("<input name=\"c&quot;d\"><input name=\"multi\nline\"><input name=\"caf&eacute;\">", fields);
      SetRule(fields, "$multi__line", vkNonBlank, "Fill in the lines");
      TCgiWizardOptions o;
      bench.Use(o);
      o.parseMethod = method;
      o.intvars = intvars;
      o.htmlOutputPath = answer;
      const std::string path = bench.Write(GenerateCgiScript(o, fields, TMailTable(), ""));
      // The line break in the sent name is CR LF and the é goes out as its UTF-8 bytes, so each
      // value is found under its field.
      ProgramRun run = bench.Get(path, Query({{"c\"d", "1"}, {"multi\r\nline", "2"}, {"caf\u00e9", "3"}}));
      EXPECT_EQ(run.out, "Content-type: text/html; charset=UTF-8\n\n<p>1|2|3</p>\n") << run.err;
      // A name with a bare LF does not match the field, so the field counts as empty and its rule
      // fails.
      ProgramRun lf = bench.Get(path, Query({{"multi\nline", "2"}}));
      EXPECT_EQ(lf.out, "Content-type: text/html; charset=UTF-8\n\n<p>Fill in the lines</p>\n") << lf.err;
    }
  }
}

// Each value is sent once; the log gets the replacement text, while the mail and the page get the
// value as sent.
TEST(CgiScriptPerl, TextAreaLineBreaksBecomeTheReplacementText) {
  // In the log record only: the mail and the answer page keep the line breaks as sent.
  struct Case {
    const char* value;
    const char* logged;
    const char* mailed;
  } cases[] = {
      {"a\r\nb", "a<br>b", "Note: a\r\nb\n"},
      {"a\nb", "a<br>b", "Note: a\nb\n"},
      {"a\r\n\r\nb\r\n", "a<br><br>b<br>", "Note: a\r\n\r\nb\r\n\n"},
      {"one line", "one line", "Note: one line\n"},
  };
  ScriptBench bench;
  TFormFieldTable fields;
  ParseHtmlFormText("<textarea name=note></textarea>", fields);
  TMailTable mails = OneMail("shop@example.com", "shop@example.com", "", "Note: [$note]");
  TCgiWizardOptions o;
  bench.Use(o);
  o.htmlOutputPath = bench.Dir().write("answer.html", "<pre>[$note]</pre>\n");
  o.writeLog = true;
  o.newLineChar = "<br>";
  o.recordFormat = "$note";
  std::string path = bench.Write(GenerateCgiScript(o, fields, mails, ""));
  ASSERT_EQ(bench.Compile(path).exitCode, 0);
  for (const auto& c : cases) {
    ProgramRun run = bench.Get(path, Query({{"note", c.value}}));
    EXPECT_EQ(run.exitCode, 0) << c.value << run.err;
    EXPECT_EQ(bench.LogLines(), std::vector<std::string>({c.logged})) << c.value;
    auto sent = bench.Mails();
    ASSERT_EQ(sent.size(), 1u) << c.value << run.out << run.err;
    // The body is looked for between the blank lines that surround every mail body recorded in
    // these tests.
    EXPECT_HAS(sent[0], "\n\n\n" + std::string(c.mailed) + "\n\n");
    // The value holds no character that needs escaping, so the page shows it byte for byte, line
    // breaks included.
    EXPECT_EQ(run.out, "Content-type: text/html; charset=UTF-8\n\n<pre>" + std::string(c.value) + "</pre>\n");
  }
}

// Each line is used as the answer page, the subject and the mail body, so all three have to leave
// it alone.
TEST(CgiScriptPerl, ReferencesThatAreNotPerlNamesStayText) {
  struct Case {
    const char* line;
    const char* printed;
  } cases[] = {
      {"[$first-name]", "[$first-name]"},
      {"[$x[0]]", "[$x[0]]"},
      {"<a href=\"x\">[$first-name]</a>", "<a href=\"x\">[$first-name]</a>"},
      {"[$first_name] [$x[0]", "Ann [$x[0]"},
  };
  ScriptBench bench;
  for (const auto& c : cases) {
    TFormFieldTable fields;
    ParseHtmlFormText("<input name=first-name>", fields);
    std::string answer = bench.Dir().write("answer.html", std::string(c.line) + "\n");
    // The same line serves as subject and body, so both are checked against the same printed text.
    TMailTable mails = OneMail("shop@example.com", "shop@example.com", c.line, c.line);
    TCgiWizardOptions o;
    bench.Use(o);
    o.htmlOutputPath = answer;
    std::string path = bench.Write(GenerateCgiScript(o, fields, mails, ""));
    ProgramRun check = bench.Compile(path);
    ASSERT_EQ(check.exitCode, 0) << c.line << "\n" << check.err;
    ProgramRun run = bench.Get(path, Query({{"first-name", "Ann"}}));
    EXPECT_EQ(run.out, "Content-type: text/html; charset=UTF-8\n\n" + std::string(c.printed) + "\n") << c.line << run.err;
    auto sent = bench.Mails();
    ASSERT_EQ(sent.size(), 1u) << c.line;
    EXPECT_HAS(sent[0], "Subject: " + std::string(c.printed) + "\n");
    EXPECT_HAS(sent[0], "\n\n\n" + std::string(c.printed) + "\n");
  }
}

// A template names a field by the field's name: [$query] is the field query (whose variable
// is $query_2), escaped on a page, as sent in a mail, in the log as the record's column; on
// the error page [$message] stays the messages, though a field is named message too.
TEST(CgiScriptPerl, TemplatesNameFieldsByTheirNames) {
  ScriptBench bench;
  // [$message] in a page template normally names the field message; error.html checks that there
  // it prints the rule messages instead.
  const std::string answer = bench.Dir().write("answer.html", "<p>Query: [$query] / [$message]</p>\n");
  const std::string error = bench.Dir().write("error.html", "Errors: [$message] for [$query]\n");
  for (int method : {pmStandard, pmCgiLib, pmCgiPm}) {
    for (bool intvars : {true, false}) {
      SCOPED_TRACE(std::string(kMethodNames[method]) + (intvars ? " with" : " without") + " intermediate variables");
      TFormFieldTable fields;
      ParseHtmlFormText("<input name=query><input name=message>", fields);
      // The rule is set on $message_2, the field message's variable, because $message is taken by
      // the script.
      SetRule(fields, "$message_2", vkNonBlank, "Field 'message' must be filled in.");
      TCgiWizardOptions o;
      bench.Use(o);
      o.parseMethod = method;
      o.intvars = intvars;
      o.htmlOutputPath = answer;
      o.errorHtmlPath = error;
      const std::string path = bench.Write(
          GenerateCgiScript(o, fields, OneMail("shop@example.com", "[$query]@example.com", "About [$query]",
                                               "[$query]: [$message]\r\n"),
                            ""));
      ASSERT_EQ(bench.Compile(path).exitCode, 0);
      // The value holds markup and an ampersand: escaped on the page, sent unchanged in the From
      // header, the subject and the body.
      ProgramRun run = bench.Get(path, Query({{"query", "<b>q&a</b>"}, {"message", "hi"}}));
      EXPECT_EQ(run.out, "Content-type: text/html; charset=UTF-8\n\n<p>Query: &lt;b&gt;q&amp;a&lt;/b&gt; / hi</p>\n")
          << run.err;
      auto sent = bench.Mails();
      ASSERT_EQ(sent.size(), 1u) << run.out << run.err;
      EXPECT_HAS(sent[0], "From: <b>q&a</b>@example.com\n");
      EXPECT_HAS(sent[0], "Subject: About <b>q&a</b>\n");
      EXPECT_HAS(sent[0], "\n\n\n<b>q&a</b>: hi\n");

      // Without message the rule fails; the error page shows the messages and the query value
      // escaped.
      ProgramRun failed = bench.Get(path, Query({{"query", "<i>"}}));
      EXPECT_EQ(failed.out, "Content-type: text/html; charset=UTF-8\n\n"
                            "Errors: <p>Field 'message' must be filled in.</p>\n for &lt;i&gt;\n")
          << failed.err;
    }
  }
  // The log record's $query is the field's value too.
  TFormFieldTable fields;
  ParseHtmlFormText("<input name=query><input name=message>", fields);
  for (int method : {pmStandard, pmCgiPm}) {
    TCgiWizardOptions o;
    bench.Use(o);
    o.parseMethod = method;
    o.writeLog = true;
    // The C++ text "\\t" gives the two characters backslash and t in the record format, which
    // become a tab between the columns.
    o.recordFormat = "$query\\t$message";
    const std::string path = bench.Write(GenerateCgiScript(o, fields, TMailTable(), ""));
    // The tab inside "q\tone" is logged as a space, so the record keeps exactly two columns.
    ProgramRun run = bench.Get(path, Query({{"query", "q\tone"}, {"message", "hi"}}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(bench.LogLines(), std::vector<std::string>({"q one\thi"})) << kMethodNames[method];
  }
}

TEST(CgiScriptPerl, RegeneratedScriptWithUserCodeStillRuns) {
  ScriptBench bench;
  ContactFixture f(pmCgiPm);
  bench.Use(f.options);
  // The script is regenerated from editor text so user code outside the generated sections can be
  // kept.
  std::string text = AsEditorText(f.Generate("# kept\r\n"));
  std::string end = SectionEndLine("VALIDATE");
  // The uppercasing line goes right after the VALIDATE section's end line, then the whole text is
  // generated again.
  text.insert(text.find(end) + end.size(), "$first_name = uc($first_name) ;\r\n");
  std::string path = bench.Write(f.Generate(text));
  ASSERT_EQ(bench.Compile(path).exitCode, 0);
  ProgramRun run = bench.Get(path, Query(GoodContact()));
  // ANN on the page shows that the inserted line both survived regeneration and ran.
  EXPECT_HAS(run.out, "<h1>Thank you, ANN!</h1>");
}

// Generated with this machine's defaults, for each kind of answer page, the script runs as a
// web server runs a CGI program: the file itself is started (its first line names the perl),
// with the form's data in QUERY_STRING or on its standard input; it answers with a header and
// exits 0.
TEST(CgiScriptPerl, ScriptsAsGeneratedRunAsCgiPrograms) {
  ScriptBench bench;
  TFormFieldTable fields;
  // Use is never called here, so the header line and other paths are the generator's own defaults,
  // apart from mainDir.
  ParseHtmlFormText("<form method=post><input name=name><input type=submit name=send value=Send></form>", fields);
  const std::string page = bench.Dir().write("answer.htm", "<html><body><h1>Thanks, [$name]!</h1></body></html>\n");
  struct Case {
    const char* answer;
    bool redirect;
    std::string templatePath;
    const char* expected;  // the start of the answer
  } cases[] = {
      {"redirect", true, "", "Location: http://www.example.org/thanks.htm\nURI: http://www.example.org/thanks.htm\n\n"},
      {"page from a template", false, page,
       "Content-type: text/html; charset=UTF-8\n\n<html><body><h1>Thanks, Ann &amp; Bo!</h1>"},
      {"page without a template", false, "", "Content-type: text/html; charset=UTF-8\n\n<html><body></body></html>\n"},
  };
  for (int method : {pmStandard, pmCgiPm}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kMethodNames[method]) + ", " + c.answer);
      TCgiWizardOptions o;
      o.mainDir = std::string(QM_SOURCE_DIR) + "/share/";
      o.parseMethod = method;
      o.redirect = c.redirect;
      o.redirectAddress = "http://www.example.org/thanks.htm";
      o.htmlOutputPath = c.templatePath;
      const std::string script = bench.Write(GenerateCgiScript(o, fields, TMailTable(), ""));
      // A script that is started directly needs its execute bit; perl is not named on the command
      // line.
      std::filesystem::permissions(script, std::filesystem::perms::owner_all);
      const std::string first = bench.Dir().read(std::filesystem::path(script).filename().string());
      // Skips "#!" and stops at the first space or line break, so "#!/usr/bin/perl -w\n" gives
      // "/usr/bin/perl".
      const std::string perl = first.substr(2, first.find_first_of(" \n") - 2);
      EXPECT_EQ(first.rfind("#!", 0), 0u);
      EXPECT_EQ(access(perl.c_str(), X_OK), 0) << perl;

      // "+" is a space and %26 an ampersand, so name is "Ann & Bo", which the template page has to
      // show as "Ann &amp; Bo".
      const std::string query = "name=Ann+%26+Bo&send=Send";
      ProgramRun get = RunProgram({script}, {"REQUEST_METHOD=GET", "QUERY_STRING=" + query}, "", bench.Dir());
      EXPECT_EQ(get.exitCode, 0) << get.err;
      EXPECT_EQ(get.out.rfind(c.expected, 0), 0u) << get.out;
      ProgramRun post = RunProgram({script},
                                   {"REQUEST_METHOD=POST", "CONTENT_LENGTH=" + std::to_string(query.size()),
                                    "CONTENT_TYPE=application/x-www-form-urlencoded"},
                                   query, bench.Dir());
      EXPECT_EQ(post.exitCode, 0) << post.err;
      // The POST run has to produce output byte for byte the same as the GET run.
      EXPECT_EQ(post.out, get.out);
    }
  }
}

TEST(ParseDat, ReadsFormInput) {
  ScriptBench bench;
  // After the shared parse code, the script calls GetFormInput and prints every key=value pair in
  // sorted key order joined by "|", so the output for each case is fixed.
  std::string script = ReadFileBytes(std::string(QM_SOURCE_DIR) + "/share/parse.dat") +
                       "\n&GetFormInput;\nprint join('|', map { \"$_=$field{$_}\" } sort keys %field);\n";
  std::string path = bench.Write(script);
  struct Case {
    const char* what;
    std::vector<std::string> env;
    std::string input;
    std::string out;
  } cases[] = {
      {"GET", {"REQUEST_METHOD=GET", "QUERY_STRING=a=1&b=x+y&a=2;c=%41%42&d&=e&&"}, "", "=e|a=1, 2|b=x y|c=AB|d="},
      {"no method counts as GET", {"QUERY_STRING=n=%24%7Brm+-rf%7D%60id%60%40x"}, "", "n=${rm -rf}`id`@x"},
      {"POST reads CONTENT_LENGTH bytes", {"REQUEST_METHOD=POST", "CONTENT_LENGTH=7"}, "a=1&b=2&c=3", "a=1|b=2"},
      {"POST ignores the query string",
       {"REQUEST_METHOD=POST", "CONTENT_LENGTH=3", "QUERY_STRING=q=1", "CONTENT_TYPE=application/x-www-form-urlencoded"},
       "p=2", "p=2"},
      {"a short body", {"REQUEST_METHOD=POST", "CONTENT_LENGTH=100"}, "a=1", "a=1"},
      {"a bad length", {"REQUEST_METHOD=POST", "CONTENT_LENGTH=-5"}, "a=1", ""},
      {"too large", {"REQUEST_METHOD=POST", "CONTENT_LENGTH=2000000"}, "a=1",
       "Content-type: text/html\n\n<p>The form data are too large.</p>\n"},
      {"not URL-encoded", {"REQUEST_METHOD=POST", "CONTENT_LENGTH=3", "CONTENT_TYPE=multipart/form-data; boundary=x"},
       "a=1", "Content-type: text/html\n\n<p>The form data are not URL-encoded.</p>\n"},
      {"bytes", {"REQUEST_METHOD=GET", "QUERY_STRING=x=%00%FF%0D%0A"}, "", std::string("x=\0\xff\r\n", 6)},
  };
  for (const auto& c : cases) {
    // Each case runs perl with only that case's environment and its input on standard input.
    ProgramRun run = RunProgram({PerlPath(), path}, c.env, c.input, bench.Dir());
    EXPECT_EQ(run.exitCode, 0) << c.what << run.err;
    EXPECT_EQ(run.out, c.out) << c.what;
  }
}
