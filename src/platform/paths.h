#pragma once
// Where the programs keep their files, and the path-name rules they share.
//
// Locations: the settings file and the registry store beside it, the installation folder
// (the `main dir` setting, else a per-user data folder filled on first start from the
// shipped share folder), its `debug` and `DEBUG2` folders, the helper programs and perl.
//
// Names: paths use "/"; a rule about "the last ." only counts a dot in the file-name
// part; paths are never lower-cased, tests of names ignore case; two paths are the same
// file when their canonical forms are equal.
#include <string>
#include <string_view>
#include <vector>

// ---- Path names ------------------------------------------------------------------------

// The part after the last "/" (all of PATH when it has none).
std::string ExtractFileName(std::string_view path);
// The part up to and including the last "/" (empty when there is none).
std::string ExtractFilePath(std::string_view path);
// Index of the last "." of the file-name part, or npos: a dot in a folder name never counts.
size_t LastDotInFileName(std::string_view path);
// PATH cut at the last "." of its file-name part (when there is one), then EXT appended.
std::string ChangeFileExt(std::string_view path, std::string_view ext);
// PATH with a "/" at its end (an empty PATH stays empty).
std::string IncludeTrailingPathDelimiter(std::string_view path);

// Name tests that ignore case (ASCII letters only, as the class library's own do).
bool SameText(std::string_view a, std::string_view b);
bool StartsText(std::string_view prefix, std::string_view text);
bool EndsText(std::string_view suffix, std::string_view text);
bool ContainsText(std::string_view text, std::string_view part);

// True when A and B name the same file: their canonical forms are equal (for files that do
// not exist yet, the canonical form of what exists of the path, then the rest as written).
bool SameFileName(std::string_view a, std::string_view b);

// FOLDER + NAME for a NAME read from a stored file that must name a file of FOLDER: empty when
// NAME is empty, ".", "..", holds a "/", "\\" or NUL, or resolves (links followed) to a path
// outside FOLDER.
std::string PathInFolder(std::string_view folder, std::string_view name);

bool FileExists(std::string_view path);       // an existing file that is not a folder
bool DirectoryExists(std::string_view path);
// Creates PATH and the folders above it; true when it exists afterwards.
bool ForceDirectories(std::string_view path);

// ---- Locations -------------------------------------------------------------------------

// The settings file: $QUILLMATE_INI when set, else $XDG_CONFIG_HOME/quillmate/quillmate2.ini
// (XDG_CONFIG_HOME defaulting to ~/.config).
std::string SettingsFilePath();
// The per-user registry store, "registry.reg" in the folder of the settings file.
std::string RegistryFilePath();

// The per-user installation folder used when `main dir` is not set:
// $XDG_DATA_HOME/quillmate/ (XDG_DATA_HOME defaulting to ~/.local/share). Ends in "/".
std::string DefaultInstallFolder();
// The per-user folder of what the programs keep between runs that is no setting (copies of
// files kept while they are written): $XDG_STATE_HOME/quillmate/ (XDG_STATE_HOME defaulting
// to ~/.local/state). Ends in "/".
std::string StateFolder();
// The installation folder for the setting `main dir`: the setting when it is not empty,
// else DefaultInstallFolder(). Always ends in "/".
std::string InstallFolderFor(std::string_view mainDirSetting);

// The `debug` folder (debugger files, run copies) and the `DEBUG2` folder (browser test)
// of an installation folder, each ending in "/".
std::string DebugFolder(std::string_view installFolder);
std::string Debug2Folder(std::string_view installFolder);

// Full path of the running program ("" when the system does not say).
std::string RunningProgramPath();

// The shipped share folder whose files the installation folder gets on first start, ending
// in "/": $QUILLMATE_SHARE when set; else share/quillmate beside the program's bin folder
// (an installed copy); else share beside the program; else the source tree's share folder
// (a build run from its build folder). Empty when none of these exists.
std::string ShippedShareFolder();

struct TSeedResult {
  std::vector<std::string> copied;  // files copied, relative to the installation folder
  std::string problem;              // empty, or a sentence saying what could not be done
};

// Copies into INSTALLFOLDER every file and folder of SHAREFOLDER that it does not have yet.
// A file that exists (whatever its content) is never replaced, so a second call copies
// nothing. Each file appears whole or not at all. INSTALLFOLDER and the folders made in it
// are private (0700), the copies the user's alone. Nothing is copied from a SHAREFOLDER that
// FolderTrustProblem refuses (its sentence is the problem), nor any entry of it that is not
// the user's or root's or that others may write (folder_trust.h).
TSeedResult SeedInstallFolder(std::string_view installFolder, std::string_view shareFolder);

struct TInstallFolder {
  std::string path;    // ends in "/"
  bool perUser = false;  // true when `main dir` was not set
  TSeedResult seed;
  // Empty, or the sentence refusing the folder (FolderTrustProblem): nothing is then taken
  // from it or copied into it.
  std::string refused;
};

// The installation folder at start of either program: with `main dir` set, that folder as it
// is; otherwise the per-user folder, created private and seeded from ShippedShareFolder().
// Either is judged by FolderTrustProblem.
TInstallFolder PrepareInstallFolder(std::string_view mainDirSetting);

// ---- Programs --------------------------------------------------------------------------

// A helper program ("quilledit", "qmbrowse", "qmpro", "qmfields"): the installation folder,
// then the folder of the running program, then PATH. Empty when it is found nowhere. A folder
// that FolderTrustProblem refuses is passed over.
std::string FindHelperProgram(std::string_view name, std::string_view installFolder);
// An executable NAME in one of the folders of PATH ("" when none).
std::string FindOnPath(std::string_view name);
// The perl interpreter: "perl" on PATH, else "/usr/bin/perl".
std::string FindPerl();
