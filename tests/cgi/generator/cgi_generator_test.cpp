/*
 * Tests the generator that writes a Perl CGI script from a form's fields, mail records and
 * options. It covers the whole script against a stored golden file, regeneration that carries the
 * user's code between marked sections, the first line naming perl, and the validation, log and
 * mail code for each parse method. It also covers escaping into Perl literals and the helpers that
 * keep user text, turn HTML into print statements and build mail expressions. Most tests parse a
 * little HTML into a field table, set options, call GenerateCgiScript and inspect one section cut
 * out by Section.
 */
#include "cgi/generator/cgi_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/perl_literal.h"
#include "cgi/generator/html_to_print.h"
#include "cgi/generator/script_programs.h"
#include "cgi/generator/script_sections.h"
#include "contact_fixture.h"
#include "platform/exceptions.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {
// Counts matches that may overlap, since each search resumes one character after the last match:
// "aa" occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The body of section NAME in SCRIPT (between its start and end lines).
std::string Section(const std::string& script, const std::string& name) {
  // Takes the first start line and the first end line; if either is absent it returns "<missing>",
  // so an expectation on the section fails with a readable value instead of a bad substr.
  std::string start = SectionStartLine(name);
  size_t a = script.find(start);
  size_t b = script.find(SectionEndLine(name));
  if (a == std::string::npos || b == std::string::npos) return "<missing>";
  return script.substr(a + start.size(), b - a - start.size());
}

// Returns the same table it filled, so parsing and use can share one expression.
TFormFieldTable& Fields(TFormFieldTable& t, const std::string& html) {
  ParseHtmlFormText(html, t);
  return t;
}
}  // namespace

TEST(CgiGenerator, GoldenScript) {
  ContactFixture f;
  std::string script = f.Generate();
  std::string golden = CgiTestData("contact_golden.pl");
  // With QM_UPDATE_GOLDEN set, the golden file is overwritten before the comparison, so the check
  // passes by construction and the new file needs a reading by eye.
  if (std::getenv("QM_UPDATE_GOLDEN")) WriteFileBytes(golden, script);
  EXPECT_EQ(script, ReadFileBytes(golden)) << "regenerate with QM_UPDATE_GOLDEN=1 after a deliberate change";
}

TEST(CgiGenerator, RegenerationKeepsTheUsersCode) {
  ContactFixture f;
  // The old text has no marker lines at all, so the generator treats all of it as the user's code.
  std::string first = f.Generate("# my own code\r\nprint \"hello\\n\";\r\n");
  // A first generation puts the whole old text after the PARSE end line.
  EXPECT_NE(first.find(SectionEndLine("PARSE") + "# my own code\r\nprint \"hello\\n\";"), std::string::npos);

  // The user adds code after every end line and edits inside a section.
  std::string edited = AsEditorText(first);
  // The HEADER end line is spelled out with its trailing blank line instead of being built by
  // SectionEndLine. The list runs HEADER first, then kSectionNames in order; the checks below take
  // this to be the order the sections appear in the script.
  std::vector<std::pair<std::string, std::string>> ends = {
      {"HEADER", "# ***ENDAUTOGEN:HEADER*** Do NOT modify this line!!  You may enter custom code after this line.\r\n\r\n"}};
  for (auto name : kSectionNames) ends.emplace_back(name, SectionEndLine(name));
  for (const auto& [name, endLine] : ends) {
    size_t at = edited.find(endLine);
    ASSERT_NE(at, std::string::npos) << name;
    // Each end line is searched afresh after the previous insertion, so the shifted offsets do not
    // matter.
    edited.insert(at + endLine.size(), "# after " + name + "\r\n$after_" + name + " = 1 ;\r\n");
  }
  // This line lands inside a generated section, not after an end line, so regeneration must drop
  // it.
  edited.insert(edited.find("&GetFormInput;"), "# typed inside INPUT\r\n");

  // Three regenerations in a row: the second and third must reproduce the second exactly, so user
  // code neither duplicates nor drifts on repeated runs.
  std::string second = AsEditorText(f.Generate(edited));
  std::string third = AsEditorText(f.Generate(second));
  std::string fourth = AsEditorText(f.Generate(third));
  EXPECT_EQ(third, second);
  EXPECT_EQ(fourth, third);
  // Each piece of user code must appear once, after its own end line and before the next section's
  // start line.
  for (size_t i = 0; i < ends.size(); ++i) {
    const std::string& name = ends[i].first;
    std::string code = "# after " + name + "\r\n$after_" + name + " = 1 ;";
    EXPECT_EQ(Count(second, code), 1u) << name;
    size_t at = second.find(code);
    EXPECT_LT(second.find(ends[i].second), at) << name << ": after its end line";
    if (i + 1 < ends.size()) {
      EXPECT_LT(at, second.find(SectionStartLine(ends[i + 1].first))) << name << ": before the next section";
    }
  }
  EXPECT_EQ(Count(second, "# my own code"), 1u);
  EXPECT_EQ(second.find("# typed inside INPUT"), std::string::npos) << "code inside a section is replaced";
  // A start line appearing twice would mean an old section was carried along as user text.
  for (auto name : kSectionNames) EXPECT_EQ(Count(second, SectionStartLine(name)), 1u) << name;
}

