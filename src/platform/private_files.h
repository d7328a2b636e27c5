#pragma once
// The folders the programs make for their own work (the per-user installation folder, `debug`,
// `DEBUG2`, the browser test's profile) and the files they write there (run copies, output,
// pages, tokens, protocol files) are the user's alone, whatever the umask: folders 0700,
// files 0600. A folder or file of the user's own that an earlier version made wider is
// narrowed when it is made or written again. The user's documents (scripts, generated CGI
// scripts, project files) are not written through here: they keep their modes.
#include <string>
#include <string_view>

inline constexpr unsigned kPrivateFolderMode = 0700;
// The access of a private file, for ReplaceFileFrom and RewriteFileLocked.
inline constexpr unsigned kPrivateFileAccess = 0600;

// Makes PATH and each missing folder above it with mode 0700, and narrows PATH itself to 0700
// when it is the user's own and others may enter it. True when PATH is a folder afterwards.
bool MakePrivateFolder(const std::string& path);

// Writes BYTES as the whole new PATH (a temporary renamed into place) with mode 0600. False, with
// ERROR (when given) saying why, and PATH untouched, where that fails.
bool WritePrivateFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Opens PATH with FLAGS (O_CLOEXEC added); a file it creates gets mode 0600, and one of the
// user's own that others may read is narrowed to 0600. The descriptor, or -1 with errno set.
int OpenPrivateFile(const std::string& path, int flags);

// PATH made afresh, empty, with mode 0600 (whatever was there is removed first). False, with
// ERROR saying why, when it cannot be made.
bool MakeEmptyPrivateFile(const std::string& path, std::string* error = nullptr);
