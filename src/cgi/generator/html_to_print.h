#pragma once
// Template text into Perl: answer and error pages and mail bodies become print statements,
// and mail header texts become Perl expressions. A field reference such as [$email] in the
// text becomes the field's value in the generated script.
#include <string>
#include <string_view>

#include "cgi/generator/script_fields.h"

// Name of the generated sub that HTML-escapes a value for a page.
inline constexpr std::string_view kHtmlEscapeSub = "HtmlEscape";
// Where the error page template places the messages of the failed rules.
inline constexpr std::string_view kErrorMessagesReference = "$message";

// Appends one print statement per line of TEXT to OUT (lines end at LF; a CR before it is
// dropped; a last line without LF counts). MAILNUMBER 0 prints to the page, 1 to 5 to the
// handle MAIL. A reference names a field as FieldNamedBy says ([$query] is the field query,
// not the script's $query); on a page its value is HTML-escaped, in a mail printed as
// submitted. A name that is no field's stays the script's variable; on the ERRORPAGE
// [$message] is always the messages. Returns true when a page statement calls the escaping sub.
bool ConvertHtmlToPrint(std::string_view text, std::string& out, int mailNumber, const TScriptFields& fields,
                        bool errorPage = false);

// Reads the file at PATH (EFOpenError when it cannot) and converts it for the page.
bool ConvertHtmlFileToPrint(const std::string& path, std::string& out, const TScriptFields& fields,
                            bool errorPage = false);

// A mail header text as a Perl expression: the text as a double-quoted string, with each
// field reference as the field's value, joined by ".". A text that is exactly one field
// reference gives that value alone (such as $email). A "\@" or "\"" typed in the text
// stands for "@" or "\"".
std::string FormatMailText(std::string_view text, const TScriptFields& fields);

// The Perl text of the escaping sub.
std::string HtmlEscapeSubText();
