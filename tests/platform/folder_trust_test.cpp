// Whose a file or folder is, and which folders code or settings may be taken from: folders of
// "nobody" stand for another user's (the tests give files away, which only root can do).
#include "platform/folder_trust.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/other_user.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
class FolderTrust : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = NoOtherUserReason(); !why.empty()) GTEST_SKIP() << why;
  }
  // Folder NAME of the temporary folder with MODE (whatever the umask), given to "nobody"
  // when THEIRS; its path.
  std::string Folder(const std::string& name, mode_t mode, bool theirs = false, gid_t group = 0) {
    const std::string path = dir.file(name);
    fs::create_directories(path);
    EXPECT_EQ(::chown(path.c_str(), 0, group), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    if (theirs) {
      EXPECT_TRUE(GiveToOtherUser(path));
    }
    return path;
  }
  TempDir dir;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(FolderTrust, AFolderIsTrustedOnlyWhenNoOtherUserCouldHaveFilledIt) {
  const std::string own = Folder("own", 0700);
  // Root's private group (named as the user, no other member) is the user's own.
  const std::string ownGroup = Folder("own-group", 0770);
  const std::string sharedGroup = Folder("shared-group", 0770, false, 100);
  const std::string open = Folder("open", 0777);
  const std::string sticky = Folder("sticky", 01777);
  const std::string theirs = Folder("theirs", 0755, true);
  Folder("open-parent", 0777);
  const std::string inOpen = Folder("open-parent/mine", 0700);
  Folder("sticky-parent", 01777);
  const std::string inSticky = Folder("sticky-parent/mine", 0700);
  Folder("their-parent", 0755, true);
  const std::string inTheirs = Folder("their-parent/mine", 0700);
  const std::string theirLink = dir.file("their-link"), ownLink = dir.file("own-link");
  fs::create_directory_symlink(own, theirLink);
  ASSERT_TRUE(GiveToOtherUser(theirLink));
  fs::create_directory_symlink(own, ownLink);

  struct Case {
    std::string folder;
    std::string at;    // the folder or link at fault, named in the message; empty: trusted
    std::string why;   // what the message says of it
  } cases[] = {
      {own, "", ""},
      {ownGroup, "", ""},
      {sharedGroup, "it may be written by other users", "its owner is root, its mode 0770"},
      {open, "it may be written by other users", "its owner is root, its mode 0777"},
      // A sticky folder may stand on the way, but anyone may add files to it.
      {sticky, "it may be written by other users", "its mode 1777"},
      {theirs, "it belongs to nobody", "not to you or root"},
      {inOpen, "the folder " + dir.file("open-parent") + " on its way", "may be written by other users"},
      {inSticky, "", ""},
      {inTheirs, "the folder " + dir.file("their-parent") + " on its way", "belongs to nobody"},
      {own + "/missing/deeper", "", ""},
      {theirs + "/missing", "the folder " + theirs + " on its way", "belongs to nobody"},
      {theirLink, "the link " + theirLink + " on its way", "belongs to nobody"},
      {ownLink + "/", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string problem = FolderTrustProblem(c.folder);
    if (c.at.empty()) {
      EXPECT_EQ(problem, "");
      continue;
    }
    EXPECT_TRUE(Has(problem, "The folder " + c.folder + " is not used: " + c.at)) << problem;
    EXPECT_TRUE(Has(problem, c.why)) << problem;
  }
}

TEST_F(FolderTrust, AFileOfAnotherUserNamesItsOwner) {
  const std::string own = dir.write("own.qmp", "");
  const std::string theirs = dir.write("theirs.qmp", "");
  ASSERT_TRUE(GiveToOtherUser(theirs));
  const std::string linkToTheirs = dir.file("link-to-theirs.qmp"), theirLink = dir.file("their-link.qmp");
  fs::create_symlink(theirs, linkToTheirs);
  fs::create_symlink(own, theirLink);
  ASSERT_TRUE(GiveToOtherUser(theirLink));
  const std::string rootOwned = "/etc/passwd";
  struct Case {
    std::string path;
    const char* owner;
  } cases[] = {{own, ""}, {rootOwned, ""}, {dir.file("missing.qmp"), ""},
               {theirs, "nobody"}, {linkToTheirs, "nobody"}, {theirLink, "nobody"}};
  for (const Case& c : cases) EXPECT_EQ(ForeignOwner(c.path), c.owner) << c.path;
}
}  // namespace
