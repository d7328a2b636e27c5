/*
 * Tests for the browser test's preparation: turning a form file or a run's output into a page in
 * the DEBUG2 folder, completing and checking a typed server URL, and making the folder itself.
 * Each PrepareBrowserForm test fills a TBrowserFormRequest, calls it, then checks the result's
 * done, message, path, submitTo and forms against the page read back from disk. Mode 0 copies the
 * form file to qmform.htm, and mode 1 writes the output text to qmout.htm. A failure returns a
 * message naming the file or folder and leaves any page already there unchanged.
 */
#include "cgi/browser/browser_form_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

TEST(PrepareBrowserForm, WritesTheFormCopyIntoDebug2) {
  TempDir dir;
  std::string form = dir.write("in/form.htm", "Content-type: text/html\n\n<FORM action='a b.cgi' method=POST><input name=x></FORM>");
  TBrowserFormRequest r;
  r.formPath = form;
  // The folder ends in "/" so the result's path and submitTo can be compared with plain
  // concatenation.
  r.debug2Folder = dir.file("inst/DEBUG2") + "/";  // missing: made
  TBrowserFormResult res = PrepareBrowserForm(r);
  ASSERT_TRUE(res.done) << res.message;
  EXPECT_EQ(res.path, r.debug2Folder + "qmform.htm");
  std::string page = dir.read("inst/DEBUG2/qmform.htm");
  EXPECT_EQ(page.find("Content-type"), std::string::npos);
  EXPECT_NE(page.find("res.htm"), std::string::npos);
  EXPECT_NE(page.find("a b.cgi"), std::string::npos);
  EXPECT_NE(page.find("GET"), std::string::npos);
  // Only the copy loses the CGI header; the form file the user picked keeps its first line.
  EXPECT_EQ(dir.read("in/form.htm").substr(0, 12), "Content-type");  // the source is untouched
  // The page's policy comes first: nothing runs, nothing loads from elsewhere, its forms go
  // to a local page. Its form carries the token the result names.
  // Written as UTF-8 behind a byte order mark, which the browser obeys before the page.
  EXPECT_EQ(page.find("\xEF\xBB\xBF<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none';"), 0u)
      << page;
  EXPECT_NE(page.find("form-action file:\""), std::string::npos) << page;
  EXPECT_EQ(res.submitTo, r.debug2Folder + "res.htm");
  ASSERT_EQ(res.forms.size(), 1u);
  EXPECT_EQ(res.forms[0].scriptName, "a b.cgi");
  // The token in the result must appear verbatim as the hidden QMT field, which ties the written
  // page to res.forms[0].
  EXPECT_NE(page.find("<input name=QMT type=hidden value=" + res.forms[0].token + ">"), std::string::npos);

  // The same request is sent again with a remote URL: the form's action and the policy's
  // form-action now name that URL instead of the local res.htm.
  r.useRemoteUrl = true;
  r.remoteUrl = "http://example.test/cgi-bin/a.cgi";
  res = PrepareBrowserForm(r);
  ASSERT_TRUE(res.done);
  EXPECT_EQ(res.submitTo, r.remoteUrl);
  page = dir.read("inst/DEBUG2/qmform.htm");
  EXPECT_NE(page.find("action=\"http://example.test/cgi-bin/a.cgi\""), std::string::npos) << page;
  EXPECT_NE(page.find("form-action http://example.test/cgi-bin/a.cgi\""), std::string::npos) << page;
}

TEST(PrepareBrowserForm, FailuresAreMessagesNamingTheFile) {
  TempDir dir;
  TBrowserFormRequest r;
  r.debug2Folder = dir.file("DEBUG2") + "/";
  // A path that is still a wildcard pattern counts as no form chosen, so the message asks for one
  // and the path field is flagged for focus.
  r.formPath = "*.htm*";
  TBrowserFormResult res = PrepareBrowserForm(r);
  EXPECT_FALSE(res.done);
  EXPECT_EQ(res.message, "You must select an HTML form.");
  EXPECT_TRUE(res.focusFormPath);

  r.formPath = dir.file("missing-form.htm");
  res = PrepareBrowserForm(r);
  EXPECT_FALSE(res.done);
  EXPECT_NE(res.message.find(r.formPath), std::string::npos);

  // Permission bits do not stop root, so the unwritable-folder case runs only under another user.
  if (geteuid() != 0) {
    r.formPath = dir.write("form.htm", "<form action=t.cgi></form>");
    // Mode 0500 lets the folder be read but not written, so writing qmform.htm there fails.
    ASSERT_EQ(::mkdir(r.debug2Folder.c_str(), 0500), 0);
    res = PrepareBrowserForm(r);
    EXPECT_FALSE(res.done);
    EXPECT_NE(res.message.find(r.debug2Folder), std::string::npos) << res.message;
    // The permissions are restored afterwards so TempDir can remove the folder.
    EXPECT_TRUE(res.forms.empty());  // no page, no form of it
    ::chmod(r.debug2Folder.c_str(), 0700);
  }
}

TEST(MakeBrowserTestFolder, MakesDebug2AndItsDummyPageOnce) {
  TempDir dir;
  std::string debug2 = dir.file("inst/DEBUG2") + "/";
  EXPECT_EQ(MakeBrowserTestFolder(debug2), "");
  EXPECT_NE(dir.read("inst/DEBUG2/res.htm").find("<html>"), std::string::npos);
  dir.write("inst/DEBUG2/res.htm", "mine");
  // A second call keeps an existing res.htm rather than overwriting it, so "mine" survives.
  EXPECT_EQ(MakeBrowserTestFolder(debug2), "");
  EXPECT_EQ(dir.read("inst/DEBUG2/res.htm"), "mine");
  // "file" is a regular file, so no folder can be made beneath it, and the message names that
  // path.
  std::string blocked = dir.write("file", "x") + "/DEBUG2/";
  EXPECT_NE(MakeBrowserTestFolder(blocked).find(blocked), std::string::npos);
}

