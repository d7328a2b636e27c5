#pragma once
// The word the find-the-word-at-the-caret command searches for, and the line-break cut that
// every find text taken from a selection gets.
#include <cstddef>
#include <string>
#include <string_view>

// Characters that end a word for the word-at-caret search.
inline constexpr std::string_view kWordDelimiters = " \t\r{}[]().=+-*:;<>|&,~!^?'\"\n";
// How far before and after the caret the search looks.
inline constexpr int kWordReach = 100;

// TEXT up to its first CR or LF.
std::string_view CutAtLineBreak(std::string_view text);
// The word of TEXT (the characters around the caret) at CARET: from the caret skip forward
// over delimiters, then the run of other characters around that point; the ends of TEXT
// bound the run as delimiters do. Empty when only delimiters follow the caret.
std::string WordAtCaret(std::string_view text, size_t caret);
