#pragma once
// The regular-expression tester's requests: the Perl program that applies the user's
// pattern to the text file, what text to test, and how perl's answer is read.
//
// The pattern and replacement are the user's own Perl, written as typed; the path of the
// text file is escaped for the single quotes it stands in, so an install folder holding
// quotes, "$" or "@" still names the file.
#include <string>
#include <string_view>

enum class TRegexMode { Find, Replace, ReplaceAll };

// The program for MODE over the text file TEXTPATH: Find prints the first match and stops;
// Replace rewrites every match of the first line that has one; Replace All rewrites every
// line. Without MATCHCASE the pattern gets the "i" modifier. Lines end with LF.
std::string RegexTesterScript(TRegexMode mode, std::string_view find, std::string_view replace,
                              std::string_view textPath, bool matchCase);

// Where the text to test comes from (character indexes of the editor).
struct TRegexTestRange {
  int start = 0;
  int end = 0;
};
// Replace modes, or a selection longer than 40 characters: the selection. Otherwise from the
// caret (the selection's end once a Find has run) to the end of the text.
TRegexTestRange RegexTestRange(TRegexMode mode, int selStart, int selLength, int caret, int findCount,
                               int textLength);

// True when perl's output is its own error message about the program (it names the file).
bool IsPerlScriptError(std::string_view output);

// Perl's output as the editor takes it: every LF not after a CR becomes CR LF, so that the
// inserted text's length less one per CR is its length in the editor.
std::string OutputWithCrLf(std::string_view output);
// The length OUTPUT has in an editor, where CR LF counts as one line end.
int EditorLength(std::string_view output);
