#pragma once
#include <string>
#include <string_view>

// TEXT (an editor's text: bare CR line ends, or CR LF) with LF line ends, as perl reads it.
std::string WithLfLineEnds(std::string_view text);
