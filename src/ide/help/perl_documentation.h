#pragma once
// Where "Perl Documentation (Local)" finds the documentation for the `docsdir` setting: a
// folder of HTML pages, one HTML file, or a compiled help file (".chm"). Empty, the normal
// case on this system, means the documentation perldoc serves.
//
// The setting is never lower-cased (names on this system are case-sensitive); ".chm" and
// ".htm" are found in it without regard to case.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr const char* SNoPerlDocumentation =
    "Cannot locate the Perl documentation on your hard drive. Specify the location in the Tools | Options "
    "dialog box.";

struct TPerlDocsAction {
  enum TKind {
    PerldocPerl,  // show the perldoc page "perl"
    OpenFile,     // open TARGET with the desktop's program (a ".chm")
    Browse,       // show TARGET in the browser, after making the COPIES
    Missing,      // SNoPerlDocumentation, then the Options dialog on its Locations page
  };
  TKind kind = PerldocPerl;
  std::string target;
  // Templates of the install folder and where they go; each copied only when the
  // destination does not exist.
  std::vector<std::pair<std::string, std::string>> copies;
};

// What to do for DOCSDIR; looks at which files exist now.
TPerlDocsAction PlanLocalPerlDocumentation(std::string_view docsdir, std::string_view installFolder);

// Copies SOURCE to DESTINATION unless DESTINATION exists. Empty when done (or nothing to
// do), else the message naming the file that could not be made.
std::string CopyFileIfMissing(const std::string& source, const std::string& destination);
