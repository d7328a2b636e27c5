#pragma once
#include <string>
#include <string_view>

// The lines of TEXT (any line ends: CR, LF or CR LF) as a list of lines is saved: every line,
// the last one too, followed by CR LF. An empty text holds no line.
std::string LinesText(std::string_view text);