// The first line names the perl a server runs the script with: the one the author wrote stays
// first, once; a generated header takes the setting again.
TEST(CgiGenerator, TheAuthorsFirstLineStaysFirst) {
  ContactFixture f;
  // This setting is used only when the old text does not begin with its own #! line.
  f.options.headerLine = "#!/opt/setting/perl";
  struct Case {
    const char* old;
    const char* first;  // the script's first line
    const char* kept;   // what follows the PARSE end line
  } cases[] = {
      {"#!/usr/bin/perl -T\r\nprint 1;\r\n", "#!/usr/bin/perl -T", "print 1;"},
      {"#!/usr/bin/perl", "#!/usr/bin/perl", ""},
      {"#!/usr/bin/perl\nprint 2;\n", "#!/usr/bin/perl", "print 2;"},
      {"\r\n#!/usr/bin/perl\r\nprint 3;\r\n", "#!/opt/setting/perl", "#!/usr/bin/perl\r\nprint 3;"},
      {"print 4;\r\n", "#!/opt/setting/perl", "print 4;"},
  };
  // Trace of the fourth case: the old text begins with CR LF, so its first line is empty and not a
  // #! line. The setting becomes the first line, and the author's #! line is kept as ordinary user
  // code after PARSE.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old);
    const std::string script = f.Generate(c.old);
    // The first line is everything up to the first CR LF; the second case shows that an old text
    // without a line break still gives its whole text as that line.
    EXPECT_EQ(script.substr(0, script.find("\r\n")), c.first);
    // Everything after the PARSE end line is the carried text, with its trailing line breaks gone:
    // "print 1;\r\n" comes back as "print 1;".
    EXPECT_EQ(script.substr(script.find(SectionEndLine("PARSE")) + SectionEndLine("PARSE").size()), c.kept);
  }
  // Generated once: the header stands as written, and the next generation writes it again
  // from the setting (the script's text up to the header's end line is the generator's).
  const std::string once = AsEditorText(f.Generate("#!/usr/bin/perl -w\r\nprint 5;\r\n"));
  // Exactly one #! in the script: the author's line is not also repeated in the carried text.
  EXPECT_EQ(Count(once, "#!"), 1u);
  EXPECT_EQ(once.rfind("#!/usr/bin/perl -w\r\n", 0), 0u);
  // Once the author's line sits inside the generated header, it counts as generated text, so the
  // next run replaces it with the setting, directly followed by the $mail_prog assignment.
  EXPECT_EQ(AsEditorText(f.Generate(once)).rfind("#!/opt/setting/perl\r\n$mail_prog", 0), 0u);
}

TEST(CgiGenerator, TheAnswerPageWithoutATemplateIsAnEmptyPage) {
  ContactFixture f;
  // With no answer-page template, the HTML section must open with the content type and an empty
  // page.
  f.options.htmlOutputPath.clear();
  // (The escaping sub the error page uses follows.)
  EXPECT_EQ(Section(f.Generate(), "HTML")
                .rfind("print \"Content-type: text/html; charset=UTF-8\\n\\n\";\r\nprint \"<html><body></body></html>\\n\";\r\n", 0),
            0u);
}

