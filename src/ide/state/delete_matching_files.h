#pragma once
// Deleting the files of one folder that match a wildcard pattern ("*" any run of characters,
// "?" one character; "*.*" every file, with or without a dot). Sub-folders and what they
// hold stay; a link is removed itself, never what it points to. The current folder is
// never changed.
#include <string_view>

// True when NAME matches PATTERN (case as written).
bool MatchesWildcard(std::string_view name, std::string_view pattern);
// Deletes the matching files of FOLDER; answers how many were deleted.
int DeleteMatchingFiles(std::string_view folder, std::string_view pattern);
