#include "cgi/generator/cgi_generator.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "base/perl_literal.h"
#include "cgi/generator/html_to_print.h"
#include "cgi/generator/log_record_format.h"
#include "cgi/generator/mail_recipient.h"
#include "cgi/generator/script_sections.h"
#include "platform/exceptions.h"
#include "platform/paths.h"
#include "platform/stream.h"

namespace {
constexpr const char* kAddError = " {\r\n\t$message = $message.$errmsg ;\r\n\t$found_err = 1 ; }\r\n\r\n";
// The error page with MESSAGE, which ends the script.
std::string ErrorPageCall(std::string_view message) {
  return "\t$message = \"<p>" + std::string(message) + "</p>\\n\" ;\r\n\t&PrintError ; }\r\n";
}
const std::string kMailFailed = ErrorPageCall("Fatal Error - The email could not be sent");

// The first LIMIT bytes of the file at PATH; EFOpenError when it cannot be opened.
std::string ReadFileStart(const std::string& path, int64_t limit) {
  TFileStream file(path, fmOpenRead);
  std::string bytes(static_cast<size_t>(limit), '\0');
  bytes.resize(static_cast<size_t>(file.Read(bytes.data(), limit)));
  return bytes;
}

std::string TrimmedBlanksAndTabs(std::string_view text) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = text.find_last_not_of(" \t");
  return std::string(text.substr(b, e - b + 1));
}

class TGenerator {
 public:
  TGenerator(const TCgiWizardOptions& o, const TFormFieldTable& table, const TMailTable& mails)
      : o_(o),
        table_(table),
        mails_(mails),
        fields_(table, o.intvars || o.writeLog, o.parseMethod),
        contentType_("print \"Content-type: text/html; charset=" + PerlDoubleQuoted(WithoutLineBreaks(o.charset)) +
                     "\\n\\n\";\r\n") {
    for (int i = 0; i < table.Count(); ++i)
      if (TakesPart(i) && table.At(i).HasRule()) anyRule_ = true;
    for (int m = 0; m < mails.Count(); ++m)
      if (mails.At(m).enabled) anyMail_ = true;
    writesLog_ = o.writeLog && !o.recordFormat.empty();
  }

  std::string Run(std::string_view oldText) {
    // The sections that read files come first: a file that cannot be read stops everything.
    std::string html = HtmlBody();
    std::string errprint = ErrPrintBody();
    if (usesEscape_) html += HtmlEscapeSubText();
    std::string parse = o_.parseMethod == pmStandard
                            ? ReadFileStart(IncludeTrailingPathDelimiter(o_.mainDir) + "parse.dat", kMaxParseDat)
                            : std::string();
    std::string validate = ValidateBody();
    const std::string bodies[] = {InputBody(), validate, LogBody(), EmailBody(), html, errprint, parse};

    std::string out = Header(TakeUsersFirstLine(oldText));
    SkipPastMarkerLine("*ENDAUTOGEN:HEADER", oldText);
    for (size_t s = 0; s < std::size(kSectionNames); ++s) {
      std::string name(kSectionNames[s]);
      KeepUserText("*AUTOGEN:" + name, oldText, out);
      SkipPastMarkerLine("*ENDAUTOGEN:" + name, oldText);
      out += SectionStartLine(name);
      out += bodies[s];
      out += SectionEndLine(name);
    }
    KeepUserText("", oldText, out);
    return out;
  }

 private:
  bool TakesPart(int i) const { return table_.At(i).valid != 0; }

  // A script the generator has not written into yet keeps the perl its author named on its
  // first line (taken out of OLDTEXT): that is the perl the script runs with on their server.
  std::string TakeUsersFirstLine(std::string_view& oldText) const {
    if (!oldText.starts_with("#!") || oldText.find("*ENDAUTOGEN:HEADER") != std::string_view::npos)
      return o_.headerLine;
    const size_t end = std::min(oldText.find('\n'), oldText.size());
    std::string line(oldText.substr(0, end));
    oldText.remove_prefix(std::min(end + 1, oldText.size()));
    return line;
  }

