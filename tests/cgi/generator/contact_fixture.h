#pragma once
// The contact form of the generator tests: every validation kind, blankOk, a minimum equal
// to the maximum, a template line with a double quote, two mails (one to a field reference).
#include <string>

#include "base/lines_text.h"
#include "cgi/generator/cgi_generator.h"
#include "cgi/form/html_form_parser.h"
#include "cgi/simulation/simulated_query.h"

inline std::string CgiTestData(const std::string& name) {
  return std::string(QM_SOURCE_DIR) + "/tests/cgi/data/" + name;
}

// The editor holds CR as its only line end and gives its text out with CR LF: what the
// generator reads back the next time.
inline std::string AsEditorText(const std::string& text) { return WithCrLfLineBreaks(text); }

// What a save with LF line ends gives perl.
inline std::string WithLf(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out.push_back(c);
  return out;
}

inline void SetRule(TFormFieldTable& t, const char* perlName, int kind, const char* message, int minLength = 0,
                    int maxLength = 0, int blankOk = 0, const char* bound1 = "", const char* bound2 = "") {
  int i = t.FindFormField(perlName);
  if (i < 0) throw std::runtime_error(std::string("no field ") + perlName);
  validate_rec& r = t.At(i);
  r.kind = kind;
  r.errorMessage = message;
  r.minLength = minLength;
  r.maxLength = maxLength;
  r.blankOk = blankOk;
  r.bound1 = bound1;
  r.bound2 = bound2;
}

// A mail table with one enabled message.
inline TMailTable OneMail(const std::string& to, const std::string& from, const std::string& subject = "",
                          std::optional<std::string> body = std::nullopt) {
  TMailTable mails;
  email_rec& m = mails.OpenMessage(1);
  m.to = to;
  m.from = from;
  m.subject = subject;
  m.body = std::move(body);
  m.enabled = 1;
  return mails;
}

struct ContactFixture {
  TFormFieldTable fields;
  TMailTable mails;
  TCgiWizardOptions options;

  explicit ContactFixture(int parseMethod = pmStandard) {
    ParseHtmlForm(CgiTestData("contact_form.html"), fields);
    SetRule(fields, "$first_name", vkNonBlank, "Field 'first-name' must be filled in.");
    fields.At(fields.FindFormField("$first_name")).comment = "Given name";
    SetRule(fields, "$email", vkEmail, "Please enter a valid email address", 6);
    SetRule(fields, "$age", vkNumber, "The value in field 'age' is not valid", 0, 0, 1, "18", "120");
    SetRule(fields, "$qty", vkNumber, "Order 1 to 999", 0, 3, 0, "1");
    SetRule(fields, "$code", vkExact, "The password you entered is not valid.", 0, 0, 1, "open \"$esame\\");
    SetRule(fields, "$zip", vkAnything, "A post code has 5 characters", 5, 5, 1);
    SetRule(fields, "$comments", vkAnything, "Write 10 to 500 characters", 10, 500);

    options.headerLine = "#!/usr/bin/perl";
    options.mailProg = "/usr/lib/sendmail";
    options.mainDir = CgiTestData("golden_dir/");
    options.parseMethod = parseMethod;
    options.errorHtmlPath = CgiTestData("error.html");
    options.htmlOutputPath = CgiTestData("answer.html");
    options.writeLog = true;
    options.logFile = "log.txt";
    options.recordFormat = "$first_name\\t$email\\t$comments\\t$colour\\t$datetime";

    email_rec& thanks = mails.OpenMessage(1);
    thanks.to = "[$email]";
    thanks.from = "webmaster@example.com";
    thanks.subject = "Thanks, [$first_name]";
    thanks.body = "Dear [$first_name],\r\nYou wrote: [$comments]\r\nOur \"best\" price: $10 @ shop\r\n";
    thanks.enabled = 1;
    email_rec& sales = mails.OpenMessage(2);
    sales.to = "sales@example.com";
    sales.from = "[$email]";
    sales.subject = "Newsletter order";
    sales.useCondition = 1;
    sales.condition = "$news eq 'yes'";
    sales.enabled = 1;
    mails.OpenMessage(3);  // composed, then cancelled: not written
  }

  std::string Generate(std::string_view oldText = "") const { return GenerateCgiScript(options, fields, mails, oldText); }
};
