#include "cgi/browser/browser_load_rule.h"

#include <gtest/gtest.h>

TEST(BrowserTestMayLoad, LocalPagesAndTheUsersOwnServerOnly) {
  struct Case {
    const char* url;
    const char* userUrl;
    bool may;
  } cases[] = {
      {"file:///d/DEBUG2/qmform.htm", "", true},
      {"data:image/gif;base64,R0lG", "", true},
      {"about:blank", "", true},
      {"http://127.0.0.1:8080/x", "", false},
      {"https://example.test/", "", false},
      {"ws://127.0.0.1/", "", false},
      {"ftp://example.test/", "http://example.test/", false},
      // The user's own server: its host and port, whatever the path; the default ports count.
      {"http://Host.test/cgi-bin/other.cgi?a=1", "http://host.test/cgi-bin/t.cgi", true},
      {"http://host.test:80/style.css", "http://host.test/cgi-bin/t.cgi", true},
      {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/cgi-bin/t.cgi", true},
      {"http://127.0.0.1:8081/a", "http://127.0.0.1:8080/cgi-bin/t.cgi", false},
      {"http://127.0.0.2:8080/a", "http://127.0.0.1:8080/cgi-bin/t.cgi", false},
      {"http://host.test.evil.test/", "http://host.test/", false},
      {"http://host.test@evil.test/", "http://host.test/", false},
      {"https://host.test/", "http://host.test/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(BrowserTestMayLoad(c.url, c.userUrl), c.may) << c.url << " / " << c.userUrl;
}
