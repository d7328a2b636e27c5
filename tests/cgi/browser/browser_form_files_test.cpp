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
  r.debug2Folder = dir.file("inst/DEBUG2") + "/";  // missing: made
  TBrowserFormResult res = PrepareBrowserForm(r);
  ASSERT_TRUE(res.done) << res.message;
  EXPECT_EQ(res.path, r.debug2Folder + "qmform.htm");
  std::string page = dir.read("inst/DEBUG2/qmform.htm");
  EXPECT_EQ(page.find("Content-type"), std::string::npos);
  EXPECT_NE(page.find("res.htm"), std::string::npos);
  EXPECT_NE(page.find("a b.cgi"), std::string::npos);
  EXPECT_NE(page.find("GET"), std::string::npos);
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
  EXPECT_NE(page.find("<input name=QMT type=hidden value=" + res.forms[0].token + ">"), std::string::npos);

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
  r.formPath = "*.htm*";
  TBrowserFormResult res = PrepareBrowserForm(r);
  EXPECT_FALSE(res.done);
  EXPECT_EQ(res.message, "You must select an HTML form.");
  EXPECT_TRUE(res.focusFormPath);

  r.formPath = dir.file("missing-form.htm");
  res = PrepareBrowserForm(r);
  EXPECT_FALSE(res.done);
  EXPECT_NE(res.message.find(r.formPath), std::string::npos);

  if (geteuid() != 0) {
    r.formPath = dir.write("form.htm", "<form action=t.cgi></form>");
    ASSERT_EQ(::mkdir(r.debug2Folder.c_str(), 0500), 0);
    res = PrepareBrowserForm(r);
    EXPECT_FALSE(res.done);
    EXPECT_NE(res.message.find(r.debug2Folder), std::string::npos) << res.message;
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
  EXPECT_EQ(MakeBrowserTestFolder(debug2), "");
  EXPECT_EQ(dir.read("inst/DEBUG2/res.htm"), "mine");
  std::string blocked = dir.write("file", "x") + "/DEBUG2/";
  EXPECT_NE(MakeBrowserTestFolder(blocked).find(blocked), std::string::npos);
}