// The predicate stands in for a file-existence test. /usr/sbin/sendmail wins when both exist,
// /usr/lib/sendmail is taken when only it exists, and with neither the result still falls back to
// /usr/sbin/sendmail.
TEST(ScriptPrograms, TheMailProgramIsTheSendmailThatExists) {
  struct Case {
    std::vector<std::string> present;
    const char* chosen;
  } cases[] = {
      {{"/usr/sbin/sendmail", "/usr/lib/sendmail"}, "/usr/sbin/sendmail"},
      {{"/usr/lib/sendmail"}, "/usr/lib/sendmail"},
      {{}, "/usr/sbin/sendmail"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultMailProgram([&](const std::string& path) {
                return std::find(c.present.begin(), c.present.end(), path) != c.present.end();
              }),
              c.chosen);
}

TEST(ScriptPrograms, TheHeaderLineNamesThePerlThatRunsScripts) {
  TempDir dir;
  const std::string own = dir.write("bin/perl", "#!/bin/sh\n");
  // Owner read, write and execute make this file a runnable perl candidate; the second file keeps
  // its default permissions.
  std::filesystem::permissions(own, std::filesystem::perms::owner_all);
  const std::string plain = dir.write("bin/not-executable", "");
  // A given path is used only when it names an existing file that can be run; a non-executable or
  // missing path falls back to FindPerl, as does calling with no path.
  EXPECT_EQ(DefaultHeaderLine(own), "#!" + own);
  EXPECT_EQ(DefaultHeaderLine(), "#!" + FindPerl());
  EXPECT_EQ(DefaultHeaderLine(plain), "#!" + FindPerl());
  EXPECT_EQ(DefaultHeaderLine(dir.file("bin/none")), "#!" + FindPerl());
  // This requires a perl on the machine running the tests.
  EXPECT_TRUE(std::filesystem::exists(FindPerl()));
  // A default-constructed options object must already hold the same defaults the two functions
  // compute.
  const TCgiWizardOptions fresh;
  EXPECT_EQ(fresh.headerLine, DefaultHeaderLine());
  EXPECT_EQ(fresh.mailProg, DefaultMailProgram());
}

TEST(CgiGenerator, ASectionWithoutItsEndLineIsCarriedOverAsUserText) {
  ContactFixture f;
  std::string text = AsEditorText(f.Generate());
  std::string end = SectionEndLine("LOGFILE");
  // With its end line gone, the old LOGFILE section can no longer be recognised as generated text.
  text.erase(text.find(end), end.size());
  std::string again = f.Generate(text);
  // The old LOGFILE text follows the new LOGFILE section, as user text before EMAIL.
  size_t carried = again.rfind("open (LOGFILE");
  EXPECT_LT(again.find(SectionEndLine("LOGFILE")), carried);
  EXPECT_LT(carried, again.find(SectionStartLine("EMAIL")));
  EXPECT_EQ(Count(again, "open (LOGFILE"), 2u);
}

// Each case sets one rule on field $f and checks which Perl comparisons appear in, or are absent
// from, the VALIDATE section.
TEST(CgiGenerator, LengthChecks) {
  struct Case {
    const char* what;
    int kind, minLength, maxLength, blankOk;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"kind 0 with both bounds: two separate ifs", vkAnything, 2, 9, 0,
       {"if (length($f) < 2) {", "if (length($f) > 9) {"}, {"elsif"}},
      {"a kind makes them elsif branches", vkNonBlank, 2, 9, 0,
       {"if ($f eq \"\") {", "elsif (length($f) < 2) {", "elsif (length($f) > 9) {"}, {}},
      {"equal bounds: one != check", vkAnything, 4, 4, 0, {"if (length($f) != 4) {"}, {"< 4", "> 4"}},
      {"equal bounds, blank allowed", vkAnything, 4, 4, 1, {"if (length($f) && (length($f) != 4)) {"}, {}},
      {"only a maximum", vkAnything, 0, 7, 0, {"if (length($f) > 7) {"}, {"length($f) <"}},
      {"minimum above maximum: the minimum alone", vkAnything, 8, 3, 0, {"if (length($f) < 8) {"}, {"> 3"}},
      {"blank allowed for a kind", vkEmail, 0, 0, 1, {"if (length($f) && ($f !~ /\\A(?!-)"}, {}},
  };
  for (const auto& c : cases) {
    TFormFieldTable t;
    Fields(t, "<input name=f>");
    // Argument order after the message is minimum length, maximum length, then whether a blank
    // value is allowed.
    SetRule(t, "$f", c.kind, "msg", c.minLength, c.maxLength, c.blankOk);
    TMailTable mails;
    TCgiWizardOptions o;
    o.parseMethod = pmCgiLib;
    // The mail table is empty, so only the rule shapes the VALIDATE section.
    std::string v = Section(GenerateCgiScript(o, t, mails, ""), "VALIDATE");
    for (const auto& p : c.present) EXPECT_NE(v.find(p), std::string::npos) << c.what << ": " << p << "\n" << v;
    for (const auto& a : c.absent) EXPECT_EQ(v.find(a), std::string::npos) << c.what << ": " << a << "\n" << v;
  }
}

// The form name "it's-me" becomes the Perl name $it_s_me; the value tested depends on the parse
// method and intvars. A hash key or param argument keeps the HTML name with its apostrophe escaped
// for a single-quoted literal, while intvars under CGI.pm uses the variable itself.
TEST(CgiGenerator, ValueExpressions) {
  struct Case {
    int parseMethod;
    bool intvars;
    const char* value;
  } cases[] = {
      {pmStandard, false, "$field{'it\\'s-me'}"},
      {pmCgiLib, false, "$field{'it\\'s-me'}"},
      {pmCgiPm, false, "$query->param('it\\'s-me')"},
      {pmCgiPm, true, "$it_s_me"},
  };
  for (const auto& c : cases) {
    TFormFieldTable t;
    Fields(t, "<input name=\"it's-me\">");
    SetRule(t, "$it_s_me", vkNonBlank, "needed");
    TMailTable mails;
    TCgiWizardOptions o;
    o.parseMethod = c.parseMethod;
    o.intvars = c.intvars;
    o.mainDir = CgiTestData("golden_dir/");
    std::string v = Section(GenerateCgiScript(o, t, mails, ""), "VALIDATE");
    EXPECT_NE(v.find(std::string("if (") + c.value + " eq \"\") {"), std::string::npos) << v;
  }
}

