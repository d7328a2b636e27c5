#pragma once
// Files and folders of another account, for the tests of what the programs refuse to take
// from one: only root can give a file away, so such tests are skipped otherwise.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

// The account "nobody" stands for another user.
inline const passwd* OtherUser() { return ::getpwnam("nobody"); }

// Why a test that gives files to another user cannot run here; empty when it can.
inline std::string NoOtherUserReason() {
  if (::geteuid() != 0) return "only root can give a file to another user (run the tests as root)";
  if (!OtherUser()) return "there is no account \"nobody\" to give a file to";
  return {};
}

// PATH (a link itself, not what it names) given to "nobody"; true when done.
inline bool GiveToOtherUser(const std::string& path) {
  const passwd* other = OtherUser();
  return other && ::lchown(path.c_str(), other->pw_uid, other->pw_gid) == 0;
}