  std::string Header(const std::string& headerLine) const {
    return WithoutLineBreaks(headerLine) + "\r\n$mail_prog = '" + PerlSingleQuoted(WithoutLineBreaks(o_.mailProg)) +
           "' ;\r\n# This script was generated automatically by Quillmate(tm): " + std::string(kMakerWebAddress) +
           "\r\n\r\n# ***ENDAUTOGEN:HEADER*** Do NOT modify this line!!  You may enter custom code after this line.\r\n\r\n";
  }

  std::string InputBody() const {
    std::string out;
    switch (o_.parseMethod) {
      case pmCgiLib: out = "require ('cgi-lib.pl');\r\n\r\n&ReadParse(*field);\r\n\r\n"; break;
      case pmCgiPm: out = "use CGI ;\r\n\r\n$query = new CGI;\r\n\r\n"; break;
      default: out = "\r\n&GetFormInput;\r\n\r\n"; break;
    }
    if (fields_.Intvars() && table_.Count() > 0) {
      out +=
          "# The intermediate variables below make your script more readable\r\n"
          "# but somewhat less efficient since they are not really necessary.\r\n"
          "# If you do not want to use these variables, clear the\r\n"
          "# Intermediate Variables checkbox in the Tools | Options dialog box, CGI Wizard tab.\r\n\r\n";
      for (int i = 0; i < table_.Count(); ++i) {
        if (!TakesPart(i)) continue;
        std::string comment = WithoutLineBreaks(table_.At(i).comment);
        char mark = comment.empty() ? ' ' : '#';
        out += fields_.Variable(i) + " = " + fields_.Source(i) + (o_.parseMethod == pmCgiPm ? ";\t#" : " ;\t") +
               mark + comment + "\r\n";
      }
    }
    if (anyRule_) out += "\r\n$message = \"\" ;\r\n$found_err = \"\" ;\r\n";
    return out;
  }

  // A number rule's bound as Perl code; a bound that is not a number stops the generation.
  std::string Bound(const validate_rec& r, const std::string& bound, const char* which) const {
    std::string number = TrimmedBlanksAndTabs(bound);
    if (!IsPerlNumber(number))
      throw EConvertError(Format("The %s for field '%s' is not a number: %s", which, r.fieldName, bound));
    return number;
  }

  std::string ValidateBody() const {
    std::string out;
    for (int i = 0; i < table_.Count(); ++i) {
      if (!TakesPart(i)) continue;
      const validate_rec& r = table_.At(i);
      std::string v = fields_.Value(i);
      if (r.HasRule()) out += "\r\n$errmsg = \"<p>" + PerlDoubleQuoted(r.errorMessage) + "</p>\\n\" ;\r\n\r\n";
      std::string open = r.blankOk ? "if (length(" + v + ") && " : "if ";
      std::string close = r.blankOk ? ")" : "";
      switch (r.kind) {
        case vkNonBlank: out += "if (" + v + " eq \"\")" + kAddError; break;
        case vkEmail: out += open + "(" + v + " !~ " + std::string(PlainAddressPattern()) + ")" + close + kAddError; break;
        case vkNumber:
          out += open + "(" + v + " =~ /\\D/)" + close + kAddError;
          if (!r.bound1.empty())
            out += (r.blankOk ? "elsif (length(" + v + ") && " : std::string("elsif ")) + "(" + v + " < " +
                   Bound(r, r.bound1, "minimum") + ")" + close + kAddError;
          if (!r.bound2.empty())
            out += (r.blankOk ? "elsif  (length(" + v + ") && " : std::string("elsif ")) + "(" + v + " > " +
                   Bound(r, r.bound2, "maximum") + ")" + close + kAddError;
          break;
        case vkExact: out += open + "(" + v + " ne \"" + PerlDoubleQuoted(r.bound1) + "\")" + close + kAddError; break;
        default: break;
      }
      std::string lead = r.kind == vkAnything ? "if " : "elsif ";
      auto lengthCheck = [&](const char* op, int n) {
        std::string count = std::to_string(n);
        if (r.blankOk)
          out += lead + "(length(" + v + ") && (length(" + v + ") " + op + " " + count + "))" + kAddError;
        else
          out += lead + "(length(" + v + ") " + op + " " + count + ")" + kAddError;
      };
      if (r.minLength > 0 && r.minLength == r.maxLength) {
        lengthCheck("!=", r.minLength);
      } else {
        if (r.minLength > 0) lengthCheck("<", r.minLength);
        if (r.maxLength > 0 && r.minLength < r.maxLength) lengthCheck(">", r.maxLength);
      }
    }
    if (anyRule_) out += "if ($found_err) {\r\n\t&PrintError; }\r\n\r\n";
    return out;
  }

