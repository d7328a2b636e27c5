#include "platform/folder_trust.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
bool TrustedOwner(uid_t uid) { return uid == 0 || uid == ::geteuid(); }

std::string UserName() {
  const passwd* pw = ::getpwuid(::geteuid());
  return pw && pw->pw_name ? std::string(pw->pw_name) : std::string();
}

// The user's own private group: named as the user, with no one else listed in it.
bool OwnPrivateGroup(gid_t gid) {
  const std::string user = UserName();
  const group* gr = ::getgrgid(gid);
  if (user.empty() || !gr || !gr->gr_name || user != gr->gr_name) return false;
  for (char** member = gr->gr_mem; member && *member; ++member)
    if (user != *member) return false;
  return true;
}

bool OthersMayWrite(const struct stat& st) {
  return (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && !OwnPrivateGroup(st.st_gid));
}

std::string ModeText(const struct stat& st) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return text;
}

// The sentence refusing FOLDER because of AT (a part of its way, or FOLDER itself when LAST).
std::string Refused(const std::string& folder, const std::string& at, bool last, const std::string& why) {
  return "The folder " + folder + " is not used: " + (last ? std::string("it") : "the folder " + at + " on its way") +
         " " + why + ". Code or settings taken from it could be another user's.";
}
}  // namespace

std::string OwnerName(uid_t uid) {
  if (const passwd* pw = ::getpwuid(uid); pw && pw->pw_name) return pw->pw_name;
  return "uid " + std::to_string(uid);
}

std::string ForeignOwner(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (!TrustedOwner(st.st_uid)) return OwnerName(st.st_uid);
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) == 0 && !TrustedOwner(st.st_uid)) return OwnerName(st.st_uid);
  return {};
}

bool EntryTrusted(const struct stat& st) { return TrustedOwner(st.st_uid) && !OthersMayWrite(st); }

std::string FolderTrustProblem(const std::string& folder) {
  std::error_code ec;
  const fs::path whole = fs::absolute(folder, ec);
  if (ec) return {};
  std::vector<std::string> rest;  // the parts still to walk, the next one last
  for (const fs::path& part : whole.relative_path())
    if (!part.empty()) rest.push_back(part.string());
  std::reverse(rest.begin(), rest.end());
  std::string at;  // the parts walked, resolved ("" for the root)
  struct stat st {};
  if (::stat("/", &st) == 0 && !TrustedOwner(st.st_uid))
    return Refused(folder, "/", false, "belongs to " + OwnerName(st.st_uid) + ", not to you or root");
  for (int hops = 0; !rest.empty();) {
    const std::string part = std::move(rest.back());
    rest.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      at = at.substr(0, at.rfind('/') == std::string::npos ? 0 : at.rfind('/'));
      continue;
    }
    const std::string next = at + "/" + part;
    if (::lstat(next.c_str(), &st) != 0) return {};  // the rest is still to be made, below a trusted folder
    if (S_ISLNK(st.st_mode)) {
      if (!TrustedOwner(st.st_uid))
        return "The folder " + folder + " is not used: the link " + next + " on its way belongs to " +
               OwnerName(st.st_uid) + ", not to you or root. Code or settings taken from it could be another user's.";
      const fs::path to = fs::read_symlink(next, ec);
      if (ec || ++hops > 40) return {};
      if (to.is_absolute()) at.clear();
      std::vector<std::string> parts;
      for (const fs::path& p : to.relative_path())
        if (!p.empty()) parts.push_back(p.string());
      rest.insert(rest.end(), parts.rbegin(), parts.rend());
      continue;
    }
    if (!S_ISDIR(st.st_mode)) return {};  // no folder: whoever uses it fails there
    const bool last = rest.empty();
    if (!TrustedOwner(st.st_uid))
      return Refused(folder, next, last, "belongs to " + OwnerName(st.st_uid) + ", not to you or root");
    // In a sticky folder no one renames or removes what is not theirs: it may stand on the
    // way, never be the folder itself.
    if (OthersMayWrite(st) && (last || (st.st_mode & S_ISVTX) == 0))
      return Refused(folder, next, last,
                     "may be written by other users (its owner is " + OwnerName(st.st_uid) + ", its mode " +
                         ModeText(st) + ")");
    at = next;
  }
  return {};
}
