#include "cgi/browser/cgi_output.h"

#include <gtest/gtest.h>

#include "cgi/browser/browser_form_files.h"
#include "cgi/browser/chain_input.h"
#include "cgi/browser/output_page.h"
#include "support/temp_dir.h"

namespace {
struct HeaderCase {
  const char* what;
  std::string output;
  std::string body;  // what the browser is shown
  bool hasHeader;
};

const HeaderCase kCases[] = {
    {"no header", "<html><p>x</p></html>", "<html><p>x</p></html>", false},
    {"LF", "Content-type: text/html\n\n<p>x</p>\n", "<p>x</p>\n", true},
    {"CR LF", "Content-type: text/html\r\n\r\n<p>x</p>\r\n", "<p>x</p>\r\n", true},
    {"charset", "Content-type: text/html; charset=UTF-8\n\n<p>x</p>", "<p>x</p>", true},
    {"several lines", "Status: 200 OK\r\nSet-Cookie: a=b; path=/\r\nX-Note: one\r\n  two\r\nContent-Type: text/html\r\n\r\n<p>x</p>",
     "<p>x</p>", true},
    {"CGI.pm header()", "Content-Type: text/html; charset=ISO-8859-1\r\n\r\n<p>x</p>", "<p>x</p>", true},
    {"body holds Content-type", "Content-type: text/html\n\n<p>Content-type: text/html; charset=UTF-8</p>",
     "<p>Content-type: text/html; charset=UTF-8</p>", true},
    {"Content-type in text without header", "<p>print \"Content-type: text/html\\n\\n\";</p>",
     "<p>print \"Content-type: text/html\\n\\n\";</p>", false},
    {"text before the header", "warning\nContent-type: text/html\n\n<p>x</p>", "warning\nContent-type: text/html\n\n<p>x</p>",
     false},
    {"no empty line ends it", "Content-type: text/html\n<p>x</p>", "Content-type: text/html\n<p>x</p>", false},
    {"fields but no CGI field", "Subject: hi\n\n<p>x</p>", "Subject: hi\n\n<p>x</p>", false},
    {"redirect only", "Status: 302 Found\nLocation: /a.htm\n\n", "", true},
    // A non-parsed-header script's answer: status line, the response's header lines, body.
    {"NPH", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>x</p>", "<p>x</p>", true},
    {"NPH HTTP/1.1, LF, other fields", "HTTP/1.1 200 OK\nServer: t\nDate: today\nContent-type: text/html\n\n<p>x</p>\n",
     "<p>x</p>\n", true},
    {"NPH without header lines", "HTTP/1.0 200 OK\r\n\r\n<p>x</p>", "<p>x</p>", true},
    {"NPH status without reason", "HTTP/1.0 404\r\nContent-Type: text/html\r\n\r\n<p>x</p>", "<p>x</p>", true},
    {"NPH redirect", "HTTP/1.0 302 Found\r\nLocation: /a.htm\r\n\r\n", "", true},
    {"no status line", "HTTP/1.0 OK\r\nContent-Type: text/html\r\n\r\n<p>x</p>",
     "HTTP/1.0 OK\r\nContent-Type: text/html\r\n\r\n<p>x</p>", false},
    {"status line not first", "<p>HTTP/1.0 200 OK</p>\r\nContent-Type: text/html\r\n\r\n",
     "<p>HTTP/1.0 200 OK</p>\r\nContent-Type: text/html\r\n\r\n", false},
};
}  // namespace

// Every place that shows a run's output as a page shows the body a web server would send.
TEST(CgiOutput, TheHeaderBlockIsLeftOutWhereverAPageIsShown) {
  TempDir dir;
  const std::string target = dir.write("t/target.pl", "print 1;\n");
  for (const HeaderCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const TCgiOutput read = ReadCgiOutput(c.output);
    EXPECT_EQ(read.hasHeader, c.hasHeader);
    EXPECT_EQ(read.body, c.body);

    // The browser test's page for the output.
    TBrowserFormRequest request;
    request.mode = 1;
    request.outputText = c.output;
    request.debug2Folder = dir.file("DEBUG2") + "/";
    TBrowserFormResult page = PrepareBrowserForm(request);
    ASSERT_TRUE(page.done) << page.message;
    const std::string shown = dir.read("DEBUG2/qmout.htm");
    // The page is the body under the browser test's policy: the same page as for the body alone.
    request.outputText = c.body;
    ASSERT_TRUE(PrepareBrowserForm(request).done);
    EXPECT_EQ(shown, dir.read("DEBUG2/qmout.htm"));
    EXPECT_TRUE(shown.ends_with(c.body));

    // View in Browser (every body here is HTML).
    EXPECT_EQ(OutputPageForBrowser(c.output), c.body);

    // The chain's input.
    TChainResult chain = WriteChainInput(target, c.output);
    ASSERT_TRUE(chain.error.empty()) << chain.error;
    EXPECT_EQ(dir.read("t/chaininput.htm"), c.body);
  }
}

TEST(CgiOutput, TheContentTypeDecidesHowViewInBrowserShowsTheBody) {
  const TCgiOutput read = ReadCgiOutput("Content-Type: text/html;\r\n charset=UTF-8\r\n\r\nx");
  EXPECT_EQ(read.contentType, "text/html; charset=UTF-8");
  EXPECT_TRUE(IsHtmlContentType(read.contentType));
  EXPECT_TRUE(IsHtmlContentType("TEXT/HTML ; charset=x"));
  EXPECT_FALSE(IsHtmlContentType("text/plain"));
  EXPECT_FALSE(IsHtmlContentType("text/htmlx"));
  // A plain-text answer with a tag in it is shown as text, its header left out.
  EXPECT_EQ(OutputPageForBrowser("Content-type: text/plain; charset=UTF-8\n\na <b> c"),
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Output</title></head>\n<body><pre>a &lt;b&gt; c"
            "</pre></body></html>\n");
}