TEST(CgiGenerator, WritingALogListsEveryFieldAsAVariable) {
  TFormFieldTable t;
  Fields(t, "<input name=a><textarea name=t></textarea>");
  TMailTable mails;
  TCgiWizardOptions o;
  o.intvars = false;
  o.parseMethod = pmCgiPm;
  // With intvars off and no log, the INPUT section assigns no field variables.
  std::string input = Section(GenerateCgiScript(o, t, mails, ""), "INPUT");
  EXPECT_EQ(input.find("$a = "), std::string::npos);
  // Writing a log makes the INPUT section assign every field to a variable, because the record
  // format refers to fields by variable.
  o.writeLog = true;
  o.recordFormat = "$a\\t$t";
  std::string script = GenerateCgiScript(o, t, mails, "");
  EXPECT_NE(Section(script, "INPUT").find("$a = $query->param('a');\t# \r\n"), std::string::npos);
  std::string log = Section(script, "LOGFILE");
  EXPECT_NE(log.find("$nl_sub = '  ' ;\r\n"), std::string::npos) << log;
  // The log takes local copies, so the newline substitution on the text area changes only the
  // record, not the values used elsewhere.
  EXPECT_NE(log.find("local ($a, $t) = ($a, $t) ;\r\n\t$t =~ s/\\r?\\n/$nl_sub/g ;"), std::string::npos) << log;
  // With tabs as the delimiter, CR, LF and tab runs in a value become one space so a record stays
  // one line with intact columns; the comma delimiter strips commas instead of tabs.
  EXPECT_NE(log.find("s/[\\r\\n\\t]+/ /g"), std::string::npos) << log;
  o.commaDelimiter = true;
  EXPECT_NE(GenerateCgiScript(o, t, mails, "").find("s/[\\r\\n,]+/ /g"), std::string::npos);
}

// Each recipient text becomes one assignment to $recip. A lone field reference becomes the field's
// value; a literal address is double-quoted with @ escaped; mixed text is joined with dots; and
// quote, @ and $ are escaped so none of them interpolate.
TEST(CgiGenerator, MailRecipients) {
  TFormFieldTable t;
  Fields(t, "<input name=email>");
  TCgiWizardOptions o;
  o.parseMethod = pmCgiLib;
  struct Case {
    const char* to;
    bool intvars;
    const char* line;
  } cases[] = {
      {"[$email]", true, "\r\n\r\n$recip = $email ;\r\n"},
      {"[$email]", false, "\r\n\r\n$recip = $field{'email'} ;\r\n"},
      {"boss@example.com", true, "\r\n$recip = \"boss\\@example.com\" ;\r\n"},
      {"Ann <[$email]>", true, "\r\n$recip = \"Ann <\" . $email . \">\" ;\r\n"},
      {"\"Ann\" \\@x $HOME", true, "\r\n$recip = \"\\\"Ann\\\" \\@x \\$HOME\" ;\r\n"},
  };
  for (const auto& c : cases) {
    // One enabled mail whose recipient is the case's text and whose sender is fixed.
    TMailTable mails = OneMail(c.to, "x@example.com");
    o.intvars = c.intvars;
    std::string mail = Section(GenerateCgiScript(o, t, mails, ""), "EMAIL");
    EXPECT_NE(mail.find(c.line), std::string::npos) << c.to << "\n" << mail;
  }
}

TEST(CgiGenerator, MailProgramCommandLine) {
  TFormFieldTable t;
  TMailTable mails = OneMail("a@example.com", "b@example.com");
  email_rec& m = mails.At(0);
  TCgiWizardOptions o;
  o.parseMethod = pmCgiPm;
  std::string withT = Section(GenerateCgiScript(o, t, mails, ""), "EMAIL");
  // With -t, sendmail reads the recipients from the headers, so a To: header is printed.
  EXPECT_NE(withT.find("if (!open (MAIL, \"|$mail_prog -t\")) {"), std::string::npos);
  EXPECT_NE(withT.find("print MAIL \"To: $recip\\n\";"), std::string::npos);
  o.emailCommandLine = true;
  std::string args = Section(GenerateCgiScript(o, t, mails, ""), "EMAIL");
  // The command-line form passes $recip as a separate argument to the list form of open, and the
  // To: header is left out.
  EXPECT_NE(args.find("if (!open (MAIL, \"|-\", $mail_prog, $recip)) {"), std::string::npos);
  EXPECT_EQ(args.find("To: $recip"), std::string::npos);
  // Without a rule the error page still exists, for a mail that cannot be sent.
  EXPECT_NE(Section(GenerateCgiScript(o, t, mails, ""), "ERRPRINT").find("sub PrintError"), std::string::npos);
  m.enabled = 0;
  // The table has no rules, and once the only mail is disabled there is nothing that can fail, so
  // the error page sub and the mail code are both left out.
  EXPECT_EQ(Section(GenerateCgiScript(o, t, mails, ""), "ERRPRINT"), "");
  EXPECT_EQ(Section(GenerateCgiScript(o, t, mails, ""), "EMAIL"), "");
}

