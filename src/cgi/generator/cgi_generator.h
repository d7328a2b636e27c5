#pragma once
// The CGI script generator behind the wizard's Finish button: a complete Perl CGI script in
// marked sections from the form field table, the mail table, the wizard's pages and a few
// settings. Code the user wrote after a section's end line survives the next generation.
#include <cstdint>
#include <string>
#include <string_view>

#include "cgi/mail/email_rec.h"
#include "cgi/form/form_field_table.h"
#include "cgi/generator/script_fields.h"
#include "cgi/generator/script_programs.h"

// The maker's web address in the header comment.
inline constexpr std::string_view kMakerWebAddress = "https://www.harrowgate.example/quillmate/";

// The PARSE section holds at most this many bytes of parse.dat.
inline constexpr int64_t kMaxParseDat = 32000;

struct TCgiWizardOptions {
  // Settings.
  std::string headerLine = DefaultHeaderLine();       // header_line
  std::string mailProg = DefaultMailProgram();        // mail prog
  bool intvars = true;                                // intvars; log writing switches it on
  bool emailCommandLine = false;                      // email commandline
  std::string mainDir;                                // installation folder holding parse.dat
  // Page 1.
  int parseMethod = pmStandard;
  std::string charset = "UTF-8";  // the form's: the answer pages and mails say it
  // Page 2: the error page template (empty: the messages alone).
  std::string errorHtmlPath;
  // Page 3.
  bool writeLog = false;
  std::string logFile = "log.txt";
  bool replaceNewLines = true;
  std::string newLineChar = "  ";
  bool commaDelimiter = false;  // RadioComma, else tab
  std::string recordFormat;
  // Page 5.
  bool redirect = false;
  std::string redirectAddress = "http://";
  std::string htmlOutputPath;  // the answer page template (empty: an empty page)
};

// Returns the new script text (CR LF line ends) for an editor whose text is OLDTEXT. An old
// text without a generated header that begins with a "#!" line keeps that line first.
// Raises EFOpenError when a template or parse.dat cannot be read, and EConvertError when a
// number rule's bound is not a number; nothing is produced then.
// The caller switches the intvars setting on when writeLog is set, as the wizard does.
std::string GenerateCgiScript(const TCgiWizardOptions& options, const TFormFieldTable& fields,
                              const TMailTable& mails, std::string_view oldText);
