#pragma once
// quilledit's command line: the path of the file to edit.
#include <string>
#include <vector>

// The arguments (without the program's name) joined by one blank: a path with blanks that a
// shell split into several arguments is whole again. Quotes are kept as they stand; no
// arguments give an empty path, which means no file.
std::string CommandLinePath(const std::vector<std::string>& arguments);