TEST(CgiGenerator, TextsAreEscapedForTheirLiterals) {
  TFormFieldTable t;
  Fields(t, "<input name=\"a'b\"><input name=w>");
  SetRule(t, "$a_b", vkExact, "Say \"$x\" @ \\ once", 0, 0, 0, "it's \"$1\"");
  TMailTable mails;
  TCgiWizardOptions o;
  o.parseMethod = pmCgiLib;
  o.intvars = false;
  o.mailProg = "/opt/it's/sendmail";
  o.headerLine = "#!/usr/bin/perl\r\nsystem('x');";
  o.redirect = true;
  // The CR LF inside the redirect address is removed, so no extra header line can be started in
  // the Location output.
  o.redirectAddress = "http://x.example/?a=\"1\"&b=$2\r\nSet-Cookie: x";
  std::string script = GenerateCgiScript(o, t, mails, "");
  EXPECT_EQ(script.rfind("#!/usr/bin/perlsystem('x');\r\n$mail_prog = '/opt/it\\'s/sendmail' ;", 0), 0u);
  std::string v = Section(script, "VALIDATE");
  // The error message goes into a double-quoted literal: quote, $, @ and backslash each get a
  // backslash.
  EXPECT_NE(v.find("$errmsg = \"<p>Say \\\"\\$x\\\" \\@ \\\\ once</p>\\n\" ;"), std::string::npos) << v;
  EXPECT_NE(v.find("if ($field{'a\\'b'} ne \"it's \\\"\\$1\\\"\") {"), std::string::npos) << v;
  EXPECT_NE(Section(script, "HTML").find("print \"Location: http://x.example/?a=\\\"1\\\"&b=\\$2Set-Cookie: x\\nURI: "),
            std::string::npos);
}

// Bounds are accepted only in the IsPerlNumber form: optional sign, digits, and optionally a point
// followed by digits. Anything else, exponents included, makes generation throw EConvertError.
TEST(CgiGenerator, NumberBoundsMustBeNumbers) {
  // An accepted bound is written trimmed into its comparison; an empty one writes none.
  struct Case {
    const char* b1;
    const char* b2;
    bool ok;
    const char* minimum;  // the comparison written for b1, or null for none
    const char* maximum;
  } cases[] = {{"1", "10", true, " < 1)", " > 10)"},
               {"-5", "2.5", true, " < -5)", " > 2.5)"},
               {" 7 ", "", true, " < 7)", nullptr},
               {"", "", true, nullptr, nullptr},
               {"1; system('rm')", "", false, nullptr, nullptr},
               {"", "1e9", false, nullptr, nullptr},
               {"abc", "", false, nullptr, nullptr},
               {"", "$x", false, nullptr, nullptr}};
  for (const auto& c : cases) {
    TFormFieldTable t;
    Fields(t, "<input name=n>");
    SetRule(t, "$n", vkNumber, "number", 0, 0, 0, c.b1, c.b2);
    TMailTable mails;
    TCgiWizardOptions o;
    o.parseMethod = pmCgiPm;
    if (!c.ok) {
      EXPECT_THROW(GenerateCgiScript(o, t, mails, ""), EConvertError) << c.b1 << "|" << c.b2;
      continue;
    }
    std::string v;
    ASSERT_NO_THROW(v = Section(GenerateCgiScript(o, t, mails, ""), "VALIDATE")) << c.b1 << "|" << c.b2;
    // Every accepted case writes the non-digit test on the value, whether or not bounds are given.
    EXPECT_NE(v.find("(" + std::string("$n") + " =~ /\\D/)"), std::string::npos) << v;
    if (c.minimum)
      EXPECT_NE(v.find("(" + std::string("$n") + c.minimum), std::string::npos) << v;
    else
      EXPECT_EQ(v.find(" < "), std::string::npos) << v;
    if (c.maximum)
      EXPECT_NE(v.find("(" + std::string("$n") + c.maximum), std::string::npos) << v;
    else
      EXPECT_EQ(v.find(" > "), std::string::npos) << v;
  }
}

TEST(CgiGenerator, AMissingTemplateStopsTheGeneration) {
  TempDir dir;
  // Each pass breaks one input: the answer template, the error template, or the main directory;
  // each must abort generation with EFOpenError.
  for (int which = 0; which < 3; ++which) {
    ContactFixture f;
    if (which == 0) f.options.htmlOutputPath = dir.file("nope.html");
    if (which == 1) f.options.errorHtmlPath = dir.file("nope.html");
    if (which == 2) f.options.mainDir = dir.file("nowhere/");
    EXPECT_THROW(f.Generate("old"), EFOpenError) << which;
  }
}

