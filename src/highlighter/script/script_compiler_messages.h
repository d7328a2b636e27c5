/*
 * Holds the error texts the script compiler raises, as constant C strings that Check, Accept and
 * Error take directly. The texts containing %d are filled by Format with the limit or value
 * involved, as Term, WordValue and CheckRange do.
 */
#pragma once
// The highlighter script compiler's messages.

inline constexpr const char* SEqualsExpected = "'=' expected";
// These expected-token texts are the messages passed to Check, Accept and their Fetch variants.
inline constexpr const char* SLParenExpected = "'(' expected";
inline constexpr const char* SRParenExpected = "')' expected";
inline constexpr const char* SCommaExpected = "',' expected";
inline constexpr const char* SLBracketExpected = "'[' expected";
inline constexpr const char* SRBracketExpected = "']' expected";
inline constexpr const char* SStringExpected = "String value expected";
// Compile raises this for a lexeme that starts no section, and Term raises it for a term that is
// neither a number nor "(". Inside Expression, however, it is replaced by SExpressionExpected.
inline constexpr const char* SScriptSyntaxError = "Script syntax error";
inline constexpr const char* SExpressionExpected = "Expression expected";
// Filled with kMaxNesting, and kept, not replaced, by Expression because tooDeep_ is set.
inline constexpr const char* SNestedTooDeeply = "Expression nested deeper than %d parentheses";
// Filled with kMaxWordLength by WordValue.
inline constexpr const char* SWordTooLong = "Word longer than %d characters";
inline constexpr const char* STooManyEditableStyles = "Too many editable styles";
// ByteValue reports through SRangeError with 0 and 255 rather than this text.
inline constexpr const char* SValueMustBeByte = "Value must be 0..255";
inline constexpr const char* SSingleCharExpected = "Single character specifier expected";
inline constexpr const char* SDuplicateEffect = "Duplicate %%effect entry";
inline constexpr const char* SBadFontStyle = "Bad font style specifier";
inline constexpr const char* SBlankKeyName = "Key function name cannot be blank";
inline constexpr const char* SKeyRequired = "Key specification required";
// CheckRange fills both bounds, which are inclusive.
inline constexpr const char* SRangeError = "Range error, value outwith %d .. %d";
inline constexpr const char* SContextRespecified = "Token value %d re-specified in ContextState";
inline constexpr const char* SEndsWithExpected = "'endswith' expected";
inline constexpr const char* SIsExpected = "'is' expected";
inline constexpr const char* SDuplicateWord = "Duplicate entry in %%word table";
inline constexpr const char* SDuplicateHandler = "Duplicate entry in %%handler table";
inline constexpr const char* SAmbiguousStart = "Ambigious start set in %%token table";
inline constexpr const char* STooManyEndChars = "Maximum of 4 character specifier allowed";
// Goes with Expression's stopAtSign, where a state item's value ends before "+" or "-".
inline constexpr const char* SStateItemTwoWays =
    "State item can be read two ways: write one value as (a - b), or each state as [a]";
