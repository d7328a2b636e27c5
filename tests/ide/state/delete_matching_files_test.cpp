// Cleaning the debug folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "ide/state/delete_matching_files.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

TEST(DeleteMatchingFiles, EveryFileGoesSubFoldersStayLinksAreUnlinked) {
  TempDir dir;
  const fs::path debug = dir.path() / "debug";
  fs::create_directories(debug / "sub");
  WriteFileBytes(debug / "qmcntr.qmt", "-1");
  WriteFileBytes(debug / "sqmdtest.cgi", "print 1;");
  WriteFileBytes(debug / "noext", "x");
  WriteFileBytes(debug / "sub" / "kept.pm", "1;");
  const std::string outside = dir.write("outside.txt", "keep me");
  // A file link pointing outside the folder: deleting it must remove only the link, which is
  // checked later by reading outside.txt.
  fs::create_symlink(outside, debug / "link.txt");
  // A link to a subfolder is unlinked as a link and not followed, so sub/kept.pm survives.
  fs::create_directory_symlink(debug / "sub", debug / "sublink");

  // Five entries go: three plain files and two links; the real subfolder is neither counted nor
  // entered.
  EXPECT_EQ(DeleteMatchingFiles(debug.string() + "/", "*.*"), 5);
  EXPECT_FALSE(fs::exists(debug / "qmcntr.qmt"));
  EXPECT_FALSE(fs::exists(debug / "noext"));
  EXPECT_FALSE(fs::is_symlink(debug / "link.txt"));
  EXPECT_FALSE(fs::is_symlink(debug / "sublink"));
  EXPECT_EQ(dir.read("outside.txt"), "keep me");
  EXPECT_TRUE(fs::exists(debug / "sub" / "kept.pm"));
}

TEST(DeleteMatchingFiles, WildcardsMatchAsTheFileDialogsDo) {
  struct {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"qmcntr.qmt", "*.qmt", true}, {"qmcntr.qmt", "qm????.qmt", true}, {"qmcntr.qmt", "*.pl", false},
      {"a.b.c", "*.c", true},        {"abc", "*.*", true},               {"abc", "a*c", true},
      {"abd", "a*c", false},         {"", "*", true},
  };
  // "*.*" matches a name with no dot, and "*" matches the empty name.
  for (const auto& c : cases) EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
  TempDir dir;
  dir.write("a.qmt", "");
  dir.write("b.pl", "");
  // Here the folder is passed without a trailing "/", unlike the call above, and only the one
  // match is counted.
  EXPECT_EQ(DeleteMatchingFiles(dir.path().string(), "*.qmt"), 1);
  EXPECT_TRUE(fs::exists(dir.file("b.pl")));
}