TEST(CompletedRemoteUrl, AHostWithoutSchemeIsAWebAddress) {
  struct Case {
    const char* typed;
    const char* url;
    bool web;
  } cases[] = {
      {"http://host/cgi-bin/t.cgi", "http://host/cgi-bin/t.cgi", true},
      {"  HTTPS://host/t.cgi ", "HTTPS://host/t.cgi", true},
      {"host.test/cgi-bin/t.cgi", "http://host.test/cgi-bin/t.cgi", true},
      {"127.0.0.1:8080/t.cgi", "http://127.0.0.1:8080/t.cgi", true},
      {"localhost:8080/t.cgi", "http://localhost:8080/t.cgi", true},
      {"//host/t.cgi", "http://host/t.cgi", true},
      {"ftp://host/t.cgi", "ftp://host/t.cgi", false},
      {"http://", "http://", false},
      {"   ", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompletedRemoteUrl(c.typed), c.url) << c.typed;
    EXPECT_EQ(IsWebUrl(CompletedRemoteUrl(c.typed)), c.web) << c.typed;
  }
}

// The URL the user typed without "http://" is where the forms go; one that is no web address
// is a message, and nothing is written.
TEST(PrepareBrowserForm, TheRemoteUrlIsCompletedOrRefused) {
  TempDir dir;
  TBrowserFormRequest r;
  r.formPath = dir.write("in/form.htm", "<form action=t.cgi><input name=x></form>");
  r.debug2Folder = dir.file("DEBUG2") + "/";
  r.useRemoteUrl = true;
  r.remoteUrl = "host.test/cgi-bin/t.cgi";
  TBrowserFormResult res = PrepareBrowserForm(r);
  ASSERT_TRUE(res.done) << res.message;
  EXPECT_EQ(res.submitTo, "http://host.test/cgi-bin/t.cgi");
  const std::string page = dir.read("DEBUG2/qmform.htm");
  EXPECT_NE(page.find("action=\"http://host.test/cgi-bin/t.cgi\""), std::string::npos) << page;
  EXPECT_NE(page.find("form-action http://host.test/cgi-bin/t.cgi\""), std::string::npos) << page;
  struct Case {
    const char* url;
    const char* message;
  } refused[] = {
      {"", "Enter the internet/intranet URL that your forms are sent to, or clear \"Use internet/intranet URL:\"."},
      {"ftp://host/t.cgi",
       "The internet/intranet URL ftp://host/t.cgi is no web address: it must begin with http:// or https://."},
  };
  for (const Case& c : refused) {
    // The page is reset to "old" before each refusal, so the later check shows that nothing was
    // written.
    dir.write("DEBUG2/qmform.htm", "old");
    r.remoteUrl = c.url;
    res = PrepareBrowserForm(r);
    EXPECT_FALSE(res.done);
    EXPECT_EQ(res.message, c.message);
    EXPECT_EQ(dir.read("DEBUG2/qmform.htm"), "old");
  }
}

// Every page the browser test shows carries the policy, read in the page's own charset: a page
// without forms, and one whose refresh hides behind an escape sequence of its charset. A form
// of a page in another charset sends its fields in that charset.
TEST(PrepareBrowserForm, EveryPageIsUnderThePolicyAsTheBrowserReadsIt) {
  TempDir dir;
  TBrowserFormRequest r;
  r.debug2Folder = dir.file("DEBUG2") + "/";
  // Mode 1 writes the output text to qmout.htm, which is under the same policy, even though it has
  // no form.
  r.mode = 1;
  r.outputText = "<img src=http://x/a.gif><meta http-equiv=refresh content=\"0;url=http://x/\">";
  TBrowserFormResult res = PrepareBrowserForm(r);
  ASSERT_TRUE(res.done);
  std::string page = dir.read("DEBUG2/qmout.htm");
  EXPECT_EQ(page.find("\xEF\xBB\xBF<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none';"), 0u);
  EXPECT_EQ(page.find("<meta http-equiv=refresh"), std::string::npos) << page;

  r.mode = 0;
  // The page declares ISO-2022-JP and uses its escape sequences both to split a refresh tag and
  // inside a field value.
  r.formPath = dir.write("form.htm", "<meta charset=\"ISO-2022-JP\"><\x1B(Bmeta http-equiv=refresh content=\"3;url=http://x/\">"
                                     "<form action=t.cgi><input name=a value=\"\x1B$B$\"\x1B(B\"></form>");
  res = PrepareBrowserForm(r);
  ASSERT_TRUE(res.done);
  page = dir.read("DEBUG2/qmform.htm");
  // The copy is re-encoded as UTF-8, so no escape byte is left. The hidden refresh is switched off
  // by renaming its attribute, and the form still sends in the original charset.
  EXPECT_EQ(page.find("\x1B"), std::string::npos) << page;
  EXPECT_NE(page.find("<meta data-off-http-equiv=refresh"), std::string::npos) << page;
  EXPECT_NE(page.find("value=\"\xE3\x81\x82\""), std::string::npos) << page;
  EXPECT_NE(page.find("accept-charset=\"ISO-2022-JP\""), std::string::npos) << page;
}
