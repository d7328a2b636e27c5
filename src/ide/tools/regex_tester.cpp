/*
 * Builds the Perl program the regular-expression tester runs, picks the text range to test, and
 * reads perl's output back. The pattern and the replacement go in unchanged between slashes; only
 * the file path is escaped. The output helpers turn lone LF into CR LF and count the length the
 * editor gives the text.
 */
#include "ide/tools/regex_tester.h"

#include "base/perl_literal.h"

namespace {

std::string OpenTextFile(std::string_view textPath) {
  return "open (FILE, '<', '" + PerlSingleQuoted(textPath) + "') ;\n";
}

}  // namespace

std::string RegexTesterScript(TRegexMode mode, std::string_view find, std::string_view replace,
                              std::string_view textPath, bool matchCase) {
  std::string m = matchCase ? "" : "i";
  std::string f(find), r(replace);
  std::string s = OpenTextFile(textPath);
  switch (mode) {
    case TRegexMode::Find:
      s += "while (<FILE>)\n{\nif (/" + f + "/" + m + ")\n{\n";
      // The program exits after the first match; with no match it prints nothing.
      s += "print $& ; \nclose (FILE) ;\nexit 1 ;\n}\n}\n close (FILE) ;\n";
      break;
    case TRegexMode::Replace:
      // Once $found is set no later line is changed, but every line is still printed, so the
      // output is the whole text.
      s += "$found=\"\";\nwhile (<FILE>)\n{\nif (! $found) {\n if(s/" + f + "/" + r + "/g" + m + "){\n$found=1;}\n";
      s += "}\nprint $_ ; \n}\nclose (FILE) ;\n";
      break;
    case TRegexMode::ReplaceAll:
      s += "while (<FILE>)\n{\ns/" + f + "/" + r + "/g" + m + " ;\n";
      s += "print $_ ; \n}\nclose (FILE) ;\n";
      break;
  }
  return s;
}

TRegexTestRange RegexTestRange(TRegexMode mode, int selStart, int selLength, int caret, int findCount,
                               int textLength) {
  // A selection longer than 40 characters is tested as it stands in every mode.
  if (mode != TRegexMode::Find || selLength > 40) return {selStart, selStart + selLength};
  // After a Find the search goes on past the selected previous match: start 10, length 3 and
  // findCount 1 give 13 to textLength.
  int from = findCount > 0 ? selStart + selLength : caret;
  return {from, textLength};
}

bool IsPerlScriptError(std::string_view output) {
  return output.find("qmtemp") != std::string_view::npos || output.find("QMTEMP") != std::string_view::npos;
}

std::string OutputWithCrLf(std::string_view output) {
  std::string out;
  out.reserve(output.size() + output.size() / 16);
  for (size_t i = 0; i < output.size(); ++i) {
    // An LF that already follows a CR is left alone, so no CR is doubled.
    if (output[i] == '\n' && (i == 0 || output[i - 1] != '\r')) out += '\r';
    out += output[i];
  }
  return out;
}

int EditorLength(std::string_view output) {
  int n = 0;
  for (size_t i = 0; i < output.size(); ++i)
    if (!(output[i] == '\n' && i > 0 && output[i - 1] == '\r')) ++n;
  return n;
}
