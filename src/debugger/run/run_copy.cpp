#include "debugger/run/run_copy.h"

#include "base/perl_literal.h"
#include "debugger/protocol/protocol_files.h"
#include "platform/paths.h"

namespace {

std::string LineDirective(std::string_view originalPath) {
  return "#line 1 \"" + ReportedName(originalPath) + "\"\n";
}

std::string ModulePath(const TPrologueInput& in) { return in.debugFolder + kModuleFileName; }

}  // namespace

std::string ReportedName(std::string_view originalPath) {
  // A name holding a double quote or line break cannot stand inside the directive's quotes, so it
  // reports as "script", as an empty path does.
  if (originalPath.empty() || originalPath.find_first_of("\"\r\n") != std::string_view::npos) return "script";
  return std::string(originalPath);
}

std::string MainCopyPrologue(const TPrologueInput& in, std::string_view originalPath) {
  std::string require = "require('" + PerlSingleQuoted(ModulePath(in)) + "'); ";
  std::string out;
  // $0 is the original path before the script is compiled, so that FindBin (and a `use lib`
  // built on it) finds the script's own folder in every kind of run.
  const std::string name = originalPath.empty() ? "" : "$0 = '" + PerlSingleQuoted(originalPath) + "'; ";
  // A syntax check only sets $0 and loads the module, with none of the run's settings.
  if (in.syntaxCheck) {
    out = "BEGIN {  " + name + require + "\n}\n";
    return out + LineDirective(originalPath);
  }
  if (!in.scriptFolder.empty()) out += "push (@INC, '" + PerlSingleQuoted(in.scriptFolder) + "'); ";
  // This BEGIN block runs at compile time, so the request environment is set before the script's
  // first line runs.
  out += "BEGIN {  $::hgqm_lno = 0 ; $::QUILLMATE=1; $::QMEVAL_H88 = 'QMEVAL88'; "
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

std::string TabCopyPath(const std::string& debugFolder, int tab, const std::string& caption) {
  return debugFolder + "tabs/" + std::to_string(tab) + "/" + caption;
}

// Fields are separated by NUL bytes: the script folder, then each tab's path and copy. For
// example, folder F and one tab give "F\0P\0C\0".
std::string TabListText(const std::string& scriptFolder, const std::vector<TTabCopy>& tabs) {
  std::string out = scriptFolder;
  out += '\0';
  for (const TTabCopy& t : tabs) {
    out += t.path;
    out += '\0';
    out += t.copy;
    out += '\0';
  }
  return out;
}

// Each breakpoint is "T-L ", where T is the tab's index in TABS. A condition adds " >" and its
// text, and entries are joined by ";,;". For example: "0-5 ;,;1-12  >$x>3".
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
  // A module already installed is left as it is, so the folder is filled in only at the first
  // install.
  if (FileExists(module)) return TModuleInstall::AlreadyThere;
  std::optional<std::string> text = ReadProtocolFile(templ);
  if (!text) return TModuleInstall::TemplateMissing;
  // Only the first "<<>>" is replaced by the debug folder.
  size_t marker = text->find("<<>>");
  if (marker != std::string::npos) text->replace(marker, 4, debugFolder);
  return WriteProtocolFile(module, *text) ? TModuleInstall::Installed : TModuleInstall::WriteFailed;
}
