/*
 * DemoPerlTokens walks the text once, picking a branch by the character at i, taking the run that
 * branch claims and giving every character of the run one code. DemoPerlFormats then builds format
 * entries 1 to 5 from entry 0, maps each code to the entry of the same number and turns on syntax
 * highlighting, so the codes the tokenizer returns show as those colours.
 */
#pragma once
// A small stand-in for the Perl highlighter tables, for pictures and benchmarks of the editor
// control: comments, strings, keywords, variables and numbers, one token code per character
// (1 to 5, 0 for the rest), and settings whose display formats show them.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "editor/settings/editor_settings.h"

enum : uint8_t { kDemoPlain, kDemoComment, kDemoString, kDemoKeyword, kDemoVariable, kDemoNumber };

inline std::vector<uint8_t> DemoPerlTokens(std::string_view text) {
  static const char* const kKeywords[] = {"my",   "our",   "sub",    "if",     "elsif",   "else",  "unless",
                                          "while", "for",  "foreach", "return", "use",     "package", "print",
                                          "local", "last", "next",   "defined", "shift",  "die",   "undef"};
  std::vector<uint8_t> codes(text.size(), kDemoPlain);
  // False past the end of the text, so each scanning loop below stops at the end without its own
  // bound check.
  auto word = [&](size_t i) { return i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'); };
  for (size_t i = 0; i < text.size();) {
    const char ch = text[i];
    size_t end = i + 1;
    uint8_t code = kDemoPlain;
    if (ch == '#') {
      while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
      code = kDemoComment;
    } else if (ch == '"' || ch == '\'') {
      while (end < text.size() && text[end] != ch && text[end] != '\r') end += text[end] == '\\' ? 2 : 1;
      // Takes in the closing quote; the min keeps end inside the text when the string is
      // unterminated or a trailing backslash stepped past the end.
      end = std::min(end + 1, text.size());
      code = kDemoString;
    } else if ((ch == '$' || ch == '@' || ch == '%') && (word(i + 1) || (i + 1 < text.size() && text[i + 1] == ':'))) {
      while (word(end) || (end < text.size() && text[end] == ':')) ++end;
      code = kDemoVariable;
    } else if (std::isdigit(static_cast<unsigned char>(ch))) {
      while (word(end) || (end < text.size() && text[end] == '.')) ++end;
      code = kDemoNumber;
    } else if (word(i)) {
      while (word(end)) ++end;
      const std::string_view w = text.substr(i, end - i);
      // Only a whole word can match, so "myself" stays plain while "my" becomes a keyword.
      for (const char* k : kKeywords)
        if (w == k) code = kDemoKeyword;
    }
    // end is always past i, so every pass claims at least one character and the loop ends.
    std::fill(codes.begin() + static_cast<std::ptrdiff_t>(i), codes.begin() + static_cast<std::ptrdiff_t>(end), code);
    i = end;
  }
  return codes;
}

// Display formats 1 to 5 for the demo's token codes.
inline void DemoPerlFormats(TSM_Settings& settings) {
  struct Style {
    TColor color;
    uint8_t style;
  } styles[] = {{0x008000, fsItalic}, {0x000080, 0}, {0x800000, fsBold}, {0x800080, 0}, {0x808000, 0}};
  for (uint8_t code = 1; code <= 5; ++code) {
    // Starting from entry 0 keeps whatever else that entry holds; only colour, style and use
    // change.
    TFormatEntry f = settings.GetFormatEntry(0);
    f.TextColor = styles[code - 1].color;
    f.Style = styles[code - 1].style;
    f.InUse = 1;
    settings.SetFormatEntry(code, f);
    settings.SetMapEntry(code, code);
  }
  settings.Options |= smoSyntaxHighlight;
}
