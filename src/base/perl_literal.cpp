/*
 * Escapes texts for Perl's quoting contexts and checks whether a text is a scalar name or a plain
 * decimal number. PerlByteLiteral and DebugUseLibLine build on PerlSingleQuoted.
 */
#include "base/perl_literal.h"

#include "base/char_class.h"

namespace {
bool IsWordStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
}  // namespace

std::string PerlSingleQuoted(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out;
}

std::string PerlByteLiteral(std::string_view text) {
  bool printable = true;
  // Any byte outside 0x20 to 0x7E, tab, CR, LF and every byte of 0x80 or above included, selects
  // the double-quoted form.
  for (char c : text) printable = printable && c >= 0x20 && c < 0x7F;
  if (printable) return "'" + PerlSingleQuoted(text) + "'";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (b < 0x20 || b >= 0x7F) {
      out += "\\x";
      // High nibble first: byte 0xC3 becomes "\xC3".
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      // Inside double quotes these would end the string or interpolate.
      if (c == '\\' || c == '"' || c == '$' || c == '@') out += '\\';
      out += c;
    }
  }
  return out + "\"";
}

std::string DebugUseLibLine(std::string_view installFolder) {
  return "use lib '" + PerlSingleQuoted(installFolder) + "debug' ; ";
}

std::string PerlDoubleQuoted(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || c == '"' || c == '$' || c == '@') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string PerlInterpolated(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool escaped = false;  // the previous character is a backslash that escapes this one
  for (char c : text) {
    if (!escaped && (c == '"' || c == '@')) out.push_back('\\');
    out.push_back(c);
    // After "\\" the flag is false again, so a following quote is still escaped; a single trailing
    // backslash leaves it true.
    escaped = !escaped && c == '\\';
  }
  // A lone backslash at the end would otherwise escape the quote the caller closes with.
  if (escaped) out.push_back('\\');
  return out;
}

std::string WithoutLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') out.push_back(c);
  return out;
}

bool IsPerlScalarName(std::string_view text) {
  if (text.size() < 2 || text[0] != '$' || !IsWordStart(text[1])) return false;
  for (char c : text.substr(2))
    if (!IsWordStart(c) && !IsDigit(c)) return false;
  return true;
}

bool IsPerlNumber(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (digits == 0) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    size_t fraction = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++fraction;
    if (fraction == 0) return false;
  }
  // Anything left over, such as an exponent or a second point, rejects the text.
  return i == text.size();
}
