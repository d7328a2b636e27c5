#include "ide/help/browser_sandbox.h"

#include <gtest/gtest.h>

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

TEST(BrowserSandbox, WebAddressesAskForTheirSchemesHandler) {
  EXPECT_EQ(SchemeHandlerType("HTTPS://example.org/"), "x-scheme-handler/https");
  EXPECT_EQ(SchemeHandlerType("File:///tmp/a.htm"), "");
  EXPECT_EQ(SchemeHandlerType("/tmp/a.htm"), "");
}
