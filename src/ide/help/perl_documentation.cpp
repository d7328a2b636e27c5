/*
 * Turns the docsdir setting into one action, trying cases in order: a .chm is opened as a file, a
 * named HTML file or the folder's index.html is browsed, and a folder holding perl.html gets the
 * frame page, plus template copies when quillmatetoc.htm is absent. CopyFileIfMissing makes those
 * copies and reports a failure as a message.
 */
#include "ide/help/perl_documentation.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"

TPerlDocsAction PlanLocalPerlDocumentation(std::string_view docsdir, std::string_view installFolder) {
  TPerlDocsAction action;
  if (docsdir.empty()) return action;
  if (ContainsText(docsdir, ".chm")) {
    action.kind = TPerlDocsAction::OpenFile;
    action.target = std::string(docsdir);
    return action;
  }
  std::string folder = IncludeTrailingPathDelimiter(docsdir);
  // A setting that names an .htm file is tried as it stands; otherwise index.html inside the
  // folder is tried.
  std::string candidate = ContainsText(docsdir, ".htm") ? std::string(docsdir) : folder + "index.html";
  if (FileExists(candidate)) {
    action.kind = TPerlDocsAction::Browse;
    action.target = candidate;
    return action;
  }
  if (!FileExists(folder + "perl.html")) {
    action.kind = TPerlDocsAction::Missing;
    return action;
  }
  action.kind = TPerlDocsAction::Browse;
  action.target = folder + "quillmateframe.htm";
  if (!FileExists(folder + "quillmatetoc.htm")) {
    std::string install(installFolder);
    action.copies = {{install + "quillmateloctoc.htm", folder + "quillmatetoc.htm"},
                     {install + "quillmatelocframe.htm", folder + "quillmateframe.htm"}};
  }
  return action;
}

std::string CopyFileIfMissing(const std::string& source, const std::string& destination) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // An existing destination is kept; if the check itself fails, the file counts as absent and the
  // copy is attempted.
  if (fs::exists(destination, ec)) return {};
  fs::copy_file(source, destination, fs::copy_options::skip_existing, ec);
  if (ec) return "Cannot copy \"" + source + "\" to \"" + destination + "\": " + ec.message() + ".";
  return {};
}
