#pragma once
// Texts written into Perl source (by the CGI generator, the instrumenter and the IDE): every
// text from the form, the wizard, the settings or a path goes through one of these before it
// lands in a literal.
#include <string>
#include <string_view>

// TEXT as it may stand between Perl's single quotes: every "\" and "'" escaped.
std::string PerlSingleQuoted(std::string_view text);
// The line a run copy starts with so that perl finds the debugger module in the debug
// folder of INSTALLFOLDER (which ends in "/").
std::string DebugUseLibLine(std::string_view installFolder);

// TEXT as a whole Perl string literal whose bytes are exactly TEXT's, whatever the file's line
// ends or encoding: in single quotes when it is printable ASCII, else in double quotes with
// every other byte written as an escape ("\r", "\n", "\xC3").
std::string PerlByteLiteral(std::string_view text);

// The inside of a double-quoted Perl string taken literally: backslash, double quote, "$"
// and "@" get a backslash, so nothing is interpolated.
std::string PerlDoubleQuoted(std::string_view text);

// The inside of a double-quoted Perl string whose "$name" variables and backslash escapes
// are meant (the log record format): a double quote or "@" that is not already escaped
// gets a backslash, and a lone backslash at the end is doubled, so the string always ends
// where the generator closes it.
std::string PerlInterpolated(std::string_view text);

// TEXT with every CR and LF removed: for comments and one-line literals.
std::string WithoutLineBreaks(std::string_view text);

// True for "$" followed by a letter or "_" and then letters, digits and "_".
bool IsPerlScalarName(std::string_view text);

// True for an optional sign, digits and an optional fraction ("12", "-3", "2.50").
bool IsPerlNumber(std::string_view text);
