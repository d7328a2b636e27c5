#include "debugger/run/run_copy.h"

#include <cctype>

#include "base/perl_literal.h"
#include "debugger/protocol/protocol_files.h"
#include "platform/paths.h"

namespace {

std::string LineDirective(std::string_view originalPath) {
  return "#line 1 \"" + ReportedName(originalPath) + "\"\n";
}

std::string ModulePath(const TPrologueInput& in) { return in.debugFolder + kModuleFileName; }

bool IsPerlName(std::string_view s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

std::string ReportedName(std::string_view originalPath) {
  if (originalPath.empty() || originalPath.find_first_of("\"\r\n") != std::string_view::npos) return "script";
  return std::string(originalPath);
}

std::string MainCopyPrologue(const TPrologueInput& in, std::string_view originalPath) {
  std::string require = "require('" + PerlSingleQuoted(ModulePath(in)) + "'); ";
  std::string out;
  // $0 is the original path before the script is compiled, so that FindBin (and a `use lib`
  // built on it) finds the script's own folder in every kind of run.
  const std::string name = originalPath.empty() ? "" : "$0 = '" + PerlSingleQuoted(originalPath) + "'; ";
  if (in.syntaxCheck) {
    out = "BEGIN { " + in.debugUseLib + " " + name + require + "\n}\n";
    return out + LineDirective(originalPath);
  }
  if (!in.scriptFolder.empty()) out += "push (@INC, '" + PerlSingleQuoted(in.scriptFolder) + "'); ";
  out += "BEGIN { " + in.debugUseLib + " $::hgqm_lno = 0 ; $::QUILLMATE=1; $::QMEVAL_H88 = 'QMEVAL88'; "
         "$::QUILLMATE=1; $ENV{'REQUEST_METHOD'}=\"" + std::string(in.formSimulation ? "GET" : "POST") + "\"; ";
  out += name + require;
  if (in.autoflush) out += "$| = 1; ";
  if (in.moduleFirstCall) out += "QM2DB::qmstep88(0);";
  out += " \n";
  if (!in.pathInfo.empty()) out += "$ENV{'PATH_INFO'}=\"" + PerlDoubleQuoted(in.pathInfo) + "\"; ";
  out += "$ENV{'CONTENT_LENGTH'}=" + std::to_string(in.query.raw.size()) + ";";
  out += "$ENV{'QUERY_STRING'}=\"" + in.query.query + "\"; }";
  if (in.strictRun) out += "use strict;";
  out += "\n";
  return out + LineDirective(originalPath);
}

std::string OtherCopyPrologue(const TPrologueInput& in, std::string_view originalPath) {
  std::string out = "BEGIN {require('" + PerlSingleQuoted(ModulePath(in)) + "'); } ";
  if (in.strictRun) out += " use strict;";
  out += "\n";
  return out + LineDirective(originalPath);
}

std::string PackageFolderOf(std::string_view text) {
  size_t at = 0;
  for (; (at = text.find("package", at)) != std::string_view::npos; at += 7) {
    size_t lineStart = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 is 0
    if (text.substr(lineStart, at - lineStart).find_first_not_of(" \t") == std::string_view::npos) break;
  }
  if (at == std::string_view::npos) return "";
  size_t lineEnd = text.find_first_of("\r\n", at);
  std::string_view line = text.substr(at, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - at);
  size_t last = line.rfind("::");
  if (last == std::string_view::npos) return "";
  std::string_view head = line.substr(0, last);
  size_t blank = head.find_first_of(" \t");
  if (blank == std::string_view::npos) return "";
  head = head.substr(blank);
  size_t b = head.find_first_not_of(" \t");
  size_t e = head.find_last_not_of(" \t");
  if (b == std::string_view::npos) return "";
  head = head.substr(b, e - b + 1);
  std::string out;
  for (size_t start = 0;;) {
    size_t sep = head.find("::", start);
    std::string_view part = head.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
    if (!IsPerlName(part)) return "";
    if (!out.empty()) out += '/';
    out += part;
    if (sep == std::string_view::npos) break;
    start = sep + 2;
  }
  return out;
}

std::string BreakpointFileText(const std::vector<const TBreakpointList*>& tabs) {
  std::string out;
  for (size_t t = 0; t < tabs.size(); ++t) {
    const TBreakpointList& list = *tabs[t];
    for (int i = 0; i < list.Count(); ++i) {
      if (!out.empty()) out += ";,;";
      out += std::to_string(t) + "-" + std::to_string(list.Line(i)) + " ";
      if (const std::string condition = list.Condition(i); !condition.empty()) out += " >" + condition;
    }
  }
  return out;
}

TModuleInstall InstallModule(const std::string& installFolder, const std::string& debugFolder) {
  std::string module = debugFolder + kModuleFileName;
  std::string templ = installFolder + "QM2DB.pm";
  if (!FileExists(templ)) return TModuleInstall::TemplateMissing;
  if (FileExists(module)) return TModuleInstall::AlreadyThere;
  std::optional<std::string> text = ReadProtocolFile(templ);
  if (!text) return TModuleInstall::TemplateMissing;
  size_t marker = text->find("<<>>");
  if (marker != std::string::npos) text->replace(marker, 4, debugFolder);
  return WriteProtocolFile(module, *text) ? TModuleInstall::Installed : TModuleInstall::WriteFailed;
}
