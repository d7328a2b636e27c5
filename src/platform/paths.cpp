/*
 * Path-name helpers, per-user locations taken from environment variables and the home folder, the
 * seeding of the installation folder and the search for helper programs. PrepareInstallFolder
 * joins these: it resolves the folder from the setting, makes a per-user folder private, asks
 * FolderTrustProblem for a verdict and only then seeds it through SeedInstallFolder, which places
 * each file with CopyIfMissing. FindHelperProgram uses the same trust check before it falls back
 * to FindOnPath. Name tests fold only ASCII letters, while file identity goes through
 * std::filesystem canonical forms.
 */
#include "platform/paths.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/folder_trust.h"
#include "platform/private_files.h"

namespace fs = std::filesystem;

// ---- Path names ------------------------------------------------------------------------

namespace {
// Index just past the last '/', or 0 when there is none: "a/b.txt" gives 2 and "b.txt" gives 0.
size_t FileNameStart(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string ExtractFileName(std::string_view path) { return std::string(path.substr(FileNameStart(path))); }

std::string ExtractFilePath(std::string_view path) { return std::string(path.substr(0, FileNameStart(path))); }

size_t LastDotInFileName(std::string_view path) {
  size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: in "dir.v2/file" the dot is at 3 and the name
  // starts at 7, so the result is npos.
  if (dot == std::string_view::npos || dot < FileNameStart(path)) return std::string_view::npos;
  return dot;
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  // substr with npos keeps the whole path, so "a/file" just gets EXT appended, while "a/x.tar.gz"
  // with ".zip" becomes "a/x.tar.zip".
  std::string out(path.substr(0, LastDotInFileName(path)));
  out += ext;
  return out;
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string out(path);
  if (!out.empty() && out.back() != '/') out += '/';
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool StartsText(std::string_view prefix, std::string_view text) {
  return text.size() >= prefix.size() && SameText(prefix, text.substr(0, prefix.size()));
}

bool EndsText(std::string_view suffix, std::string_view text) {
  return text.size() >= suffix.size() && SameText(suffix, text.substr(text.size() - suffix.size()));
}

bool ContainsText(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  // Every start position is tried in turn. An empty PART matches at position 0, even in an empty
  // TEXT.
  for (size_t i = 0; i + part.size() <= text.size(); ++i)
    if (SameText(part, text.substr(i, part.size()))) return true;
  return false;
}

bool SameFileName(std::string_view a, std::string_view b) {
  auto canonical = [](std::string_view p, std::error_code& ec) {
    fs::path abs = fs::absolute(fs::path(p), ec);
    // When absolute has failed, its partial result is returned with the error still set, so the
    // caller takes the lexical comparison.
    return ec ? abs : fs::weakly_canonical(abs, ec);
  };
  std::error_code ea, eb;
  fs::path ca = canonical(a, ea), cb = canonical(b, eb);
  // If either side cannot be resolved, both are compared lexically: "a/./b" still matches "a/b",
  // but links are not followed.
  if (ea || eb) return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
  return ca == cb;
}

std::string PathInFolder(std::string_view folder, std::string_view name) {
  // The length 3 keeps the NUL in the view; a plain literal would stop before it.
  constexpr std::string_view kSeparators("/\\\0", 3);
  if (name.empty() || name == "." || name == ".." || name.find_first_of(kSeparators) != std::string_view::npos)
    return {};
  const std::string path = IncludeTrailingPathDelimiter(folder) + std::string(name);
  // A link in the folder may still lead out of it.
  std::error_code ec;
  fs::path base = fs::weakly_canonical(fs::absolute(fs::path(folder), ec), ec);
  if (ec) return {};
  // A canonical form that keeps a trailing separator has no file name, and parent_path then drops
  // just that separator so it compares with the target's parent.
  if (!base.has_filename()) base = base.parent_path();
  const fs::path target = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
  // The resolved target must sit directly in BASE, so a NAME that is a link to a file elsewhere
  // has a different parent and is refused.
  if (ec || target.parent_path() != base) return {};
  return path;
}

bool FileExists(std::string_view path) {
  std::error_code ec;
  auto st = fs::status(fs::path(path), ec);
  // An error, such as denied search in a parent folder, reads as no file.
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool DirectoryExists(std::string_view path) {
  std::error_code ec;
  return fs::is_directory(fs::path(path), ec);
}

bool ForceDirectories(std::string_view path) {
  std::error_code ec;
  fs::create_directories(fs::path(path), ec);
  // The result comes from a fresh check rather than from ec, so a folder that already existed, or
  // that another process made meanwhile, counts as success.
  return DirectoryExists(path);
}

// ---- Locations -------------------------------------------------------------------------

namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // Without HOME, the password entry of the real user id gives the folder, and "/tmp" is the last
  // resort.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path (relative values are
// invalid and ignored), else FALLBACK below the home folder.
std::string XdgFolder(const char* variable, const char* fallback) {
  std::string v = Env(variable);
  if (!v.empty() && v.front() == '/') return IncludeTrailingPathDelimiter(v);
  return IncludeTrailingPathDelimiter(HomeFolder()) + fallback;
}
}  // namespace

std::string SettingsFilePath() {
  std::string ini = Env("QUILLMATE_INI");
  // $QUILLMATE_INI is taken as it is, even when it is relative.
  if (!ini.empty()) return ini;
  return XdgFolder("XDG_CONFIG_HOME", ".config/") + "quillmate/quillmate2.ini";
}

// The registry store follows the settings file, so setting QUILLMATE_INI moves it as well.
std::string RegistryFilePath() { return ExtractFilePath(SettingsFilePath()) + "registry.reg"; }

std::string DefaultInstallFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share/") + "quillmate/"; }

std::string StateFolder() { return XdgFolder("XDG_STATE_HOME", ".local/state/") + "quillmate/"; }

std::string InstallFolderFor(std::string_view mainDirSetting) {
  if (mainDirSetting.empty()) return DefaultInstallFolder();
  return IncludeTrailingPathDelimiter(mainDirSetting);
}

std::string DebugFolder(std::string_view installFolder) {
  return IncludeTrailingPathDelimiter(installFolder) + "debug/";
}

std::string Debug2Folder(std::string_view installFolder) {
  return IncludeTrailingPathDelimiter(installFolder) + "DEBUG2/";
}

std::string RunningProgramPath() {
  std::error_code ec;
  // /proc/self/exe is a Linux link to the program's file. Where it cannot be read the result is
  // empty, and callers skip the candidates beside the program.
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string ShippedShareFolder() {
  std::string over = Env("QUILLMATE_SHARE");
  // An override that is set but missing gives empty; the other candidates are not tried.
  if (!over.empty()) return DirectoryExists(over) ? IncludeTrailingPathDelimiter(over) : std::string();
  std::vector<std::string> candidates;
  std::string programFolder = ExtractFilePath(RunningProgramPath());
  if (!programFolder.empty()) {
    // programFolder ends in "/", so these read, for example, "/usr/bin/../share/quillmate".
    candidates.push_back(programFolder + "../share/quillmate");
    candidates.push_back(programFolder + "share");
  }
#ifdef QM_SOURCE_SHARE_DIR
  candidates.push_back(QM_SOURCE_SHARE_DIR);
#endif
  for (const std::string& c : candidates) {
    std::error_code ec;
    if (!DirectoryExists(c)) continue;
    // The first existing candidate wins. canonical removes the "..", and the candidate is used as
    // written when that fails.
    fs::path canon = fs::canonical(c, ec);
    return IncludeTrailingPathDelimiter(ec ? c : canon.string());
  }
  return {};
}

namespace {
// Places a copy of SOURCE at TARGET unless TARGET exists: the bytes go to a temporary name
// first and appear under TARGET in one step, so a start cut short never leaves half a
// file that later starts would take for the user's own.
std::error_code CopyIfMissing(const fs::path& source, const fs::path& target, bool& copied) {
  // The pid and this counter keep temporary names apart between threads and processes that seed at
  // the same time.
  static std::atomic<unsigned> counter{0};
  copied = false;
  std::error_code ec;
  // The temporary lies in TARGET's folder so that link and rename work within one file system.
  fs::path temp = target.parent_path() /
                  ("." + target.filename().string() + ".seed-" + std::to_string(getpid()) + "-" +
                   std::to_string(counter++));
  fs::copy_file(source, temp, fs::copy_options::none, ec);
  if (ec) return ec;
  // The user's alone, as the folder it goes into (an executable stays one).
  fs::permissions(temp, fs::status(temp, ec).permissions() & fs::perms::owner_all, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return ec;
  }
  // link() refuses an existing target, so a file that appeared meanwhile is never replaced.
  if (link(temp.c_str(), target.c_str()) == 0) {
    copied = true;
  } else if (errno != EEXIST) {
    // A file system without hard links: rename, after one more look.
    if (!fs::exists(fs::symlink_status(target, ec))) {
      fs::rename(temp, target, ec);
      if (!ec) copied = true;
    }
  }
  std::error_code ignored;
  // After link, TARGET is a second name of the same file, so removing the temporary leaves TARGET
  // in place; after a rename this removal finds nothing.
  fs::remove(temp, ignored);
  // EEXIST from link is no error here: copied simply stays false and ec is empty.
  return ec;
}
}  // namespace

TSeedResult SeedInstallFolder(std::string_view installFolder, std::string_view shareFolder) {
  TSeedResult result;
  auto note = [&result](const std::string& sentence) {
    // Only the first sentence is kept, so the problem reports the earliest failure.
    if (result.problem.empty()) result.problem = sentence;
  };
  fs::path target(installFolder);
  std::error_code ec;
  if (!MakePrivateFolder(std::string(installFolder))) {
    fs::create_directories(target, ec);  // for the system's reason
    note("The folder " + std::string(installFolder) + " could not be created: " + ec.message() + ".");
    return result;
  }
  // With no share folder there is nothing to seed, and that is not a problem.
  if (shareFolder.empty() || !DirectoryExists(shareFolder)) return result;
  // Nothing is copied from a folder that someone else could have filled.
  if (std::string refused = FolderTrustProblem(std::string(shareFolder)); !refused.empty()) {
    note(refused);
    return result;
  }

  fs::path share(shareFolder);
  // skip_permission_denied leaves unreadable subfolders out instead of stopping the walk.
  fs::recursive_directory_iterator it(share, fs::directory_options::skip_permission_denied, ec), end;
  if (ec) {
    note("The folder " + std::string(shareFolder) + " could not be read: " + ec.message() + ".");
    return result;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) {
      note("The folder " + std::string(shareFolder) + " could not be read: " + ec.message() + ".");
      break;
    }
    // rel mirrors the entry's place below SHARE: "<share>/templates/a.txt" goes to
    // "templates/a.txt" under TARGET.
    fs::path rel = it->path().lexically_relative(share);
    fs::path dest = target / rel;
    std::error_code se;
    struct stat entry {};
    // stat follows links, so a link in the share folder is judged and copied as what it points to,
    // and a broken link is passed over without a note.
    if (::stat(it->path().c_str(), &entry) != 0) continue;
    if (!EntryTrusted(entry)) {
      const bool theirs = entry.st_uid != 0 && entry.st_uid != ::geteuid();
      note(std::string(S_ISDIR(entry.st_mode) ? "The folder " : "The file ") + it->path().string() +
           " is not copied: " + (theirs ? "it belongs to " + OwnerName(entry.st_uid) : "other users may write it") + ".");
      // The contents of a refused folder are not visited at all.
      it.disable_recursion_pending();
      continue;
    }
    bool exists = fs::exists(fs::symlink_status(dest, se));
    if (S_ISDIR(entry.st_mode)) {
      if (exists) {
        if (!fs::is_directory(dest, se)) it.disable_recursion_pending();  // a user's file of that name
        continue;
      }
      // A mkdir that fails because the folder now exists still counts. Any other failure stops the
      // walk below it, since its files would have nowhere to go.
      if (::mkdir(dest.c_str(), kPrivateFolderMode) != 0 && !DirectoryExists(dest.string())) {
        note("The folder " + dest.string() + " could not be created: " + std::generic_category().message(errno) + ".");
        it.disable_recursion_pending();
      }
      continue;
    }
    // Existing names are never touched, and only regular files are copied; pipes, sockets and
    // devices are passed over.
    if (exists || !S_ISREG(entry.st_mode)) continue;
    bool copied = false;
    std::error_code ce = CopyIfMissing(it->path(), dest, copied);
    if (ce) note("The file " + it->path().string() + " could not be copied to " + dest.string() + ": " +
                 ce.message() + ".");
    // Only files that this call placed are listed, so a second seeding lists none.
    if (copied) result.copied.push_back(rel.string());
  }
  return result;
}

TInstallFolder PrepareInstallFolder(std::string_view mainDirSetting) {
  TInstallFolder folder;
  folder.path = InstallFolderFor(mainDirSetting);
  // Only the per-user folder is made private and seeded; a `main dir` folder is used as it is
  // found.
  folder.perUser = mainDirSetting.empty();
  // Made first, so that the folder judged is the one used.
  if (folder.perUser) MakePrivateFolder(folder.path);
  folder.refused = FolderTrustProblem(folder.path);
  // A refused folder is never seeded, so no shipped file goes into a folder that
  // FolderTrustProblem rejects.
  if (folder.perUser && folder.refused.empty()) folder.seed = SeedInstallFolder(folder.path, ShippedShareFolder());
  return folder;
}

// ---- Programs --------------------------------------------------------------------------

namespace {
// access with X_OK asks whether the system grants execution to this process's real user, not just
// whether some execute bit is set.
bool IsExecutableFile(const std::string& path) { return FileExists(path) && access(path.c_str(), X_OK) == 0; }
}  // namespace

std::string FindOnPath(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  std::string path = Env("PATH");
  size_t start = 0;
  // The "<=" lets a trailing empty entry be reached: with "/bin:" the loop ends with start == size
  // + 1. An empty PATH tries nothing.
  while (start <= path.size()) {
    size_t colon = path.find(':', start);
    if (colon == std::string::npos) colon = path.size();
    // An empty entry would mean the current folder; programs are never taken from there.
    if (colon > start) {
      std::string candidate = IncludeTrailingPathDelimiter(path.substr(start, colon - start)) + std::string(name);
      if (IsExecutableFile(candidate)) return candidate;
    }
    start = colon + 1;
  }
  return {};
}

std::string FindHelperProgram(std::string_view name, std::string_view installFolder) {
  if (name.empty()) return {};
  // Order matters: a copy in the installation folder wins over the one beside the program, which
  // wins over PATH.
  for (const std::string& folder : {std::string(installFolder), ExtractFilePath(RunningProgramPath())}) {
    // A program in a folder someone else may write is never started.
    if (folder.empty() || !FolderTrustProblem(folder).empty()) continue;
    std::string candidate = IncludeTrailingPathDelimiter(folder) + std::string(name);
    if (IsExecutableFile(candidate)) return candidate;
  }
  return FindOnPath(name);
}

std::string FindPerl() {
  std::string perl = FindOnPath("perl");
  // The fallback is returned without checking that it exists.
  return perl.empty() ? std::string("/usr/bin/perl") : perl;
}
