#pragma once
// Byte classes that lexers and editing commands test, one function a meaning, each named for
// what it accepts. They take an int so that a char, an unsigned char and a reader's -1 (the
// end) all fit; callers that mean the byte 0xA0 pass it unsigned.

// "0" to "9".
constexpr bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// A letter, a digit or "_": the characters of a word (an identifier; ASCII only).
constexpr bool IsAsciiWordChar(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '_'; }

// A blank or a tab: the white space inside an editor row.
constexpr bool IsBlankOrTab(int c) { return c == ' ' || c == '\t'; }

// A blank, a tab or a no-break space (0xA0): the separators of a highlighter script.
constexpr bool IsBlankTabOrNoBreakSpace(int c) { return c == ' ' || c == '\t' || c == 0xA0; }

// Perl's white space that does not end a line: blank, tab, CR, form feed, vertical tab.
constexpr bool IsSpaceNotLineFeed(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// C's isspace in the "C" locale: blank, tab, LF, vertical tab, form feed, CR.
constexpr bool IsAsciiSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The bracket that closes OPEN ("(" ")", "[" "]", "{" "}", "<" ">"); any other delimiter
// closes itself.
constexpr int ClosingBracket(int open) {
  switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return open;
  }
}