  std::string LogBody() const {
    if (!o_.writeLog) return {};
    std::string logFile = WithoutLineBreaks(o_.logFile);
    std::string out = "\r\n# This will NOT work on your server unless you create the text file and set the permissions: chmod 660 " +
                      logFile + "\r\n\r\n";
    std::vector<int> taking;
    for (int i = 0; i < table_.Count(); ++i)
      if (TakesPart(i)) taking.push_back(i);
    if (!writesLog_) return out;
    // Line breaks of text areas are replaced in the record only: page and mail keep them.
    std::string lineBreaks;
    if (o_.replaceNewLines) {
      for (int i : taking) {
        if (table_.At(i).type != ftTextArea) continue;
        if (lineBreaks.empty()) out += "$nl_sub = '" + PerlSingleQuoted(o_.newLineChar) + "' ;\r\n";
        lineBreaks += "\t" + fields_.Variable(i) + " =~ s/\\r?\\n/$nl_sub/g ;\r\n";
      }
    }
    out += "\r\nif (!open (LOGFILE, '>>', \"" + PerlDoubleQuoted(logFile) + "\")) {\r\n" +
           ErrorPageCall("Fatal Error - The log file could not be opened");
    // The lock keeps the records of simultaneous requests whole; the seek finds the end that
    // another request may have moved. Closing the file releases the lock.
    out += "# Requests that come at once wait here for each other: each record is written whole.\r\n";
    out += "if (!flock (LOGFILE, 2)) {\r\n" + ErrorPageCall("Fatal Error - The log file could not be locked");
    out += "seek (LOGFILE, 0, 2) ;";
    if (o_.recordFormat.find("$datetime") != std::string::npos) out += "\r\n$datetime = localtime ;";
    std::string print = "print LOGFILE \"" + PerlInterpolated(RecordWithFieldVariables()) + "\\n\" ;\r\n";
    if (taking.empty()) {
      out += "\r\n\r\n" + print;
    } else {
      // A value must not break a record or a column: the record is written from copies of
      // the values without line breaks and delimiters; mail and page keep the values as sent.
      std::string vars;
      for (int i : taking) vars += (vars.empty() ? "" : ", ") + fields_.Variable(i);
      out += "\r\n\r\n{\r\n\tlocal (" + vars + ") = (" + vars + ") ;\r\n" + lineBreaks + "\tforeach (" + vars +
             ") { s/[\\r\\n" + (o_.commaDelimiter ? "," : "\\t") + "]+/ /g if defined ; }\r\n\t" + print + "}\r\n";
    }
    out += "\r\nif (!close (LOGFILE)) {\r\n" + ErrorPageCall("Fatal Error - The log file could not be written");
    out += "\r\n";
    return out;
  }

  // The record format with each "$name" that names a field by its HTML name ($query for the
  // field query) as that field's variable ($query_2); "$datetime" stays the request's time.
  std::string RecordWithFieldVariables() const {
    const std::string& format = o_.recordFormat;
    std::string out;
    size_t copied = 0;
    for (const TRecordVariable& v : RecordVariables(format)) {
      const std::string_view name = std::string_view(format).substr(v.offset, v.length);
      if (name == kRecordDateTime) continue;
      const auto field = fields_.Field(name);
      if (!field || fields_.Variable(*field) == name) continue;
      out.append(format, copied, v.offset - copied);
      out += fields_.Variable(*field);
      copied = v.offset + v.length;
    }
    out.append(format, copied);
    return out;
  }

