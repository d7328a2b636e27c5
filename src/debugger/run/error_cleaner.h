#pragma once
// The error list's lines from the script's standard error: messages about run copies name
// the script ("script" for the main copy run as sqmdtest.cgi, the file name for any other),
// lose the debug folder's path and the quoted step calls, and count lines as the tab does.
#include <string>
#include <string_view>
#include <vector>

struct TErrorCleaning {
  std::string debugFolder;   // ends in "/"
  std::string mainCopyName;  // file name of the main copy ("sqmdtest.cgi" or the caption)
};

// The list's lines for TEXT (perl's standard error, whole lines); a text handed over whole
// (moved) is cleaned where it stands.
std::vector<std::string> CleanRunErrors(std::string text, const TErrorCleaning& how);

// Where a listed line points: the line number after "line " and the name before it. False
// when the line holds no " line N" / "line N".
bool ErrorLineTarget(std::string_view item, int& line);
