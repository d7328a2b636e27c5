#pragma once
// The name Save As writes: the chosen name, with ".pl" appended when its file-name part has
// no "." (a dot in a folder name does not count).
#include <string>
#include <string_view>

std::string SaveAsFileName(std::string_view chosen);