  std::string EmailBody() const {
    std::string out;
    for (int m = 0; m < mails_.Count(); ++m) {
      const email_rec& mail = mails_.At(m);
      if (!mail.enabled) continue;
      if (mail.useCondition) out += "\r\nif (" + mail.condition + ") {\r\n";
      std::string to = FormatMailText(mail.to, fields_);
      out += (to[0] == '$' ? "\r\n\r\n$recip = " : "\r\n$recip = ") + to + " ;\r\n";
      // One address, no line break to forge headers with, and nothing the mail program could
      // take for an option.
      out += "$recip =~ s/[\\r\\n]//g ;\r\n";
      out += "if ($recip !~ " + std::string(PlainAddressPattern()) + ") {\r\n" + ErrorPageCall("Fatal Error - Invalid email");
      if (o_.emailCommandLine) {
        out += "\r\nif (!open (MAIL, \"|-\", $mail_prog, $recip)) {\r\n" + kMailFailed;
      } else {
        out += "\r\nif (!open (MAIL, \"|$mail_prog -t\")) {\r\n" + kMailFailed;
        out += "print MAIL \"To: $recip\\n\";\r\n";
      }
      out += HeaderLines("$mail_from", mail.from, {"Reply-to", "From"});
      if (!mail.subject.empty()) out += HeaderLines("$mail_subject", mail.subject, {"Subject"});
      // The body is the values as typed: say which charset they are in.
      out += "print MAIL \"MIME-Version: 1.0\\n\";\r\nprint MAIL \"Content-Type: text/plain; charset=" +
             PerlDoubleQuoted(WithoutLineBreaks(o_.charset)) +
             "\\n\";\r\nprint MAIL \"Content-Transfer-Encoding: 8bit\\n\";\r\n";
      out += "print MAIL \"\\n\\n\";\r\n";
      if (mail.body) ConvertHtmlToPrint(*mail.body, out, m + 1, fields_);
      out += "print MAIL \"\\n\\n\";\r\n";
      out += "if (!close (MAIL)) {\r\n" + kMailFailed;
      if (mail.useCondition) out += "\r\n}\r\n\r\n";
    }
    return out;
  }

  // VARIABLE := TEXT with the fields filled in and line breaks removed, printed as each header.
  std::string HeaderLines(const std::string& variable, const std::string& text,
                          std::initializer_list<const char*> headers) const {
    std::string out = variable + " = " + FormatMailText(text, fields_) + " ;\r\n";
    out += variable + " =~ s/[\\r\\n]//g ;\r\n";
    for (const char* h : headers) out += "print MAIL \"" + std::string(h) + ": " + variable + "\\n\";\r\n";
    return out;
  }

  std::string HtmlBody() {
    if (o_.redirect) {
      std::string address = PerlDoubleQuoted(WithoutLineBreaks(o_.redirectAddress));
      return "print \"Location: " + address + "\\nURI: " + address + "\\n\\n\" ;\r\n";
    }
    std::string out = contentType_;
    // No page named: an empty page, so that the answer is still whole (a server answers a
    // script that prints no header with an error).
    if (o_.htmlOutputPath.empty()) return out + "print \"<html><body></body></html>\\n\";\r\n";
    if (ConvertHtmlFileToPrint(o_.htmlOutputPath, out, fields_)) usesEscape_ = true;
    return out;
  }

  std::string ErrPrintBody() {
    // The error page also answers when a mail cannot be sent or the log cannot be written.
    if (!anyRule_ && !anyMail_ && !writesLog_) return {};
    std::string out = "\r\nsub PrintError { \r\n" + contentType_;
    if (!o_.errorHtmlPath.empty()) {
      if (ConvertHtmlFileToPrint(o_.errorHtmlPath, out, fields_, true)) usesEscape_ = true;
    } else {
      out += "print $message ;\r\n";
    }
    out += "\r\nexit 0 ;\r\nreturn 1 ; \r\n}\r\n";
    return out;
  }

  const TCgiWizardOptions& o_;
  const TFormFieldTable& table_;
  const TMailTable& mails_;
  TScriptFields fields_;
  bool anyRule_ = false;
  bool anyMail_ = false;
  bool writesLog_ = false;  // a record is written to the log
  std::string contentType_;  // the print of a page's header
  bool usesEscape_ = false;
};
}  // namespace

std::string GenerateCgiScript(const TCgiWizardOptions& options, const TFormFieldTable& fields,
                              const TMailTable& mails, std::string_view oldText) {
  return TGenerator(options, fields, mails).Run(oldText);
}
