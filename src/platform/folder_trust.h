#pragma once
// Whose a file or folder is, and whether the programs may take code or settings from it.
//
// Another account on the machine must not be able to make the programs run its code as the
// user: a file or folder they read code or settings from belongs to the user or root and may
// be written by no one else. The rule is the one ssh holds its keys to:
// - the folder belongs to the user or root;
// - no other user may write it: no write bit for others, and a group write bit only where the
//   group is the user's own private group (named as the user, with no other member listed);
// - every folder on the way to it (links followed, each link itself the user's or root's)
//   belongs to the user or root and may be written by no one else either, but for a sticky
//   folder (such as /tmp), where no one can rename or remove what is not theirs.
#include <string>
#include <sys/types.h>

// The name of the account UID ("uid 1234" when the system knows no name for it).
std::string OwnerName(uid_t uid);

// The name of the owner of the file PATH when it exists and belongs to someone who is neither
// the user nor root; empty otherwise (also when it is missing).
std::string ForeignOwner(const std::string& path);

// Empty when FOLDER may be trusted by the rule above; else the sentence that refuses it,
// naming FOLDER, the folder at fault on its way and that folder's owner. A missing folder is
// judged by what exists of its way (the folder would be made there).
std::string FolderTrustProblem(const std::string& folder);

// Whether a file or folder inside a trusted folder, whose status is ST, may be taken: it
// belongs to the user or root and no other user may write it.
bool EntryTrusted(const struct stat& st);
