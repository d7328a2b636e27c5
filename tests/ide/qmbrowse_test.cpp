// qmbrowse with stand-in browsers on PATH.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace {

class QmBrowseTest : public ::testing::Test {
 protected:
  QmBrowseTest() {
    std::filesystem::create_directories(dir.path() / "bin");
    Fake("xdg-open", "printf '%s\\n' \"$@\" > " + dir.file("opened") + "\n");
  }
  void Fake(const std::string& name, const std::string& body) {
    std::string path = dir.write("bin/" + name, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  TRunResult Browse(const std::string& target) {
    return RunProcess({std::string(QM_BIN_DIR) + "/qmbrowse", target}, dir.path().string(),
                      {"PATH=" + dir.file("bin") + ":/usr/bin:/bin", "QUILLMATE_INI=" + dir.file("quillmate2.ini")});
  }
  TempDir dir;
};

TEST_F(QmBrowseTest, AddressesPassUnchangedAndPathsBecomeFileUrls) {
  ASSERT_EQ(Browse("https://example.org/a?b=c d").exitCode, 0);
  EXPECT_EQ(dir.read("opened"), "https://example.org/a?b=c d\n");
  ASSERT_EQ(Browse("/tmp/my pages/it's.htm").exitCode, 0);
  EXPECT_EQ(dir.read("opened"), "file:///tmp/my%20pages/it's.htm\n");
}

TEST_F(QmBrowseTest, TheBrowserSettingComesFirstAndNothingStartedIsAFailure) {
  Fake("mybrowser", "printf '%s\\n' \"$@\" > " + dir.file("browsed") + "\n");
  dir.write("quillmate2.ini", "[Settings]\nbrowser=" + dir.file("bin/mybrowser") + "\n");
  ASSERT_EQ(Browse("http://localhost:8080/").exitCode, 0);
  // Detached: give the stand-in its moment to write.
  for (int i = 0; i < 200 && dir.read("browsed").empty(); ++i) usleep(10000);
  EXPECT_EQ(dir.read("browsed"), "http://localhost:8080/\n");
  EXPECT_EQ(dir.read("opened"), "");

  dir.write("quillmate2.ini", "[Settings]\nbrowser=" + dir.file("bin/none") + "\n");
  Fake("xdg-open", "exit 4\n");
  EXPECT_NE(Browse("https://example.org/").exitCode, 0);
  std::filesystem::remove(dir.file("bin/xdg-open"));
  EXPECT_NE(Browse("https://example.org/").exitCode, 0);
}

}  // namespace