// parse.dat is read from the main directory and copied into the PARSE section, cut at 32000 bytes:
// 32001 and 41000 bytes both give 32000, and an empty file gives an empty section.
TEST(CgiGenerator, ParseDatIsCopiedUpToItsFirst32000Bytes) {
  // Numbered lines, so a copy cut at the wrong place cannot pass for the right one.
  auto text = [](size_t size) {
    std::string t;
    // Each line carries its own number, so any prefix of the text differs from every other prefix
    // of a different length.
    for (int n = 0; t.size() < size; ++n) t += "# parse line " + std::to_string(n) + "\r\n";
    return t.substr(0, size);
  };
  struct Case {
    size_t size;
    size_t copied;
  } cases[] = {{0, 0}, {2105, 2105}, {31999, 31999}, {32000, 32000}, {32001, 32000}, {41000, 32000}};
  for (const auto& c : cases) {
    TempDir dir;
    std::string whole = text(c.size);
    dir.write("parse.dat", whole);
    TFormFieldTable t;
    TMailTable mails;
    TCgiWizardOptions o;
    o.mainDir = dir.path().string();
    std::string parse = Section(GenerateCgiScript(o, t, mails, ""), "PARSE");
    EXPECT_EQ(parse.size(), c.copied) << c.size;
    EXPECT_TRUE(parse == whole.substr(0, c.copied)) << c.size;
  }
}

// A recipient taken from a form field must be checked before the mail program is opened, for each
// of these parse-method and command-line combinations.
TEST(CgiGenerator, AnInvalidRecipientIsAnsweredWithAPage) {
  // The script's error page, which a web server shows whole.
  const std::string block = "\t$message = \"<p>Fatal Error - Invalid email</p>\\n\" ;\r\n\t&PrintError ; }\r\n";
  struct Case {
    int method;
    bool commandLine;
  } cases[] = {{pmStandard, false}, {pmCgiLib, true}, {pmCgiPm, false}, {pmCgiPm, true}};
  for (const auto& c : cases) {
    TFormFieldTable t;
    Fields(t, "<input name=email>");
    TMailTable mails = OneMail("[$email]", "shop@example.com");
    TCgiWizardOptions o;
    o.mainDir = CgiTestData("golden_dir/");
    o.parseMethod = c.method;
    o.emailCommandLine = c.commandLine;
    const std::string script = GenerateCgiScript(o, t, mails, "");
    std::string mail = Section(script, "EMAIL");
    // The check block appears exactly once, and before the first open (MAIL.
    EXPECT_EQ(Count(mail, block), 1u) << c.method << c.commandLine << "\n" << mail;
    EXPECT_LT(mail.find(block), mail.find("open (MAIL")) << c.method << c.commandLine;
    EXPECT_NE(Section(script, "ERRPRINT").find("sub PrintError"), std::string::npos);
  }
}

// Each case checks which newline substitutions appear in the LOGFILE section.
TEST(CgiGenerator, TextAreaLineBreaksInTheLogAreCrLfOrLf) {
  // Browsers send a text area's line breaks as CR LF: the substitution takes the CR with it.
  // It changes the log record's copies only, not the values that the page and mail use.
  struct Case {
    const char* html;
    bool replace;
    std::vector<std::string> lines;
  } cases[] = {
      {"<textarea name=a></textarea><input name=b><textarea name=c></textarea>", true,
       {"$nl_sub = '<br>' ;\r\n",
        "\tlocal ($a, $b, $c) = ($a, $b, $c) ;\r\n\t$a =~ s/\\r?\\n/$nl_sub/g ;\r\n\t$c =~ s/\\r?\\n/$nl_sub/g ;\r\n"
        "\tforeach"}},
      {"<input name=b>", true, {}},
      {"<textarea name=a></textarea>", false, {}},
  };
  for (const auto& c : cases) {
    TFormFieldTable t;
    Fields(t, c.html);
    TMailTable mails;
    TCgiWizardOptions o;
    o.parseMethod = pmCgiPm;
    o.writeLog = true;
    o.replaceNewLines = c.replace;
    o.newLineChar = "<br>";
    o.recordFormat = "$b";
    std::string log = Section(GenerateCgiScript(o, t, mails, ""), "LOGFILE");
    for (const auto& line : c.lines) EXPECT_NE(log.find(line), std::string::npos) << c.html << "\n" << log;
    if (c.lines.empty()) {
      EXPECT_EQ(log.find("nl_sub"), std::string::npos) << c.html << "\n" << log;
    }
    // A bare s/\n/ would leave the CR of a CR LF break in the record, so it must never be written.
    EXPECT_EQ(log.find("s/\\n/"), std::string::npos) << c.html;
  }
}

// $query is the CGI.pm object the script uses, so a field with that Perl name would overwrite it.
TEST(CgiGenerator, NamesClashingWithTheScriptGetTheirOwnVariables) {
  // Records from an old project may carry names the table would no longer give.
  TFormFieldTable t;
  TMailTable mails;
  auto add = [&](const char* perl, const char* html) {
    auto r = std::make_unique<validate_rec>(perl);
    r->fieldName = html;
    t.Append(std::move(r));
  };
  add("$query", "query");
  TScriptFields fields(t, true, pmCgiPm);
  EXPECT_EQ(fields.Variable(0), "$query_2");
  // The record's name is set directly, past the table's renaming rule; TScriptFields must still
  // give it its own variable.
  t.At(0).perlName = "$query";  // bypassing the table's rule on purpose
  TScriptFields raw(t, true, pmCgiPm);
  EXPECT_EQ(raw.Variable(0), "$query_2");
  // With intvars on, the value expression is the same renamed variable.
  EXPECT_EQ(raw.Value(0), "$query_2");
}

