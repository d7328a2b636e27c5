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

// The one host besides the local ones that the browser's resolver lets pass: the host of the URL
// in use, as the rule names it.
TEST(BrowserTestHost, TheUrlsHostAsTheResolverRuleNamesIt) {
  const struct {
    const char* userUrl;
    const char* host;
  } cases[] = {
      {"http://Intranet.Example.test:8080/cgi-bin/t.cgi", "intranet.example.test"},
      {"https://user:pw@web-1.corp_net/x", "web-1.corp_net"},
      {"http://server/cgi-bin/t.cgi", "server"},
      {"http://127.0.0.1:8080/cgi-bin/t.cgi", "127.0.0.1"},  // an address, which the rule must let pass too
      {"http://[::1]:8080/t.cgi", "::1"},
      {"http://[fe80::1%25eth0]/t.cgi", ""},
      {"http://a,b/t.cgi", ""},  // no name a resolver takes, nor one that could widen the rule
      {"http://host test/t.cgi", ""},
      {"", ""},
      {"file:///srv/t.htm", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BrowserTestHost(c.userUrl), c.host) << c.userUrl;
}
