// The folders and files the programs make for their own work are the user's alone, whatever
// the umask; those an earlier version made wider are narrowed.
#include "platform/private_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/file_modes.h"
#include "support/other_user.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
TEST(PrivateFiles, FoldersAre0700AndFiles0600UnderTheUsualUmask) {
  ScopedUmask umask(022);
  TempDir dir;
  ASSERT_TRUE(MakePrivateFolder(dir.file("a/b/c")));
  for (const char* folder : {"a", "a/b", "a/b/c"}) EXPECT_EQ(ModeOf(dir.file(folder)), 0700) << folder;

  // An earlier version's folder and files, the user's own, made for everyone.
  fs::create_directories(dir.file("old"));
  ::chmod(dir.file("old").c_str(), 0777);
  const std::string page = dir.write("old/page.htm", "old");
  const std::string output = dir.write("old/out.qmt", "old");
  ::chmod(page.c_str(), 0666);
  ::chmod(output.c_str(), 0644);
  ASSERT_TRUE(MakePrivateFolder(dir.file("old")));
  EXPECT_EQ(ModeOf(dir.file("old")), 0700);
  ASSERT_TRUE(WritePrivateFile(page, "new"));
  EXPECT_EQ(dir.read("old/page.htm"), "new");
  const int fd = OpenPrivateFile(output, O_WRONLY);
  ASSERT_GE(fd, 0);
  ::close(fd);
  ASSERT_TRUE(WritePrivateFile(dir.file("a/new.qmt"), "x"));
  const int created = OpenPrivateFile(dir.file("a/created.qmt"), O_WRONLY | O_CREAT);
  ASSERT_GE(created, 0);
  ::close(created);
  ASSERT_TRUE(MakeEmptyPrivateFile(dir.file("a/empty.qmt")));
  ASSERT_TRUE(MakeEmptyPrivateFile(output));
  EXPECT_EQ(dir.read("old/out.qmt"), "");
  for (const char* file : {"old/page.htm", "old/out.qmt", "a/new.qmt", "a/created.qmt", "a/empty.qmt"})
    EXPECT_EQ(ModeOf(dir.file(file)), 0600) << file;

  // A folder in the way that is not one is no private folder.
  dir.write("file", "");
  EXPECT_FALSE(MakePrivateFolder(dir.file("file/below")));
}

TEST(PrivateFiles, AnotherUsersFolderIsNotNarrowed) {
  if (std::string why = NoOtherUserReason(); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  fs::create_directories(dir.file("theirs"));
  ::chmod(dir.file("theirs").c_str(), 0777);
  ASSERT_TRUE(GiveToOtherUser(dir.file("theirs")));
  EXPECT_TRUE(MakePrivateFolder(dir.file("theirs")));
  EXPECT_EQ(ModeOf(dir.file("theirs")), 0777);
}
}  // namespace
