#pragma once
// Toggle Comment's text rule: each line (split at line feeds; the part after the last one
// is a line too, even when empty) loses its leading "#", or gets one when it has none.
#include <string>
#include <string_view>

std::string ToggleCommentLines(std::string_view text);