// KeepUserText appends the user's text found before the line holding the marker to out and
// advances old. On "mine\r\n# ***AUTOGEN:X*** y", out gets "mine" and old is left as "AUTOGEN:X***
// y". An empty marker takes the whole rest.
TEST(KeepUserText, Steps) {
  struct Case {
    const char* what;
    const char* marker;
    const char* old;
    const char* appended;
    const char* rest;
  } cases[] = {
      {"no marker in the text", "*AUTOGEN:X", "abc", "", "abc"},
      {"user code before the marker line", "*AUTOGEN:X", "mine\r\n# ***AUTOGEN:X*** y", "mine", "AUTOGEN:X*** y"},
      // At most three line-break characters go: the LF, and two before it.
      {"a blank line before the marker line", "*AUTOGEN:X", "mine\r\n\r\n# ***AUTOGEN:X***", "mine\r",
       "AUTOGEN:X***"},
      {"a leading CR LF is dropped", "*AUTOGEN:X", "\r\nmine\r\n# ***AUTOGEN:X***", "mine", "AUTOGEN:X***"},
      {"line breaks alone are not kept", "*AUTOGEN:X", "\r\n\r\n# ***AUTOGEN:X***", "", "AUTOGEN:X***"},
      {"nor at the end", "", "\r\n\r\n\r\n\r", "", ""},
      {"marker on the first line: nothing kept", "*AUTOGEN:X", "# ***AUTOGEN:X***", "", "AUTOGEN:X***"},
      {"empty marker takes the rest, less its line breaks at the end", "", "tail\r\n\r\n\r\n", "tail", ""},
      {"empty marker, empty text", "", "", "", ""},
  };
  for (const auto& c : cases) {
    std::string out;
    std::string_view old = c.old;
    // old is a view, advanced in place; out is appended to, not replaced.
    KeepUserText(c.marker, old, out);
    EXPECT_EQ(out, c.appended) << c.what;
    EXPECT_EQ(old, c.rest) << c.what;
  }
}

TEST(SkipPastMarkerLine, Steps) {
  // The view advances past the whole line holding the marker, including its CR LF, to the text
  // after it.
  std::string_view old = "a\r\n# ***ENDAUTOGEN:X*** z\r\nrest";
  SkipPastMarkerLine("*ENDAUTOGEN:X", old);
  EXPECT_EQ(old, "rest");
  std::string_view noEnd = "# ***ENDAUTOGEN:X*** no line end";
  // A marker line with no line end, or a marker not found, leaves the view as it was.
  SkipPastMarkerLine("*ENDAUTOGEN:X", noEnd);
  EXPECT_EQ(noEnd, "# ***ENDAUTOGEN:X*** no line end");
  std::string_view none = "nothing";
  SkipPastMarkerLine("*ENDAUTOGEN:X", none);
  EXPECT_EQ(none, "nothing");
}

// Each input line becomes one print statement ending in a newline. A line containing a double
// quote is written in single quotes with the newline appended in double quotes. A field reference
// becomes its value, wrapped in HtmlEscape on a page; cases with a mail value of 2 or 3 print to
// MAIL and insert the raw value.
TEST(ConvertHtmlToPrint, Lines) {
  TFormFieldTable t;
  Fields(t, "<input name=\"first-name\"><input name=email>");
  struct Case {
    const char* what;
    bool intvars;
    int method;
    int mail;
    const char* text;
    const char* out;
  } cases[] = {
      {"plain", true, pmStandard, 0, "<p>Hi</p>", "print \"<p>Hi</p>\\n\" ;\r\n"},
      {"CR LF and a last line without LF", true, pmStandard, 0, "a\r\nb", "print \"a\\n\" ;\r\nprint \"b\\n\" ;\r\n"},
      {"empty lines count", true, pmStandard, 0, "\n", "print \"\\n\" ;\r\n"},
      {"specials in double quotes", true, pmStandard, 0, "$5 @ it's \\n",
       "print \"\\$5 \\@ it\\'s \\\\n\\n\" ;\r\n"},
      {"a double quote chooses single quotes", true, pmStandard, 0, "<a href=\"x\">$5 @ it's</a>\\",
       "print '<a href=\"x\">$5 @ it\\'s</a>\\\\'.\"\\n\" ;\r\n"},
      {"field on a page is escaped", true, pmStandard, 0, "Hi [$first_name]!",
       "print \"Hi \".&HtmlEscape($first_name).\"!\\n\" ;\r\n"},
      {"hash value", false, pmCgiLib, 0, "[$email]", "print \"\".&HtmlEscape($field{'email'}).\"\\n\" ;\r\n"},
      {"CGI.pm value in a call", false, pmCgiPm, 0, "[$email]",
       "print \"\".&HtmlEscape(scalar($query->param('email'))).\"\\n\" ;\r\n"},
      {"single-quoted reference", true, pmStandard, 0, "<b class=\"x\">[$email]</b>",
       "print '<b class=\"x\">'.&HtmlEscape($email).'</b>'.\"\\n\" ;\r\n"},
      {"a mail prints values as sent", false, pmCgiPm, 3, "To [$email]",
       "print MAIL \"To \".$query->param('email').\"\\n\" ;\r\n"},
      {"not a field: the variable itself", true, pmStandard, 0, "[$message] [$datetime]",
       "print \"\".$message.\" \".$datetime.\"\\n\" ;\r\n"},
      {"not a name: plain text", true, pmStandard, 0, "a[$b c]d[$e", "print \"a[\\$b c]d[\\$e\\n\" ;\r\n"},
      {"a form's name is not a Perl name: plain text", false, pmStandard, 0, "Hi [$first-name]",
       "print \"Hi [\\$first-name]\\n\" ;\r\n"},
      {"an element is not a plain scalar: plain text", true, pmStandard, 0, "[$x[0]]",
       "print \"[\\$x[0]]\\n\" ;\r\n"},
      {"a mail keeps it as text too", true, pmStandard, 2, "<[$first-name]>",
       "print MAIL \"<[\\$first-name]>\\n\" ;\r\n"},
  };
  for (const auto& c : cases) {
    // The field table was parsed once above; only the variable style and parse method change per
    // case.
    TScriptFields fields(t, c.intvars, c.method);
    std::string out;
    ConvertHtmlToPrint(c.text, out, c.mail, fields);
    EXPECT_EQ(out, c.out) << c.what;
  }
}

