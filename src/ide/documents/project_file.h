#pragma once
// The project file of the main script (NAME.qmp): its run settings, module list, watch list,
// form fields with their rules, the CGI wizard's settings, up to five mails (each body in a
// side file NAME.m0 ... NAME.m4 beside it) and the values a run last gave the form's fields
// (section `INPUTS`). Load and save are each one batch of the ini
// engine: one read of the file, one write.
//
// Each section is read and written from one table of its keys (platform/profile_keys.h):
// section `Settings` from the tables here, a field's section from validate_rec's, a mail's
// from email_rec's and `Wizard` from TWizardSettings'.
//
// Every text value goes through WriteProjectValue / ReadProjectValue: a value holding a line
// break (a default value, a list of options, a simulated input) cannot stand in an ini line
// as it is, so it is written escaped behind a marker; a value with no line break and not
// starting with the marker is written exactly as it is.
#include <string>
#include <string_view>
#include <vector>

#include "ide/state/project.h"
#include "ide/state/project_sections.h"

class TProfileFile;

inline constexpr const char* kProjectExt = ".qmp";
inline constexpr int kMaxProjectFields = 4000;
inline constexpr size_t kMailBodyMax = 32000;
inline constexpr const char* kInputsSection = "INPUTS";
inline constexpr size_t kInputValueMax = 500;
// Starts every escaped value: "\\", "\r", "\n", "\0" inside it stand for a backslash, CR, LF
// and NUL, "\s", "\t", "\v", "\f" for a blank at either end (the ini engine trims values), and
// "\e" for "=" in a key.
inline constexpr std::string_view kEscapedValueMarker = "\\qm\\";

// The form of VALUE in the file, and back. A value is escaped only when it has to be: a line
// break or NUL, a blank at either end, or the marker at its start.
std::string EncodeProjectValue(std::string_view value);
// The form of a key that names a form field (section INPUTS): escaped like a value, and also
// when it is empty, holds "=" or starts with "["; DecodeProjectValue reads it back.
std::string EncodeProjectKey(std::string_view key);
std::string DecodeProjectValue(std::string_view stored);
// A text value written (false when the file refuses it) and read: decoded, then cut to
// MAX - 1 characters as a read into a buffer of MAX is.
bool WriteProjectValue(TProfileFile& file, std::string_view section, std::string_view key,
                       std::string_view value);
std::string ReadProjectValue(const TProfileFile& file, std::string_view section, std::string_view key,
                             std::string_view def, size_t max);

// The project file of script SCRIPTPATH: beside it, or with QMPFILES in the folder "qmp" of
// INSTALLFOLDER (created when missing); its name that of the script with its extension (a dot
// in the file name only) replaced by ".qmp". An empty script path has no project file.
// A project is never written into a script: when that name, or the name of one of its mail
// side files, is the script itself or one of OPENSCRIPTS (the files open in tabs), ".qmp" is
// appended until none is (the script notes.qmp has the project notes.qmp.qmp).
std::string ProjectFilePathFor(std::string_view scriptPath, bool qmpfiles, std::string_view installFolder,
                               const std::vector<std::string>& openScripts = {});
// Whether project PROJECTPATH, or one of its mail side files, is one of the files SCRIPTS.
bool ProjectClashes(std::string_view projectPath, const std::vector<std::string>& scripts);
// PROJECTPATH with ".qmp" appended until it no longer clashes with SCRIPTS.
std::string ProjectPathApart(std::string projectPath, const std::vector<std::string>& scripts);
// The permission bits the project of script SCRIPTPATH and its mail side files may have: no
// more than the script's own, so that a private script's project is private too.
unsigned ProjectAccess(const std::string& scriptPath);
// Whether PROJECTPATH cannot exist because its name is longer than its folder allows (a
// 255-byte script name has a 256-byte project name), or the whole path longer than a path
// may be.
bool ProjectNameTooLong(const std::string& projectPath);
// Told once about the project PROJECTPATH of SCRIPTPATH, which cannot exist: what is not kept.
std::string ProjectNotKeptMessage(const std::string& scriptPath, const std::string& projectPath);
// Told once about the project file PROJECTPATH, which belongs to OWNER, another user (not
// root): it is neither loaded nor written.
std::string ForeignProjectMessage(const std::string& projectPath, const std::string& owner);
// The side file of mail N (0 to 4) of project PROJECTPATH: its extension replaced by "m%d".
std::string MailBodyPath(std::string_view projectPath, int n);
