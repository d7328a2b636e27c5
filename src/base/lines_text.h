#pragma once
#include <string>
#include <string_view>

// The lines of TEXT (any line ends: CR, LF or CR LF) as a list of lines is saved: every line,
// the last one too, followed by CR LF. An empty text holds no line.
std::string LinesText(std::string_view text);

// TEXT with every line break (CR LF, a lone CR, a lone LF) as CR LF and nothing added: how a
// browser sends line breaks in the names and values of form data.
std::string WithCrLfLineBreaks(std::string_view text);