// FormatMailText turns one mail text into a single Perl expression: a lone reference gives the
// bare value, text and references are joined with " . ", and empty text gives an empty
// double-quoted string.
TEST(FormatMailText, Expressions) {
  TFormFieldTable t;
  Fields(t, "<input name=\"first-name\"><input name=email>");
  struct Case {
    bool intvars;
    int method;
    const char* text;
    const char* expression;
  } cases[] = {
      {true, pmStandard, "[$email]", "$email"},
      {false, pmCgiPm, "[$email]", "$query->param('email')"},
      {false, pmStandard, "Thanks, [$first_name]!", "\"Thanks, \" . $field{'first-name'} . \"!\""},
      {true, pmStandard, "me@example.com", "\"me\\@example.com\""},
      {true, pmStandard, "me\\@example.com \\\"x\\\"", "\"me\\@example.com \\\"x\\\"\""},
      {true, pmStandard, "$5 \\n", "\"\\$5 \\\\n\""},
      {true, pmStandard, "", "\"\""},
      {true, pmStandard, "[$datetime]", "$datetime"},
      // Not a plain scalar name: the text stays text.
      {false, pmStandard, "[$first-name]", "\"[\\$first-name]\""},
      {true, pmCgiPm, "Re: [$x[0]] [$email]", "\"Re: [\\$x[0]] \" . $email"},
  };
  for (const auto& c : cases) {
    // Like the page conversion, [$first_name] maps back to the form name "first-name" when intvars
    // is off, but [$first-name] is not a scalar name and stays text.
    TScriptFields fields(t, c.intvars, c.method);
    EXPECT_EQ(FormatMailText(c.text, fields), c.expression) << c.text;
  }
}

TEST(PerlLiteral, Escapes) {
  // The single-quoted form escapes only the quote and backslash; the double-quoted form escapes
  // backslash, $, @ and the double quote.
  EXPECT_EQ(PerlSingleQuoted("it's \\ $x @y \"z\""), "it\\'s \\\\ $x @y \"z\"");
  EXPECT_EQ(PerlDoubleQuoted("it's \\ $x @y \"z\""), "it's \\\\ \\$x \\@y \\\"z\\\"");
  struct Case {
    const char* text;
    const char* out;
  } interpolated[] = {
      {"$a\\t$b", "$a\\t$b"}, {"say \"hi\"", "say \\\"hi\\\""}, {"already \\\" and \\@", "already \\\" and \\@"},
      {"x@y", "x\\@y"},       {"end\\", "end\\\\"},            {"two\\\\", "two\\\\"},
  };
  for (const auto& c : interpolated) EXPECT_EQ(PerlInterpolated(c.text), c.out) << c.text;
  // A scalar name is $ followed by a letter or underscore, then letters, digits or underscores
  // only.
  for (const char* ok : {"$a", "$_x", "$A9_"}) EXPECT_TRUE(IsPerlScalarName(ok)) << ok;
  for (const char* bad : {"$", "$1", "a", "$a-b", "$a b", "$a{'x'}", ""}) EXPECT_FALSE(IsPerlScalarName(bad)) << bad;
  for (const char* ok : {"0", "-1", "+2", "3.25"}) EXPECT_TRUE(IsPerlNumber(ok)) << ok;
  for (const char* bad : {"", "-", "1.", ".5", "1e3", "0x10", "1 ", "1;"}) EXPECT_FALSE(IsPerlNumber(bad)) << bad;
}
