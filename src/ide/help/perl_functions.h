#pragma once
// Perl's built-in functions as the editing components know them: the function name text
// (" xor " and the 202 names of the pop-up list, each followed by a blank) and the signature
// text (one entry per argument-form group, entries separated by "<", forms by " \n ").
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A word longer than this is not looked up by the prompt.
inline constexpr size_t kPromptWordMax = 17;

const std::string& PerlFunctionNameText();
const std::string& PerlSignatureText();
// The 202 names of the pop-up list, in order (the name text without "xor").
std::vector<std::string> PerlFunctionListNames();
// Whether " WORD " occurs in the name text: the help key's test.
bool IsPerlFunction(std::string_view word);
// The prompt for WORD: the signature text from the first " WORD " up to the next "<";
// empty when WORD is empty, longer than kPromptWordMax, holds a line break or has no entry.
std::string PerlFunctionPrompt(std::string_view word);
