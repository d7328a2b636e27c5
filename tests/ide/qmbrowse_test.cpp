// qmbrowse with stand-in browsers on PATH.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "support/run_process.h"
#include "support/run_until.h"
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
                      {"PATH=" + dir.file("bin") + ":/usr/bin:/bin", "QUILLMATE_INI=" + dir.file("quillmate2.ini"),
                       "XDG_DATA_HOME=" + dir.file("data"), "XDG_DATA_DIRS=" + dir.file("none")});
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
  // Detached: the stand-in writes in its own time.
  WaitUntil([&] { return !dir.read("browsed").empty(); });
  EXPECT_EQ(dir.read("browsed"), "http://localhost:8080/\n");
  EXPECT_EQ(dir.read("opened"), "");

  dir.write("quillmate2.ini", "[Settings]\nbrowser=" + dir.file("bin/none") + "\n");
  Fake("xdg-open", "exit 4\n");
  EXPECT_NE(Browse("https://example.org/").exitCode, 0);
  std::filesystem::remove(dir.file("bin/xdg-open"));
  EXPECT_NE(Browse("https://example.org/").exitCode, 0);
}

// chromium refuses to start for root without --no-sandbox: run by root, qmbrowse starts the
// chromium that xdg-open would pick itself, with the switch; another browser, or another
// user, goes through xdg-open as before. A chromium that fails is still a failure.
TEST_F(QmBrowseTest, AsRootTheChromiumXdgOpenWouldPickGetsNoSandbox) {
  const bool root = geteuid() == 0;
  Fake("xdg-mime", "case \"$2\" in filetype) echo text/html;; default) cat " + dir.file("handler") + ";; esac\n");
  Fake("chromium", "printf '%s\\n' \"$@\" > " + dir.file("chromium-args") + "\nexit $(cat " + dir.file("status") + ")\n");
  Fake("firefox", "exit 9\n");
  std::filesystem::create_directories(dir.path() / "data/applications");
  dir.write("data/applications/chromium.desktop", "[Desktop Entry]\nName=Chromium\nExec=chromium %U\n");
  dir.write("data/applications/firefox.desktop", "[Desktop Entry]\nName=Firefox\nExec=firefox %u\n");
  dir.write("status", "0");

  dir.write("handler", "chromium.desktop\n");
  for (const char* target : {"https://example.org/", "/tmp/page.htm"}) {
    SCOPED_TRACE(target);
    dir.write("opened", "");
    dir.write("chromium-args", "");
    ASSERT_EQ(Browse(target).exitCode, 0);
    // An HTML file goes to its browser directly, for any user (see below).
    const bool file = target[0] == '/';
    const std::string url = file ? std::string("file://") + target : target;
    EXPECT_EQ(dir.read("chromium-args"), root ? "--no-sandbox\n" + url + "\n" : file ? url + "\n" : "");
    EXPECT_EQ(dir.read("opened"), root || file ? "" : url + "\n");
  }
  // Another browser is left to xdg-open.
  dir.write("handler", "firefox.desktop\n");
  dir.write("chromium-args", "");
  ASSERT_EQ(Browse("https://example.org/").exitCode, 0);
  EXPECT_EQ(dir.read("opened"), "https://example.org/\n");
  EXPECT_EQ(dir.read("chromium-args"), "");
  if (!root) return;
  // The browser setting naming chromium gets the switch too.
  dir.write("quillmate2.ini", "[Settings]\nbrowser=" + dir.file("bin/chromium") + "\n");
  ASSERT_EQ(Browse("https://example.org/b").exitCode, 0);
  WaitUntil([&] { return !dir.read("chromium-args").empty(); });
  EXPECT_EQ(dir.read("chromium-args"), "--no-sandbox\nhttps://example.org/b\n");
  // A chromium that cannot show the page is reported.
  dir.write("quillmate2.ini", "");
  dir.write("handler", "chromium.desktop\n");
  dir.write("status", "21");
  EXPECT_EQ(Browse("https://example.org/").exitCode, 21);
}

// An output page without a tag reads as plain text to a program that looks into it, and
// xdg-open would hand it to a text editor (or a terminal that is not there): a file named as
// HTML goes to the program that opens HTML, as a file URL, whatever it holds. Another file is
// still left to xdg-open.
TEST_F(QmBrowseTest, AFileNamedAsHtmlGoesToTheHtmlBrowserWhateverItHolds) {
  Fake("xdg-mime",
       "case \"$2 $3\" in filetype*) echo text/plain;; 'default text/html') echo web.desktop;;"
       " 'default text/plain') echo editor.desktop;; esac\n");
  Fake("webbrowser", "printf '%s\\n' \"$@\" > " + dir.file("browsed") + "\n");
  Fake("texteditor", "exit 4\n");
  std::filesystem::create_directories(dir.path() / "data/applications");
  dir.write("data/applications/web.desktop", "[Desktop Entry]\nName=Web\nExec=webbrowser %U\n");
  dir.write("data/applications/editor.desktop", "[Desktop Entry]\nName=Editor\nExec=texteditor %f\n");
  for (const char* name : {"htmlout.htm", "page.HTML", "my page.html"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.write(std::string("out/") + name, "alpha\nbeta\n");
    dir.write("opened", "");
    dir.write("browsed", "");
    ASSERT_EQ(Browse(path).exitCode, 0);
    std::string url = "file://";
    for (char c : path) url += c == ' ' ? std::string("%20") : std::string(1, c);
    EXPECT_EQ(dir.read("browsed"), url + "\n");
    EXPECT_EQ(dir.read("opened"), "");
  }
  const std::string text = dir.write("out/notes.txt", "alpha\n");
  dir.write("browsed", "");
  ASSERT_EQ(Browse(text).exitCode, 0);
  EXPECT_EQ(dir.read("opened"), "file://" + text + "\n");
  EXPECT_EQ(dir.read("browsed"), "");
}

// qmbrowse stays until the program it started ends, past the time it gives a program to hand
// the page over, since the program that started qmbrowse watches that end: a browser that runs
// long ends first, and its status then is no failure. The browser setting's program is waited
// for too.
TEST_F(QmBrowseTest, StaysUntilTheBrowserItStartedEnds) {
  Fake("xdg-mime", "case \"$2 $3\" in filetype*) echo text/html;; 'default text/html') echo web.desktop;; esac\n");
  Fake("webbrowser", "sleep 17\necho ended > " + dir.file("ended") + "\nexit 3\n");
  std::filesystem::create_directories(dir.path() / "data/applications");
  dir.write("data/applications/web.desktop", "[Desktop Entry]\nName=Web\nExec=webbrowser %U\n");
  EXPECT_EQ(Browse(dir.write("out/page.htm", "<p>x</p>")).exitCode, 0);
  EXPECT_EQ(dir.read("ended"), "ended\n");

  Fake("mybrowser", "sleep 1\necho set > " + dir.file("ended") + "\n");
  dir.write("quillmate2.ini", "[Settings]\nbrowser=" + dir.file("bin/mybrowser") + "\n");
  EXPECT_EQ(Browse("http://localhost:8080/").exitCode, 0);
  EXPECT_EQ(dir.read("ended"), "set\n");
}

}  // namespace
