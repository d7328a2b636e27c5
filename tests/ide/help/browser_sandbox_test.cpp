#include "ide/help/browser_sandbox.h"

#include <gtest/gtest.h>

#include <utility>

TEST(BrowserSandbox, ChromiumAndItsKinNeedTheSwitchForRoot) {
  for (const char* program : {"chromium", "/usr/bin/chromium", "chromium-browser", "google-chrome",
                              "/opt/google/chrome/google-chrome-stable", "chrome"})
    EXPECT_TRUE(RefusesRootWithSandbox(program)) << program;
  for (const char* program : {"firefox", "/usr/bin/xdg-open", "chromium-wrapper.sh", "/opt/chromium/browser", ""})
    EXPECT_FALSE(RefusesRootWithSandbox(program)) << program;
}

TEST(BrowserSandbox, TheProgramOfADesktopEntry) {
  struct Case {
    const char* entry;
    const char* program;
  } cases[] = {
      {"[Desktop Entry]\nName=Chromium\nExec=/usr/bin/chromium %U\n", "/usr/bin/chromium"},
      {"[Desktop Entry]\nExec = firefox %u\n", "firefox"},
      {"[Desktop Entry]\nExec=\"/opt/my browser/run\" %U\n", "/opt/my browser/run"},
      // Only the main group counts; a key that merely starts with "Exec" is another key.
      {"[Desktop Action new-window]\nExec=other\n[Desktop Entry]\nTryExec=x\nExec=chromium\n", "chromium"},
      {"[Desktop Entry]\nName=None\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopEntryProgram(c.entry), c.program) << c.entry;
}

// A web address asks for its scheme's handler, a file named as HTML for the HTML handler
// whatever it holds; another file's type is what it holds (empty here).
TEST(BrowserSandbox, WebAddressesAskForTheirSchemesHandlerAndHtmlFilesForHtmls) {
  const std::pair<const char*, const char*> cases[] = {
      {"HTTPS://example.org/", "x-scheme-handler/https"},
      {"http://example.org/page.htm", "x-scheme-handler/http"},
      {"File:///tmp/a.htm", "text/html"},
      {"file:///tmp/my%20page.HTML?x=1#top", "text/html"},
      {"/tmp/a.htm", "text/html"},
      {"/home/me/quillmate/htmlout.Html", "text/html"},
      {"relative.html", "text/html"},
      {"/tmp/a.txt", ""},
      {"/tmp/a.htm.bak", ""},
      {"/tmp/pages.htm/notes", ""},
      {"file:///tmp/a.pl", ""},
  };
  for (const auto& [target, type] : cases) EXPECT_EQ(HandlerType(target), type) << target;
}
