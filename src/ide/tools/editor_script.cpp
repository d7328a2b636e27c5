/*
 * Turns an editor script into the Perl run file and reads perl's answer back. BuildEdScriptRunFile
 * splits the script, wraps its body in a loop over the input file, and records for each run line
 * the script line it came from. ScriptLineForRunLine uses that record, with ErrorLineNumber, to
 * map an error to the script. EdScriptInput makes the text the loop reads. EdScriptErrorLines
 * replaces the temporary file's path in perl's messages, and EdScriptFileName keeps a script name
 * inside the scripts folder.
 */
#include "ide/tools/editor_script.h"

#include <algorithm>

#include "base/perl_literal.h"
#include "base/with_lf_line_ends.h"
#include "ide/tools/regex_tester.h"
#include "platform/paths.h"

const char* const kNewEdScriptText =
    "# The current line is in $_.\r\n# Add code below to manipulate $_.\r\n\r\n\r\n\r\n"
    "#print the result,\r\n#which will replace the selected text in the IDE.\r\nprint $_ ;\r\n";

namespace {

// CR LF counts as one line end. An empty line between two ends gives an empty string, but a final
// line end adds no empty last line: "a\r\n\nb" gives "a", "", "b".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

int FirstLineWith(const std::vector<std::string>& lines, std::string_view marker, int from) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[i].find(marker) != std::string::npos) return i;
  return -1;
}

}  // namespace

TEdScriptRunFile BuildEdScriptRunFile(std::string_view script, std::string_view documentPath,
                                      std::string_view textPath) {
  TEdScriptRunFile run;
  // The markers count anywhere in the text, including inside a comment or another line.
  run.report = script.find(kEdScriptReport) != std::string_view::npos;
  run.insert = script.find(kEdScriptInsert) != std::string_view::npos;
  std::vector<std::string> lines = SplitLines(script);
  auto add = [&run](std::string_view line, int from) {
    run.text.append(line);
    run.text += '\n';
    run.scriptLine.push_back(from);
  };
  add("$QMSCRIPTPATH='" + PerlSingleQuoted(documentPath) + "'; open (FILE, '<', '" + PerlSingleQuoted(textPath) +
          "') ;",
      -1);
  int n = static_cast<int>(lines.size());
  int start = FirstLineWith(lines, kEdScriptLoopStart, 0);
  int body = start < 0 ? 0 : start;
  for (int i = 0; i < body; ++i) add(lines[i], i);
  add("", -1);
  add("while (<FILE>) {", -1);
  // The search starts at the body, so a #LOOPEND above #LOOPSTART is ignored. The #LOOPEND line
  // lands after the closing brace.
  int end = FirstLineWith(lines, kEdScriptLoopEnd, body);
  int bodyEnd = end < 0 ? n : end;
  for (int i = body; i < bodyEnd; ++i) add(lines[i], i);
  add("", -1);
  add("}", -1);
  for (int i = bodyEnd; i < n; ++i) add(lines[i], i);
  return run;
}

std::string EdScriptInput(std::string_view selection) {
  // With no selection the loop still runs once, on a single blank line.
  return selection.empty() ? std::string(" \n") : WithLfLineEnds(selection);
}

std::vector<std::string> EdScriptErrorLines(std::string_view output) {
  std::vector<std::string> lines = SplitLines(output);
  for (std::string& line : lines) {
    for (const char* name : {"qmtemp.pl", "QMTEMP.PL"}) {
      for (size_t at = line.find(name); at != std::string::npos; at = line.find(name)) {
        size_t end = at + 9;
        size_t blank = line.rfind(' ', at);
        size_t from = blank == std::string::npos ? 0 : blank + 1;
        line.replace(from, end - from, "script");
      }
    }
  }
  return lines;
}

int ErrorLineNumber(std::string_view errorLine) {
  size_t at = errorLine.find(" line ");
  size_t skip = 6;
  if (at == std::string_view::npos) {
    at = errorLine.find("line ");
    skip = 5;
  }
  if (at == std::string_view::npos) return -1;
  size_t p = at + skip;
  if (p >= errorLine.size() || errorLine[p] < '0' || errorLine[p] > '9') return -1;
  long n = 0;
  // Digits stop counting once n reaches 100000000, so the result stays within int.
  while (p < errorLine.size() && errorLine[p] >= '0' && errorLine[p] <= '9' && n < 100000000)
    n = n * 10 + (errorLine[p++] - '0');
  return static_cast<int>(n);
}

int ScriptLineForRunLine(const TEdScriptRunFile& run, int line, int lastIndex) {
  if (lastIndex < 0 || line < 1 || line > static_cast<int>(run.scriptLine.size())) return -1;
  for (size_t i = static_cast<size_t>(line - 1); i < run.scriptLine.size(); ++i)
    if (run.scriptLine[i] >= 0) return std::min(run.scriptLine[i], lastIndex);
  return lastIndex;
}

// ExtractFileName drops any folder part before the extension is replaced.
std::string EdScriptFileName(std::string_view name) {
  // The name never leaves the scripts folder.
  return ChangeFileExt(ExtractFileName(name), ".pl");
}
